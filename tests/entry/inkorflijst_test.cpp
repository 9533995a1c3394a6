// The basketing list's engine: opening and saving a flight, the options,
// the participants and the level grid.
#include "inkorf_fixture.h"

#include "buitenbestand.h"

#include "base/textfile.h"
#include "udp/tudp.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Msg = MessageService;

// ---- Opening a flight -------------------------------------------------------------

TEST_F(InkorfTest, OpeningPadsTheReleaseAndStartsWithoutParticipants)
{
    // The fixture stores day and hour in two digits, so they are shortened here to give the load
    // something to pad. The month stays at 05 and has to come through unchanged.
    Table &l = dm->tbLossingen;
    l.findKey({"A01"});
    l.edit();
    l.setValue("LosDag", "7");
    l.setValue("LosUur", "9");
    l.post();

    open();
    // The flight line is made before the release is padded.
    EXPECT_EQ(lijst->GetVluchtTekst(), "A01 Quievrain 7-05-" + jaar);
    EXPECT_TRUE(lijst->IsLosdatumBekend());
    EXPECT_TRUE(lijst->IsGereed());
    EXPECT_EQ(lijst->GetDatamap(), "Data");
    // The row is looked up afresh, so that the checks do not depend on where the load left the
    // table.
    ASSERT_TRUE(l.findKey({"A01"}));
    EXPECT_EQ(l.str("LosDag"), "07");
    EXPECT_EQ(l.str("LosUur"), "09");
    EXPECT_EQ(l.str("LosMaand"), "05");
    EXPECT_TRUE(rijen(dm->tbUDP1).isEmpty());
    EXPECT_EQ(lijst->GetLiefhebberNaam(), "Onbekend");
    // The optional has to hold a value before it is dereferenced below, hence the fatal ASSERT.
    ASSERT_TRUE(lijst->LosplaatsCoordinaten());
    EXPECT_EQ(lijst->LosplaatsCoordinaten()->latitude, "5024160");
}

TEST_F(InkorfTest, MessagesOfTheLoadDoNotStopIt)
{
    // One release with missing or wrong fields, the messages its load has to bring, and what the
    // engine knows afterwards.
    struct Geval
    {
        const char *naam;
        QList<std::pair<QString, QString>> velden;
        QStringList meldingen;
        // Covers the time as well: a release with a full date but no hour and minute also counts
        // as not known.
        bool losdatumBekend;
        bool losplaatsBekend;
    };
    // This site exists but has blank coordinates, which brings another message than Nergens, a
    // site that is not in the table.
    losplaats("Leeg", "", "");
    const QList<Geval> gevallen = {
        {"no release date",
         {{"LosMaand", "05"}, {"LosJaar", jaar}, {"LosUur", "09"}, {"LosMinuut", "30"}, {"Losplaats", "Duffel"}},
         {"Er is geen lossingsdatum ingegeven voor deze vlucht!"},
         false,
         true},
        {"no release time",
         {{"LosDag", "02"}, {"LosMaand", "05"}, {"LosJaar", jaar}, {"LosUur", "09"}, {"Losplaats", "Duffel"}},
         {"Er is geen lossingstijd ingegeven voor deze vlucht!"},
         false,
         true},
        {"unknown site",
         {{"LosDag", "02"}, {"LosMaand", "05"}, {"LosJaar", jaar}, {"LosUur", "09"}, {"LosMinuut", "30"}, {"Losplaats", "Nergens"}},
         {"Losplaats niet bekend!"},
         true,
         false},
        {"site without coordinates",
         {{"LosDag", "02"}, {"LosMaand", "05"}, {"LosJaar", jaar}, {"LosUur", "09"}, {"LosMinuut", "30"}, {"Losplaats", "Leeg"}},
         {"Ongeldige coordinaten losplaats in losplaatsentabel verenigingsprogramma"},
         true,
         false},
    };
    int n = 0;
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // Gives the cases codes B01 to B04, so that each loads a release of its own. The same
        // engine runs through all four, so nothing of an earlier case may linger.
        const QString code = QString("B%1").arg(++n, 2, 10, QLatin1Char('0'));
        lossing(code, g.velden);
        // The site table stands on a known site before the load.
        dm->tbLosplaatsen.findKey({"Quievrain"});
        for (const QString &m : g.meldingen)
            msg.expect(m);
        open(code);
        // Verifying inside the loop ties a message that did not come to the case that should have
        // brought it.
        msg.verify();
        EXPECT_EQ(lijst->GetVluchtcode(), code);
        EXPECT_EQ(lijst->IsLosdatumBekend(), g.losdatumBekend);
        // Without a usable site there may be no coordinates, although the table stood on Quievrain
        // just before and its row would have offered some.
        EXPECT_EQ(lijst->LosplaatsCoordinaten().has_value(), g.losplaatsBekend);
        EXPECT_TRUE(lijst->IsGereed());
    }
}

