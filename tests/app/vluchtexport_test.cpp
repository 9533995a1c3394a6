/*
 * Tests the export of a flight to a UDP file, from the naming rules up to the commands of the main
 * window. The first two tests call the Vluchtexport functions directly. The others run over a
 * temporary program folder with open club tables, where zero timers answer the modal dialogs and a
 * function set on the context takes the place of the save dialog. Each such test queues its
 * answers first, then triggers a command, and checks the messages shown, the paths offered and the
 * files left in "uit".
 */
#include "app/ui/fmhoofd.h"
#include "udp/vluchtexport.h"

#include "base/paths.h"
#include "base/textfile.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "masterdata/ui/fmlossingen.h"
#include "masterdata/ui/fmlossingond.h"
#include "masterdata/ui/fmvlusel.h"

#include "guiapp.h"
#include "programmamap_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace {

TEST(Vluchtexport, DefaultFileNameAndModuleLetterPerMode)
{
    // In modes N and Z a club number below 5000 is raised by 5000: 0123 gives 5123 and 4999 gives
    // 9999, while 6001 stays as it is. Modes S and B keep the number and share module letter V
    // with the club's own mode. The name is the kind, the flight code and the number: D, A12 and
    // 5123 make DA125123.UDP.
    const struct
    {
        const char *soort, *modus, *club, *naam, *module;
    } gevallen[] = {
        {"D", "V", "0123", "DA120123.UDP", "V"}, {"D", "N", "0123", "DA125123.UDP", "N"},
        {"W", "Z", "0123", "WA125123.UDP", "Z"}, {"D", "N", "6001", "DA126001.UDP", "N"},
        {"D", "N", "4999", "DA129999.UDP", "N"}, {"D", "S", "0123", "DA120123.UDP", "V"},
        {"D", "B", "0123", "DA120123.UDP", "V"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(std::string(g.modus) + g.club);
        const Vluchtexport::Doel doel = Vluchtexport::Standaardnaam(g.soort, "A12", g.modus, g.club);
        EXPECT_EQ(doel.bestandsnaam, g.naam);
        EXPECT_EQ(doel.module, g.module);
    }
    // A club number is four digits, in every mode.
    for (const char *club : {"12a4", "..", "123"})
        EXPECT_THROW(Vluchtexport::Standaardnaam("D", "A12", "N", club), InvalidStoredValue) << club;
    // The source folder does not follow the module letter: S exports under letter V like the
    // club's mode, yet reads from a folder of its own, while group B reads from Data itself.
    EXPECT_EQ(Vluchtexport::Bronmap("N"), "Data/Inkorf");
    EXPECT_EQ(Vluchtexport::Bronmap("Z"), "Data/ZLU");
    EXPECT_EQ(Vluchtexport::Bronmap("S"), "Data/Samensp");
    EXPECT_EQ(Vluchtexport::Bronmap("B"), "Data");
}

TEST(Vluchtexport, TheRefusalOfAWFileListsAtMostTwentyLines)
{
    QStringList rapport;
    for (int i = 1; i <= 25; ++i)
        rapport << QString("fout %1").arg(i);
    const QString tekst = Vluchtexport::WFoutmelding("A12", rapport);
    EXPECT_TRUE(tekst.startsWith("Er zijn fouten geconstateerd in de uitslag van vlucht A12\n\nDaarom kan er geen "
                                 "W-bestand van deze vlucht worden\n\ngeschreven!\n\nHerstel eerst onderstaande "
                                 "fouten:\n\nfout 1\nfout 2\n"));
    EXPECT_TRUE(tekst.endsWith("fout 20\nEr zijn meer dan 20 foutmeldingen, rest wordt niet weergegeven"));
    EXPECT_FALSE(tekst.contains("fout 21"));
    // Exactly twenty lines still fit: the closing sentence comes only from the twenty-first on.
    EXPECT_FALSE(Vluchtexport::WFoutmelding("A12", rapport.mid(0, 20)).contains("meer dan 20"));
}

// The main window over a program folder whose club tables are open, with
// release A12 of the sample flight files and its site.
struct HuidigeVluchtTest : ProgrammamapTest
{
    // Built on the context and tables of the base fixture. As a member of the derived struct it is
    // destroyed before them.
    std::unique_ptr<TfmHoofd> venster;
    QStringList aangeboden; // the paths the save dialog was offered

    void SetUp() override
    {
        // Must come first: dm and ctx, used below, are null until the base has made them.
        ProgrammamapTest::SetUp();
        guiApp();
        for (Table *t : {&dm->tbLosplaatsen, &dm->tbLossingen, &dm->tbLeden})
            t->open();
        // The base unpacks only the Leden, Losplts and Lossing files from the archive, so this
        // table is created before it can be opened.
        dm->tbHoklijsten.create();
        dm->tbHoklijsten.open();
        Table &s = dm->tbLosplaatsen;
        s.insert();
        s["Losplaats"].setAsString("Quievrain");
        s["Losplaatscode"].setAsString("0123");
        s["Latitude"].setAsString("5023124");
        s["Longitude"].setAsString("0345001");
        s["LongitudePlusMin"].setAsString("-");
        s.post();
        Table &l = dm->tbLossingen;
        l.insert();
        l["Vluchtcode"].setAsString("A12");
        l["Losplaats"].setAsString("Quievrain");
        // The date lies in separate text fields, which the window joins for display: 15, 06 and
        // 2024 show as 15-06-2024.
        for (const auto &[veld, waarde] :
             {std::pair{"LosDag", "15"}, {"LosMaand", "06"}, {"LosJaar", "2024"}, {"LosUur", "07"}, {"LosMinuut", "30"}})
            l[veld].setAsString(waarde);
        l.post();
        venster = std::make_unique<TfmHoofd>(*ctx);
        // Answers in place of the save dialog. It notes the folder and name proposed, but always
        // returns a path in "uit", so the path offered and the path written can differ.
        ctx->bestanden.ZetDialoog(
            [this](QObject *, const Bestandskiezer::Vraag &vraag, const Bestandskiezer::Start &start) {
                EXPECT_EQ(vraag.titel, "Opslaan UDP-bestand");
                aangeboden << QDir(start.map).filePath(start.naam);
                return folder.file("uit/" + start.naam);
            });
        QDir().mkpath("uit");
    }

    // Chooses a flight in the selector that the next command shows.
    void kiesInSelector(const QString &code, bool ok = true)
    {
        // Call this before the command: the timer fires in the event loop that the selector runs
        // while it is open. The code and the choice are captured by value because this method has
        // returned by then.
        QTimer::singleShot(0, [this, code, ok]() {
            TfmVluSel *sel = venster->fmVluSel();
            ASSERT_TRUE(sel->isVisible());
            sel->edVlucode->clear();
            QTest::keyClicks(sel->edVlucode, code);
            if (ok)
                sel->bbOK->click();
            else
                sel->reject();
        });
    }

    // Reads the user's settings store, which the base fixture has placed inside the temporary
    // folder.
    static QString onthouden() { return QSettings("Tordel", "Korvel").value("ActieveVluchtcode").toString(); }
};

TEST_F(HuidigeVluchtTest, AReleaseMadeInTheDialogBecomesTheCurrentFlight)
{
    // Lossingen: add B07, and the list stands on it when it closes.
    QTimer::singleShot(0, [this]() {
        TfmLossingen *lijst = venster->fmLossingen();
        // Queued before the click on bbToevoegen, because that click returns only after the dialog
        // has closed. The list is closed after that.
        QTimer::singleShot(0, [lijst]() {
            TfmLossingOnd *dlg = lijst->fmLossingOnd;
            dlg->dbeVluchtcode->setText("B07");
            // QLineEdit emits textEdited only for typing, not for setText, so the signal is sent
            // by hand.
            Q_EMIT dlg->dbeVluchtcode->textEdited("B07");
            dlg->dbcLosplaats->setEditText("Quievrain");
            dlg->bbOK->click();
        });
        lijst->bbToevoegen->click();
        lijst->close();
    });
    venster->actie("toolbutLossingen")->trigger();
    EXPECT_EQ(hoofd.GetVluchtcode(), "B07");
    // B07 was added without a date. Here the text ends after the site; once chosen in the
    // selector, the same flight shows "--", the separators of an empty date.
    EXPECT_EQ(venster->edVlucht->text(), "B07 Quievrain ");
    EXPECT_EQ(onthouden(), "B07");

    // Selecteer vlucht: another flight; cancelling changes nothing.
    kiesInSelector("A12");
    venster->bbSelecteerVlucht->click();
    EXPECT_EQ(venster->edVlucht->text(), "A12 Quievrain 15-06-2024");
    EXPECT_EQ(hoofd.GetVluchtcode(), "A12");
    kiesInSelector("B07", false);
    venster->bbSelecteerVlucht->click();
    EXPECT_EQ(venster->edVlucht->text(), "A12 Quievrain 15-06-2024");
    EXPECT_EQ(hoofd.GetVluchtcode(), "A12");
    // The selector itself remembered what was typed; the window's own code
    // wins when it closes.
    EXPECT_EQ(onthouden(), "B07");
    kiesInSelector("B07");
    venster->bbSelecteerVlucht->click();
    EXPECT_EQ(venster->edVlucht->text(), "B07 Quievrain --");
}

TEST_F(HuidigeVluchtTest, ExportOfADFileNamedByTheModesRule)
{
    QFile::copy(KORVEL_TESTDATA "/udp/QXDNA12", "Data/QXDNA12");
    msg.allowAll();
    kiesInSelector("A12");
    venster->actie("mnExporterenUDP_D")->trigger();
    ASSERT_EQ(aangeboden.size(), 1);
    EXPECT_EQ(QFileInfo(aangeboden[0]).fileName(), "DA121234.UDP");
    EXPECT_EQ(msg.texts().last(), "Aanmaken UDP-bestand voltooid");
    const QStringList regels = readLines("uit/DA121234.UDP");
    ASSERT_FALSE(regels.isEmpty());
    // The file carries its own name inside: 12 characters from offset 93 of the first line, which
    // must match the name on disk.
    EXPECT_EQ(regels[0].mid(93, 12), "DA121234.UDP");
    EXPECT_EQ(QSettings("Tordel", "Korvel").value("UDP_Uitvoer_Dir").toString(), folder.file("uit"));

    // Mode N reads the basketing centre's file and raises the club number.
    QDir().mkpath("Data/Inkorf");
    QFile::copy(KORVEL_TESTDATA "/udp/QXDNA12", "Data/Inkorf/QXDNA12");
    hoofd.SetGroep("N");
    kiesInSelector("A12");
    venster->actie("mnExporterenUDP_D")->trigger();
    ASSERT_EQ(aangeboden.size(), 2);
    // The folder offered is now "uit", as remembered from the first export. The club number 1234
    // has become 6234.
    EXPECT_EQ(aangeboden[1], folder.file("uit") + "/DA126234.UDP");
    EXPECT_EQ(readLines("uit/DA126234.UDP").value(0).mid(93, 12), "DA126234.UDP");
}

TEST_F(HuidigeVluchtTest, AWFileOfAFlightWithResultErrorsIsRefused)
{
    QStringList rapport;
    for (int i = 1; i <= 25; ++i)
        rapport << QString("fout %1").arg(i);
    // Replaces the window's check of the result; a report that is not empty must stop the export
    // before the save dialog is reached.
    venster->setUitslagcontrole([&](const QString &code) {
        EXPECT_EQ(code, "A12");
        return rapport;
    });
    msg.expect("Er zijn meer dan 20 foutmeldingen, rest wordt niet weergegeven");
    kiesInSelector("A12");
    venster->actie("mnExporterenUDP_W")->trigger();
    EXPECT_EQ(msg.shown().last().title, "Waarschuwing!");
    EXPECT_TRUE(aangeboden.isEmpty());

    // A cancelled save dialog: no file, no message.
    venster->setUitslagcontrole([](const QString &) { return QStringList(); });
    ctx->bestanden.ZetDialoog([this](QObject *, const Bestandskiezer::Vraag &, const Bestandskiezer::Start &start) {
        aangeboden << QDir(start.map).filePath(start.naam);
        return QString();
    });
    kiesInSelector("A12");
    venster->actie("mnExporterenUDP_W")->trigger();
    // This one offer comes from the cancelled dialog: the refused export before it added none.
    EXPECT_EQ(aangeboden.size(), 1);
    EXPECT_TRUE(QDir("uit").isEmpty());

    // The window's own check is the result engine's silent computation: a
    // flight whose computation fails (here its stored file is missing) is
    // refused with the computation's report, which names the stop once.
    venster->setUitslagcontrole(nullptr);
    const qsizetype eerder = msg.shown().size();
    msg.expect("Herstel eerst onderstaande fouten:\n\nBestand Data/QXDNA12 niet gevonden!");
    kiesInSelector("A12");
    venster->actie("mnExporterenUDP_W")->trigger();
    msg.verify();
    EXPECT_EQ(msg.shown().size(), eerder + 1);
    EXPECT_EQ(msg.shown().last().title, "Waarschuwing!");
    EXPECT_EQ(aangeboden.size(), 1);
}

TEST_F(HuidigeVluchtTest, AFailedExportIsShownOnceByTheWindowAndWritesNothing)
{
    struct Geval
    {
        const char *naam;
        bool vluchtbestand, lossing; // what the chosen flight still has when it is written
        QString tekst;
        QString titel; // empty: a plain message
    };
    // The case that deletes the release comes last, since the record is not put back and the
    // selector needs A12 to choose from.
    const Geval gevallen[] = {
        {"no flight file", false, true, "Kan bestand \"Data/QXDNA12\" niet lezen", "Fout!"},
        {"no release of the flight", true, false, "Geen lossingsgegevens gevonden", ""},
    };
    QFile::copy(KORVEL_TESTDATA "/udp/QXDNA12", "stored");
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // QFile::copy does not overwrite, so the file of the previous round is removed first.
        QFile::remove("Data/QXDNA12");
        if (g.vluchtbestand)
            QFile::copy("stored", "Data/QXDNA12");
        // The flight is chosen first; what it lacks goes while the file is picked.
        ctx->bestanden.ZetDialoog([this, &g](QObject *, const Bestandskiezer::Vraag &, const Bestandskiezer::Start &start) {
            if (!g.lossing && dm->tbLossingen.findKey({"A12"}))
                dm->tbLossingen.del();
            return folder.file("uit/" + start.naam);
        });
        const qsizetype voor = msg.shown().size();
        msg.expect(g.tekst);
        kiesInSelector("A12");
        venster->actie("mnExporterenUDP_D")->trigger();
        // Exactly one message more than before: the failure is not reported a second time on its
        // way up to the window.
        ASSERT_EQ(msg.shown().size(), voor + 1);
        EXPECT_EQ(msg.shown().last().title, g.titel);
        EXPECT_TRUE(QDir("uit").isEmpty());
        // The null pointer shows that no override cursor, such as a wait cursor, is left behind
        // after the failure.
        EXPECT_FALSE(QApplication::overrideCursor());
    }
}

