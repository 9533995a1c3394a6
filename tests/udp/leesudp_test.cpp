// The clock-file import: the automatic pick, the file test and the import
// into the stored flight file.
#include "udp/leesudp.h"

#include "base/textfile.h"
#include "frame/datmod.h"
#include "udp/tudp.h"

#include "contextfixture.h"
#include "standin.h"
#include "udpmotor.h"
#include "vluchtgegevens.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

using Msg = MessageService;

// Sets up an import with a fixed today, one release and three members. The release import and the
// member import are replaced by functions that only note the file name, so a test can see whether
// and with which file they were called.
struct LeesUdpTest : ContextTest
{
    std::unique_ptr<UdpImport> import;
    QStringList lossingImports;
    QStringList ledenImports;

    void SetUp() override
    {
        // Has to run first, since the lines below already use the tables, the settings and the
        // temporary folder.
        ContextTest::SetUp();
        // The tables must exist and be open before the release, the site and the members can be
        // added.
        for (Table *t : {&dm->tbLeden, &dm->tbLosplaatsen, &dm->tbLossingen, &dm->tbHoklijsten}) {
            t->create();
            t->open();
        }
        lossing("A12", "15", "06", "2024");
        // The writer completes the flight from the site and the members.
        voegLosplaatsEnLedenToe(dm->tbLosplaatsen, dm->tbLeden, {"0056", "0078", "0099"});
        import = std::make_unique<UdpImport>(*ctx);
        import->SetVandaag(QDate(2024, 6, 17));
        import->SetLossingImport([this](const QString &b) { lossingImports << QFileInfo(b).fileName();
    });
        import->SetLedenImport([this](const QString &b) { ledenImports << QFileInfo(b).fileName(); });
// The automatic pick searches this folder, so tests place their clock files under import.
inst->edTramonDir = folder.file("import");
inst->rgUDPImportMap = 1;
QDir().mkpath("import");
} // namespace

// The steps as the dialog runs them: a failure is shown once, and true
// when the step went through.
QString activeer()
{
    // The result of the step is ignored on purpose: after a refusal the picked file is empty, and
    // that is what callers compare.
    Probeer(msg, [&] { import->Activeer(); });
    return import->GetAutomatischBestand();
}
bool kies(const QString &pad)
{
    return Probeer(msg, [&] { import->KiesBestand(pad); });
}
bool controleer(const QString &pad)
{
    return Probeer(msg, [&] { import->ControleerBestand(pad); });
}
bool start(const QString &pad)
{
    return Probeer(msg, [&] { import->StartToevoegen(pad); });
}
bool download(const QString &soort)
{
    return Probeer(msg, [&] { import->Download(soort); });
}

void lossing(const QString &code, const QString &dag, const QString &maand, const QString &jaar)
{
    // Empty strings for day, month and year give a release that has no date yet.
    voegLossingToe(dm->tbLossingen, code, dag, maand, jaar);
}

QString kopie(const QString &naam, const QString &doel)
{
    QDir().mkpath(QFileInfo(doel).path());
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(doel);
    EXPECT_TRUE(QFile::copy(fixture(naam), doel));
    // A copy takes over the permissions of its source. This keeps it writable even when the
    // fixture is read-only.
    QFile::setPermissions(doel, QFile::ReadOwner | QFile::WriteOwner);
    return doel;
}

// A file of one release record of the current format: version, date
// (day "00" for none).
QString release(const QString &pad, const QString &versie, const QString &datum = "000000")
{
    // Three zeros and two version digits put the date at index 5, six characters long. The year
    // test below changes the date of a real file at the same place. The record holds no flight
    // code, so that has to come from the file name.
    writeLines(pad, {"000" + versie + datum + "0730" + "0123" + QString("Quievrain").leftJustified(20)});
    return pad;
}
}
;

