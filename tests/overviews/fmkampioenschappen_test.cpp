/*
 * Works the championships window through its buttons, grids and dialogs, and checks the tables,
 * the standings shown, the print jobs and the saved files. The fixture creates two releases and a
 * printer whose output goes to a recorder; a test then shows the window for group V, chooses a
 * championship and adds flights to it. A standing travels from the points files through a button
 * to a modal display, where it is read, and from there to the printer or a text file. Handlers for
 * modal dialogs have to be registered before the click, because that click returns only after the
 * dialog has closed.
 */
#include "overviews/ui/fmkampioenschappen.h"

#include "base/recordingpainter.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "masterdata/ui/fmvlusel.h"
#include "overviews/ui/fmkampdialogen.h"
#include "overviews/ui/fmtoonkampioenschap.h"

#include "bestandsantwoord.h"
#include "guiapp.h"
#include "modaal.h"
#include "pdftekst.h"
#include "standfixture.h"
#include "tabelrijen.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct KampioenschappenVenster : StandTest
{
    // The order of these three members matters: C++ destroys them in reverse, so the window goes
    // before the print services it was built on, and those go before the recorder that their
    // painter maker refers to.
    RecordingPainter rec;
    std::unique_ptr<Afdrukdiensten> diensten;
    std::unique_ptr<TfmKampioenschappen> venster;

    void SetUp() override
    {
        guiApp();
        StandTest::SetUp();
        auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{"Kantoor", "", ""}}, 0);
        // Painters made for the printer write into the one recorder, so a test can read the jobs
        // from rec after printing, with no real printer involved.
        printer->setPainterMaker(
            [this](const PrinterEntry &, QWidget *) { return std::make_unique<RecordingPainterRef>(rec); });
        diensten = std::make_unique<Afdrukdiensten>(msg, ctx->bestanden, nullptr, std::move(printer));
        dm->tbLossingen.create();
        dm->tbLossingen.open();
        for (const char *code : {"A01", "B01"}) {
            dm->tbLossingen.insert();
            dm->tbLossingen.setValue("Vluchtcode", code);
            dm->tbLossingen.setValue("Losplaats", "Duffel");
            dm->tbLossingen.post();
        }
        venster = std::make_unique<TfmKampioenschappen>(*ctx, *diensten);
    }

    void open()
    {
        venster->SetGroep("V");
        venster->show();
        activeer(venster.get());
    }

    // "Vlucht toevoegen" with the flight chosen in the flight selector.
    void voegVluchtToe(const QString &code)
    {
        opModaal<TfmVluSel>([code](TfmVluSel &s) {
            s.edVlucode->selectAll();
            QTest::keyClicks(s.edVlucode, code);
            s.bbOK->click();
        });
        venster->bbVluchtToevoegen->click();
        activeer(venster.get());
    }

    void kies(const QString &naam)
    {
        // The championship is looked up by its name in the first column. The check on the edit
        // field afterwards serves two cases: a name that is not in the grid, and a window that did
        // not follow the grid to the new row.
        QAbstractItemModel *model = venster->DBGrid1->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == naam)
                venster->DBGrid1->setCurrentIndex(model->index(r, 0));
        ASSERT_EQ(venster->dbeKampioenschap->text(), naam);
    }

    // The standing the button shows, read from the display, which is then closed.
    QStringList stand(QPushButton *knop, const std::function<void(TfmToonKampioenschap &)> &daarna = {})
    {
        QStringList tekst;
        // The text is read before the extra step runs, and the display is rejected last so that
        // the click below can return. Capturing tekst by reference works because the handler runs
        // inside that click. If no display comes, the result is an empty list.
        opModaal<TfmToonKampioenschap>([&tekst, daarna](TfmToonKampioenschap &toon) {
            tekst = toon.Regels();
            if (daarna)
                daarna(toon);
            toon.reject();
        });
        knop->click();
        return tekst;
    }
};