TEST_F(InkorfTest, ACodeThatIsNoReleaseAsksForAFlight)
{
    // X99 is not in the release table, so the engine has to turn to the chooser, and just once.
    // The code it answers with replaces the one that was set.
    int gevraagd = 0;
    lijst->SetVluchtKiezer([&]() -> std::optional<VluchtKeuze> {
        ++gevraagd;
        return VluchtKeuze{"A01", "Quievrain", "02-05-" + jaar};
    });
    open("X99");
    EXPECT_EQ(gevraagd, 1);
    EXPECT_EQ(lijst->GetVluchtcode(), "A01");
    EXPECT_EQ(lijst->GetVluchtTekst(), "A01 Quievrain 02-05-" + jaar);
}

TEST_F(InkorfTest, ReleaseOfAnotherYearWarnsAndStillOpens)
{
    // The fixture's own release carries the current year, so this warning does not come up in the
    // other tests.
    lossing("C01", {{"LosDag", "02"},
                    {"LosMaand", "05"},
                    {"LosJaar", "2001"},
                    {"LosUur", "09"},
                    {"LosMinuut", "30"},
                    {"Losplaats", "Duffel"}});
    msg.expect("Het lossingsjaar van deze vlucht komt niet overeen");
    open("C01");
    EXPECT_EQ(msg.shown().last().title, "Waarschuwing");
    EXPECT_EQ(lijst->GetVluchtcode(), "C01");
}

TEST_F(InkorfTest, AFileThatCannotBeReadStaysUntouched)
{
    // A clock line of version 02 with a blank clock type abandons the read.
    const QStringList kapot = {"302123412340056021406200000140620000115061800001506180003 "};
    writeLines("Data/QXDNA01", kapot);
    // The bytes are taken from disk after the write, so the comparison at the end does not depend
    // on how writeLines ends its lines.
    const QByteArray voor = readBytes("Data/QXDNA01");
    // Lets any message through, so that the test can count them itself: a second one for the same
    // failure has to show up in the list.
    msg.allowAll();
    open();
    // The read's failure is shown once, in the error box, by the form.
    ASSERT_EQ(msg.shown().size(), 1);
    EXPECT_EQ(msg.shown()[0].title, "Fout!");
    EXPECT_EQ(msg.shown()[0].kind, MessageService::Kind::Error);
    EXPECT_EQ(msg.shown()[0].text, lijst->Udp().GetStatus());
    // Closing is the step that would normally save. After a failed read the tables do not hold the
    // file's contents, so a save here would replace the file with less than it had.
    lijst->Sluit();
    EXPECT_EQ(lijst->GetVluchtTekst(), "");
    EXPECT_EQ(readBytes("Data/QXDNA01"), voor);
}

