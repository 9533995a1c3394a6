/*
 * Tests the two windows for performances: one merges chosen flights into the performances table,
 * the other shows a member's overview from such a table and prints or saves it. The merge window
 * gets its flights from its fixture, moves them between two lists and runs the merge. For the
 * overview the fixture fills members, one release and 97 performance rows; a test opens that
 * source, enters a member number and compares the text on screen with the recorded print job, the
 * text file or the PDF. The print services must outlive the window built on them.
 */
#include "overviews/ui/fmpresovafdrukken.h"
#include "overviews/ui/fmpresovsamenvoegen.h"

#include "base/recordingpainter.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "masterdata/ui/fmlidsel.h"
#include "overviews/hoofdcommandos.h"

#include "bestandsantwoord.h"
#include "guiapp.h"
#include "ledenfixture.h"
#include "modaal.h"
#include "pdftekst.h"
#include "prestatiefixture.h"
#include "vluchtgegevens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Reduces the lines to their first three characters, the flight code, so that the order of a list
// can be compared without places and dates.
QStringList regels(const QListWidget *lijst)
{
    QStringList uit;
    for (int i = 0; i < lijst->count(); ++i)
        uit << lijst->item(i)->text().left(3);
    return uit;
}

void klikRegel(QListWidget *lijst, int rij, bool dubbel = false)
{
    // The rectangle of an item is in coordinates of the viewport, so the clicks go to the viewport
    // and not to the list itself. A double click is sent after a normal click, which has then
    // already selected the line.
    const QPoint plek = lijst->visualItemRect(lijst->item(rij)).center();
    QTest::mouseClick(lijst->viewport(), Qt::LeftButton, {}, plek);
    if (dubbel)
        QTest::mouseDClick(lijst->viewport(), Qt::LeftButton, {}, plek);
}

struct SamenvoegenVenster : PrestatieTest
{
    std::unique_ptr<TfmPresOvSamenvoegen> venster;

    void SetUp() override
    {
        guiApp();
        PrestatieTest::SetUp();
        venster = std::make_unique<TfmPresOvSamenvoegen>(*ctx);
        toon();
    }

    // Kept apart from SetUp because a test closes the window and shows the same one again.
    void toon()
    {
        venster->show();
        activeer(venster.get());
    }
};

TEST_F(SamenvoegenVenster, FlightsMoveBetweenTheListsByButtonAndDoubleClick)
{
    EXPECT_EQ(regels(venster->ListBox1), QStringList({"A05", "B05", "C03", "D01", "E01"}));
    EXPECT_EQ(venster->ListBox1->item(3)->text(), "D01 Quievrain            21-06-2025");
    EXPECT_EQ(venster->ListBox2->count(), 0);

    // The selection stays at its place in the source list.
    klikRegel(venster->ListBox1, 1);
    // Row 1 is B05. Once it has moved, row 1 is C03 and still selected, so the second click on the
    // button moves C03 without a new choice in the list.
    venster->bbSelect->click();
    EXPECT_EQ(regels(venster->ListBox1), QStringList({"A05", "C03", "D01", "E01"}));
    EXPECT_EQ(venster->ListBox1->currentRow(), 1);
    venster->bbSelect->click();
    EXPECT_EQ(regels(venster->ListBox2), QStringList({"B05", "C03"}));
    // The last line: the selection goes to the new last line.
    klikRegel(venster->ListBox1, 2, true);
    // The left list held A05, D01 and E01, so row 2 was E01. With two lines left, the selection
    // moves from row 2 to row 1.
    EXPECT_EQ(regels(venster->ListBox2), QStringList({"B05", "C03", "E01"}));
    EXPECT_EQ(venster->ListBox1->currentRow(), 1);

    klikRegel(venster->ListBox2, 0, true);
    // B05 comes back between A05 and D01, in order of code and not at the end. On the right, row 0
    // stays selected and is now C03.
    EXPECT_EQ(regels(venster->ListBox1), QStringList({"A05", "B05", "D01"}));
    EXPECT_EQ(venster->ListBox2->currentRow(), 0);

    venster->bbSelectAll->click();
    EXPECT_EQ(venster->ListBox1->count(), 0);
    EXPECT_EQ(venster->ListBox1->currentRow(), -1);
    EXPECT_EQ(regels(venster->ListBox2), QStringList({"A05", "B05", "C03", "D01", "E01"}));
    venster->bbUnselectAll->click();
    EXPECT_EQ(venster->ListBox1->count(), 5);
    EXPECT_EQ(venster->ListBox2->count(), 0);

    // Every showing starts with all flights on the left.
    klikRegel(venster->ListBox1, 0);
    venster->bbSelect->click();
    venster->reject();
    toon();
    EXPECT_EQ(venster->ListBox1->count(), 5);
    EXPECT_EQ(venster->ListBox2->count(), 0);
}

