/*
 * Runs HoofdBediening against a program folder on disk: opening the tables, switching groups, the
 * start, the season check and the starting of outside programs. Paths are relative, so the tests
 * rest on the program folder being the current folder. dm, hoofd, inst and msg are shared with the
 * object under test; a test sets them up first and reads them afterwards. Messages are announced
 * with msg.expect before the call that shows them. Small scripts stand in for outside programs and
 * leave a file behind as proof that they ran.
 */
#include "app/hoofdbediening.h"

#include "base/filenames.h"
#include "base/launcher.h"
#include "base/textfile.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/hoofdmodus.h"
#include "frame/instellingen.h"
#include "frame/sjabloon.h"

#include "programmamap_fixture.h"
#include "standin.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Polls in steps of 10 ms for about 5 seconds, since a started program runs on beside the test and
// its file may come later. The last look after the loop gives the result, so a file that arrives
// right at the deadline still counts.
bool wachtOp(const QString &path)
{
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(path) && t.elapsed() < 5000)
        QThread::msleep(10);
    return QFileInfo::exists(path);
}

struct FrameTest : ProgrammamapTest
{
    std::unique_ptr<HoofdBediening> b;
    const QString jaar = QString::number(QDate::currentDate().year());

    void SetUp() override
    {
        ProgrammamapTest::SetUp();
        b = std::make_unique<HoofdBediening>(*ctx);
        b->setProgrammaBestandenMap(folder.file("elders"));
    }

    // Writes one release through the open table, so OpenTabellen has to come first. Day and month
    // are fixed at 02-05; with code A01 and year 2025 the flight text reads "A01 Quievrain
    // 02-05-2025".
    void voegLossingToe(const QString &code, const QString &jaarTekst)
    {
        Table &l = dm->tbLossingen;
        l.insert();
        l["Vluchtcode"].setAsString(code);
        l["LosJaar"].setAsString(jaarTekst);
        l["LosDag"].setAsString("02");
        l["LosMaand"].setAsString("05");
        l["Losplaats"].setAsString("Quievrain");
        l.post();
    }
};

TEST_F(FrameTest, OpeningCreatesTheLoftListAndTakesMissingDefaultFiles)
{
    b->OpenTabellen();
    EXPECT_TRUE(dm->tbHoklijsten.isOpen());
    EXPECT_TRUE(QFileInfo::exists("Data/Hoklijst.db"));
    EXPECT_EQ(dm->tbHoklijsten.definition().indexes.size(), 2);
    for (const char *f : {"ZLUNeut2017", "Data/VerAfd.cfg", "Data/AfdSec.cfg", "Data/LabelWr.cfg", "Data/Label.txt"})
        EXPECT_TRUE(QFileInfo::exists(f)) << f;
    // No current flight kept yet: an empty flight box.
    EXPECT_EQ(b->GetVluchtTekst(), "");
    EXPECT_EQ(hoofd.GetVluchtcode(), "");
}

TEST_F(FrameTest, TheKeptFlightIsShownOrClearedWhenItIsGone)
{
    b->OpenTabellen();
    voegLossingToe("A01", jaar);
    hoofd.SetVluchtcode("A01");
    // The code is written out before the tables are closed and reopened, because the opening is
    // what looks up the kept flight and builds its text.
    hoofd.SchrijfActieveVlucht();
    b->SluitTabellen();
    b->OpenTabellen();
    EXPECT_EQ(b->GetVluchtTekst(), "A01 Quievrain 02-05-" + jaar);
    EXPECT_EQ(hoofd.GetVluchtcode(), "A01");

    // No release has code X99. The reopening must then empty the code in hoofd as well as the
    // text, so that no later step works with a flight that is gone.
    hoofd.SetVluchtcode("X99");
    hoofd.SchrijfActieveVlucht();
    b->OpenTabellen();
    EXPECT_EQ(b->GetVluchtTekst(), "");
    EXPECT_EQ(hoofd.GetVluchtcode(), "");
}