// A save that fails ends the change of flight: the chooser is not shown, so
// that loading another flight cannot throw away what was not saved.
TEST_F(InkorfTest, AFailedSaveKeepsTheFlightWhenAnotherIsChosen)
{
    open();
    voegToe("12340001", "4");
    int gevraagd = 0;
    lijst->SetVluchtKiezer([&]() -> std::optional<VluchtKeuze> {
        ++gevraagd;
        return VluchtKeuze{"A01", "Quievrain", "02-05-" + jaar};
    });
    // Without its release row the flight cannot be written, which makes the save at the start of
    // WisselVlucht fail.
    dm->tbLossingen.findKey({"A01"});
    dm->tbLossingen.del();
    msg.expect("Geen lossingsgegevens gevonden"); // the writer's own, once
    // False means that WisselVlucht was left by an exception, before it came to the chooser.
    EXPECT_FALSE(Probeer(msg, [&] { lijst->WisselVlucht(); }));
    msg.verify();
    // The writer has already told the user what is wrong, so Probeer may not add a message of its
    // own.
    EXPECT_EQ(msg.shown().size(), 1);
    EXPECT_EQ(gevraagd, 0);
    EXPECT_EQ(lijst->GetVluchtcode(), "A01");
    EXPECT_EQ(rijen(dm->tbUDP1).size(), 1);
}

