/*
 * Runs the whole speed calculation on a state filled with texts, as a request would leave it, and
 * checks the texts, speeds and error code it writes back. The fixture holds one complete valid
 * case with its night windows; the tables of cases change a few fields in a copy of it, so that no
 * case sees the outcome of another. The windows must be there before RekenSnelheid runs, either
 * from RekenZonTijden or set to fixed nights that can be worked by hand. Some tests run twice on
 * one state on purpose, to see what a second run does with the first one's outcome.
 */
#include "calculator/snelheid.h"

#include "calculator/herleistate.h"
#include "calculator/zontijden.h"
#include "herleitest.h"
#include "recordingmessages.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

namespace {

// The worked case with the windows of 52°N 5°E from 05-08-2017 (rule set
// "IMSS/NF14", 30 and 30 minutes).
struct SnelheidTest : ::testing::Test
{
    TestMeldingen messages;
    HerleiState s;

    void SetUp() override
    {
        s.OptMethode = Methode::ImssNf14;
        s.TxtAfstand = "140,960688";
        s.TxtEin[Ein::Losdatum] = "05-08-2017";
        s.TxtEin[Ein::Lossing] = "05-08-2017 07:00:00";
        s.TxtEin[Ein::MKAanslag] = "04-08-2017 20:00:00";
        s.TxtEin[Ein::MKAfslag] = "05-08-2017 20:00:00";
        s.TxtEin[Ein::LKAfslag] = "05-08-2017 20:00:05";
        s.TxtEin[Ein::Aankomst] = "05-08-2017 10:00:00";
        // Comes last, when the rule set and the release date are in place.
        RekenZonTijden(s, messages);
    }

