/*
 * Tests two distance cards: one lists the distance of every member to one release site, the other
 * the distance of one member to the marked sites. Both dialogs write requests to a file, start an
 * outside calculator and match its answers to the rows by order alone. Here a shell script stands
 * in for the calculator and appends prepared answers, so uitkomsten() has to run before the step
 * that calculates. Printing goes through Afdrukdiensten to a recording painter, or in the last
 * test to a real PDF. Messages that a step will raise are announced with msg.expect before it.
 */
#include "masterdata/afstlid.h"
#include "masterdata/afstlosp.h"
#include "masterdata/ui/fmafstandenliefhebber.h"
#include "masterdata/ui/fmafstandenlosplaats.h"

#include "base/filenames.h"
#include "base/launcher.h"
#include "base/recordingpainter.h"
#include "base/textfile.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "masterdata/ui/fmlidsel.h"

#include "bestandsantwoord.h"
#include "guiapp.h"
#include "ledenfixture.h"
#include "pdftekst.h"
#include "tempfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The answer of the stand-in calculator to one request: distance (116-126)
// and answer code (155-157), the other fields zeros.
QString staart(const QString &afstand, const QString &code)
{
    // The request is 115 characters, so 11 for the distance fill 116-126, 28 zeros run to 154, the
    // code takes 155-157 and 29 zeros end the line at 186.
    return afstand + QString(28, '0') + code + QString(29, '0');
}

// The blank parts of a request: 1 + 4 + 4 characters, these 19, four coordinates of 9 and the 51
// below make 115.
const QString kSpaties19(19, ' ');
const QString kSpaties51(51, ' ');

struct AfstandenkaartTest : LedenTest
{
    // Declared before diensten and so destroyed after it: the painters that the printer from SetUp
    // makes all write into this one recorder.
    RecordingPainter rec;
    std::unique_ptr<Afdrukdiensten> diensten;

    void SetUp() override
    {
        guiApp();
        LedenTest::SetUp();
        auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{"Kantoor", "", ""}}, 0);
        printer->setPainterMaker(
            [this](const PrinterEntry &, QWidget *) { return std::make_unique<RecordingPainterRef>(rec); });
        diensten = std::make_unique<Afdrukdiensten>(msg, ctx->bestanden, nullptr, std::move(printer));

        lid("1234", "0001", "Jansen", "Aalten", "5155063", "0637189");
        lid("1234", "0002", "Pietersen", "Lichtenvoorde", "", "");
        lid("1234", "0003", "Van den Oosterhuizen", "Winterswijk", "5158012", "0643100");
        Table &sites = dm->tbLosplaatsen;
        sites.create();
        sites.open();
        // The dialogs list the sites by key, Bordeaux, Compiegne, Quievrain, whatever the order
        // here. Compiegne is not marked for the card, and the minus sign gives Bordeaux a western
        // longitude.
        losplaats("Quievrain", "5024123", "0348456", "", true);
        losplaats("Bordeaux", "4450000", "0034000", "-", true);
        losplaats("Compiegne", "4925000", "0249000", "", false);
        // The stand-in calculator answers request n with line n of "uitkomsten".
        standIn("awk 'NR==FNR{sub(/\\r$/,\"\");u[FNR]=$0;next}{sub(/\\r$/,\"\");printf \"%s%s\\r\\n\",$0,u[FNR]}' "
                "uitkomsten '~RekIn' "
                "> '~RekUit'");
    }

    // Replaces the calculator by a shell script with this body. Without uitvoerbaar the owner's
    // execute bit is missing and the program cannot be started.
    void standIn(const QString &body, bool uitvoerbaar = true)
    {
        const QString name = programmaBestand("Herlei");
        writeBytesAtomic(name, ("#!/bin/sh\n" + body + "\n").toUtf8());
        QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner |
                                        (uitvoerbaar ? QFile::ExeOwner : QFile::Permissions()));
    }

    // Line n answers request n, so the list needs one entry per request in the order of the
    // requests, also for rows whose answer goes unused.
    void uitkomsten(const QStringList &staarten) { writeLines("uitkomsten", staarten); }

    void lid(const QString &vernr, const QString &lidnr, const QString &naam, const QString &plaats, const QString &lat,
             const QString &lon)
    {
        // Hides the fixture's lid, which adds the row; the edit below relies on tbLeden still
        // standing on that row.
        LedenTest::lid(vernr, lidnr, naam, plaats);
        Table &t = dm->tbLeden;
        t.edit();
        t.setValue("Adres", "Dorpsstraat 1");
        t.setValue("Postcode", "7121 AB");
        // Stored without sign or comma: 5155063 goes to the calculator as +515506,3, the last
        // digit behind the comma.
        t.setValue("Latitude", lat);
        t.setValue("Longitude", lon);
        t.post();
    }

    void losplaats(const QString &naam, const QString &lat, const QString &lon, const QString &teken, bool gemerkt)
    {
        Table &t = dm->tbLosplaatsen;
        t.insert();
        t.setValue("Losplaats", naam);
        t.setValue("Latitude", lat);
        t.setValue("Longitude", lon);
        // A minus makes 0034000 go out as -003400,0; an empty sign gives a plus.
        t.setValue("LongitudePlusMin", teken);
        t.setValue("OpAfstandenkaart", gemerkt);
        t.post();
    }

    QStringList kaart(QPlainTextEdit *view) { return view->toPlainText().split('\n'); }

    // Answers the printer dialog when it is shown next.
    void drukAf(int exemplaren)
    {
        // Call this before clicking the print button. That click runs the dialog and returns only
        // once it is closed, so the timer has to be waiting already to fire inside the dialog's
        // event loop.
        TfmPrinterInstellingen &dlg = diensten->printerInstellingen();
        QTimer::singleShot(0, &dlg, [&dlg, exemplaren] {
            EXPECT_TRUE(dlg.edLetterGrootte->isHidden()); // kinds 7 and 8: printer and copies only
            EXPECT_TRUE(dlg.chkNaarBestand->isHidden());
            dlg.edAantal->setValue(exemplaren);
            dlg.bbOK->click();
        });
    }
};