TEST_F(SamenvoegenVenster, TheMergeNamesTheFlightsItLeftOut)
{
    // E01 stands in row 4 and is moved first; A05 is still in row 0 after that. The flight that
    // fails is thus chosen before the one that succeeds.
    klikRegel(venster->ListBox1, 4);
    venster->bbSelect->click();
    klikRegel(venster->ListBox1, 0);
    venster->bbSelect->click();
    msg.expect("Bestand Data/QXDNE01 niet gevonden!");
    msg.expect("Er is een fout geconstateerd bij het berekenen van de uitslag voor vlucht E01");
    venster->bbSamenvoegen->click();
    msg.verify();
    // The failure of E01 does not stop the merge: eight performances are written, beginning with
    // one of A05. The progress bar still reaches its maximum, and the window is ready for another
    // run.
    EXPECT_EQ(prestaties().size(), 8);
    EXPECT_TRUE(prestaties().first().startsWith("12340001 4-1234567 0 A05"));
    EXPECT_EQ(venster->StatusBar1->currentMessage(), "Samenvoegen vluchten voltooid");
    EXPECT_EQ(venster->pbVoortgang->value(), venster->pbVoortgang->maximum());
    EXPECT_FALSE(venster->IsBezig());
    EXPECT_TRUE(venster->bbSamenvoegen->isEnabled());
}

// ----- the overview per member -----

// Members of club 1234 and one of club 5678, two releases, and merged data:
// Jansen (0001) with one ring over 95 flights, Bakker (0002) with one.
struct OverzichtVenster : LedenTest
{
    // The window is declared last and so destroyed first, before the print services it uses and
    // the recorder those services print to.
    RecordingPainter rec;
    std::unique_ptr<Afdrukdiensten> diensten;
    std::unique_ptr<TfmPresOvAfdrukken> venster;
    const QString titelJansen = " Prestatie-overzicht:  Jansen, H., Dorpsstraat 1, 7121 AB  Aalten";