// A restored Lossing.db whose code field is wider than the program's holds
// a code that climbs out of the data folder to another installation's
// flight file: opening it reads nothing and closing writes nothing.
TEST_F(InkorfTest, AReleaseWhoseCodeLeavesTheDataFolderOpensNothing)
{
    const Buitenbestand vlucht(folder, readBytes(KORVEL_TESTDATA "/results/QXDNB01").replace("\r\n", "\n"));
    const QString code = vlucht.omhoog("A", 1);
    Table &l = dm->tbLossingen;
    // This variable hides the fixture's function of the same name, which is why tabelRijen is
    // called directly.
    QList<QVariantMap> rijen = tabelRijen(l);
    rijen << QVariantMap{{"Vluchtcode", code}, {"Losplaats", "Quievrain"}, {"LosJaar", jaar}};
    // The table has to be closed while its file is replaced by one with a wider code field; the
    // existing rows go along into the new file.
    l.close();
    verbredeTabel("Data", "Lossing.db", TableDefs::lossingen(), "Vluchtcode", rijen);
    l.open();
    // A flight file is named Data/QXDN plus the code, so this code leads through a folder
    // Data/QXDNA. With that folder present the path can be followed, and the refusal is not owed
    // to a folder that does not exist.
    QDir().mkpath("Data/QXDNA");

    msg.expect("De vluchtcode \"A/../../../");
    open(code);
    EXPECT_EQ(lijst->GetVluchtTekst(), "");
    lijst->Sluit();
    vlucht.isOngemoeid();
    // Nothing may have been written on the way either, so the folder has to be as empty as it was
    // made.
    EXPECT_EQ(QDir("Data/QXDNA").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// ---- Options ---------------------------------------------------------------------

TEST_F(InkorfTest, OptionsAreReadInOrderUpToTheFirstMissingOrMistypedValue)
{
    {
        QSettings s("Tordel", "Korvel");
        s.setValue("HoklijstControleBijInvoer", true);
        s.setValue("GummiesInbrengen", true);
        s.setValue("AankomstdagOverslaan", true);
        s.setValue("GrootLedenScherm", true);
        // Text where a number is expected ends the reading at this option, so the 2 stored for
        // InvoerVelden below is not reached.
        s.setValue("VerkorteRingInvoer", "geen getal");
        s.setValue("InvoerVelden", 2);
    }
    // Differs from the stored 2, so that the check can tell a value that was kept from one that
    // was read.
    lijst->Opties().InvoerVelden = 1;
    open();
    const InkorfOpties &o = lijst->Opties();
    EXPECT_TRUE(o.HoklijstControleBijInvoer);
    EXPECT_TRUE(o.GummiesInbrengen);
    EXPECT_FALSE(o.AankomstdagOverslaan) << "read, then always off";
    EXPECT_TRUE(o.GrootLedenScherm);
    EXPECT_EQ(o.VerkorteRingInvoer, 0);
    EXPECT_EQ(o.InvoerVelden, 1) << "after the mistyped value nothing is read";

    {
        QSettings s("Tordel", "Korvel");
        // Second round: GummiesInbrengen is left out of the settings, and as the second option it
        // ends the reading right after the first.
        s.clear();
        s.setValue("HoklijstControleBijInvoer", false);
        s.setValue("AankomstdagOverslaan", true);
    }
    lijst->Opties() = InkorfOpties{};
    // Set in memory to something other than the default, to see that a missing value leaves it
    // alone.
    lijst->Opties().GummiesInbrengen = true;
    open();
    EXPECT_TRUE(lijst->Opties().GummiesInbrengen) << "missing: the reading ends and the state stays";

    lijst->Opties().VerkorteRingInvoer = 1;
    // Closing stores the options as they stand in memory. That also turns the stored true of
    // AankomstdagOverslaan into false.
    lijst->Sluit();
    QSettings s("Tordel", "Korvel");
    EXPECT_EQ(s.value("AankomstdagOverslaan").toBool(), false);
    EXPECT_EQ(s.value("VerkorteRingInvoer").toInt(), 1);
    EXPECT_EQ(s.value("GrootLedenScherm").toBool(), false);
}

// ---- Saving ------------------------------------------------------------------------

TEST_F(InkorfTest, SavingWritesReadsBackCompletesAndWritesAgain)
{
    open();
    voegToe("12340001", "12", {1, 2, 3});
    // The ticked levels live in the grid until it is saved, so each participant's grid is stored
    // before the next one is added.
    lijst->BewaarNiveauRaster();
    voegToe("12340002", "5", {1});
    lijst->BewaarNiveauRaster();
    lijst->Sluit();

    ASSERT_TRUE(QFile::exists("Data/QXDNA01"));
    // Read with an engine of its own: the file is whole and its levels are
    // completed from level 1.
    TUdp udp(*ctx);
    // This reader fills the same tables of dm that the checks below look at.
    udp.InitLezen();
    ASSERT_TRUE(udp.LeesUDP("Data/QXDNA01"));
    EXPECT_EQ(udp.GetStatus(), "Bestand is correct");
    const QList<QVariantMap> deelnemers = rijen(dm->tbUDP1);
    ASSERT_EQ(deelnemers.size(), 2);
    EXPECT_EQ(deelnemers[0]["Naam"].toString(), "Jansen, H.");
    EXPECT_EQ(deelnemers[0]["Mee"].toInt(), 12);
    // Member 0002 has NietOpZondag set, and that goes into ZondagSpeler as 1: the field marks a
    // member who does not play on Sunday.
    EXPECT_EQ(deelnemers[1]["ZondagSpeler"].toString(), "1");
    int niveausJansen = 0;
    for (const QVariantMap &r : rijen(dm->tbUDP2))
        if (r["Lidnummer"] == "12340001") {
            ++niveausJansen;
            EXPECT_EQ(r["Mee"].toInt(), 12) << "level " << r["Niveau"].toInt();
        }
    // Completing may add levels to the three that were ticked. Their exact number is left open
    // here, but each has to carry the participant's 12 pigeons.
    EXPECT_GE(niveausJansen, 3);
}

TEST_F(InkorfTest, ChoosingAnotherFlightSavesFirstAlsoWhenCancelled)
{
    open();
    voegToe("12340001", "4");
    // An empty optional stands for a chooser that was cancelled.
    lijst->SetVluchtKiezer([]() -> std::optional<VluchtKeuze> { return std::nullopt; });
    lijst->WisselVlucht();
    // The file is there although no other flight was chosen, which shows that the save comes
    // before the question.
    EXPECT_TRUE(QFile::exists("Data/QXDNA01"));
    EXPECT_EQ(lijst->GetVluchtcode(), "A01") << "a cancelled choice keeps the flight";
    EXPECT_EQ(lijst->GetLidnummer(), "12340001");
}

TEST_F(InkorfTest, ClosingWithoutAFlightWritesNoFile)
{
    // With an unknown code and a cancelled chooser the engine ends up without a flight.
    lijst->SetVluchtKiezer([]() -> std::optional<VluchtKeuze> { return std::nullopt; });
    open("X99");
    EXPECT_EQ(lijst->GetVluchtTekst(), "");
    lijst->Sluit();
    EXPECT_FALSE(QFile::exists("Data/QXDN"));
    // The pattern catches a flight file under any code, also under the X99 that was asked for.
    EXPECT_TRUE(QDir("Data").entryList({"QXDN*"}).isEmpty());
    // The options do not belong to a flight, so closing stores them all the same.
    EXPECT_TRUE(QSettings("Tordel", "Korvel").contains("InvoerVelden"));
}

TEST_F(InkorfTest, AFailedWriteKeepsTheEdits)
{
    open();
    voegToe("12340001", "4");
    // The release is gone: the engine refuses to write, the tables stay.
    dm->tbLossingen.findKey({"A01"});
    dm->tbLossingen.del();
    msg.expect("Geen lossingsgegevens gevonden");
    // Called without Probeer, so that the type of the exception can be checked. AbortError stands
    // for a failure that the user has already been told about.
    EXPECT_THROW(lijst->BewaarVlucht(), AbortError) << "the writer said why";
    EXPECT_EQ(rijen(dm->tbUDP1).size(), 1);
    EXPECT_FALSE(QFile::exists("Data/QXDNA01"));
}

// Another program that holds a flight table while the list is saved: the
// file is written, the message names the table's file, and the flight stays
// open with every row, so that it is saved whole once the table is free.
TEST_F(InkorfTest, AFlightTableInUseDuringTheSaveKeepsTheFlightOpen)
{
    open();
    voegToe("12340001", "12", {1, 2});
    lijst->BewaarNiveauRaster();
    // Shortens the wait for a locked table, so that the test does not sit out the usual time.
    Table::setBusyTimeout(50);
    sqlite3 *ander = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("UDP2.db").toUtf8().constData(), &ander), SQLITE_OK);
    // BEGIN by itself takes no lock in SQLite. The SELECT takes a shared lock, and the open
    // transaction holds on to it, which keeps the engine's changes to UDP2 from being committed.
    ASSERT_EQ(sqlite3_exec(ander, "BEGIN; SELECT COUNT(*) FROM UDP2;", nullptr, nullptr, nullptr), SQLITE_OK);
    msg.expect("het bestand UDP2.db is in gebruik door een ander programma");
    EXPECT_FALSE(Probeer(msg, [&] { lijst->BewaarVlucht(); }));
    msg.verify();
    ASSERT_EQ(msg.shown().size(), 1);
    EXPECT_FALSE(msg.texts().join("\n").contains("leegmaken"));
    // The flight file is complete by the time the locked table stops the rest, so the failure
    // costs neither the file nor the rows.
    EXPECT_TRUE(QFile::exists("Data/QXDNA01"));
    EXPECT_EQ(lijst->GetVluchtcode(), "A01");
    EXPECT_FALSE(lijst->GetVluchtTekst().isEmpty());
    EXPECT_EQ(lijst->GetLidnummer(), "12340001");
    EXPECT_EQ(rijen(dm->tbUDP1).size(), 1);
    // Still the two ticked levels: the completed set has not reached the table.
    EXPECT_EQ(rijen(dm->tbUDP2).size(), 2);

    sqlite3_exec(ander, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(ander);
    // The timeout is set on the class and not on one table, so it has to be put back for the tests
    // that follow.
    Table::setBusyTimeout(5000);
    // With the lock gone the same call has to succeed, without the flight being opened again.
    lijst->BewaarVlucht();
    // Completed from level 1: the levels 1 to 6 and 9.
    EXPECT_EQ(rijen(dm->tbUDP2).size(), 7);
}

// ---- Participants --------------------------------------------------------------------

TEST_F(InkorfTest, AddingChecksInOrder)
{
    open();
    voegToe("12340001", "4");
    // Leaves the list on 12340003, so that the refused duplicate of 12340001 visibly moves it.
    voegToe("12340003", "6");
    struct Geval
    {
        const char *lidnummer;
        const char *melding;
    };
    // 8888 is refused before the member table is asked.
    for (const Geval &g :
         {Geval{"12348888", "Fiktieve lidnummers zijn niet toegestaan!"}, Geval{"12340009", "Onbekend lidnummer!"},
          Geval{"12340001", "Lidnummer is reeds ingevoerd bij deze vlucht"}}) {
        SCOPED_TRACE(g.lidnummer);
        msg.expect(g.melding);
        // Called without Probeer: a refusal shows its message and returns, and does not throw.
        voegToe(g.lidnummer, "3");
        msg.verify();
    }
    EXPECT_EQ(rijen(dm->tbUDP1).size(), 2);
    EXPECT_EQ(lijst->GetLidnummer(), "12340001") << "the list moves to the participant already there";
    EXPECT_EQ(lijst->GetLiefhebberNaam(), "Jansen, H.");
}

TEST_F(InkorfTest, AddingPresetsTheTickedLevelsAndSavingTheGridStoresThem)
{
    open();
    DeelnemerInvoer invoer;
    invoer.lidnummer = "12340002";
    invoer.aantalDuiven = "12";
    // The arrays count from 0 and the grid columns from 1, so mee[0] is level 1 and uitslag[1]
    // ends up in column 2.
    invoer.mee[0] = invoer.mee[1] = invoer.mee[2] = true;
    invoer.uitslag[1] = true;
    invoer.invliegduiven = true;
    lijst->ToevoegenNaKeuze(invoer);

    EXPECT_EQ(lijst->GetLidnummer(), "12340002");
    EXPECT_TRUE(lijst->IsZondagSpeler()) << "the member does not play on Sunday";
    EXPECT_TRUE(lijst->IsInvliegduiven());
    NiveauRaster &r = lijst->Raster();
    // A ticked level takes over the participant's number of pigeons, here 12; an unticked one
    // stays blank.
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(r.Cel(NiveauRaster::RijGezet, c), "12");
    EXPECT_EQ(r.Cel(NiveauRaster::RijGezet, 4), "");
    EXPECT_EQ(r.Cel(NiveauRaster::RijUitsl, 2), "1");
    EXPECT_TRUE(rijen(dm->tbUDP2).isEmpty()) << "presets reach the level table when the grid is saved";

    lijst->BewaarNiveauRaster();
    const QList<QVariantMap> niveaus = rijen(dm->tbUDP2);
    // Levels without a tick get no row, so the other columns of the grid leave no trace in the
    // table.
    ASSERT_EQ(niveaus.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(niveaus[i]["Niveau"].toInt(), i + 1);
        EXPECT_EQ(niveaus[i]["Mee"].toInt(), 12);
        EXPECT_EQ(niveaus[i]["Inkorfcentrum"].toString(), "1234");
    }
    EXPECT_EQ(niveaus[1]["Uitslagen"].toInt(), 1);
    EXPECT_EQ(rijen(dm->tbUDP1)[0]["Invliegduiven"].toString(), "1");
}

TEST_F(InkorfTest, ANumberThatIsNotANumberCountsAsNone)
{
    open();
    // The text is not refused. It counts as 0, and the ticked level shows that 0 instead of a
    // blank cell.
    voegToe("12340001", "x1", {1});
    EXPECT_EQ(rijen(dm->tbUDP1)[0]["Mee"].toInt(), 0);
    EXPECT_EQ(lijst->Raster().Cel(NiveauRaster::RijGezet, 1), "0");
}

TEST_F(InkorfTest, ChangingTheNumberAndCancellingBothSaveTheGrid)
{
    open();
    voegToe("12340001", "10");
    // Typed straight into the grid, so level 1 has no row in the table until something saves the
    // grid.
    lijst->Raster().SetCel(NiveauRaster::RijGezet, 1, "8");
    lijst->WijzigAantal(std::nullopt);
    EXPECT_EQ(rijen(dm->tbUDP2).size(), 1) << "cancelled, the grid is saved all the same";

    lijst->WijzigAantal(QString("15"));
    EXPECT_EQ(rijen(dm->tbUDP1)[0]["Mee"].toInt(), 15);
}

TEST_F(InkorfTest, DeletingAsksAndRemovesEveryRowOfTheParticipant)
{
    open();
    voegToe("12340001", "10", {1, 2});
    lijst->BewaarNiveauRaster();
    voegToe("12340003", "4", {1});
    lijst->BewaarNiveauRaster();

    // Answering No has to leave both participants in place.
    msg.expect("Lidnummer 12340003 verwijderen van deze vlucht?", Msg::No);
    lijst->VerwijderDeelnemer();
    EXPECT_EQ(rijen(dm->tbUDP1).size(), 2);

    msg.expect("Lidnummer 12340003 verwijderen van deze vlucht?", Msg::Yes);
    lijst->VerwijderDeelnemer();
    EXPECT_EQ(msg.shown().last().title, "Deelnemer verwijderen");
    ASSERT_EQ(rijen(dm->tbUDP1).size(), 1);
    // There were three level rows, two of 12340001 and one of 12340003, so two have to remain.
    EXPECT_EQ(rijen(dm->tbUDP2).size(), 2);
    EXPECT_EQ(lijst->GetLidnummer(), "12340001");
}

// The grid's cells belong to the participant they were typed for: showing
// another one saves them into his rows first, also when the list moved
// before; the cells of a removed participant go with him.
TEST_F(InkorfTest, ShowingAnotherParticipantSavesTheGridIntoItsOwnRows)
{
    open();
    voegToe("12340001", "10");
    voegToe("12340003", "4", {1});
    lijst->Raster().SetCel(NiveauRaster::RijPoule(1), 1, "3");
    // Moves the list without telling the engine. The engine therefore has to remember whose cells
    // are in the grid and cannot go by the current row of tbUDP1.
    dm->tbUDP1.findKey({"12340001"});
    lijst->ToonDeelnemer();
    EXPECT_EQ(tabelRij(dm->tbUDP2, {"12340003", 1})["Mee"].toInt(), 4);
    EXPECT_EQ(tabelRij(dm->tbUDP2, {"12340003", 1})["P1"].toInt(), 3);
    EXPECT_EQ(lijst->GetLidnummer(), "12340001");
    // The poule cell is blank because the grid now shows 12340001, who has no level rows.
    EXPECT_EQ(lijst->Raster().Cel(NiveauRaster::RijPoule(1), 1), "");

    // Typed but not saved. Removing the participant has to drop this cell, not write it as a row
    // for somebody who is gone.
    lijst->Raster().SetCel(NiveauRaster::RijGezet, 2, "5");
    msg.expect("Lidnummer 12340001 verwijderen van deze vlucht?", Msg::Yes);
    lijst->VerwijderDeelnemer();
    EXPECT_TRUE(tabelRij(dm->tbUDP2, {"12340001", 2}).isEmpty());
    EXPECT_EQ(lijst->GetLidnummer(), "12340003");
    // The grid is filled again from the rows that were saved for 12340003 earlier.
    EXPECT_EQ(lijst->Raster().Cel(NiveauRaster::RijPoule(1), 1), "3");
}

TEST_F(InkorfTest, ThePanelSaysUnknownAndOffersNoCoordinatesForAMemberNotInTheTable)
{
    open();
    voegToe("12340003", "4");
    ASSERT_TRUE(lijst->LidCoordinaten());
    // The member leaves the members table; the table stands on another one.
    dm->tbLeden.findKey({"1234", "0003"});
    dm->tbLeden.del();
    // Stands the table on a real member, so that a failed search that went on with the current row
    // would show Jansen's name and coordinates.
    dm->tbLeden.findKey({"1234", "0001"});
    lijst->ToonDeelnemer();
    EXPECT_EQ(lijst->GetLiefhebberNaam(), "Onbekend");
    EXPECT_FALSE(lijst->LidCoordinaten());
}

TEST_F(InkorfTest, TicksAreStoredOnTheParticipant)
{
    open();
    // Starts with Invliegduiven on and ZondagSpeler off, so that both calls below change
    // something.
    voegToe("12340001", "4", {}, true);
    lijst->ZetInvliegduiven(false);
    lijst->ZetZondagSpeler(true);
    EXPECT_EQ(rijen(dm->tbUDP1)[0]["Invliegduiven"].toString(), "0");
    EXPECT_EQ(rijen(dm->tbUDP1)[0]["ZondagSpeler"].toString(), "1");
    // Showing the participant again has to give the stored ticks, not those from when he was
    // added.
    lijst->ToonDeelnemer();
    EXPECT_FALSE(lijst->IsInvliegduiven());
    EXPECT_TRUE(lijst->IsZondagSpeler());
}

TEST_F(InkorfTest, GridClickWithoutParticipantAsksForOne)
{
    open();
    msg.expect("Eerst lidnummer inbrengen");
    EXPECT_FALSE(lijst->RasterGeklikt());
    EXPECT_EQ(msg.shown().last().title, "Geen lidnummer opgegeven");
}

TEST_F(InkorfTest, SettlementStripSavesAndReturnsToTheParticipant)
{
    open();
    voegToe("12340001", "4");
    // The second participant is the current one, so that coming back to him differs from simply
    // landing on the first.
    voegToe("12340003", "5", {1});
    msg.expect("nog geen onderdeel van deze versie");
    lijst->Afrekenstrook();
    // The flight is saved even though the strip itself brings no more than a message.
    EXPECT_TRUE(QFile::exists("Data/QXDNA01"));
    EXPECT_EQ(lijst->GetLidnummer(), "12340003");
    EXPECT_EQ(lijst->Raster().Cel(NiveauRaster::RijGezet, 1), "5");
}

TEST_F(InkorfTest, StartParticipantIsShownWhenOnTheFlight)
{
    open();
    voegToe("12340001", "4");
    voegToe("12340003", "5");
    lijst->Sluit();
    // The second start number is a member who is not on this flight, so the list has to fall back
    // on its first participant.
    for (const auto &[start, verwacht] : {std::pair{"12340003", "12340003"}, {"12340002", "12340001"}}) {
        SCOPED_TRACE(start);
        lijst->SetStartLidnummer(start);
        open();
        EXPECT_EQ(lijst->GetLidnummer(), verwacht);
        // Closes the flight again, so that the next round loads it from the file.
        lijst->Sluit();
    }
}

// ---- Clocks and pigeons of the participant -----------------------------------------------

TEST_F(InkorfTest, ProposedNumbersForClocksAndPigeons)
{
    open();
    msg.expect("Eerst lidnummer inbrengen");
    // Without a participant there is nothing to number, so the proposal throws and gives no number
    // back.
    EXPECT_FALSE(Probeer(msg, [&] { lijst->VoorstelKloknummer(); })); // as the button shows it
    EXPECT_EQ(msg.shown().last().title, "Geen lidnummer opgegeven");
    // A participant with 0 pigeons is accepted on the list; it is HeeftIngekorfd that reports the
    // zero and returns false.
    voegToe("12340001", "0");
    msg.expect("Aantal ingekorfde duiven is nul");
    EXPECT_FALSE(lijst->HeeftIngekorfd());
    EXPECT_EQ(lijst->VoorstelKloknummer(), 1);
    EXPECT_EQ(lijst->VolgendeGetekende(), 1);

    Table &d = dm->tbUDP4;
    // Leaves a gap at 3, to show from where the next free number is searched.
    for (int g : {1, 2, 4}) {
        d.insert();
        d.setValue("Lidnummer", "12340001");
        d.setValue("Getekende", g);
        d.post();
    }
    d.findKey({"12340001", 1});
    // The search goes up from the current pigeon: from 1 it passes 2, which is taken, and stops at
    // 3.
    EXPECT_EQ(lijst->VolgendeGetekende(), 3);
    d.findKey({"12340001", 4});
    // From 4 it gives 5 and does not turn back to the free 3.
    EXPECT_EQ(lijst->VolgendeGetekende(), 5);
}

} // namespace
