// The arrival reports editor of the national basketing centre.
#include "meld_fixture.h"

#include "base/filenames.h"
#include "base/textfile.h"
#include "entry/duifsnelheid.h"

#include "standin.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Msg = MessageService;

// One accepted member number makes rows in four tables: the participant, the pigeon, level 1 and
// clock 1. The counts in the participant and in level 1 go up together.
TEST_F(MeldTest, APigeonForANewMemberAddsTheParticipantThenThePigeonWithClockOne)
{
    openMeld();
    EXPECT_EQ(meld->GetDatamap(), "Data/Inkorf");
    ASSERT_TRUE(duifVoor("12340001"));

    const QVariantMap deelnemer = rij(dm->tbUDP1, {"12340001"});
    EXPECT_EQ(deelnemer["Inkorfcentrum"].toString(), "1234");
    EXPECT_EQ(deelnemer["Naam"].toString(), "Jansen, H.");
    EXPECT_EQ(deelnemer["Mee"].toInt(), 1);
    EXPECT_EQ(deelnemer["Invliegduiven"].toString(), "0");
    const QVariantMap duif = rij(dm->tbUDP4, {"12340001", 1});
    EXPECT_EQ(duif["Kloknummer"].toInt(), 1);
    // The day comes from the last arrival day that the fixture set; nothing was typed for this
    // pigeon.
    EXPECT_EQ(duif["Aankomstdag"].toString(), "0205");
    EXPECT_EQ(duif["Inkorfcentrum"].toString(), "1234");
    EXPECT_EQ(rij(dm->tbUDP2, {"12340001", 1})["Mee"].toInt(), 1);
    const QVariantMap klok = rij(dm->tbUDP3, {"12340001", 1});
    // Clock 1 is made without a real clock behind it. It runs from one second past midnight on the
    // release day to the last second of the sixth day after it: 2 May to 8 May.
    EXPECT_EQ(klok["MKAanslagdag"].toString(), "0205");
    EXPECT_EQ(klok["MKAanslagtijd"].toString(), "000001");
    EXPECT_EQ(klok["LKAanslagdag"].toString(), "0205");
    EXPECT_EQ(klok["MKAfslagdag"].toString(), "0805");
    EXPECT_EQ(klok["LKAfslagtijd"].toString(), "235959");
    EXPECT_EQ(klok["Kloktype"].toInt(), 0);
    EXPECT_TRUE(meld->IsDuifgegevensZichtbaar());

    // The member-number dialog offers the current participant.
    ASSERT_TRUE(duifVoor("12340001"));
    // The second request must be shown the participant left current by the first. The same member
    // then gets a second pigeon and no second participant row, so Mee becomes 2.
    EXPECT_EQ(gevraagdMet.last(), "12340001");
    EXPECT_EQ(rij(dm->tbUDP1, {"12340001"})["Mee"].toInt(), 2);
}

TEST_F(MeldTest, SequenceNumbersFillTheLowestGapUpTo99)
{
    openMeld();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(duifVoor("12340001"));
    // The removal works on the current pigeon, so number 3 is looked up first. The question has to
    // name the same one.
    dm->tbUDP4.findKey({"12340001", 3});
    msg.expect("\"12340001 3e get verwijderen?\"", Msg::Yes);
    meld->DuifVerwijderen();
    ASSERT_TRUE(duifVoor("12340001"));
    // With 1, 2 and 4 in use the next pigeon gets 3 and not 5. The count went from 4 to 3 and back
    // to 4.
    EXPECT_FALSE(rij(dm->tbUDP4, {"12340001", 3}).isEmpty());
    EXPECT_EQ(rij(dm->tbUDP1, {"12340001"})["Mee"].toInt(), 4);

    // With 1 to 99 in use nothing is added and the count stays.
    for (int g = 5; g <= 99; ++g) {
        Table &d = dm->tbUDP4;
        d.insert();
        d.setValue("Lidnummer", "12340001");
        d.setValue("Getekende", g);
        d.post();
    }
    msg.expect("Deelnemer 12340001 heeft alle getekende nummers 1 t/m 99 al in gebruik");
    EXPECT_FALSE(duifVoor("12340001"));
    EXPECT_EQ(rij(dm->tbUDP1, {"12340001"})["Mee"].toInt(), 4);
}