    void SetUp() override
    {
        guiApp();
        LedenTest::SetUp();
        const struct
        {
            const char *vernr, *lidnr, *naam, *adres, *postcode, *plaats;
        } leden[] = {{"1234", "0001", "Jansen, H.", "Dorpsstraat 1", "7121 AB", "Aalten"},
                     {"1234", "0002", "Bakker, G.", "Kerkstraat 2", "7121 CD", "Aalten"},
                     {"5678", "0001", "Smit, P.", "Dijk 3", "7137 EF", "Lievelde"}};
        for (const auto &l : leden) {
            lid(l.vernr, l.lidnr, l.naam, l.plaats);
            // The helper lid() is given no address or postcode, so the record is looked up by club
            // and member number and completed here; the title of the overview shows both.
            ASSERT_TRUE(dm->tbLeden.findKey({l.vernr, l.lidnr}));
            dm->tbLeden.edit();
            dm->tbLeden.setValue("Adres", l.adres);
            dm->tbLeden.setValue("Postcode", l.postcode);
            dm->tbLeden.post();
        }
        Table &l = dm->tbLossingen;
        l.create(true);
        l.open();
        voegLossingToe(l, "A05", "14", "06", "2025");
        Table &p = dm->tbPrestaties;
        p.setFolder("Data");
        p.create(true);
        p.open();
        TableTransaction tx{&p};
        // Place 1 goes to the rows where j is divisible by 3, from 0 to 93, and place 0 to the
        // others. That makes 32 prizes in 95 flights, or 33.7 percent, which the overview shows
        // rounded as 34%.
        for (int j = 0; j < 95; ++j)
            rij("12340001", "4-1234567", j, 2, j % 3 ? 0 : 1);
        rij("12340002", "5-2304567", 0, 1, 4);
        rij("56780001", "5-1111111", 0, 1, 1);
        tx.commit();

        auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{"Kantoor", "", ""}}, 0);
        printer->setPainterMaker(
            [this](const PrinterEntry &, QWidget *) { return std::make_unique<RecordingPainterRef>(rec); });
        diensten = std::make_unique<Afdrukdiensten>(msg, ctx->bestanden, nullptr, std::move(printer));
        venster = std::make_unique<TfmPresOvAfdrukken>(*ctx, *diensten);
    }

    void rij(const char *lid, const char *ring, int j, int getekende, int plaats)
    {
        // Jansen's rows share one ring and the flight code A05; j in VluchtVolgnr tells them
        // apart. Distance, speed and number of pigeons are fixed, so a test has to vary only the
        // values passed in.
        Table &t = dm->tbPrestaties;
        t.insert();
        t.setValue("Lidnummer", lid);
        t.setValue("Ringnummer", ring);
        t.setValue("VluchtVolgnr", j);
        t.setValue("Vluchtcode", "A05");
        t.setValue("Volgnr", 0);
        t.setValue("Getekende", getekende);
        t.setValue("Afstand", 254.123);
        t.setValue("Snelheid", 1400.5);
        t.setValue("AantalDuiven", 8);
        t.setValue("Plaatscijfer", plaats);
        t.post();
    }

    void open(const QStringList &verenigingen = {"1234"})
    {
        venster->OpenPrestaties(Prestatiebron{"Data", verenigingen});
        venster->show();
        activeer(venster.get());
    }

    void typLid(const QString &lidnr)
    {
        // Selecting the old number first makes the typed digits replace it instead of being added
        // to it.
        venster->edLidnum->setFocus();
        venster->edLidnum->selectAll();
        QTest::keyClicks(venster->edLidnum, lidnr);
    }

    QStringList tekst() const { return TekstvakRegels(venster->RichEdit1); }

    // Clicks "Afdrukken"; the printer dialog, when it comes, is answered with
    // OK (to a file when asked). False when no printer dialog came.
    bool drukAf(bool naarBestand = false)
    {
        // The dialog may rightly stay away when there is nothing to print, so a timer looks for it
        // every 5 ms instead of a handler that counts on it. The timer starts before the click,
        // which blocks while the dialog is open, and ends with this method, so the references to
        // the local variables stay valid.
        bool getoond = false;
        QTimer wacht;
        QObject::connect(&wacht, &QTimer::timeout, [&]() {
            auto *p = qobject_cast<TfmPrinterInstellingen *>(QApplication::activeModalWidget());
            if (!p || !p->isVisible())
                return;
            getoond = true;
            EXPECT_FALSE(p->chkNaarBestand->isHidden());
            // For this overview the dialog offers saving to a file but no choice of the number of
            // copies.
            EXPECT_FALSE(p->edAantal->isEnabled());
            p->chkNaarBestand->setChecked(naarBestand);
            p->bbOK->click();
        });
        wacht.start(5);
        venster->bbAfdrukken->click();
        return getoond;
    }
};