TEST_F(AfstandenkaartTest, SiteCardAsksForEveryMemberAndShowsTheAnswers)
{
    // One answer per member in key order: 87,654321 km for 0001, fault 022 for 0002, 0,876543 km
    // for 0003.
    uitkomsten({staart("0087,654321", "000"), staart("0000,000000", "022"), staart("0000,876543", "000")});
    TfmAfstandenLosplaats dlg(*ctx, *diensten);
    dlg.show();
    ASSERT_EQ(dlg.cbLosplaats->count(), 3);
    EXPECT_EQ(dlg.cbLosplaats->itemText(0), "Bordeaux"); // key order
    // Index 2 is Quievrain. setCurrentIndex does not send activated, which Qt keeps for a choice
    // by the user, so the end of this test sends it by hand.
    dlg.cbLosplaats->setCurrentIndex(2);
    dlg.bbBereken->click();

    // Empty coordinates do not drop a member: 0002 goes out with a plus, a comma and seven blanks,
    // still nine characters wide. Skipping the row would shift the answers of the members behind
    // it.
    const QString rekIn = QString::fromLatin1(readBytes(FileNames::RekIn));
    EXPECT_EQ(rekIn, "2"
                     "1234"
                     "0001" +
                         kSpaties19 +
                         "+515506,3"
                         "+063718,9"
                         "+502412,3"
                         "+034845,6" +
                         kSpaties51 +
                         "\r\n"
                         "2"
                         "1234"
                         "0002" +
                         kSpaties19 +
                         "+,       "
                         "+,       "
                         "+502412,3"
                         "+034845,6" +
                         kSpaties51 +
                         "\r\n"
                         "2"
                         "1234"
                         "0003" +
                         kSpaties19 +
                         "+515801,2"
                         "+064310,0"
                         "+502412,3"
                         "+034845,6" +
                         kSpaties51 + "\r\n");

    const QStringList regels = kaart(dlg.RichEdit1);
    ASSERT_EQ(regels.size(), 7);
    EXPECT_EQ(regels[0], " Afstandenkaart voor Quievrain     Lat: +502412,3   Long: +034845,6");
    EXPECT_EQ(regels[1], "");
    EXPECT_EQ(regels[2], " Lidnummer  Naam                 Plaats                      Afstand");
    EXPECT_EQ(regels[3], "");
    EXPECT_EQ(regels[4], " 1234.0001  Jansen               Aalten                    87,654321");
    // The calculator's fault text in the distance column.
    EXPECT_EQ(regels[5], " 1234.0002  Pietersen            Lichtenvoorde            Ongeldige Latitude liefhebber  ");
    // Below 1 km blanks up to the comma; a name of the full width keeps one blank after it.
    EXPECT_EQ(regels[6], " 1234.0003  Van den Oosterhuizen Winterswijk                 ,876543");
    // "Afstand" ends in column 68 together with the distance.
    EXPECT_EQ(regels[2].size(), 68);
    EXPECT_EQ(regels[4].size(), 68);
    EXPECT_EQ(dm->tbLeden.str("Lidnr"), "0001");

    // Another site clears the view; reopening keeps the last card.
    Q_EMIT dlg.cbLosplaats->activated(0);
    EXPECT_TRUE(dlg.RichEdit1->toPlainText().isEmpty());
}

