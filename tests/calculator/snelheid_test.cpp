#include "calculator/snelheid.h"

#include "calculator/getallen.h"
#include "calculator/herleistate.h"
#include "calculator/zontijden.h"
#include "herleitest.h"
#include "recordingmessages.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

namespace {

constexpr double kAfstandMM = 140960688;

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
        s.TxtEin[2] = "05-08-2017";
        s.TxtEin[5] = "05-08-2017 07:00:00";
        s.TxtEin[8] = "04-08-2017 20:00:00";
        s.TxtEin[9] = "05-08-2017 20:00:00";
        s.TxtEin[10] = "05-08-2017 20:00:05";
        s.TxtEin[11] = "05-08-2017 10:00:00";
        RekenZonTijden(s, messages);
    }

    // Seconds from the release to a moment of a window row.
    double naLossing(int rij, std::string_view tijd) const
    {
        return double(*leesDatum(s.TxtDatumNeut[rij]) * kSecPerDag + *leesTijd(tijd)
                      - *leesMoment(s.TxtEin[5]));
    }

    std::string snelheid(double seconden) const { return vastFormaat(kAfstandMM / seconden * 60 / 1000, 3, 7); }
};

TEST_F(SnelheidTest, WorkedCase)
{
    RekenSnelheid(s);
    EXPECT_EQ(s.Foutcode, 0);
    EXPECT_EQ(s.TxtEin[26], "5");
    EXPECT_EQ(s.TxtEin[27], "72");
    EXPECT_EQ(s.TxtEin[28], "5");
    EXPECT_EQ(s.TxtZuivTijd, "05-08-2017 09:59:57");
    EXPECT_EQ(s.TxtZuivTijd2, s.TxtZuivTijd);
    EXPECT_EQ(s.TxtZuivereTijd, "05082017095957.083333");
    EXPECT_EQ(s.TxtSnelheid, "783,3264799");
    EXPECT_EQ(s.TxtSnelheid2, s.TxtSnelheid);
    EXPECT_EQ(s.TxtSnelheidMetNeut, s.TxtSnelheid);
    EXPECT_EQ(s.TxtSnelheidZonderNeut, "000,0000000");
    EXPECT_FALSE(s.ChkNF);
    EXPECT_NEAR(s.SnelhVoorNeut, 783.3264799, 1e-6);
    EXPECT_EQ(s.SnelhInNeut, 0);
}

TEST_F(SnelheidTest, DistanceInMillimetres)
{
    const struct
    {
        const char *tekst;
        double mm;
    } gevallen[] = {{"123,456789", 123456789}, {"1092,858000", 1092858000}, {"001,000000", 1000000}};
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.tekst);
        HerleiState t = s;
        t.TxtAfstand = g.tekst;
        RekenSnelheid(t);
        EXPECT_EQ(t.TxtSnelheid, vastFormaat(g.mm / 10797.083333 * 60 / 1000, 3, 7));
    }
}

TEST_F(SnelheidTest, EntryChecks)
{
    const struct
    {
        const char *naam;
        int veld;   // -1: TxtAfstand
        const char *waarde;
        int code;
    } gevallen[] = {
        {"distance under one kilometre", -1, "000,999999", 33},
        {"no distance", -1, "", 33},
        {"one kilometre passes", -1, "001,000000", 0},
        {"no release", 5, "  ", 20},
        {"no master clock setting", 8, "", 6},
        {"arrival on the eighth day", 11, "13-08-2017 10:00:00", 17},
        {"master unset at the release", 9, "05-08-2017 07:00:00", 11},
        {"arrival at the master unset passes", 11, "05-08-2017 20:00:00", 0},
        {"arrival after the master unset", 11, "05-08-2017 20:00:01", 13},
        {"master unset before its setting", 8, "05-08-2017 21:00:00", 10},
        {"arrival before the clock's setting", 8, "05-08-2017 11:00:00", 12},
        {"arrival before the release", 5, "05-08-2017 10:30:00", 14},
        {"arrival at the release passes", 11, "05-08-2017 07:00:00", 0},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        HerleiState t = s;
        (g.veld < 0 ? t.TxtAfstand : t.TxtEin[g.veld]) = g.waarde;
        RekenSnelheid(t);
        EXPECT_EQ(t.Foutcode, g.code);
        EXPECT_EQ(t.TxtZuivTijd.tekst().empty(), g.code != 0);
        EXPECT_EQ(t.TxtSnelheid.tekst().empty(), g.code != 0);
    }
}

TEST_F(SnelheidTest, ClockAllowance)
{
    const struct
    {
        const char *naam;
        const char *afslag;   // release and setting at 05-08-2017 07:00:00
        int kloktype;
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
        t.TxtEin[8] = t.TxtEin[5];
        t.TxtEin[9] = t.TxtEin[10] = g.afslag;
        t.TxtEin[11] = "05-08-2017 08:00:00";
        t.OptKlok = g.kloktype;
        RekenSnelheid(t);
        EXPECT_EQ(t.TxtEin[27], g.max);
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
        t.TxtEin[8] = "05-08-2017 07:00:00";
        t.TxtEin[9] = "05-08-2017 10:20:00";
        t.TxtEin[10] = g.afslagLK;
        t.TxtEin[11] = "05-08-2017 08:00:00";
        RekenSnelheid(t);
        EXPECT_EQ(t.TxtEin[27], "10");
        EXPECT_EQ(t.TxtEin[26], g.verloop);
        EXPECT_EQ(t.TxtEin[28], g.naStraf);
    }
}