TEST_F(KampioenschappenVenster, ChampionshipsAndTheirFlightsAreKeptThroughTheButtons)
{
    open();
    // Seven championships exist before the test adds one, with Fond as the first. The counts of 8
    // after adding and 7 after deleting build on this.
    EXPECT_EQ(venster->DBGrid1->model()->rowCount(), 7);
    EXPECT_EQ(venster->dbeKampioenschap->text(), "Fond");
    EXPECT_EQ(venster->grbKampioenschap->title(), "Fond");

    opModaal<TfmKampioenschapToevoegen>([](TfmKampioenschapToevoegen &d) {
        QTest::keyClicks(d.edKampioenschap, "Zomertour");
        d.bbOK->click();
    });
    venster->bbKampioenschapToevoegen->click();
    EXPECT_EQ(venster->DBGrid1->model()->rowCount(), 8);
    EXPECT_EQ(venster->dbeKampioenschap->text(), "Zomertour");
    EXPECT_EQ(venster->grbKampioenschap->title(), "Zomertour");
    EXPECT_EQ(venster->dbtKopregel1->text(), "Stand Zomertour");

    // The text of the name dialog stays: the same name again is refused.
    msg.expect("Kampioenschap bestaat al");
    opModaal<TfmKampioenschapToevoegen>([](TfmKampioenschapToevoegen &d) {
        EXPECT_EQ(d.edKampioenschap->text(), "Zomertour");
        d.bbOK->click();
    });
    venster->bbKampioenschapToevoegen->click();
    msg.verify();

    // A flight through the flight selector; the same one twice is refused.
    for (int i = 0; i < 2; ++i) {
        if (i == 1)
            msg.expect("Vlucht was al toegevoegd");
        voegVluchtToe("A01");
    }
    msg.verify();
    EXPECT_EQ(venster->DBGrid2->model()->rowCount(), 1);

    // Typed title lines are stored when another championship is chosen.
    QTest::keyClicks(venster->dbtKopregel2, "Seizoen");
    kies("Fond");
    EXPECT_EQ(venster->DBGrid2->model()->rowCount(), 0);
    EXPECT_EQ(tabelRij(dm->tbKampSrt, {"Zomertour"}).value("Kopregel2").toString(), "Seizoen");

    kies("Zomertour");
    // Deleting Zomertour has to take its flight A01 along: it was the only flight added, so the
    // flights table ends up empty.
    msg.expect("Verwijderen kampioenschap Zomertour?", MessageService::Yes);
    venster->bbKampioenschapVerwijderen->click();
    EXPECT_EQ(venster->DBGrid1->model()->rowCount(), 7);
    EXPECT_TRUE(tabelRijen(dm->tbKampVlu).isEmpty());
}

// A title line pasted with a control character is refused as it enters.
TEST_F(KampioenschappenVenster, APastedTitleLineWithAControlCharacterIsRefused)
{
    open();
    QApplication::clipboard()->setText("Seizoen\t2025");
    venster->dbtKopregel2->setFocus();
    msg.expect("Het veld Kopregel2 bevat het stuurteken U+0009 (tab), dat niet in de bestanden kan worden "
               "opgeslagen. Gebruik een ander teken.");
    QTest::keyClick(venster->dbtKopregel2, Qt::Key_V, Qt::ControlModifier);
    msg.verify();
    EXPECT_EQ(venster->dbtKopregel2->text(), "");
    // Moving to another row stores a pending edit of Fond, so reading an empty Kopregel2 back from
    // the table shows that nothing of the pasted text was kept.
    kies("Jong");
    EXPECT_EQ(tabelRij(dm->tbKampSrt, {"Fond"}).value("Kopregel2").toString(), "");
}

TEST_F(KampioenschappenVenster, ColumnsPerFlightDisableExactlyFiveButtonsAndTheOptionIsKept)
{
    open();
    // The first list holds the buttons that columns per flight must disable, the second those that
    // must stay enabled. A button added to the window belongs in one of them.
    QPushButton *vijf[] = {venster->bbDuifkampioenschap, venster->bbJaarlingenkampioenschap, venster->bbOnaanAangew,
                           venster->bbTourenSamentellen, venster->bbGemarkeerdeDuiven};
    QPushButton *vier[] = {venster->bbOnaangewezen, venster->bbAangewezen, venster->bbKeizer, venster->bbPerHok};
    venster->chkKolomPerVlucht->click();
    for (QPushButton *k : vijf)
        EXPECT_FALSE(k->isEnabled()) << k->objectName().toStdString();
    for (QPushButton *k : vier)
        EXPECT_TRUE(k->isEnabled()) << k->objectName().toStdString();
    venster->chkKolomPerVlucht->click();
    for (QPushButton *k : vijf)
        EXPECT_TRUE(k->isEnabled());

    venster->chkDuifkZonderSlechtste->click();
    venster->reject();
    // The option is checked twice: as the stored value after the window closes, and in a second
    // window. That window still shows it unchecked right after construction and checked once the
    // group is set and it is shown, so the constructor alone does not load it.
    EXPECT_EQ(Kampioenschapbeheer::LeesDuifkOptie(), std::optional<bool>(true));
    TfmKampioenschappen ander(*ctx, *diensten);
    EXPECT_FALSE(ander.chkDuifkZonderSlechtste->isChecked());
    ander.SetGroep("V");
    ander.show();
    EXPECT_TRUE(ander.chkDuifkZonderSlechtste->isChecked());
    ander.reject();
}

