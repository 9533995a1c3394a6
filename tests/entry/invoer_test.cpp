// The small dialogs' logic: clocks with their deviation check, pigeons, the
// participant dialog's remembered ticks and club list.
#include "inkorf_fixture.h"

#include "entry/invduif.h"
#include "entry/ondinko2.h"
#include "entry/ondklok.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

// ---- Clocks --------------------------------------------------------------------------

TEST(KlokVerloopTest, ToleranceFollowsRunningTimeAndClockType)
{
    // Each row is one clock that ran exactly 24 hours by the master clock, so the limit depends on
    // the type alone. The rows come in pairs around a limit: the last deviation that passes, then
    // the first that warns. Type 0 is also tried running slow, since the size of the deviation
    // counts and not its sign.
    struct Geval
    {
        const char *afslagdag; // master unset day; set 0507 at 06:00:00, unset at 06:00:00
        int kloktype;
        int afwijking; // seconds the participant's clock is off
        bool waarschuwing;
    };
    // 24 hours: 72 s for a mechanical clock, 3 s for the others; 36 hours:
    // 108 s and 4 s.
    const Geval gevallen[] = {
        {"0607", 0, 72, false}, {"0607", 0, 73, true}, {"0607", 1, 3, false},   {"0607", 1, 4, true},
        {"0607", 2, 3, false},  {"0607", 2, 4, true},  {"0607", 0, -72, false}, {"0607", 0, -73, true},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(QString("%1 type %2 off %3").arg(g.afslagdag).arg(g.kloktype).arg(g.afwijking).toStdString());
        RecordingMessages msg;
        if (g.waarschuwing)
            msg.expect("Het verloop van deze klok is groter dan het toegestaan verloop.");
        // The clock's own unset time is built from seconds since midnight, so a deviation may
        // cross a minute or an hour. With -72 this is 21600 - 72 = 21528, which gives "055848";
        // with 73 it gives "060113".
        const int s = 6 * 3600 + g.afwijking;
        const QString lk = QString("%1%2%3")
                               .arg(s / 3600, 2, 10, QLatin1Char('0'))
                               .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                               .arg(s % 60, 2, 10, QLatin1Char('0'));
        // The arguments are the set day and time, the master's unset day and time, the clock's own
        // unset day and time, and the type. The result is true when a warning was given, which
        // does not mean that the clock is refused.
        EXPECT_EQ(KlokInvoer::ControleerVerloop(msg, "0507", "060000", g.afslagdag, "060000", g.afslagdag, lk, g.kloktype),
                  g.waarschuwing);
        if (g.waarschuwing) {
            EXPECT_EQ(msg.shown().last().title, "Verloop controle");
            EXPECT_EQ(msg.shown().last().kind, MessageService::Kind::Warning);
        }
    }
    // The clock set on day aan at tijdAan and unset on day af at tijdAf by
    // the master clock, and at lk by its own.
    const auto controleer = [](const char *aan, const char *tijdAan, const char *af, const char *tijdAf, const char *lk,
                               int type, bool waarschuwing) {
        // The clock's own time differs in every call below, so it is enough to tell in a failure
        // which call went wrong.
        SCOPED_TRACE(lk);
        RecordingMessages msg;
        if (waarschuwing)
            msg.expect("Let op!");
        EXPECT_EQ(KlokInvoer::ControleerVerloop(msg, aan, tijdAan, af, tijdAf, af, lk, type), waarschuwing);
    };
    // 36 hours.
    controleer("0507", "060000", "0607", "180000", "180148", 0, false);
    // 18:01:49 is 109 s off, one more than the 108 s that 36 hours allow.
    controleer("0507", "060000", "0607", "180000", "180149", 0, true);
    // Three seconds a day come to 4.5 s over 36 hours: 4 s off passes here and 5 s off warns in
    // the next call.
    controleer("0507", "060000", "0607", "180000", "180004", 1, false);
    controleer("0507", "060000", "0607", "180000", "180005", 2, true);
    // Set on 28 December, unset on 3 January: six days of running time,
    // 432 s for a mechanical clock and 18 s for the others.
    controleer("2812", "200000", "0301", "200000", "200010", 0, false);
    // The days carry no year. An unset day that lies before the set day in the calendar must be
    // taken as next year's, otherwise 28 December to 3 January would not come out at six days and
    // 6 x 3 = 18 s.
    controleer("2812", "200000", "0301", "200000", "200018", 1, false);
    controleer("2812", "200000", "0301", "200000", "200019", 1, true);
    // A moment that is no moment ends the check quietly.
    controleer("", "00", "0607", "180000", "190000", 0, false);
}