    // Every night from 22:10 to 05:50 the next morning: 27600 seconds.
    void vasteNachten()
    {
        // A night's length needs the morning of the next row, so the last row gets none.
        for (int i = 0; i < kAantalDagen; ++i) {
            s.TxtStartNeut[i] = "22:10:00";
            s.TxtEindeNeut[i] = "05:50:00";
            if (i < kAantalDagen - 1)
                s.TxtNeutVerschil[i] = "27600";
        }
    }
};

TEST_F(SnelheidTest, WorkedCase)
{
    // The clock ran 86400 s and is 5 s fast, within the 72 s allowed. The arrival came 50400 s
    // after the setting and so bears 2.916667 s of it: 10:00:00 becomes 09:59:57.083333.
    RekenSnelheid(s);
    EXPECT_EQ(s.Foutcode, 0);
    EXPECT_EQ(s.TxtEin[Ein::Verloop], "5");
    EXPECT_EQ(s.TxtEin[Ein::MaxVerloop], "72");
    EXPECT_EQ(s.TxtEin[Ein::VerloopNaStraf], "5");
    EXPECT_EQ(s.TxtZuivTijd, "05-08-2017 09:59:57");
    // This text stops at whole seconds; TxtZuivereTijd keeps the fraction, and the speed is worked
    // with it.
    EXPECT_EQ(s.TxtZuivTijd2, s.TxtZuivTijd);
    EXPECT_EQ(s.TxtZuivereTijd, "05082017095957.083333");
    EXPECT_EQ(s.TxtSnelheid, "783,3264799");
    EXPECT_EQ(s.TxtSnelheid2, s.TxtSnelheid);
    // No night was touched, so the speed with night equals the plain one.
    EXPECT_EQ(s.TxtSnelheidMetNeut, s.TxtSnelheid);
    EXPECT_EQ(s.TxtSnelheidZonderNeut, "000,0000000");
    EXPECT_FALSE(s.ChkNF);
    EXPECT_NEAR(s.SnelhVoorNeut, 783.3264799, 1e-6);
    EXPECT_EQ(s.SnelhInNeut, 0);
}

// The worked case's net flight time is 10797.083333 s (10800 s less the
// clock correction of 5 s * 50400 / 86400 = 2.916667 s), 179.95138888 min.
TEST_F(SnelheidTest, DistanceInMillimetres)
{
    const struct
    {
        const char *afstand;
        // At least three digits stand before the comma, filled with zeros; a larger speed simply
        // takes more, as 6073 does.
        const char *snelheid; // the distance in metres over 179.95138888 min
    } gevallen[] = {
        {"123,456789", "686,0563276"},
        {"1092,858000", "6073,0734382"},
        {"001,000000", "005,5570563"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.afstand);
        HerleiState t = s;
        t.TxtAfstand = g.afstand;
        RekenSnelheid(t);
        EXPECT_EQ(t.TxtSnelheid, g.snelheid);
    }
}

TEST_F(SnelheidTest, EntryChecks)
{
    const struct
    {
        const char *naam;
        int veld; // -1: TxtAfstand
        const char *waarde;
        // Some cases break two rules and so fix which code wins. An arrival on 13-08 is also after
        // the master unset, yet gives 17 and not 13; a setting at 21:00 is after both the arrival
        // and the unset, and gives 10 and not 12.
        int code;
    } gevallen[] = {
        {"distance under one kilometre", -1, "000,999999", 33},
        {"no distance", -1, "", 33},
        {"one kilometre passes", -1, "001,000000", 0},
        {"no release", Ein::Lossing, "  ", 20},
        {"no master clock setting", Ein::MKAanslag, "", 6},
        {"arrival on the eighth day", Ein::Aankomst, "13-08-2017 10:00:00", 17},
        {"master unset at the release", Ein::MKAfslag, "05-08-2017 07:00:00", 11},
        {"arrival at the master unset passes", Ein::Aankomst, "05-08-2017 20:00:00", 0},
        {"arrival after the master unset", Ein::Aankomst, "05-08-2017 20:00:01", 13},
        {"master unset before its setting", Ein::MKAanslag, "05-08-2017 21:00:00", 10},
        {"arrival before the clock's setting", Ein::MKAanslag, "05-08-2017 11:00:00", 12},
        {"arrival before the release", Ein::Lossing, "05-08-2017 10:30:00", 14},
        {"arrival at the release passes", Ein::Aankomst, "05-08-2017 07:00:00", 0},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        HerleiState t = s;
        (g.veld < 0 ? t.TxtAfstand : t.TxtEin[g.veld]) = g.waarde;
        RekenSnelheid(t);
        EXPECT_EQ(t.Foutcode, g.code);
        // Works both ways: a refused request leaves the results empty, a passed one must fill
        // them.
        EXPECT_EQ(t.TxtZuivTijd.tekst().empty(), g.code != 0);
        EXPECT_EQ(t.TxtSnelheid.tekst().empty(), g.code != 0);
    }
}

TEST_F(SnelheidTest, ClockAllowance)
{
    const struct
    {
        const char *naam;
        const char *afslag; // release and setting at 05-08-2017 07:00:00
        int kloktype;
        // Whole seconds in proportion to the running time. A mechanical clock gets 72 a day or 3
        // an hour, so 10 hours give 30. The others get 3 a day: 10 hours come to 1.25 and give 1,
        // 2 hours come to 0.25 and give 0.
        const char *max;
    } gevallen[] = {
        {"mechanical, 10 hours", "05-08-2017 17:00:00", Kloktype::Mechanisch, "30"},
        {"electronic, 10 hours", "05-08-2017 17:00:00", Kloktype::Elektronisch, "1"},
        {"mechanical, a day", "06-08-2017 07:00:00", Kloktype::Mechanisch, "72"},
        {"computer clock, a day", "06-08-2017 07:00:00", Kloktype::Computer, "3"},
        {"mechanical, 2 hours", "05-08-2017 09:00:00", Kloktype::Mechanisch, "6"},
        {"electronic, 2 hours", "05-08-2017 09:00:00", Kloktype::Elektronisch, "0"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        HerleiState t = s;
        // Setting at the release makes the running time simply the unset less 07:00.
        t.TxtEin[Ein::MKAanslag] = t.TxtEin[Ein::Lossing];
        // Both clocks alike, so no deviation plays a part.
        t.TxtEin[Ein::MKAfslag] = t.TxtEin[Ein::LKAfslag] = g.afslag;
        // Before the earliest unset of the table, 09:00, or the entry checks would stop the case.
        t.TxtEin[Ein::Aankomst] = "05-08-2017 08:00:00";
        t.OptKlok = g.kloktype;
        RekenSnelheid(t);
        EXPECT_EQ(t.TxtEin[Ein::MaxVerloop], g.max);
    }
}

TEST_F(SnelheidTest, PenaltyBeyondTheAllowance)
{
    // 12000 seconds on a mechanical clock allow 10 seconds.
    const struct
    {
        const char *naam;
        const char *afslagLK;
        const char *verloop;
        // Beyond the allowance both directions work against the bird. A fast clock has only 10 of
        // its 30 seconds deducted; a slow one at -30 is 20 over, which are added once more: -30 -
        // 20 = -50.
        const char *naStraf;
    } gevallen[] = {
        {"fast within", "05-08-2017 10:20:10", "10", "10"},
        {"slow within", "05-08-2017 10:19:50", "-10", "-10"},
        {"fast beyond: the allowance only", "05-08-2017 10:20:30", "30", "10"},
        {"slow beyond: the excess twice", "05-08-2017 10:19:30", "-30", "-50"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        HerleiState t = s;
        t.TxtEin[Ein::MKAanslag] = "05-08-2017 07:00:00";
        t.TxtEin[Ein::MKAfslag] = "05-08-2017 10:20:00";
        t.TxtEin[Ein::LKAfslag] = g.afslagLK;
        t.TxtEin[Ein::Aankomst] = "05-08-2017 08:00:00";
        RekenSnelheid(t);
        EXPECT_EQ(t.TxtEin[Ein::MaxVerloop], "10");
        EXPECT_EQ(t.TxtEin[Ein::Verloop], g.verloop);
        EXPECT_EQ(t.TxtEin[Ein::VerloopNaStraf], g.naStraf);
    }
}

TEST_F(SnelheidTest, CorrectionAndNetArrival)
{
    const struct
    {
        const char *naam;
        const char *aanslag, *afslagMK, *afslagLK, *aankomst;
        // Day, month, year and time run together, with six decimals after a point, where the
        // speeds use a comma. The first two cases stay within the allowance (30 and 72 s), so no
        // penalty enters the correction.
        const char *zuivTijd, *zuivereTijd;
    } gevallen[] = {
        // Deviation 10 over 36000 s, arrival 18000 s after the setting: -5 s.
        {"fast clock", "05-08-2017 07:00:00", "05-08-2017 17:00:00", "05-08-2017 17:00:10", "05-08-2017 12:00:00",
         "05-08-2017 11:59:55", "05082017115955.000000"},
        // Deviation -6 over a day, arrival an hour after the setting: +0.25 s.
        {"slow clock", "05-08-2017 07:00:00", "06-08-2017 07:00:00", "06-08-2017 06:59:54", "05-08-2017 08:00:00",
         "05-08-2017 08:00:00", "05082017080000.250000"},
        // No running time by the master clock: no correction at all.
        {"no running time", "05-08-2017 20:00:00", "05-08-2017 20:00:00", "05-08-2017 19:59:30", "05-08-2017 20:00:00",
         "05-08-2017 20:00:00", "05082017200000.000000"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        HerleiState t = s;
        t.TxtEin[Ein::MKAanslag] = g.aanslag;
        t.TxtEin[Ein::MKAfslag] = g.afslagMK;
        t.TxtEin[Ein::LKAfslag] = g.afslagLK;
        t.TxtEin[Ein::Aankomst] = g.aankomst;
        // In the last case the running time is 0, so the share of the deviation cannot be worked
        // out by division; the arrival must come through unchanged in spite of the 30 s deviation.
        RekenSnelheid(t);
        EXPECT_EQ(t.Foutcode, 0);
        EXPECT_EQ(t.TxtZuivTijd, g.zuivTijd);
        EXPECT_EQ(t.TxtZuivereTijd, g.zuivereTijd);
    }
}

TEST_F(SnelheidTest, ExtremeDeviationKeepsTheSpeeds)
{
    // 3601 s fast, one second over the hour. Code 16 is a remark beside the results, unlike the
    // entry checks, which leave them empty.
    s.TxtEin[Ein::LKAfslag] = "05-08-2017 21:00:01";
    RekenSnelheid(s);
    EXPECT_EQ(s.Foutcode, 16);
    EXPECT_FALSE(s.TxtSnelheid.tekst().empty());
    EXPECT_EQ(s.TxtSnelheid2, s.TxtSnelheid);
    EXPECT_FALSE(s.TxtZuivTijd.tekst().empty());

    // Equally far off but slow, which is not reported. As the same state is used, this also shows
    // that a run clears the code of the one before.
    s.TxtEin[Ein::LKAfslag] = "05-08-2017 18:59:59";
    RekenSnelheid(s);
    EXPECT_EQ(s.Foutcode, 0);
}

TEST_F(SnelheidTest, ArrivalInTheNightCountsFromTheStartOfThatNight)
{
    // No deviation, so the flight times are whole seconds.
    s.TxtEin[Ein::MKAfslag] = s.TxtEin[Ein::LKAfslag] = "07-08-2017 20:00:00";
    // Replaces the computed windows before the copies are made.
    vasteNachten();
    // Any time of the night of 06-08 counts as its start, 22:10: 39 h 10 min
    // (141000 s) after the release, less the first night's 27600 s: 113400 s
    // or 1890 min for 140960.688 m.
    for (const char *aankomst : {"06-08-2017 23:10:00", "07-08-2017 04:30:00"}) {
        // One arrival before midnight and one after it: the second has the date of row 2 but
        // belongs to the night that began on row 1.
        SCOPED_TRACE(aankomst);
        HerleiState t = s;
        t.TxtEin[Ein::Aankomst] = aankomst;
        RekenSnelheid(t);
        EXPECT_EQ(t.Foutcode, 0);
        EXPECT_EQ(t.TxtSnelheid, "074,5823746");
    }
}

TEST_F(SnelheidTest, ArrivalOnTheSeventhDayHasItsOwnRow)
{
    // Unset after both arrivals of this test, so the code 17 below comes from the missing window
    // and not from the clock checks.
    s.TxtEin[Ein::MKAfslag] = s.TxtEin[Ein::LKAfslag] = "13-08-2017 20:00:00";
    s.TxtEin[Ein::Aankomst] = "12-08-2017 12:00:00";
    vasteNachten();
    // Seven days and five hours (622800 s) less seven nights of 27600 s:
    // 429600 s or 7160 min for 140960.688 m.
    RekenSnelheid(s);
    EXPECT_EQ(s.Foutcode, 0);
    EXPECT_EQ(s.TxtSnelheid, "019,6872469");

    // Its evening night has no window: more than seven days.
    s.TxtEin[Ein::Aankomst] = "12-08-2017 23:30:00";
    // The first run filled this field on the same state; emptied here, it shows that the refused
    // run writes nothing into it.
    s.TxtZuivTijd.leeg();
    RekenSnelheid(s);
    EXPECT_EQ(s.Foutcode, 17);
    EXPECT_TRUE(s.TxtZuivTijd.tekst().empty());
}

TEST(Snelheid, ArrivalOutsideTheYearlyTable)
{
    // Stands before the table is written, because ZLUNeut2017 is named without a path.
    TempProgramFolder folder;
    TestMeldingen messages;
    // A table without the release day: row 0 stands in for 05-08, the rows
    // after it are days of September.
    QByteArray tabel;
    // Each line is a date, sunrise and sunset without separators: 01092017, 0630, 2130.
    for (int d = 1; d <= 10; ++d)
        tabel += QByteArray::number(d).rightJustified(2, '0') + "09201706302130\r\n";
    schrijfBestand("ZLUNeut2017", tabel);

    HerleiState s;
    s.OptMethode = Methode::IntZlu2017;
    s.TxtEin[Ein::MinutenNaZonOnder] = s.TxtEin[Ein::MinutenVoorZonOp] = "00";
    s.TxtAfstand = "900,000000";
    s.TxtEin[Ein::Lossing] = "05-08-2017 07:00:00";
    s.TxtEin[Ein::MKAanslag] = "05-08-2017 06:00:00";
    s.TxtEin[Ein::MKAfslag] = s.TxtEin[Ein::LKAfslag] = "07-08-2017 20:00:00";
    s.TxtEin[Ein::Aankomst] = "06-08-2017 10:00:00";
    RekenZonTijden(s, messages);
    RekenSnelheid(s);
    // The arrival on 06-08 falls on row 1, which holds a day of September, so there is no night to
    // deduct and no speed.
    EXPECT_EQ(s.Foutcode, 26);
    EXPECT_TRUE(s.TxtSnelheid.tekst().empty());

    // On the release day row 0 is enough: 900 km in 10 hours, 900000 m / 600 min = 1500. The same
    // state is used again, so code 26 must be gone as well.
    s.TxtEin[Ein::Aankomst] = "05-08-2017 17:00:00";
    RekenSnelheid(s);
    EXPECT_EQ(s.Foutcode, 0);
    EXPECT_EQ(s.TxtSnelheid, "1500,0000000");
}

} // namespace