TEST_F(SnelheidTest, CorrectionAndNetArrival)
{
    const struct
    {
        const char *naam;
        const char *aanslag, *afslagMK, *afslagLK, *aankomst;
        const char *zuivTijd, *zuivereTijd;
    } gevallen[] = {
        // Deviation 10 over 36000 s, arrival 18000 s after the setting: -5 s.
        {"fast clock", "05-08-2017 07:00:00", "05-08-2017 17:00:00", "05-08-2017 17:00:10", "05-08-2017 12:00:00",
         "05-08-2017 11:59:55", "05082017115955.000000"},
        // Deviation -6 over a day, arrival an hour after the setting: +0.25 s.
        {"slow clock", "05-08-2017 07:00:00", "06-08-2017 07:00:00", "06-08-2017 06:59:54", "05-08-2017 08:00:00",
         "05-08-2017 08:00:00", "05082017080000.250000"},
        // No running time by the master clock: no correction at all.
        {"no running time", "05-08-2017 20:00:00", "05-08-2017 20:00:00", "05-08-2017 19:59:30",
         "05-08-2017 20:00:00", "05-08-2017 20:00:00", "05082017200000.000000"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        HerleiState t = s;
        t.TxtEin[8] = g.aanslag;
        t.TxtEin[9] = g.afslagMK;
        t.TxtEin[10] = g.afslagLK;
        t.TxtEin[11] = g.aankomst;
        RekenSnelheid(t);
        EXPECT_EQ(t.Foutcode, 0);
        EXPECT_EQ(t.TxtZuivTijd, g.zuivTijd);
        EXPECT_EQ(t.TxtZuivereTijd, g.zuivereTijd);
    }
}

TEST_F(SnelheidTest, ExtremeDeviationKeepsTheSpeeds)
{
    s.TxtEin[10] = "05-08-2017 21:00:01";
    RekenSnelheid(s);
    EXPECT_EQ(s.Foutcode, 16);
    EXPECT_FALSE(s.TxtSnelheid.tekst().empty());
    EXPECT_EQ(s.TxtSnelheid2, s.TxtSnelheid);
    EXPECT_FALSE(s.TxtZuivTijd.tekst().empty());

    s.TxtEin[10] = "05-08-2017 18:59:59";
    RekenSnelheid(s);
    EXPECT_EQ(s.Foutcode, 0);
}

TEST_F(SnelheidTest, ArrivalInTheNightCountsFromTheStartOfThatNight)
{
    // No deviation, so the flight times are whole seconds.
    s.TxtEin[9] = s.TxtEin[10] = "07-08-2017 20:00:00";
    const double verwacht = naLossing(1, s.TxtStartNeut[1]) - voorloopGetal(s.TxtNeutVerschil[0]);
    for (const char *aankomst : {"06-08-2017 23:10:00", "07-08-2017 04:30:00"}) {
        SCOPED_TRACE(aankomst);
        HerleiState t = s;
        t.TxtEin[11] = aankomst;
        RekenSnelheid(t);
        EXPECT_EQ(t.Foutcode, 0);
        EXPECT_EQ(t.TxtSnelheid, snelheid(verwacht));
    }
}

TEST_F(SnelheidTest, ArrivalOnTheSeventhDayHasItsOwnRow)
{
    s.TxtEin[9] = s.TxtEin[10] = "13-08-2017 20:00:00";
    s.TxtEin[11] = "12-08-2017 12:00:00";
    double nachten = 0;
    for (int k = 0; k < 7; ++k)
        nachten += voorloopGetal(s.TxtNeutVerschil[k]);
    RekenSnelheid(s);
    EXPECT_EQ(s.Foutcode, 0);
    EXPECT_EQ(s.TxtSnelheid, snelheid(7 * 86400 + 5 * 3600 - nachten));

    // Its evening night has no window: more than seven days.
    s.TxtEin[11] = "12-08-2017 23:30:00";
    s.TxtZuivTijd.leeg();
    RekenSnelheid(s);
    EXPECT_EQ(s.Foutcode, 17);
    EXPECT_TRUE(s.TxtZuivTijd.tekst().empty());
}

TEST(Snelheid, ArrivalOutsideTheYearlyTable)
{
    TempProgramFolder folder;
    TestMeldingen messages;
    // A table without the release day: row 0 stands in for 05-08, the rows
    // after it are days of September.
    QByteArray tabel;
    for (int d = 1; d <= 10; ++d)
        tabel += QByteArray::number(d).rightJustified(2, '0') + "09201706302130\r\n";
    schrijfBestand("ZLUNeut2017", tabel);

    HerleiState s;
    s.OptMethode = Methode::IntZlu2017;
    s.TxtEin[3] = s.TxtEin[4] = "00";
    s.TxtAfstand = "900,000000";
    s.TxtEin[5] = "05-08-2017 07:00:00";
    s.TxtEin[8] = "05-08-2017 06:00:00";
    s.TxtEin[9] = s.TxtEin[10] = "07-08-2017 20:00:00";
    s.TxtEin[11] = "06-08-2017 10:00:00";
    RekenZonTijden(s, messages);
    RekenSnelheid(s);
    EXPECT_EQ(s.Foutcode, 26);
    EXPECT_TRUE(s.TxtSnelheid.tekst().empty());

    s.TxtEin[11] = "05-08-2017 17:00:00";
    RekenSnelheid(s);
    EXPECT_EQ(s.Foutcode, 0);
    EXPECT_EQ(s.TxtSnelheid, "1500,0000000");
}

} // namespace