TEST_F(FrameTest, FirstSwitchToAGroupMakesItsFolderAndHidesTheFlightMenu)
{
    b->OpenTabellen();
    b->KiesGroep("V");
    b->KiesGroep("B");
    EXPECT_TRUE(QFileInfo::exists("Data/GroepB/Korvel.cfg"));
    EXPECT_EQ(readBytes("Data/GroepB/Korvel.cfg"), readBytes("Data/Korvel.cfg"));
    EXPECT_EQ(dm->tbLeden.folder(), "Data");
    const MenuStatus &m = b->GetMenuStatus();
    EXPECT_FALSE(m.isVisible("mnVluchten"));
    EXPECT_TRUE(m.isVisible("toolbutGroepen"));
    EXPECT_FALSE(m.isEnabled("mnTramon"));

    // The group's own settings are kept and loaded from then on.
    QStringList eigen = readLines("Data/GroepB/Korvel.cfg");
    for (QString &line : eigen)
        if (line.startsWith("TramonDir="))
            line = "TramonDir=/groep/b";
    writeLines("Data/GroepB/Korvel.cfg", eigen);
    // B is left and chosen again because its file was changed outside the program: the switch is
    // what loads it. In V the value of B must not show through.
    b->KiesGroep("V");
    EXPECT_NE(inst->edTramonDir, "/groep/b");
    b->KiesGroep("B");
    EXPECT_EQ(inst->edTramonDir, "/groep/b");

    // Back in V the remembered items are offered again.
    b->KiesGroep("V");
    EXPECT_TRUE(b->GetMenuStatus().isEnabled("mnTramon"));
    EXPECT_TRUE(b->GetMenuStatus().isEnabled("mnFinancieleOverzichten"));
    EXPECT_TRUE(b->GetMenuStatus().isEnabled("mnUitslagMetGroepen"));
    EXPECT_TRUE(b->GetMenuStatus().isVisible("mnVluchten"));
}

TEST_F(FrameTest, FirstSwitchToTheBasketingCentreCopiesSettingsAndMembers)
{
    writeLines("Data/Installatie.cfg", {"Verenigingsnummer=1234", "InkorfVereniging=1234", "InkorfVereniging=2345"});
    QDir().mkpath("Data/Inkorf");
    // Veren.cfg has fixed columns: 5 for number and blank, 24 for the name, 19 for the place and
    // 20 for the last field, together 68, the width to which the second line is padded.
    writeLines("Data/Inkorf/Veren.cfg", {"2345 " + QString("Snelle Vleugels").leftJustified(24) +
                                             QString("Winterswijk").leftJustified(19) + QString("NPO").leftJustified(20),
                                         QString("9999 Niet op de lijst").leftJustified(68)});
    b->OpenTabellen();
    dm->tbLeden.insert();
    dm->tbLeden["Vernr"].setAsString("1234");
    dm->tbLeden["Lidnr"].setAsString("0001");
    dm->tbLeden.post();
    b->KiesGroep("V");
    b->KiesGroep("N");
    EXPECT_TRUE(QFileInfo::exists("Data/Inkorf/Korvel.cfg"));
    EXPECT_TRUE(QFileInfo::exists("Data/Inkorf/Leden.db"));
    EXPECT_EQ(dm->tbLeden.folder(), "Data/Inkorf");
    EXPECT_EQ(dm->tbLeden.recordCount(), 1);
    EXPECT_TRUE(hoofd.IsInkorfVereniging("2345"));
    // One row out of three numbers: 2345 is on the list and in Veren.cfg, 1234 is on the list but
    // has no line there, and 9999 has a line but is not on the list.
    EXPECT_EQ(dm->tbVerenigingen.recordCount(), 1);
    EXPECT_EQ(dm->tbVerenigingen.str("Verenigingsnaam"), "Snelle Vleugels");
    const MenuStatus &m = b->GetMenuStatus();
    EXPECT_TRUE(m.isVisible("toolbutMeldingen"));
    EXPECT_FALSE(m.isVisible("toolbutUDPuitNIC"));
    EXPECT_TRUE(m.isEnabled("mnVerenigingen"));
    EXPECT_FALSE(m.isEnabled("mnBeveiligingGegevens"));
}