// Gives release A01 two master set moments and one unset moment, and baskets pigeons for one
// participant whose clocks the tests then add.
struct KlokTest : InkorfTest
{
    void SetUp() override
    {
        // The base comes first: dm and its tables are used directly after it.
        InkorfTest::SetUp();
        Table &l = dm->tbLossingen;
        // The edit works on the current row, so the release has to be found first.
        l.findKey({"A01"});
        l.edit();
        // Slot 2 of the set moments stays empty between 1 and 3, so reading them has to step over
        // a gap instead of stopping at it.
        for (const auto &[veld, waarde] : {std::pair{"Aanslag1Dag", "05"},
                                           {"Aanslag1Maand", "07"},
                                           {"Aanslag1Uur", "06"},
                                           {"Aanslag1Minuut", "30"},
                                           {"Aanslag3Dag", "05"},
                                           {"Aanslag3Maand", "07"},
                                           {"Aanslag3Uur", "07"},
                                           {"Aanslag3Minuut", "00"},
                                           {"Afslag1Dag", "06"},
                                           {"Afslag1Maand", "07"},
                                           {"Afslag1Uur", "18"},
                                           {"Afslag1Minuut", "45"}})
            l.setValue(veld, waarde);
        l.post();
        open();
        voegToe("12340001", "10");
    }
};

TEST_F(KlokTest, MasterMomentsOfTheReleaseAndTheStoredClock)
{
    KlokInvoer klok(*dm, msg);
    ASSERT_TRUE(klok.LeesMoederklok("A01"));
    // Item, day and time of each moment.
    const auto moment = [](const KlokInvoer::Moment &m) { return QStringList{m.item, m.dag, m.tijd}; };
    ASSERT_EQ(klok.Aanslagen().size(), 2);
    EXPECT_EQ(moment(klok.Aanslagen()[0]), (QStringList{"05-07   06:30", "0507", "063000"}));
    // Slot 3 comes out at index 1: the list holds the filled moments only, and its index is not
    // the slot number.
    EXPECT_EQ(moment(klok.Aanslagen()[1]), (QStringList{"05-07   07:00", "0507", "070000"}));
    ASSERT_EQ(klok.Afslagen().size(), 1);
    EXPECT_EQ(moment(klok.Afslagen()[0]), (QStringList{"06-07   18:45", "0607", "184500"}));
    EXPECT_EQ(klok.AfslagtijdVan(0), "184500");
    // Neither no choice (-1) nor an index one past the single unset moment may read outside the
    // list; both give the time "00".
    for (const qsizetype geen : {-1, 1}) {
        SCOPED_TRACE(geen);
        EXPECT_EQ(klok.AfslagtijdVan(geen), "00");
    }

    // The two zeros choose the first set and the first unset moment. The clock's own unset time is
    // 10 s after the master's 18:45:00, well within what a type 0 clock may drift in 36 hours and
    // a quarter, so no warning is expected.
    ASSERT_TRUE(klok.VoegKlokToe("1", 0, 0, "184510", 0));
    const QVariantMap k = rijen(dm->tbUDP3)[0];
    EXPECT_EQ(k["Lidnummer"].toString(), "12340001");
    EXPECT_EQ(k["Inkorfcentrum"].toString(), "1234");
    EXPECT_EQ(k["MKAanslagdag"].toString(), "0507");
    EXPECT_EQ(k["MKAanslagtijd"].toString(), "063000");
    // Only the unset time is typed. The clock's own set day and time are copies of the master's,
    // and so is its unset day.
    EXPECT_EQ(k["LKAanslagdag"].toString(), "0507");
    EXPECT_EQ(k["LKAanslagtijd"].toString(), "063000");
    EXPECT_EQ(k["MKAfslagdag"].toString(), "0607");
    EXPECT_EQ(k["MKAfslagtijd"].toString(), "184500");
    EXPECT_EQ(k["LKAfslagdag"].toString(), "0607");
    EXPECT_EQ(k["LKAfslagtijd"].toString(), "184510");
    EXPECT_EQ(k["Kloktype"].toInt(), 0);
}