TEST_F(MeldTest, ClockOneSpansTheYearEndAndAnExistingOneStays)
{
    // Six days after 28 December is 3 January. The stored days have no year, so the unset day
    // "0301" looks earlier than the set day "2812".
    lossing("B01", {{"LosDag", "28"},
                    {"LosMaand", "12"},
                    {"LosJaar", "2024"},
                    {"LosUur", "08"},
                    {"LosMinuut", "00"},
                    {"Losplaats", "Quievrain"}});
    openMeld("B01");
    ASSERT_TRUE(duifVoor("12340001"));
    QVariantMap klok = rij(dm->tbUDP3, {"12340001", 1});
    EXPECT_EQ(klok["MKAanslagdag"].toString(), "2812");
    EXPECT_EQ(klok["MKAfslagdag"].toString(), "0301");

    // The changed unset time marks the row. The next pigeon of this participant must find clock 1
    // present and leave it alone; making it anew would bring back 23:59:59.
    Table &k = dm->tbUDP3;
    k.findKey({"12340001", 1});
    k.edit();
    k.setValue("MKAfslagtijd", "120000");
    k.post();
    ASSERT_TRUE(duifVoor("12340001"));
    EXPECT_EQ(rij(dm->tbUDP3, {"12340001", 1})["MKAfslagtijd"].toString(), "120000");
}

// Over the year end with the real calculator: clock 1 of a release on 28
// December runs to 3 January, and arrivals on 29 December and on 2 January
// both get a distance and a speed.
TEST_F(MeldTest, ArrivalsOverTheYearEndGetTheirSpeedFromTheCalculator)
{
    lossing("B01", {{"LosDag", "28"},
                    {"LosMaand", "12"},
                    {"LosJaar", "2024"},
                    {"LosUur", "08"},
                    {"LosMinuut", "00"},
                    {"Losplaats", "Quievrain"},
                    {"LossingsSoort", "1"}});
    // The script hands over to the real calculator with exec, so the program's own exit code is
    // what the engine sees. The path is joined to the string at compile time.
    maakStandIn(folder.path(), "Herlei", QStringLiteral("exec '" HERLEI_PROGRAMMA "'"));
    // A loft the calculator takes: 51°55'27.4" N, 6°10'41.0" E.
    Table &leden = dm->tbLeden;
    ASSERT_TRUE(dm->ZoekLid("1234", "0001"));
    leden.edit();
    leden.setValue("Longitude", "0610410");
    leden.post();
    openMeld("B01");
    ASSERT_TRUE(duifVoor("12340001"));
    // One arrival before and one after the turn of the year, both inside the span of clock 1. The
    // same pigeon is used again, so the second round must replace the figures of the first.
    for (const char *dag : {"2912", "0201"}) {
        SCOPED_TRACE(dag);
        Table &d = dm->tbUDP4;
        d.findKey({"12340001", 1});
        d.edit();
        d.setValue("Aankomstdag", dag);
        d.setValue("Aankomsttijd", "100000");
        d.post();
        // Leaving the time field is what starts a calculation. The row is posted before it, as it
        // is on the form.
        meld->AankomsttijdVerlaten("100000");
        // Five moments of ten characters each, day and month followed by the time: the release,
        // the setting of the clock, its unsetting twice, and the arrival. No year is among them,
        // so the order over the year end has to be worked out by the calculator.
        EXPECT_EQ(readLines(FileNames::RekIn).value(0).mid(64, 50),
                  QStringLiteral("2812080000") + "2812000001" + "0301235959" + "0301235959" + dag + "100000");
        EXPECT_FALSE(meld->GetAfstand().trimmed().isEmpty());
        EXPECT_GT(meld->GetSnelheid().trimmed().replace(',', '.').toDouble(), 0.0);
    }
}