// The start opens the members of the mode the program was left in, with
// the rows written before; a start in the club's own mode opens them once.
TEST_F(FrameTest, StartOpensTheMembersOfTheKeptMode)
{
    writeLines("Data/Installatie.cfg", {"Verenigingsnummer=1234", "InkorfVereniging=1234"});
    writeLines("Ctrl" + jaar, {"x"});
    QDir().mkpath("elders");
    schrijfStandIn("elders/Herlei", "exit 0");
    b->OpenTabellen();
    dm->tbLeden.insert();
    dm->tbLeden["Vernr"].setAsString("1234");
    dm->tbLeden["Lidnr"].setAsString("0001");
    dm->tbLeden.post();
    b->SluitTabellen();
    // N comes between two starts in V: the row must turn up in Data/Inkorf although KiesGroep was
    // not called to copy it, and the return to V must lead back to Data.
    for (const auto &[groep, map] : {std::pair<QString, QString>{"V", "Data"}, {"N", "Data/Inkorf"}, {"V", "Data"}}) {
        SCOPED_TRACE(groep.toStdString());
        hoofd.SetGroep(groep);
        EXPECT_FALSE(b->Opstarten([] {}));
        EXPECT_TRUE(dm->tbLeden.isOpen());
        EXPECT_EQ(dm->tbLeden.folder(), map);
        EXPECT_EQ(dm->tbLeden.recordCount(), 1);
        b->SluitTabellen();
    }
}

TEST_F(FrameTest, JointPlayOffersTheExportOnlyToTwoClubs)
{
    b->OpenTabellen();
    for (const char *club : {"1540", "1657", "1234"}) {
        SCOPED_TRACE(club);
        hoofd.SetVereniging(club, "Club", "Plaats");
        b->KiesGroep("S");
        const bool mag = QString(club) != "1234";
        EXPECT_EQ(b->GetMenuStatus().isEnabled("mnExporterenUDP_D"), mag);
        EXPECT_EQ(b->GetMenuStatus().isEnabled("mnExporterenUDP_W"), mag);
        EXPECT_FALSE(b->GetMenuStatus().isEnabled("mnUitslagEmail"));
        EXPECT_TRUE(QFileInfo::exists("Data/Samensp/PoulUit.cfg") || QFileInfo::exists("Data/Samensp/PoulUit.CFG"));
        b->KiesGroep("V");
    }
}

TEST_F(FrameTest, SeasonCheckFindsOldReleasesAndOldFlightFiles)
{
    b->OpenTabellen();
    int getoond = 0;
    auto toon = [&] { ++getoond; };
    const QDate vandaag = QDate::currentDate();
    const QString marker = "Ctrl" + jaar;

    // Nothing old: the marker is written at once.
    b->ControleerSeizoensstart(toon, vandaag);
    EXPECT_EQ(getoond, 0);
    EXPECT_TRUE(QFileInfo::exists(marker));
    EXPECT_FALSE(b->IsEersteActivering());

    // With the marker there, even a release of last year shows nothing.
    voegLossingToe("A01", QString::number(vandaag.year() - 1));
    b->ControleerSeizoensstart(toon, vandaag);
    EXPECT_EQ(getoond, 0);
    QFile::remove(marker);
    b->ControleerSeizoensstart(toon, vandaag);
    EXPECT_EQ(getoond, 1);
    // findKey puts the table on A01 and del removes that row. Left in place, it would make the
    // check fire for the flight files below, whatever their year.
    dm->tbLossingen.findKey({"A01"});
    dm->tbLossingen.del();

    // Flight files: the two year digits of the release record decide.
    const struct
    {
        const char *map;
        const char *jaarCijfers;
        bool oud;
    } cases[] = {{"Data", "07", true}, {"Data", "08", false}, {"Data", "24", false}, {"Data/ZLU", "03", true}};
    // The first nine characters are fixed, so "07" lands on places 10 and 11, as in 00005020507.
    // 07 counts as old and 08 does not, which puts the border between those two.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.map) + " " + c.jaarCijfers);
        QFile::remove(marker);
        QDir(c.map).mkpath(".");
        // Characters 10 and 11 of the release record are the year digits.
        writeLines(QString(c.map) + "/QXDNA01", {"000050205" + QString(c.jaarCijfers) + "0930"});
        getoond = 0;
        b->ControleerSeizoensstart(toon, vandaag);
        EXPECT_EQ(getoond, c.oud ? 1 : 0);
        // The marker is written when nothing old was found and stays away when something was
        // shown, so a later check looks again.
        EXPECT_EQ(QFileInfo::exists(marker), !c.oud);
        QFile::remove(QString(c.map) + "/QXDNA01");
    }
    // A flight file without lines is passed over.
    QFile::remove(marker);
    writeBytesAtomic("Data/QXDNB02", {});
    getoond = 0;
    b->ControleerSeizoensstart(toon, vandaag);
    EXPECT_EQ(getoond, 0);
}