TEST_F(LeesUdpTest, TheAutomaticPickByTheReleasesAge)
{
    inst->chkUDPActueleVluchtcode = true;
    kopie("WA121234.UDP", "import/WA121234.UDP");
    kopie("DA121234.UDP", "import/DA121234.UDP");
    struct Geval
    {
        QDate vandaag;
        const char *melding;
        const char *gekozen;
    };
    // The release is on 15 June. Two days later, on the 17th, it is still current; on the 18th,
    // three days later, it is not. A release in the future has no such limit here: five days ahead
    // passes.
    const Geval gevallen[] = {
        {QDate(2024, 6, 17), nullptr, "WA121234.UDP"}, // two days back: current, the W-file first
        {QDate(2024, 6, 10), nullptr, "WA121234.UDP"}, // a release still to come counts as current
        {QDate(2024, 6, 18), "De actieve vlucht in het hoofdscherm is geen actuele vlucht", ""},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.vandaag.toString().toStdString());
        import->SetVandaag(g.vandaag);
        import->ZoekVlucht("A12");
        if (g.melding)
            msg.expect(g.melding);
        const QString pad = activeer();
        msg.verify();
        EXPECT_EQ(QFileInfo(pad).fileName(), g.gekozen);
        // Starting is possible only when a file was picked, so the refused case must also undo the
        // state left by the rounds before it.
        EXPECT_EQ(import->IsStartMogelijk(), QString(g.gekozen) != "");
        EXPECT_EQ(import->IsAutomatisch(), QString(g.gekozen) != "");
    }
    QFile::remove("import/WA121234.UDP");
    import->SetVandaag(QDate(2024, 6, 17));
    // With the W-file gone the pick falls back on the D-file of the same flight.
    EXPECT_EQ(QFileInfo(activeer()).fileName(), "DA121234.UDP");
    // The pick also fills both releases, the one from the file and the one from the program, with
    // the year in four digits although the file has only two.
    EXPECT_EQ(import->UdpLossing().losdatum, "15-06-2024");
    EXPECT_EQ(import->VerLossing().losdatum, "15-06-2024");
}

TEST_F(LeesUdpTest, LastYearsFileIsSkippedByThePickAndAskedForByHand)
{
    inst->chkUDPActueleVluchtcode = true;
    lossing("A13", "31", "12", "2024");
    QStringList regels = readLines(fixture("DA121234.UDP"));
    // Moves the release in the file to 31 December 2024, the same date as the release added above,
    // so that the two do not conflict.
    regels[0].replace(5, 6, "311224");
    writeLines("import/DA131234.UDP", regels);
    import->SetVandaag(QDate(2025, 1, 1));
    import->ZoekVlucht("A13");
    // One day after the release the flight is still current by its age. It is skipped because the
    // year differs, and without a message.
    EXPECT_EQ(activeer(), "");

    import->WisVelden();
    msg.expect("Dit UDP-bestand is niet van dit jaar!\n\nLosdatum: 31-12-2024\n\nDoorgaan met inlezen?", Msg::No);
    EXPECT_FALSE(kies(folder.file("import/DA131234.UDP")));
    msg.expect("Doorgaan met inlezen?", Msg::Yes);
    EXPECT_TRUE(kies(folder.file("import/DA131234.UDP")));
}

TEST_F(LeesUdpTest, VersionsAndTheCodeFromTheFileName)
{
    lossing("A23", "", "", "");
    struct Geval
    {
        const char *versie;
        QStringList meldingen;
    };
    // An unknown version and an outdated format are separate remarks: 07 gives only the first, 04
    // only the second, and 03 both, in this order.
    const QList<Geval> gevallen = {
        {"05", {}},
        {"04", {"Dit is een verouderd UDP-formaat!"}},
        {"07", {"Onbekend versienummer voor UDP-2004 formaat"}},
        {"03", {"Onbekend versienummer voor UDP-2004 formaat", "Dit is een verouderd UDP-formaat!"}},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.versie);
        for (const QString &m : g.meldingen)
            msg.expect(m);
        // True for all four: the remarks on the version do not stop the import. The file name is
        // in lower case, yet the code must come out as A23.
        EXPECT_TRUE(controleer(release("wa231234.udp", g.versie)));
        msg.verify();
        EXPECT_EQ(import->UdpLossing().vluchtcode, "A23");
    }
}

TEST_F(LeesUdpTest, TheOldFormatAndAFileWithoutReleaseRecord)
{
    msg.expect("Dit is een verouderd UDP-formaat!");
    // In the old format the flight code is the extension of the file name and not part of its
    // front.
    EXPECT_TRUE(controleer(kopie("D1234.A12", "D1234.A12")));
    msg.verify();
    EXPECT_EQ(import->UdpLossing().vluchtcode, "A12");
    EXPECT_EQ(import->UdpLossing().losdatum, "15-06-2024");
    EXPECT_EQ(import->UdpLossing().losplaats.trimmed(), "Quievrain");

    writeLines("D1234.B12", {"1" + QString(127, '0')});
    msg.expect("Dit is een verouderd UDP-formaat!").expect("Geen lossingsrecord gevonden in UDP-bestand");
    // Passes although no release record was found; that is reported but is no reason to stop. An
    // unknown format or an empty file, as below, does stop the check.
    EXPECT_TRUE(controleer("D1234.B12"));
    msg.verify();

    writeLines("WA121234.UDP", {"iets anders"});
    msg.expect("Onbekend formaat!").expect("Vluchtcode moet uit 1 letter + 2 cijfers bestaan!");
    EXPECT_FALSE(controleer("WA121234.UDP"));
    writeBytesAtomic("WA121234.UDP", QByteArray());
    msg.expect("Het UDP-bestand is leeg");
    EXPECT_FALSE(controleer("WA121234.UDP"));
}