TEST_F(MeldTest, TheMemberNumberIsCheckedInOrder)
{
    openMeld();
    // Makes 12340002 a participant beforehand, for the row that types a member already entered.
    ASSERT_TRUE(duifVoor("12340002"));
    struct Geval
    {
        const char *naam;
        // No value is a cancelled dialog, which ends without a message. An empty string is a
        // dialog confirmed with nothing typed, which is reported.
        std::optional<QString> getypt;
        const char *melding;
        Msg::Button antwoord;
        bool toegevoegd;
    };
    // 99990001 does exist as a member, so its refusal comes from the club alone; 12349999 has a
    // club on the list but no member. 56780001 is answered with No first, since after a Yes it
    // would be a participant and the question would not come again.
    const QList<Geval> gevallen = {
        {"cancelled", std::nullopt, nullptr, Msg::Ok, false},
        {"empty", QString(), "Geen lidnummer opgegeven!", Msg::Ok, false},
        {"club not on the list", QString("99990001"), "Geen registratie voor verwerking van dit verenigingsnummer",
         Msg::Ok, false},
        {"unknown member", QString("12349999"), "Onbekend lidnummer!", Msg::Ok, false},
        {"no loft coordinates, No", QString("56780001"), "56780001\n\nGeen geldige hokcoördinaten\n\nDoorgaan?",
         Msg::No, false},
        {"a participant already", QString("12340002"), nullptr, Msg::Ok, true},
        {"no loft coordinates, Yes", QString("56780001"), "Geen geldige hokcoördinaten", Msg::Yes, true},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        if (g.melding)
            msg.expect(g.melding, g.antwoord);
        lidnummers.enqueue(g.getypt);
        // True means that there is a participant to work with, newly added or already present.
        EXPECT_EQ(meld->VraagLidnummer(), g.toegevoegd);
        msg.verify();
    }
    // Only 12340002 and the member accepted with Yes are in the table; the refused rows added
    // nobody. The one accepted last is the current participant.
    EXPECT_EQ(rijen(dm->tbUDP1).size(), 2);
    EXPECT_EQ(meld->GetLidnummer(), "56780001");
    EXPECT_TRUE(rij(dm->tbUDP1, {"12340001"}).isEmpty());
}

TEST_F(MeldTest, TheParticipantButtonRefusesUnknownAndEnteredMembers)
{
    openMeld();
    deelnemers.enqueue(QString("12349999"));
    msg.expect("Onbekend lidnummer!");
    meld->DeelnemerToevoegen();
    deelnemers.enqueue(QString("12340003"));
    meld->DeelnemerToevoegen();
    // This button enters a participant without a pigeon, so the count starts at 0.
    EXPECT_EQ(rij(dm->tbUDP1, {"12340003"})["Mee"].toInt(), 0);
    // A second time is refused here, while the member-number dialog takes a known participant as a
    // valid choice.
    deelnemers.enqueue(QString("12340003"));
    msg.expect("Lidnummer is reeds ingevoerd bij deze vlucht");
    meld->DeelnemerToevoegen();
    EXPECT_EQ(rijen(dm->tbUDP1).size(), 1);
}