TEST_F(OverzichtVenster, ATypedMemberNumberShowsTheOverview)
{
    open();
    EXPECT_EQ(venster->cbVernr->currentText(), "1234");
    // Three digits are not yet a member number and show nothing. The fourth completes 0002 and
    // brings up the overview without any button.
    typLid("000");
    EXPECT_TRUE(tekst().isEmpty());
    QTest::keyClicks(venster->edLidnum, "2");
    EXPECT_EQ(venster->lbNaam->text(), "Bakker, G., Aalten");
    const QStringList bakker = tekst();
    ASSERT_EQ(bakker.size(), 7);
    EXPECT_TRUE(bakker[0].startsWith(" Prestatie-overzicht:  Bakker, G., Kerkstraat 2, 7121 CD  Aalten"));
    EXPECT_EQ(bakker[4], " Ringnummer: 5-2304567");
    // The distance 254.123 and the speed 1400.5 appear with a decimal comma and three decimals.
    // The last three columns are the 1, 8 and 4 stored by rij() as Getekende, AantalDuiven and
    // Plaatscijfer. Text beyond column 72 is not compared.
    EXPECT_EQ(bakker[5].left(72), "  14-06-2025 Quievrain            A05  254,123  1400,500   1      8    4");

    // An unknown number keeps the overview on screen.
    msg.expect("Onbekend lidnummer");
    typLid("0099");
    msg.verify();
    EXPECT_EQ(msg.shown().last().title, "Onbekend lidnummer");
    EXPECT_EQ(msg.shown().last().kind, MessageService::Kind::Warning);
    EXPECT_EQ(tekst(), bakker);
    EXPECT_TRUE(venster->lbNaam->text().isEmpty());
}

TEST_F(OverzichtVenster, TheMemberPickerShowsTheClubsMembersOnly)
{
    open();
    opModaal<TfmLidSel>([](TfmLidSel &kiezer) {
        EXPECT_EQ(kiezer.edVernum->text(), "1234");
        ASSERT_EQ(kiezer.DBGrid1->model()->rowCount(), 2);
        // Row 1 is the second of the two members of club 1234, Bakker. Smit of club 5678 must not
        // be in the grid.
        kiezer.DBGrid1->setCurrentIndex(kiezer.DBGrid1->model()->index(1, 0));
        kiezer.bbOK->click();
    });
    venster->bbZoekLid->click();
    EXPECT_EQ(venster->edLidnum->text(), "0002");
    EXPECT_EQ(venster->lbNaam->text(), "Bakker, G., Aalten");
    EXPECT_EQ(tekst().at(4), " Ringnummer: 5-2304567");
    // The members table is whole again.
    EXPECT_EQ(dm->tbLeden.recordCount(), 3);
}

TEST_F(OverzichtVenster, AModeOfSeveralClubsHasTheClubChosenFirst)
{
    hoofd.SetGroep("N");
    open({"1234", "5678"});
    EXPECT_EQ(venster->cbVernr->currentIndex(), -1);
    msg.expect("Onbekend lidnummer");
    // Both clubs have a member 0001, so without a chosen club the number cannot be assigned to
    // anyone and is reported as unknown.
    typLid("0001");
    msg.verify();
    venster->cbVernr->setFocus();
    // The box starts without a choice, at index -1: the first Down gives 1234, the second 5678.
    // The focus must then be on the member number.
    QTest::keyClick(venster->cbVernr, Qt::Key_Down);
    QTest::keyClick(venster->cbVernr, Qt::Key_Down);
    EXPECT_EQ(venster->cbVernr->currentText(), "5678");
    EXPECT_TRUE(venster->edLidnum->hasFocus());
    QTest::keyClicks(venster->edLidnum, "0001");
    EXPECT_EQ(venster->lbNaam->text(), "Smit, P., Lievelde");
    EXPECT_EQ(tekst().at(4), " Ringnummer: 5-1111111");
}