TEST_F(LeesUdpTest, ModeZTakesZluCodesOnly)
{
    hoofd.SetGroep("Z");
    struct Geval
    {
        const char *code;
        const char *melding;
    };
    // Edges of the same two ranges as when sending: 24 to 31 and 91 to 98.
    const Geval gevallen[] = {
        {"Z23", "Z23 is geen geldige ZLU-vluchtcode!"},
        {"Z99", "Z99 is geen geldige ZLU-vluchtcode!"},
        {"A12", "De Z-module kan alleen voor ZLU-vluchten worden gebruikt!"},
        {"Z24", nullptr},
        {"Z31", nullptr},
        {"Z91", nullptr},
        {"Z98", nullptr},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.code);
        const QString code(g.code);
        // A12 was already added in SetUp. The others need a release of their own, without a date
        // like the file, or the check would stop on the missing release instead of the code.
        if (code != "A12")
            lossing(code, "", "", "");
        if (g.melding)
            msg.expect(g.melding);
        EXPECT_EQ(controleer(release("W" + code + "1234.UDP", "05")), g.melding == nullptr);
        msg.verify();
    }
}

TEST_F(LeesUdpTest, TheReleaseOfTheProgramIsCompared)
{
    const QString pad = release("WB051234.UDP", "05", "150624");
    msg.expect("Lossingsgegevens van deze vlucht zijn nog niet ingebracht!");
    EXPECT_FALSE(controleer(pad));
    msg.verify();
    // The box for updating releases is off, so the import may not even be tried.
    EXPECT_TRUE(lossingImports.isEmpty());

    // Taken over first, the release passes (the stand-in adds it as the
    // release import would).
    import->GetOpties().LossingenBijwerken = true;
    import->SetLossingImport([this](const QString &b) {
        lossingImports << QFileInfo(b).fileName();
    lossing("B05", "15", "06", "2024");
});
// The check passes only if it looks the release up again after the import, because B05 was added
// during this very call.
EXPECT_TRUE(controleer(pad));
EXPECT_EQ(lossingImports, QStringList{"WB051234.UDP"});

import->GetOpties().LossingenBijwerken = false;
// The program holds the 15th and the file the 16th. With updating off the difference is refused
// and not taken over.
msg.expect("Losdatum UDP komt niet overeen met Lossingsgegevens in verenigingsprogramma");
EXPECT_FALSE(controleer(release("WB051234.UDP", "05", "160624")));
}

TEST_F(LeesUdpTest, ADFileThenAWFileIntoTheStoredFlight)
{
    import->GetOpties().LedenBijwerken = true;
    import->GetOpties().UDPControle = true;
    const QString d = kopie("DA121234.UDP", folder.file("import/DA121234.UDP"));
    ASSERT_TRUE(controleer(d));
    // The second message belongs to UDPControle, which tests the stored file afterwards. Without
    // that option only the first one appears, as in the mode N test.
    msg.expect("Toevoegen gereed").expect("Bestand is correct");
    ASSERT_TRUE(start(d));
    msg.verify();
    ASSERT_TRUE(QFile::exists("Data/QXDNA12"));

    const QString w = kopie("WA121234.UDP", folder.file("import/WA121234.UDP"));
    ASSERT_TRUE(controleer(w));
    msg.expect("Toevoegen gereed").expect("Bestand is correct");
    ASSERT_TRUE(start(w));
    msg.verify();
    // The member import ran once for each file, in the order of the imports.
    EXPECT_EQ(ledenImports, (QStringList{"DA121234.UDP", "WA121234.UDP"}));
    // The W-file's pigeon 7 is not in the flight: listed, not added.
    EXPECT_FALSE(import->GetFoutlijst().isEmpty());

    TUdp terug(*ctx);
    terug.InitLezen();
    // Reads the flight back from disk through a separate reader, so the arrival time below comes
    // from the stored file and not from what the import left in the tables.
    ASSERT_TRUE(terug.LeesUDP("Data/QXDNA12"));
    EXPECT_EQ(terug.GetStatus(), "Bestand is correct");
    dm->dsUDP4.setEnabled(false);
    ASSERT_TRUE(dm->tbUDP4.findKey({"12340056", 1}));
    EXPECT_EQ(dm->tbUDP4.str("Aankomsttijd"), "120000");

    hoofd.SetGroep("B");
    // Mode B uses the same stored file as the club itself, unlike mode N, which keeps its flights
    // under Data/Inkorf.
    EXPECT_EQ(import->Vluchtbestand("A12"), "Data/QXDNA12");
}