// The hidden level grid passes every level 1 to 18 through a save; only
// Gezet of level 1 follows the pigeons.
TEST_F(MeldTest, TheLevelsPassThroughTheSave)
{
    openMeld();
    ASSERT_TRUE(duifVoor("12340001"));
    ASSERT_TRUE(duifVoor("12340001"));
    // Level 1 already exists through the pigeons and the other levels do not, so the helper edits
    // or inserts as needed and leaves the fields it is not given alone.
    const auto niveau = [&](int n, const QList<std::pair<const char *, int>> &waarden) {
        Table &t = dm->tbUDP2;
        if (t.findKey({"12340001", n}))
            t.edit();
        else {
            t.insert();
            t.setValue("Lidnummer", "12340001");
            t.setValue("Niveau", n);
        }
        for (const auto &[veld, waarde] : waarden)
            t.setValue(veld, waarde);
        t.post();
    };
    // Poule 1 stands at 2, exactly the number of pigeons, so it is still allowed now and too high
    // after one removal. Level 4 holds nothing but a zero, and level 20 lies outside the range of
    // the grid.
    niveau(1, {{"P1", 2}, {"P28", 5}});
    niveau(4, {{"Mee", 0}});
    niveau(15, {{"Mee", 3}, {"Uitslagen", 1}, {"P3", 2}});
    niveau(20, {{"Mee", 1}});
    // The levels were changed directly in the table, so the participant is shown again before an
    // action that saves them.
    meld->GaNaarDeelnemer("12340001");

    // Removing a pigeon lowers Gezet of level 1 below poule 1.
    dm->tbUDP4.findKey({"12340001", 2});
    msg.expect("\"12340001 2e get verwijderen?\"", Msg::Yes).expect("Poule is hoger dan aantal duiven!");
    meld->DuifVerwijderen();

    const QVariantMap n1 = rij(dm->tbUDP2, {"12340001", 1});
    // One pigeon is left, so poule 1 with its 2 is set to 0 with a message. P28 keeps its 5
    // although that is higher too. The level without any value is gone after the save, and level
    // 20 is untouched.
    EXPECT_EQ(n1["Mee"].toInt(), 1);
    EXPECT_EQ(n1["P1"].toInt(), 0);
    EXPECT_EQ(n1["P28"].toInt(), 5);
    EXPECT_TRUE(rij(dm->tbUDP2, {"12340001", 4}).isEmpty());
    const QVariantMap n15 = rij(dm->tbUDP2, {"12340001", 15});
    EXPECT_EQ(n15["Mee"].toInt(), 3);
    EXPECT_EQ(n15["Uitslagen"].toInt(), 1);
    EXPECT_EQ(n15["P3"].toInt(), 2);
    EXPECT_EQ(rij(dm->tbUDP2, {"12340001", 20})["Mee"].toInt(), 1);

    // With no pigeons counted a removal leaves the count and the levels.
    Table &t = dm->tbUDP1;
    t.findKey({"12340001"});
    t.edit();
    t.setValue("Mee", 0);
    t.post();
    // Brings the count just set to 0 into view before the removal, which would otherwise work with
    // the old one.
    meld->GaNaarDeelnemer("12340001");
    const QList<QVariantMap> voor = rijen(dm->tbUDP2);
    msg.expect("e get verwijderen?", Msg::Yes);
    meld->DuifVerwijderen();
    // The count stops at 0 and does not become -1. The levels are compared as a whole with their
    // state before the removal.
    EXPECT_EQ(rij(dm->tbUDP1, {"12340001"})["Mee"].toInt(), 0);
    EXPECT_EQ(rijen(dm->tbUDP2), voor);
}

TEST_F(MeldTest, TheFlightIsLoadedAndSavedInTheModeFolder)
{
    // This release has a date but no time, and a place that is not known. Both are reported on
    // opening, yet the flight can be worked on and saved.
    lossing("C01", {{"LosDag", "02"}, {"LosMaand", "05"}, {"LosJaar", jaar}, {"Losplaats", "Nergens"}});
    msg.expect("Er is geen lossingstijd ingegeven voor deze vlucht!").expect("Losplaats niet bekend! (Nergens)");
    openMeld("C01");
    msg.verify();
    // Day, month and year are filled in; without a time the release moment is still not known.
    EXPECT_FALSE(meld->IsLosdatumBekend());
    ASSERT_TRUE(duifVoor("12340001"));
    msg.expect("Losplaats niet bekend!"); // the writer's own
    // Closing is what writes the flight to disk, under a name that ends in the flight code.
    meld->Sluit();
    ASSERT_TRUE(QFile::exists("Data/Inkorf/QXDNC01"));

    // Opened again, the pigeon is there; the day typed last is the next one's.
    msg.expect("Er is geen lossingstijd ingegeven voor deze vlucht!").expect("Losplaats niet bekend! (Nergens)");
    openMeld("C01");
    msg.verify();
    EXPECT_EQ(rijen(dm->tbUDP4).size(), 1);
    // Leaving the day field empty replaces the day that the fixture set, so the next pigeon gets
    // an empty day as well. Its number is 2, because pigeon 1 came back from the file.
    meld->AankomstdagVerlaten("", "");
    ASSERT_TRUE(duifVoor("12340001"));
    EXPECT_EQ(rij(dm->tbUDP4, {"12340001", 2})["Aankomstdag"].toString(), "");

    // Without an open flight nothing is written.
    QFile::remove("Data/Inkorf/QXDNC01");
    // X99 is not among the releases of this test. Opening and closing are called directly here,
    // and the check on the file shows that closing writes only what was really opened.
    meld->SetVluchtcode("X99");
    meld->Activeer();
    meld->Sluit();
    EXPECT_FALSE(QFile::exists("Data/Inkorf/QXDNX99"));
}