TEST_F(AfstandenkaartTest, SiteCardStopsAtTheSitesOwnFaults)
{
    TfmAfstandenLosplaats dlg(*ctx, *diensten);
    dlg.show();
    dlg.cbLosplaats->setCurrentIndex(0);

    // Code 024 is about the site and would hold for every member, so the card ends at the first:
    // four heading lines and one row, though three answers came back.
    uitkomsten(QStringList(3, staart("0000,000000", "024")));
    msg.expect("Fout bij berekenen afstanden\n\n Ongeldige Latitude losplaats  ");
    dlg.bbBereken->click();
    QStringList regels = kaart(dlg.RichEdit1);
    ASSERT_EQ(regels.size(), 5);
    EXPECT_TRUE(regels[4].startsWith(" 1234.0001  Jansen"));
    EXPECT_EQ(regels[2].size(), 68);

    // Minutes above 59 in the site's coordinates: every line, no stop.
    uitkomsten(QStringList(3, staart("0000,000000", "036")));
    dlg.bbBereken->click();
    regels = kaart(dlg.RichEdit1);
    ASSERT_EQ(regels.size(), 7);
    // The distance column is 11 wide and ends at 68, so it begins at index 57; a fault text starts
    // there and may run past the end.
    EXPECT_EQ(regels[6].mid(57), " Fout in Latitude losplaats: minuten of seconden groter dan 59 ");
}

TEST_F(AfstandenkaartTest, FancierCardShowsOnlyMarkedSitesMatchedByOrder)
{
    // Bordeaux, Compiegne (not marked: its code is not looked at), Quievrain.
    uitkomsten({staart("0712,345678", "000"), staart("0000,000000", "031"), staart("0000,500000", "000")});
    TfmAfstandenLiefhebber dlg(*ctx, *diensten);
    dlg.show();
    EXPECT_EQ(dlg.cbVernum->currentText(), "1234");
    // The lookup starts by itself at the fourth character, without a button.
    QTest::keyClicks(dlg.edLidnum, "000");
    EXPECT_FALSE(QFile::exists(FileNames::RekIn)); // three characters look nothing up
    QTest::keyClicks(dlg.edLidnum, "1");

    // Compiegne is asked for as well and only left off the card. If its answer were not counted,
    // Quievrain would get the 031 in place of its own ,500000.
    EXPECT_EQ(readLines(FileNames::RekIn).size(), 3);
    EXPECT_EQ(readLines(FileNames::RekIn)[0], "2"
                                              "1234"
                                              "0001" +
                                                  kSpaties19 +
                                                  "+515506,3"
                                                  "+063718,9"
                                                  "+445000,0"
                                                  "-003400,0" +
                                                  kSpaties51);
    const QStringList verwacht = {" Afstandenkaart van: ",
                                  "",
                                  " 1234.0001    Latitude: +515506,3    Longitude: +063718,9",
                                  " Jansen",
                                  " Dorpsstraat 1",
                                  " 7121 AB  Aalten",
                                  "",
                                  " Losplaats                 Afstand",
                                  "",
                                  " Bordeaux               712,345678",
                                  " Quievrain                 ,500000"};
    EXPECT_EQ(kaart(dlg.RichEdit1), verwacht);
    EXPECT_EQ(verwacht[7].size(), 34);
    EXPECT_EQ(verwacht[9].size(), 34);
    EXPECT_EQ(dm->tbLosplaatsen.str("Losplaats"), "Bordeaux");
}