TEST_F(KlokTest, RefusedClocksLeaveNoRowAndAWarnedClockStays)
{
    KlokInvoer klok(*dm, msg);
    ASSERT_TRUE(klok.LeesMoederklok("A01"));
    msg.expect("Ongeldig kloknummer");
    // Text that is no number and a number that is not accepted have different messages; neither
    // leaves a row.
    EXPECT_FALSE(klok.VoegKlokToe("x", 0, 0, "184500", 0));
    msg.expect("ongeldig kloknummer");
    EXPECT_FALSE(klok.VoegKlokToe("5", 0, 0, "184500", 0));
    // The typed time equals the master's, so this clock is stored without a warning. It has to be
    // there before the next call can meet a number already in use.
    EXPECT_TRUE(klok.VoegKlokToe("1", 0, 0, "184500", 1));
    msg.expect("Fout: Kloknummer bestaat reeds!");
    EXPECT_FALSE(klok.VoegKlokToe("1", 0, 0, "184500", 1));
    // Two minutes off a computer clock: warned and stored.
    msg.expect("Let op!");
    EXPECT_TRUE(klok.VoegKlokToe("2", 0, 0, "184700", 1));
    EXPECT_EQ(rijen(dm->tbUDP3).size(), 2);
    // The list reads the numbers from the table again, as the clocks were stored outside it. The
    // suggestion is the number after those in use.
    lijst->VulKloknummers();
    EXPECT_EQ(lijst->Kloknummers(), (QList<int>{1, 2}));
    EXPECT_EQ(lijst->VoorstelKloknummer(), 3);
}

TEST_F(KlokTest, MissingMasterMomentsAreNamed)
{
    // An hour alone, and in the second slot, is enough for a moment to count as entered. A02
    // therefore lacks only the unset side and A03 only the set side.
    lossing("A02", {{"Aanslag2Uur", "06"}});
    lossing("A03", {{"Afslag2Uur", "06"}});
    lossing("A04", {});
    KlokInvoer klok(*dm, msg);
    msg.expect("Er zijn geen moederklok afslagen ingebracht bij de lossingsgegevens");
    // Missing moments are reported but the result stays true, as the release itself was found.
    // Only the unknown flight at the end gives false.
    EXPECT_TRUE(klok.LeesMoederklok("A02"));
    msg.expect("Er zijn geen moederklok aanslagen ingebracht bij de lossingsgegevens");
    EXPECT_TRUE(klok.LeesMoederklok("A03"));
    msg.expect("Er zijn geen moederklok aan- en afslagen ingebracht bij de lossingsgegevens");
    EXPECT_TRUE(klok.LeesMoederklok("A04"));
    EXPECT_EQ(msg.shown().last().title, "Moederklokgegevens ontbreken");
    // A clock can still be stored: its master moments an empty day and the
    // time "00".
    ASSERT_TRUE(klok.VoegKlokToe("1", -1, -1, "184500", 0));
    const QVariantMap k = rijen(dm->tbUDP3)[0];
    for (const char *veld : {"MKAanslagdag", "LKAanslagdag", "MKAfslagdag", "LKAfslagdag"})
        EXPECT_EQ(k[veld].toString(), "") << veld;
    // LKAfslagtijd is left out of this list because it holds the typed time, not one of the
    // master's.
    for (const char *veld : {"MKAanslagtijd", "LKAanslagtijd", "MKAfslagtijd"})
        EXPECT_EQ(k[veld].toString(), "00") << veld;
    msg.expect("Geen lossingsgegevens gevonden van deze vlucht");
    EXPECT_FALSE(klok.LeesMoederklok("Z99"));
}

// ---- Pigeons ----------------------------------------------------------------------------