// ---- Live distance and speed ---------------------------------------------------------

TEST(DuifSnelheid, TheEarliestReportingTime)
{
    // The first four fields are the earliest moment at which a pigeon may be reported, the next
    // two its arrival. The code is "018" for an arrival before that moment and "000" otherwise.
    struct Geval
    {
        const char *maand, *dag, *uur, *minuut;
        const char *aankomstdag, *aankomsttijd;
        const char *code;
        const char *losmaand = "05";
    };
    // An arrival on the moment itself is in time; one second before it is not. An empty or "00"
    // month, or an empty hour, switches the rule off. For a December release the months count on
    // from December, so 2 January is after 28 December and 31 December is before 2 January.
    const Geval gevallen[] = {
        {"05", "07", "10", "15", "0705", "101459", "018"},
        {"05", "07", "10", "15", "0705", "101500", "000"},
        {"00", "07", "10", "15", "0705", "090000", "000"},
        {"", "07", "10", "15", "0705", "090000", "000"},
        {"05", "07", "", "15", "0705", "090000", "000"},
        // Released in December: January lies after it.
        {"12", "28", "10", "00", "0201", "090000", "000", "12"},
        {"12", "28", "10", "00", "2812", "095959", "018", "12"},
        {"01", "02", "10", "00", "3112", "230000", "018", "12"},
    };
    // Declared ahead of the table and so destroyed after it: the folder is still there when the
    // table goes.
    TempProgramFolder map;
    RecordingMessages msg;
    Table lossing("", "Lossing.db", TableDefs::lossingen());
    lossing.create();
    lossing.open();
    lossing.insert();
    lossing.setValue("Vluchtcode", "A01");
    lossing.post();
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.aankomsttijd);
        // One row serves all the cases. Every field that the check depends on is written again
        // each time, so nothing of the previous case remains.
        lossing.edit();
        lossing.setValue("LosMaand", g.losmaand);
        lossing.setValue("VroegsteMaand", g.maand);
        lossing.setValue("VroegsteDag", g.dag);
        lossing.setValue("VroegsteUur", g.uur);
        lossing.setValue("VroegsteMinuut", g.minuut);
        lossing.post();
        EXPECT_EQ(DuifSnelheid::ControleerVroegste(lossing, g.aankomstdag, g.aankomsttijd), g.code);
    }
}