TEST_F(AfstandenkaartTest, FancierCardStopsAtTheMembersFaultsAndChecksHisCoordinates)
{
    TfmAfstandenLiefhebber dlg(*ctx, *diensten);
    dlg.show();
    uitkomsten(QStringList(3, staart("0000,000000", "023")));
    msg.expect("Fout bij berekenen afstanden\n\n Ongeldige Longitude liefhebber  ");
    QTest::keyClicks(dlg.edLidnum, "0003");
    QStringList regels = kaart(dlg.RichEdit1);
    // Nine heading lines and the first site. Code 023 concerns the member himself, so further
    // sites would give the same fault.
    ASSERT_EQ(regels.size(), 10);
    EXPECT_EQ(regels[9], " Bordeaux               Ongeldige Longitude liefhebber  ");

    // Empty coordinates: nothing asked, the card in view stays.
    QFile::remove(FileNames::RekIn);
    // keyClicks types behind what is already there, so the field is emptied before the next four
    // digits.
    dlg.edLidnum->clear();
    msg.expect("Ongeldige Latitude of Longitude voor liefhebber!");
    QTest::keyClicks(dlg.edLidnum, "0002");
    // The request file of the previous card was removed above, so its absence shows that the
    // calculator was not asked.
    EXPECT_FALSE(QFile::exists(FileNames::RekIn));
    EXPECT_EQ(kaart(dlg.RichEdit1), regels);

    dlg.edLidnum->clear();
    msg.expect("Onbekend lidnummer");
    QTest::keyClicks(dlg.edLidnum, "0099");
    EXPECT_EQ(msg.shown().last().title, "Onbekend lidnummer");
    EXPECT_EQ(msg.shown().last().kind, MessageService::Kind::Warning);
}

TEST_F(AfstandenkaartTest, FancierCardThroughThePicker)
{
    uitkomsten(QStringList(3, staart("0100,000000", "000")));
    TfmAfstandenLiefhebber dlg(*ctx, *diensten);
    dlg.show();
    // The click on bbZoekLid does not return while the picker is open, so the timer that fills it
    // in is set beforehand.
    QTimer::singleShot(0, [] {
        auto *picker = qobject_cast<TfmLidSel *>(QApplication::activeModalWidget());
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->edVernum->text(), "1234");
        QTest::keyClicks(picker->edLidnum, "0003");
        picker->bbOK->click();
    });
    dlg.bbZoekLid->click();
    EXPECT_EQ(dlg.edLidnum->text(), "0003");
    EXPECT_EQ(kaart(dlg.RichEdit1)[3], " Van den Oosterhuizen");
    EXPECT_EQ(dm->tbLeden.recordCount(), 3); // the club filter is off again
}

// Enter in the member field opens no picker; the picker's button opens it
// on the member typed.
TEST_F(AfstandenkaartTest, ThePickerOpensOnlyFromItsButtonOnTheMemberTyped)
{
    uitkomsten(QStringList(3, staart("0100,000000", "000")));
    TfmAfstandenLiefhebber dlg(*ctx, *diensten);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QStringList gekozen;
    // Ticks every 5 ms instead of once, so it also catches a picker that Enter would open, and
    // closes it before it could block the test.
    QTimer sluiter;
    QObject::connect(&sluiter, &QTimer::timeout, [&gekozen] {
        if (auto *picker = qobject_cast<TfmLidSel *>(QApplication::activeModalWidget())) {
            gekozen << picker->GetLidnummer() + " " + picker->edLidnum->text();
            picker->reject();
        }
    });
    sluiter.start(5);
    QTest::keyClicks(dlg.edLidnum, "0003");
    QTest::keyClick(dlg.edLidnum, Qt::Key_Return);
    QTest::qWait(30);
    EXPECT_TRUE(gekozen.isEmpty());
    dlg.bbZoekLid->click();
    EXPECT_EQ(gekozen, QStringList{"12340003 0003"});
}

TEST_F(AfstandenkaartTest, ClubsOfTheCardFollowTheMode)
{
    hoofd.SetInkorfVerenigingen({"1111", "2222"});
    // V gives 1234, the club of the fixture, N the two clubs set above, and A and S an empty list.
    const std::pair<const char *, QStringList> cases[] = {{"V", {"1234"}}, {"N", {"1111", "2222"}}, {"A", {}}, {"S", {}}};
    for (const auto &[groep, verenigingen] : cases) {
        SCOPED_TRACE(groep);
        hoofd.SetGroep(groep);
        EXPECT_EQ(VerenigingenVoorKaart(hoofd), verenigingen);
    }
}