TEST_F(OverzichtVenster, PrintedAtThreeUnitsInNinetyTwoLinesAPage)
{
    open();
    typLid("0001");
    const QStringList lijnen = tekst();
    ASSERT_EQ(lijnen.size(), 105);
    // Index 92 is the 93rd line and so the first of page 2. That page holds the remaining 13 of
    // the 105 lines and repeats the title with its page number.
    EXPECT_EQ(lijnen[92], titelJansen + QString(40, ' ') + "Pag 2");
    EXPECT_TRUE(lijnen.last().endsWith(" Prijspercentage:  34%"));

    ASSERT_TRUE(drukAf());
    ASSERT_EQ(rec.printedJobs().size(), 1);
    const RecordingPainter::Job job = rec.printedJobs().first();
    EXPECT_EQ(job.title, "Tordel verenigingsprogramma");
    EXPECT_EQ(job.orientation, PagePainter::Orientation::Portrait);
    ASSERT_EQ(job.pages, 2);
    // Line n of a page at x = 3 units and y = n x 3 + 5 units (10 pixels a
    // unit); empty lines draw nothing.
    for (int pagina = 1; pagina <= 2; ++pagina) {
        QStringList verwacht, gedrukt;
        for (int n = 1; n <= 92 && (pagina - 1) * 92 + n <= lijnen.size(); ++n) {
            const QString &regel = lijnen[(pagina - 1) * 92 + n - 1];
            if (!regel.isEmpty())
                verwacht << QString("30 %1 %2").arg((n * 3 + 5) * 10).arg(regel);
        }
        for (const RecordingPainter::Text &t : job.textsOn(pagina)) {
            gedrukt << QString("%1 %2 %3").arg(t.x).arg(t.y).arg(t.text);
            EXPECT_EQ(t.font, "Courier New");
            EXPECT_EQ(t.size, 8);
            EXPECT_TRUE(t.bold);
        }
        EXPECT_EQ(gedrukt, verwacht) << pagina;
    }
}

TEST_F(OverzichtVenster, SavedAsTextWithOneExtension)
{
    open();
    typLid("0002");
    // The first name already ends in .txt and must be kept as it is; the second must get the
    // extension added. Saving to a file must leave the recorder without a print job.
    for (const QString naam : {"overzicht.txt", "overzicht2"}) {
        ctx->bestanden.ZetDialoog(antwoord(naam));
        msg.expect("Opslaan bestand is voltooid");
        ASSERT_TRUE(drukAf(true));
    }
    EXPECT_EQ(readLines("overzicht.txt"), tekst());
    EXPECT_TRUE(QFile::exists("overzicht2.txt"));
    EXPECT_FALSE(QFile::exists("overzicht.txt.txt"));
    EXPECT_TRUE(rec.jobs().isEmpty());
}

TEST_F(OverzichtVenster, ClosingForgetsTheReport)
{
    open();
    typLid("0002");
    venster->reject();
    // The same window is opened again on the same source, so an empty text here can only mean that
    // closing dropped the overview of member 0002.
    open();
    EXPECT_TRUE(tekst().isEmpty());
    EXPECT_TRUE(venster->Regels().isEmpty());
    // Nothing to print: no printer dialog, no job, no file.
    EXPECT_FALSE(drukAf());
    EXPECT_TRUE(rec.jobs().isEmpty());
}

TEST_F(OverzichtVenster, APrintedOverviewReachesThePdfFile)
{
    auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{SharedPrinter::PdfNaam, "", "", true}}, 0);
    const QString pad = folder.file("overzicht.pdf");
    ctx->bestanden.ZetDialoog(antwoord(pad));
    // The window from SetUp was built on the old print services, so it has to go before they are
    // replaced by those with the PDF printer. The new window is built on the new ones.
    venster.reset();
    diensten = std::make_unique<Afdrukdiensten>(msg, ctx->bestanden, nullptr, std::move(printer));
    venster = std::make_unique<TfmPresOvAfdrukken>(*ctx, *diensten);
    open();
    typLid("0002");
    ASSERT_TRUE(drukAf());
    ASSERT_TRUE(QFile::exists(pad));
    const std::optional<QString> tekst = pdfTekst(pad);
    if (!tekst)
        GTEST_SKIP() << "pdftotext is not installed";
    // The title on screen has two spaces after the colon and before the place; the text taken from
    // the PDF has single ones, so it is compared in that form.
    EXPECT_TRUE(tekst->contains("Prestatie-overzicht: Bakker, G., Kerkstraat 2, 7121 CD Aalten")) << tekst->toStdString();
    EXPECT_TRUE(tekst->contains("Ringnummer: 5-2304567"));
}

} // namespace