TEST_F(InkorfTest, PigeonNumbersAreCheckedAgainstTheNumberBasketed)
{
    open();
    voegToe("12340001", "10");
    struct Geval
    {
        // A null melding means that the number is accepted without any message.
        const char *tekst;
        const char *melding;
        bool toegevoegd;
    };
    // The order matters: "3" must be added before the second "3" can be refused as a duplicate.
    // With 10 pigeons basketed, 10 itself is still accepted and 11 is not.
    for (const Geval &g : {Geval{"11", "Getekende mag niet groter zijn dan aantal ingekorfde duiven", false},
                           Geval{"", "Ongeldige getekende", false}, Geval{"x", "Ongeldige getekende", false},
                           Geval{"10", nullptr, true}, Geval{"3", nullptr, true},
                           Geval{"3", "Fout: Getekende bestaat reeds!", false}, Geval{"-2", "ongeldige get", false}}) {
        SCOPED_TRACE(g.tekst);
        if (g.melding)
            msg.expect(g.melding);
        EXPECT_EQ(VoegDuifToe(*dm, msg, 10, g.tekst), g.toegevoegd);
        // Checked after each row, so that a message that failed to come is reported under its own
        // trace.
        msg.verify();
    }
    const QList<QVariantMap> duiven = rijen(dm->tbUDP4);
    ASSERT_EQ(duiven.size(), 2);
    // The rows come back by number, 3 before 10, although 10 was added first.
    EXPECT_EQ(duiven[0]["Getekende"].toInt(), 3);
    EXPECT_EQ(duiven[1]["Getekende"].toInt(), 10);
    EXPECT_EQ(duiven[1]["Inkorfcentrum"].toString(), "1234");
    EXPECT_EQ(duiven[1]["RingNummer"].toString(), "");
}

// ---- The participant dialog's ticks and clubs ---------------------------------------

TEST_F(InkorfTest, RememberedTicksStopAtTheFirstMissingValue)
{
    OndInko2::Keuzes keuzes;
    OndInko2::LaadKeuzes(keuzes);
    EXPECT_EQ(keuzes.mee, (std::array<bool, 14>{})) << "first use: nothing ticked";

    // The ticks lie at both ends of the saved values, so a save or load that covers only a part
    // shows up in the comparison.
    keuzes.mee[0] = keuzes.mee[1] = true;
    keuzes.uitslag[13] = true;
    OndInko2::BewaarKeuzes(keuzes);
    OndInko2::Keuzes terug;
    OndInko2::LaadKeuzes(terug);
    EXPECT_EQ(terug.mee, keuzes.mee);
    EXPECT_EQ(terug.uitslag, keuzes.uitslag);

    // One value disappears from the middle of the saved ticks. What is read before it still
    // arrives and everything after it must be left alone.
    QSettings("Tordel", "Korvel").remove("DuifMee3");
    OndInko2::Keuzes deels;
    // Both were saved as false. If loading went on past the gap, it would overwrite these ticks,
    // so their staying true shows where it stopped.
    deels.mee[5] = true;
    deels.uitslag[0] = true;
    OndInko2::LaadKeuzes(deels);
    EXPECT_TRUE(deels.mee[0]);
    EXPECT_TRUE(deels.mee[1]);
    EXPECT_TRUE(deels.mee[5]) << "not read: keeps its state";
    EXPECT_TRUE(deels.uitslag[0]) << "not read: keeps its state";
}

TEST_F(InkorfTest, TheMemberFilterBindsTheClub)
{
    // All three members belong to club 1234. The second value matches no club as long as its
    // quotes are part of the value; pasted into a condition it would be true for every row and
    // count 3 instead of 0.
    for (const auto &[vernr, aantal] : {std::pair{"1234", 3}, {"12' OR '1'='1", 0}, {"0815", 0}}) {
        SCOPED_TRACE(vernr);
        OndInko2::FilterOpVereniging(*dm, vernr);
        EXPECT_EQ(dm->tbLeden.recordCount(), aantal);
    }
    // Removing the filter must bring back all the members after the last value left none in view.
    OndInko2::FilterUit(*dm);
    EXPECT_EQ(dm->tbLeden.recordCount(), 3);
}

} // namespace