TEST_F(HuidigeVluchtTest, UdpUitNicCopiesTheCentresFileOverTheClubs)
{
    msg.expect("Er is geen vlucht geselecteerd!!");
    venster->actie("toolbutUDPuitNIC")->trigger();

    hoofd.SetVluchtcode("A12");
    msg.expect("Er konden geen gegevens worden gevonden in de \n\nmodule Nationaal inkorfcentrum van de vlucht A12");
    venster->actie("toolbutUDPuitNIC")->trigger();
    EXPECT_EQ(msg.shown().last().title, "Bestand niet gevonden");

    QDir().mkpath("Data/Inkorf");
    // The centre's file is named in another case than the club's, so it has to be found whatever
    // the case of its letters.
    writeLines("Data/Inkorf/qxdnA12", {"van het centrum"});
    writeLines("Data/QXDNA12", {"van de club"});
    msg.expect("Copieren gegevens voltooid!");
    venster->actie("toolbutUDPuitNIC")->trigger();
    EXPECT_EQ(readLines("Data/QXDNA12"), QStringList({"van het centrum"}));
    // Name filters of QDir ignore case by default, so this also counts a copy written as qxdnA12
    // beside QXDNA12: the club's file must be replaced under its own name.
    EXPECT_EQ(QDir("Data").entryList({"qxdn*"}, QDir::Files).size(), 1);
}

} // namespace