TEST_F(LeesUdpTest, ModeNAsksForAFileWithoutGuests)
{
    hoofd.SetGroep("N");
    hoofd.SetInkorfVerenigingen({"1234"});
    QDir().mkpath("Data/Inkorf");
    const QString d = kopie("DA121234.UDP", folder.file("DA121234.UDP"));
    ASSERT_TRUE(controleer(d));
    // The participants belong to the own club 1234, so the file has no guests. After No, nothing
    // may have been stored.
    msg.expect("Wilt u toch doorgaan met inlezen?", Msg::No);
    EXPECT_FALSE(start(d));
    EXPECT_FALSE(QFile::exists("Data/Inkorf/QXDNA12"));
    msg.expect("Wilt u toch doorgaan met inlezen?", Msg::Yes).expect("Toevoegen gereed");
    EXPECT_TRUE(start(d));
    EXPECT_TRUE(QFile::exists("Data/Inkorf/QXDNA12"));
}

TEST_F(LeesUdpTest, TheDownloadRunsTheMakersProgramAndImportsItsFile)
{
    import->GetOpties().LossingenBijwerken = true;
    import->SetDownloadVlucht("A12", "Quievrain", "15-06-2024");
    msg.expect("Bestand " + programmaBestand("KRTHuisAfslag") + " niet gevonden!");
    EXPECT_FALSE(download("W"));

    maakStandIn(folder.path(), "KRTHuisAfslag", R"(printf '%s\n' "$@" > argumenten.txt)");
    msg.expect("Bestand " + QDir::toNativeSeparators(folder.file("Tmp/WA121234.UDP")) + "niet gevonden!");
    EXPECT_FALSE(download("W"));

    kopie("WA121234.UDP", "antwoord.udp");
    // The arguments form the file name: the fifth is W, the third A12 and the fourth 1234, which
    // gives WA121234.UDP, the name the import waits for.
    maakStandIn(folder.path(), "KRTHuisAfslag",
                R"(printf '%s\n' "$@" > argumenten.txt; cp antwoord.udp "Tmp/$5$3$4.UDP")");
    msg.expect("Toevoegen gereed");
    EXPECT_TRUE(download("W"));
    EXPECT_EQ(readLines("argumenten.txt"), (QStringList{"Korvel", "Bricon", "A12", "1234", "W"}));
    // The downloaded file never changes the releases; the box is on again.
    EXPECT_TRUE(lossingImports.isEmpty());
    // The option is off only while the download runs and must come back as the user had set it.
    EXPECT_TRUE(import->GetOpties().LossingenBijwerken);
    EXPECT_TRUE(QFile::exists("Data/QXDNA12"));
}

TEST_F(LeesUdpTest, TheOptionsAreReadInOrderUntilOneIsMissing)
{
    {
        // The block closes the settings object before the options are read, so its values have
        // been written by then.
        QSettings s("Tordel", "Korvel");
        s.setValue("LossingenBijwerken", true);
        // Neither true nor false, so reading stops here. UDPControle comes later and keeps its
        // default, although the store says true.
        s.setValue("LedenBijwerken", "misschien");
        s.setValue("UDPControle", true);
    }
    import->LeesOpties();
    EXPECT_TRUE(import->GetOpties().LossingenBijwerken);
    EXPECT_FALSE(import->GetOpties().UDPControle);
    import->GetOpties().UdpUitTramon = true;
    import->SchrijfOpties();
    QSettings s("Tordel", "Korvel");
    // Saving writes every option as the text true or false, which also replaces the unreadable
    // value.
    EXPECT_EQ(s.value("LedenBijwerken").toString(), "false");
    EXPECT_EQ(s.value("UdpUitTramon").toString(), "true");
}

} // namespace