TEST_F(MeldTest, TheLiveSpeedAsksTheCalculatorWithoutTheEarliestRule)
{
    Table &l = dm->tbLossingen;
    l.findKey({"A01"});
    l.edit();
    // The earliest moment is 23:00 on 2 May and the pigeon arrives at 14:30:15 that day, so the
    // rule would reject it. The live figures have to appear all the same.
    l.setValue("VroegsteMaand", "05");
    l.setValue("VroegsteDag", "02");
    l.setValue("VroegsteUur", "23");
    l.setValue("VroegsteMinuut", "00");
    l.setValue("LossingsSoort", 1);
    l.post();
    // The calculator's answer: the request, distance, speed, net time and
    // code "000".
    maakStandIn(folder.path(), "Herlei",
                "r=$(head -c 115 '~RekIn'); printf '%s%s%s%s%s%029d\\r\\n' \"$r\" '0123,456789' "
                "'1234,567890' '                 ' '000' 0 > '~RekUit'");
    openMeld();
    ASSERT_TRUE(duifVoor("12340001"));
    Table &d = dm->tbUDP4;
    d.findKey({"12340001", 1});
    d.edit();
    d.setValue("Aankomsttijd", "143015");
    d.post();
    meld->AankomsttijdVerlaten("143015");

    // The request is one line of fixed columns, so every check below names a position and a
    // length. A field that changes width shifts all the fields behind it.
    const QString verzoek = readLines(FileNames::RekIn).value(0);
    EXPECT_EQ(verzoek.left(9), "012340001");
    EXPECT_EQ(verzoek.mid(24, 4), "20" + jaar.right(2));
    // The loft comes first and the release place after it, 18 characters each: signed latitude and
    // longitude with tenths of a second behind a comma.
    EXPECT_EQ(verzoek.mid(28, 18), "+515527,4+006341,1");
    EXPECT_EQ(verzoek.mid(46, 18), "+502416,0+003402,2");
    // The same five moments as in the test over the year end, here with the release at 09:30:00
    // and the arrival at 14:30:15.
    EXPECT_EQ(verzoek.mid(64, 50), "0205093000020500000108052359590805235959"
                                   "0205143015");
    EXPECT_EQ(verzoek.mid(114, 1), "0");
    EXPECT_EQ(readLines(FileNames::RekInCfg), QStringList{"OL"});
    // The calculator answered "0123,456789"; a zero in front is shown as a space. The speed fills
    // its width and is shown as it came.
    EXPECT_EQ(meld->GetAfstand(), " 123,456789");
    EXPECT_EQ(meld->GetSnelheid(), "1234,567890");

    // A pigeon without an arrival time asks for the distance only.
    meld->DuifGekozen("      ");
    EXPECT_EQ(meld->GetSnelheid(), "");
}

// A run that gives no usable answer shows its message and empties both
// labels: the distance and speed of the pigeon computed before are never
// shown for this one.
TEST_F(MeldTest, NoUsableAnswerClearsTheLabels)
{
    openMeld();
    ASSERT_TRUE(duifVoor("12340001"));
    Table &d = dm->tbUDP4;
    d.findKey({"12340001", 1});
    d.edit();
    d.setValue("Aankomsttijd", "121530");
    d.post();
    // Each failure is preceded by a good run, so that there are figures to clear; with labels
    // already empty the test would prove nothing.
    for (const Mislukt &g : mislukteRekenaars()) {
        SCOPED_TRACE(g.naam);
        rekenaar();
        meld->AankomsttijdVerlaten("121530");
        // Asserted and not merely expected, because the checks after the failing run mean
        // something only if the figures were there.
        ASSERT_EQ(meld->GetAfstand(), " 123,456789");
        ASSERT_EQ(meld->GetSnelheid(), "1234,567890");

        misluktRekenaar(g);
        meld->AankomsttijdVerlaten("121530");
        msg.verify();
        EXPECT_EQ(meld->GetAfstand(), "");
        EXPECT_EQ(meld->GetSnelheid(), "");
    }
}

TEST_F(MeldTest, AParticipantWithoutAKnownLoftShowsNoFigures)
{
    openMeld();
    ASSERT_TRUE(duifVoor("12340001"));
    Table &d = dm->tbUDP4;
    d.findKey({"12340001", 1});
    d.edit();
    d.setValue("Aankomsttijd", "121530");
    d.post();
    // The working calculator stays in place for the whole test. The empty labels at the end are
    // therefore due to the missing loft and not to a failing run.
    rekenaar();
    meld->AankomsttijdVerlaten("121530");
    ASSERT_EQ(meld->GetAfstand(), " 123,456789");

    // The member leaves the members table: his loft is unknown, so the
    // figures of the earlier run must not stay in view.
    Table &leden = dm->tbLeden;
    ASSERT_TRUE(leden.findKey({"1234", "0001"}));
    leden.del();
    // The member was deleted directly in the table, so the participant is shown again before the
    // time field is left once more.
    meld->ToonDeelnemer();
    meld->AankomsttijdVerlaten("121530");
    EXPECT_EQ(meld->GetAfstand(), "");
    EXPECT_EQ(meld->GetSnelheid(), "");
}

} // namespace