TEST_F(FrameTest, MissingCalculatorIsReportedAndEndsTheProgram)
{
    msg.expect("Het bestand \"Herlei\" ontbreekt! \n\nHet programma wordt beëindigd.\n\nVoer de laatste update van het "
               "programma uit.");
    EXPECT_FALSE(b->ControleerRekenprogramma());
    EXPECT_EQ(msg.shown().last().title, "Programma fout");
    EXPECT_EQ(msg.shown().last().kind, MessageService::Kind::Error);

    // Beside the program is as good as in the program folder.
    QDir().mkpath("elders");
    schrijfStandIn("elders/Herlei", "exit 0");
    EXPECT_TRUE(b->ControleerRekenprogramma());
    EXPECT_TRUE(b->RekenprogrammaPad().endsWith("elders/Herlei"));
}

TEST_F(FrameTest, UpdateAtStartOpensOnlyAnInstallerOfThisRun)
{
#ifdef Q_OS_WIN
    msg.expect("Het bestand \"Nuwer.exe\" ontbreekt in de map \"" + QDir::toNativeSeparators(folder.path()) +
               "\"! \n\nVoer de laatste update van het programma uit.");
#endif
    // Elsewhere the maker's update program does not exist: its absence is silent.
    EXPECT_FALSE(b->StartNuwer());

    // Nuwer reports its arguments and a version; the installer it leaves
    // notes that it ran.
    schrijfStandIn(
        "nuwer", "echo \"$@\" > nuwer.args\nmkdir -p Nuwer\nprintf '%s   \\r\\n' \"$NUWER_VERSIE\" > Nuwer/Versie.txt\n"
                 "[ -n \"$NUWER_INSTALLER\" ] && printf '#!/bin/sh\\ntouch geinstalleerd\\n' > krupdate && chmod +x "
                 "krupdate\nexit 0");
    const struct
    {
        const char *versie;
        bool nieuwer;
    } versies[] = {{"25.07", true},  {"25.10", true},  {"26.01", true},  {"25.6", true},    {"3.00", true},
                   {"25.06", false}, {"25.05", false}, {"24.99", false}, {"100.00", false}, {"", false}};
    // Versions are weighed as text against 25.06: "25.6" is newer because 6 comes after 0, "3.00"
    // because 3 comes after 2, and "100.00" is older because 1 comes before 2. The script adds
    // blanks and a line end to the version; if these were left on, "25.06" would count as newer
    // than itself.
    for (const auto &v : versies) {
        SCOPED_TRACE(v.versie);
        // Cleared in each pass, so an installer or a trace of an earlier version cannot pass for
        // this one. The script leaves krupdate for older versions too, which makes the version
        // alone decide.
        QFile::remove("krupdate");
        QFile::remove("geinstalleerd");
        qputenv("NUWER_VERSIE", v.versie);
        qputenv("NUWER_INSTALLER", "1");
        EXPECT_EQ(b->StartNuwer(), v.nieuwer);
        if (v.nieuwer) {
            EXPECT_TRUE(wachtOp("geinstalleerd"));
        }
    }
    EXPECT_EQ(readLines("nuwer.args").value(0), "korvel 1234 25.06");

    // An installer that lay there before and that Nuwer did not leave is
    // never opened, whatever version is reported.
    QFile::remove("geinstalleerd");
    // The last pass left a krupdate that was not opened, and it is still there. With
    // NUWER_INSTALLER gone the script adds none, and 99.99 is newer than 25.06, so the false
    // result has to rest on where the installer came from.
    qputenv("NUWER_VERSIE", "99.99");
    qunsetenv("NUWER_INSTALLER");
    EXPECT_FALSE(b->StartNuwer());
    // That something does not happen cannot be waited for; a short pause gives a wrongly started
    // installer time to leave its trace.
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists("geinstalleerd"));
    // The environment belongs to the process and would carry over into later tests.
    qunsetenv("NUWER_VERSIE");
}