TEST_F(KampioenschappenVenster, AStandingIsShownPrintedAndSaved)
{
    // Points are given in tenths: 125 appears in the standing as 12.5 and 30 as 3.0.
    bestand("Data", "QXPTA01", {qxpt("12340001", 125, 0), qxpt("12340002", 30, 0)});
    open();
    kies("Vitesse");
    voegVluchtToe("A01");
    QTest::keyClicks(venster->dbtKopregel2, "Seizoen 2025");

    const QStringList tekst = stand(venster->bbOnaangewezen, [this](TfmToonKampioenschap &toon) {
        // The title part of the standing is four lines long: the club, an empty line, Stand
        // Vitesse and Seizoen 2025. The font sizes checked further down depend on this split.
        EXPECT_EQ(toon.GetAantalKopregels(), 4);
        EXPECT_TRUE(toon.RichEdit1->isReadOnly());
        // Three copies: three jobs.
        opModaal<TfmPrinterInstellingen>([](TfmPrinterInstellingen &p) {
            EXPECT_FALSE(p.edLetterGrootte->isHidden());
            EXPECT_TRUE(p.IsVet());
            // Size 8 is meant for the lines under the title part; the jobs show the title lines at
            // 12 whatever is entered here.
            p.edAantal->setValue(3);
            p.edLetterGrootte->setValue(8);
            p.bbOK->click();
        });
        toon.bbAfdrukken->click();
        // Saved: ".txt" is added only when missing.
        for (const QString naam : {"stand.txt", "stand2"}) {
            ctx->bestanden.ZetDialoog(antwoord(naam));
            msg.expect("Opslaan bestand is voltooid");
            opModaal<TfmPrinterInstellingen>([](TfmPrinterInstellingen &p) {
                p.chkNaarBestand->setChecked(true);
                p.bbOK->click();
            });
            toon.bbAfdrukken->click();
        }
    });
    EXPECT_EQ(tekst, QStringList({" De Zwaluw Aalten", "", " Stand Vitesse", " Seizoen 2025", "",
                                  "    Kampioenschap Onaangewezen   ", "", " PC Naam                   Totpnt ", "",
                                  "  1 Jansen                   12.5 ", "  2 Pietersen                 3.0 "}));
    ASSERT_EQ(rec.printedJobs().size(), 3);
    for (const RecordingPainter::Job &job : rec.jobs()) {
        EXPECT_EQ(job.title, "Tordel verenigingsprogramma");
        // The standing has eleven lines, four of them empty. Empty lines draw nothing, so seven
        // texts remain in a job, and an index into texts is not a line number of the standing.
        ASSERT_EQ(job.texts.size(), 7);
        EXPECT_EQ(job.texts[2].text, " Seizoen 2025");
        // Text 2 is the fourth line and the last of the title part, hence size 12. Text 3 is the
        // first line under it and has the size 8 chosen in the dialog.
        EXPECT_EQ(job.texts[2].size, 12);
        EXPECT_TRUE(job.texts[2].bold);
        EXPECT_EQ(job.texts[3].size, 8);
    }
    EXPECT_EQ(readLines("stand.txt"), tekst);
    EXPECT_FALSE(QFile::exists("stand.txt.txt"));
    EXPECT_TRUE(QFile::exists("stand2.txt"));

    // A missing points file answered with No shows nothing.
    QFile::remove("Data/QXPTA01");
    msg.expect("Puntenbestand van vlucht A01 niet gevonden!", MessageService::No);
    // No display should come here, so the test cannot wait for one. The timer starts before the
    // click, since a display that did open would block the click; the timer would then count it
    // and close it, and the test fails instead of hanging.
    int getoond = 0;
    QTimer wacht; // closes the display should it come, and goes with the test
    QObject::connect(&wacht, &QTimer::timeout, [&getoond]() {
        if (auto *t = qobject_cast<TfmToonKampioenschap *>(QApplication::activeModalWidget())) {
            ++getoond;
            t->reject();
        }
    });
    wacht.start(5);
    venster->bbKeizer->click();
    EXPECT_EQ(getoond, 0);
}