TEST_F(AfstandenkaartTest, CardsPrintLargeHeaderLinesAndACopyPerJob)
{
    uitkomsten({staart("0087,654321", "000"), staart("0000,000000", "022"), staart("0000,876543", "000")});
    TfmAfstandenLosplaats site(*ctx, *diensten);
    site.show();
    site.cbLosplaats->setCurrentIndex(2);
    site.bbBereken->click();
    drukAf(2);
    site.bbAfdrukken->click();
    ASSERT_EQ(rec.printedJobs().size(), 2);
    for (const RecordingPainter::Job &job : rec.jobs()) {
        EXPECT_EQ(job.title, "Tordel verenigingsprogramma");
        ASSERT_EQ(job.texts.size(), 5); // empty lines print nothing
        EXPECT_TRUE(job.texts[0].bold);
        EXPECT_EQ(job.texts[0].size, 12);
        EXPECT_FALSE(job.texts[1].bold);
        EXPECT_EQ(job.texts[1].size, 10);
        EXPECT_EQ(job.texts[4].y, 145 + 6 * 45); // the seventh line
    }

    TfmAfstandenLiefhebber lid(*ctx, *diensten);
    lid.show();
    // The answers of the site card serve again, now per site: 87,654321 for Bordeaux, 022 for the
    // unmarked Compiegne, where it stops nothing, and ,876543 for Quievrain.
    QTest::keyClicks(lid.edLidnum, "0001");
    drukAf(1);
    lid.bbAfdrukken->click();
    ASSERT_EQ(rec.printedJobs().size(), 3);
    const RecordingPainter::Job &job = rec.jobs().last();
    // Lines 1 to 6 large (the empty line 2 prints nothing), from line 8 on small.
    EXPECT_TRUE(job.texts[4].bold);
    EXPECT_EQ(job.texts[4].text, " 7121 AB  Aalten");
    EXPECT_FALSE(job.texts[5].bold);
    EXPECT_EQ(job.texts[5].text, " Losplaats                 Afstand");
}

TEST_F(AfstandenkaartTest, CalculatorThatCannotStartIsReported)
{
    // The script from SetUp is overwritten by one without the execute bit, so the start itself
    // fails and exit 0 is not reached.
    standIn("exit 0", false);
    TfmAfstandenLosplaats dlg(*ctx, *diensten);
    dlg.show();
    // Old text in the view shows that a failed calculation clears it as well.
    dlg.RichEdit1->setPlainText("oude kaart");
    msg.expect("kon niet worden gestart!");
    dlg.bbBereken->click();
    EXPECT_EQ(msg.shown().last().title, "Fout!");
    EXPECT_EQ(msg.shown().last().kind, MessageService::Kind::Error);
    EXPECT_TRUE(dlg.RichEdit1->toPlainText().isEmpty());
}

TEST_F(AfstandenkaartTest, CardPrintedToARealPdfHoldsItsText)
{
    uitkomsten({staart("0087,654321", "000"), staart("0000,000000", "022"), staart("0000,876543", "000")});
    auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{SharedPrinter::PdfNaam, "", "", true}}, 0);
    const QString pad = folder.file("kaart.pdf");
    ctx->bestanden.ZetDialoog(antwoord(pad));
    // Takes the place of the services with the recording printer. This has to come before dlg is
    // made, since the dialog is given *diensten.
    diensten = std::make_unique<Afdrukdiensten>(msg, ctx->bestanden, nullptr, std::move(printer));
    TfmAfstandenLosplaats dlg(*ctx, *diensten);
    dlg.show();
    dlg.cbLosplaats->setCurrentIndex(2);
    dlg.bbBereken->click();
    drukAf(1);
    dlg.bbAfdrukken->click();
    ASSERT_TRUE(QFile::exists(pad));
    EXPECT_TRUE(readBytes(pad).startsWith("%PDF"));

    // Without pdftotext there is no text to compare; the checks above on the file and its %PDF
    // start have then already run.
    const std::optional<QString> tekst = pdfTekst(pad);
    if (!tekst)
        GTEST_SKIP() << "pdftotext is not installed";
    const QString woorden = *tekst;
    EXPECT_TRUE(woorden.contains("Afstandenkaart voor Quievrain Lat: +502412,3 Long: +034845,6"))
        << woorden.toStdString();
    EXPECT_TRUE(woorden.contains("1234.0001 Jansen Aalten 87,654321"));
    EXPECT_TRUE(woorden.contains("1234.0003 Van den Oosterhuizen Winterswijk ,876543"));
}

} // namespace