TEST_F(FrameTest, ManualUpdateCheck)
{
    writeLines("KRVersie", {"oud"});
#ifndef Q_OS_WIN
    // Without the maker's download program one plain message says how Korvel is updated here.
    msg.expect("updates komen met een nieuwe build van het programma");
    EXPECT_FALSE(b->ControleerOpUpdates());
    EXPECT_EQ(msg.shown().last().what, RecordingMessages::Shown::What::Message);
    EXPECT_TRUE(QFileInfo::exists("KRVersie"));
#endif

    schrijfStandIn("ophaler",
                   "if [ \"$1\" = krvers2 ]; then printf '%s\\r\\n' \"$OPHALER_VERSIE\" > KRVers2; fi\n"
                   "if [ \"$1\" = krupdate ] && [ -n \"$OPHALER_INSTALLER\" ]; then printf '#!/bin/sh\\ntouch "
                   "geinstalleerd\\n' > krupdate; chmod +x krupdate; fi");
    msg.expect("Wilt u doorgaan?", MessageService::No);
    EXPECT_FALSE(b->ControleerOpUpdates());
    EXPECT_TRUE(QFileInfo::exists("KRVersie")); // nothing deleted, nothing started
    qputenv("OPHALER_VERSIE", "25.06");
    msg.expect("Wilt u doorgaan?", MessageService::Yes)
        .expect("U werkt op dit moment met de laatste versie.\n\nHet programma hoeft niet te worden geupdate!");
    EXPECT_FALSE(b->ControleerOpUpdates());
    EXPECT_FALSE(QFileInfo::exists("KRVersie"));

    qputenv("OPHALER_VERSIE", "25.10");
    // Three messages in this order: the question, the offer of 25.10 over 25.06, and the failure,
    // as OPHALER_INSTALLER is not set and the script leaves no krupdate.
    msg.expect("Wilt u doorgaan?", MessageService::Yes)
        .expect("Geïnstalleerde versie: 25.06\n\nBeschikbare update: 25.10\n\nEr is een nieuwere versie beschikbaar.",
                MessageService::Yes)
        .expect("Installeren van de update kon niet worden uitgevoerd!");
    EXPECT_FALSE(b->ControleerOpUpdates());

    qputenv("OPHALER_INSTALLER", "1");
    msg.expect("Wilt u doorgaan?", MessageService::Yes).expect("Er is een nieuwere versie beschikbaar.", MessageService::Yes);
    EXPECT_TRUE(b->ControleerOpUpdates());
    EXPECT_TRUE(wachtOp("geinstalleerd"));
    qunsetenv("OPHALER_VERSIE");
    qunsetenv("OPHALER_INSTALLER");
}

TEST_F(FrameTest, ClockReadOutProgramFoundThroughItsRegisteredFolder)
{
    EXPECT_FALSE(b->VindTramon());
    msg.expect("Het bestand \"" + programmaBestand("Tramon") + "\" ontbreekt!");
    EXPECT_FALSE(Probeer(msg, [&] { b->StartTramon(); })); // as the window's command shows it
    QDir().mkpath("tramon");
    // The script writes one folder up from where it runs. Its file therefore reaches the program
    // folder if Tramon is started with its own folder as the current one.
    schrijfStandIn("tramon/tramon", "touch ../tramon.gestart");
    {
        // The block ends the life of the QSettings object, whose destructor writes pending changes
        // out, before VindTramon looks for the folder.
        QSettings s(QStringLiteral("Tordel"), QStringLiteral("Tramon"));
        s.setValue("Tramonmap", folder.file("tramon"));
    }
    EXPECT_TRUE(b->VindTramon());
    EXPECT_EQ(hoofd.GetTramonInstallatiemap(), folder.file("tramon") + "/");
    EXPECT_EQ(hoofd.GetTramonBackupmap(), folder.file("tramon") + "/Sichern");
    EXPECT_EQ(hoofd.GetTramonStammap(), folder.file("tramon") + "/Stamm");
    b->StartTramon();
    EXPECT_TRUE(wachtOp("tramon.gestart"));
    // Starting Tramon must not move the program itself to that folder: its own paths, such as
    // Data, are relative to the current folder.
    EXPECT_EQ(QDir::currentPath(), folder.path());
}

} // namespace