TEST_F(KampioenschappenVenster, SummedToursFromTheSelectionDialog)
{
    // The two flights go to different championships, A01 to Fond and B01 to Jong, so the total of
    // 500 + 300 tenths, shown as 80.0, can only come from adding both.
    bestand("Data", "QXPTA01", {qxpt("12340001", 500, 0)});
    bestand("Data", "QXPTB01", {qxpt("12340001", 300, 0)});
    open();
    for (const auto &[naam, code] : {std::pair<QString, QString>{"Fond", "A01"}, {"Jong", "B01"}}) {
        kies(naam);
        voegVluchtToe(code);
    }
    // Switching the option on disables the button for summed tours, and switching it off must make
    // it usable again. The two clicks leave the option as it was.
    venster->chkKolomPerVlucht->click();
    venster->chkKolomPerVlucht->click();

    opModaal<TfmKampioenschappenSamentellen>([](TfmKampioenschappenSamentellen &d) {
        EXPECT_EQ(d.ListBox1->count(), 7);
        // Jong is chosen before Fond and the result keeps that order, not the order of the list.
        // Jong is then sent back with BitBtn2 and added once more, which shows that a returned
        // name can be found and chosen again. BitBtn3 closes the choice and leads to the standing.
        for (const char *naam : {"Jong", "Fond"}) {
            d.ListBox1->setCurrentItem(d.ListBox1->findItems(naam, Qt::MatchExactly).first());
            d.BitBtn1->click();
        }
        EXPECT_EQ(d.GetGeselecteerd(), QStringList({"Jong", "Fond"}));
        d.ListBox2->setCurrentRow(0);
        d.BitBtn2->click();
        d.ListBox1->setCurrentItem(d.ListBox1->findItems("Jong", Qt::MatchExactly).first());
        d.BitBtn1->click();
        QTest::keyClicks(d.edKopregel1, "Seizoen");
        d.BitBtn3->click();
    });
    // The handler for the display is registered while the one for the selection dialog still
    // waits; the single click goes through both dialogs in turn.
    const QStringList tekst = stand(venster->bbTourenSamentellen);
    EXPECT_EQ(tekst, QStringList({" De Zwaluw Aalten", "", " Seizoen", "", "    Kampioenschap Onaangewezen   ", "",
                                  " PC Naam                   Totpnt ", "", "  1 Jansen                   80.0 "}));
    // The grids are bound again, on the first championship.
    EXPECT_EQ(venster->dbeKampioenschap->text(), "Fond");
    EXPECT_EQ(venster->DBGrid1->model()->rowCount(), 7);
}

TEST_F(KampioenschappenVenster, APrintedStandingReachesThePdfFile)
{
    // The only printer here is the PDF entry, and the prepared file dialog answers with the path
    // in the test folder. The display is built directly, without the championships window.
    auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{SharedPrinter::PdfNaam, "", "", true}}, 0);
    const QString pad = folder.file("stand.pdf");
    ctx->bestanden.ZetDialoog(antwoord(pad));
    Afdrukdiensten pdf(msg, ctx->bestanden, nullptr, std::move(printer));
    TfmToonKampioenschap toon(pdf);
    toon.SetTekst({" De Zwaluw Aalten", "", " Stand Vitesse", "", "  1 Jansen                   12.5 ",
                   "+" + QString(105, '-'), "  2 Pietersen                 3.0 "});
    toon.DrukAf(StandAfdrukOpmaak(false, 3, 10, true));
    ASSERT_TRUE(QFile::exists(pad));
    const std::optional<QString> tekst = pdfTekst(pad);
    if (!tekst)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(tekst->contains("De Zwaluw Aalten"));
    // The names and points are many spaces apart in the standing but one space apart here, so a
    // text to look for in the result must be written with single spaces.
    EXPECT_TRUE(tekst->contains("Pietersen 3.0"));
    EXPECT_FALSE(tekst->contains("+---"));
    // A form feed ends each page in the output of pdftotext, so the standing fills two pages
    // although it has only seven short lines. The line of dashes is not printed itself.
    EXPECT_EQ(tekst->count('\f'), 2);
}

} // namespace
