/*
 * Checks the rule sets on their own: RekenRegelset gets a frame of figures made by hand, and the
 * speeds it puts back are compared with formulas written out here. The fixture computes the night
 * windows once; aankomst then derives the frame of one corrected arrival from them. The frame is
 * input and output at once, and the state carries ChkNF and the highest speed from call to call,
 * so the order of calls within a test matters. A speed of 0 means that no speed was given.
 */
#include "calculator/getallen.h"
#include "calculator/herleistate.h"
#include "calculator/snelheid.h"
#include "calculator/zontijden.h"
#include "herleitest.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

constexpr double kAfstandMM = 1e8; // 100 km

// Metres per minute over the 100 km: 10800 s gives 1e8 / 10800 * 60 / 1000 = 555.56.
double mmin(double seconden)
{
    return kAfstandMM / seconden * 60 / 1000;
}

// The rows of 52°N 5°E from 05-08-2017, a release at 07:00:00.
struct RegelsetTest : ::testing::Test
{
    TestMeldingen messages;
    HerleiState s;
    SnelheidGegevens g;

    void SetUp() override
    {
        s.TxtEin[Ein::Losdatum] = "05-08-2017";
        // Runs before a test picks its OptMethode and is not repeated, so the rule sets are all
        // tried on the same nights.
        RekenZonTijden(s, messages);
        s.TxtEin[Ein::Lossing] = "05-08-2017 07:00:00";
        s.TxtAfstand = "100,000000";
        g.AfstandMM = kAfstandMM;
    }

    double naLossing(int rij, std::string_view tijd) const
    {
        // Row 0 at 21:54:00 gives 53640, the seconds from 07:00:00. The texts must be readable,
        // since the results are dereferenced untested.
        return double(*leesDatum(s.TxtDatumNeut[rij]) * kSecPerDag + *leesTijd(tijd) -
                      *leesMoment(s.TxtEin[Ein::Lossing]));
    }
    double nacht(int k) const { return voorloopGetal(s.TxtNeutVerschil[k]); }

    // A corrected arrival and the frame of the speed calculation for it.
    void aankomst(const char *moment, double fractie, int dag, int fase, bool avond)
    {
        s.TxtZuivTijd = moment;
        // The moment's text holds whole seconds, so the part below a second comes in separately.
        g.VliegSec = double(*leesMoment(s.TxtZuivTijd) - *leesMoment(s.TxtEin[Ein::Lossing])) + fractie;
        g.VliegSecBasis = g.VliegSec;
        g.Dag = dag;
        g.Fase = fase;
        g.Avond = avond;
        // The number of nights to deduct. An evening arrival has already entered the night of its
        // own day: 06-08 at 23:10 counts nights 0 and 1, while 06-08 at 04:00 counts night 0 only.
        const int telDag = fase == 2 && avond ? dag + 1 : dag;
        g.NeutSom = 0;
        for (int k = 0; k < telDag; ++k)
            g.NeutSom += nacht(k);
        // A night that starts on row k ends on row k + 1. An arrival before any night takes row 1,
        // the end of the night still to come.
        g.SecTotEindeNeut = naLossing(telDag == 0 ? 1 : telDag, s.TxtEindeNeut[telDag == 0 ? 1 : telDag]);
        // Beyond the first night this is 0, so NeutDuur and SecNaStartNeut then count from the
        // release.
        g.SecTotStartNeut = telDag <= 1 ? naLossing(0, s.TxtStartNeut[0]) : 0;
        g.NeutDuur = g.SecTotEindeNeut - g.SecTotStartNeut;
        g.SecNaStartNeut = g.VliegSec - g.SecTotStartNeut;
        g.UrenNaStartNeut = g.SecNaStartNeut / 3600;
    }
};

TEST_F(RegelsetTest, MiddayFactor)
{
    s.OptMethode = Methode::ImssNf14;
    s.ChkMiddagLossing = true;
    aankomst("05-08-2017 18:00:00", 0, 0, 1, false);
    RekenRegelset(s, g);
    // The plain speed is raised by the end of the first night over its start, both in seconds
    // after the release.
    EXPECT_NEAR(g.Snelheid, mmin(g.VliegSecBasis) * g.SecTotEindeNeut / g.SecTotStartNeut, 1e-9);
    EXPECT_EQ(g.SnelheidMetNeut, 0);
    EXPECT_TRUE(s.ChkNF);
    EXPECT_EQ(s.SnelhVoorNeut, 0);
}

TEST_F(RegelsetTest, PlainSpeedAndTheHighestBeforeTheNight)
{
    s.OptMethode = Methode::ImssNf14;
    // Set beforehand, so that the check below proves the rule set clears it.
    s.ChkNF = true;
    aankomst("05-08-2017 10:00:00", 0, 0, 1, false);
    RekenRegelset(s, g);
    EXPECT_DOUBLE_EQ(g.Snelheid, mmin(10800));
    EXPECT_DOUBLE_EQ(g.SnelheidMetNeut, g.Snelheid);
    EXPECT_FALSE(s.ChkNF);
    EXPECT_DOUBLE_EQ(s.SnelhVoorNeut, mmin(10800));

    SnelheidGegevens trager = g;
    // 12000 s is 500 m/min, less than the 555.56 already noted, so the highest must stay.
    trager.VliegSec = trager.VliegSecBasis = 12000;
    RekenRegelset(s, trager);
    EXPECT_DOUBLE_EQ(s.SnelhVoorNeut, mmin(10800));

    HerleiState nvt = s;
    nvt.OptMethode = Methode::NvtTm2017;
    // The copy brought the noted speed along; from 0 it shows that this rule set notes none.
    nvt.SnelhVoorNeut = 0;
    SnelheidGegevens h = g;
    RekenRegelset(nvt, h);
    EXPECT_DOUBLE_EQ(h.Snelheid, mmin(10800));
    EXPECT_EQ(nvt.SnelhVoorNeut, 0);
}

TEST_F(RegelsetTest, FirstNightTimedAtItsStart)
{
    s.OptMethode = Methode::ImssNf14;
    aankomst("05-08-2017 23:10:00", 0.5, 0, 2, true);
    RekenRegelset(s, g);
    // Extended to the end of the window of day 1 and rounded down.
    EXPECT_EQ(g.VliegSec, naLossing(1, s.TxtEindeNeut[1]));
    // The speed uses the 53640 s up to the start of the night (111.86 m/min), although VliegSec
    // now runs to its end.
    EXPECT_DOUBLE_EQ(g.Snelheid, mmin(naLossing(0, s.TxtStartNeut[0])));
    EXPECT_DOUBLE_EQ(s.SnelhInNeut, g.Snelheid);
    EXPECT_EQ(s.SnelhVoorNeut, 0);
}

TEST_F(RegelsetTest, EveningOfDayOneCountsBothNights)
{
    s.OptMethode = Methode::ImssNf14;
    aankomst("06-08-2017 23:10:00", 0.5, 1, 2, true);
    RekenRegelset(s, g);
    EXPECT_DOUBLE_EQ(g.VliegSec, naLossing(2, s.TxtEindeNeut[2]) + 0.5);
    // Here the half second survives, unlike in the first night.
    EXPECT_DOUBLE_EQ(g.Snelheid, mmin(naLossing(2, s.TxtEindeNeut[2]) + 0.5 - nacht(0) - nacht(1)));
    EXPECT_EQ(s.SnelhInNeut, 0);
}

TEST_F(RegelsetTest, Nfo18WeightsTheNightOfArrival)
{
    s.OptMethode = Methode::Nfo18;
    const double start = naLossing(0, s.TxtStartNeut[0]);

    aankomst("05-08-2017 21:54:00", 0, 0, 2, true);
    // Pins the start of the night at 21:54:00, on which the hours below rest.
    ASSERT_EQ(g.UrenNaStartNeut, 0);
    RekenRegelset(s, g);
    EXPECT_DOUBLE_EQ(g.Snelheid, mmin(g.VliegSecBasis));
    EXPECT_TRUE(s.ChkNF);

    // 6.1 and 7.1 hours into the night: from six hours on the night's share no longer grows.
    for (const char *laat : {"06-08-2017 04:00:00", "06-08-2017 05:00:00"}) {
        SCOPED_TRACE(laat);
        aankomst(laat, 0, 1, 2, false);
        ASSERT_GE(g.UrenNaStartNeut, 6);
        RekenRegelset(s, g);
        // Turns the speed back into counted seconds; what exceeds the start of the night is the
        // night's share.
        EXPECT_NEAR(kAfstandMM * 60 / 1000 / g.Snelheid - start, 4511.96, 0.01);
        EXPECT_DOUBLE_EQ(g.SnelheidMetNeut, g.Snelheid);
    }

    aankomst("06-08-2017 10:00:00", 0, 1, 3, false);
    s.ChkNF = false;
    RekenRegelset(s, g);
    // After the night the same share is added to the time flown outside it.
    EXPECT_NEAR(kAfstandMM * 60 / 1000 / g.Snelheid - (g.VliegSecBasis - g.NeutDuur), 4511.96, 0.01);
    EXPECT_FALSE(s.ChkNF);

    s.ChkMiddagLossing = true;
    RekenRegelset(s, g);
    // A midday release drops the share and deducts the whole night.
    EXPECT_DOUBLE_EQ(g.Snelheid, mmin(g.VliegSec - g.NeutSom));
    EXPECT_EQ(s.SnelhVoorNeut, 0);
    EXPECT_EQ(s.SnelhInNeut, 0);
}

TEST_F(RegelsetTest, IntZluCountsWholeSecondsOnly)
{
    s.OptMethode = Methode::IntZlu2017;
    for (const bool middag : {false, true}) {
        SCOPED_TRACE(middag);
        s.ChkMiddagLossing = middag;
        aankomst("05-08-2017 08:00:00", 0.7, 0, 1, false);
        RekenRegelset(s, g);
        // 3600.7 s counts as 3600, and the midday mark brings no factor.
        EXPECT_DOUBLE_EQ(g.Snelheid, mmin(3600));
        EXPECT_FALSE(s.ChkNF);
    }
}

TEST_F(RegelsetTest, ZluReducesSlowBirdsToTheShortestDistance)
{
    s.OptMethode = Methode::Zlu;
    s.TxtAfstand = "930,000000";
    s.TxtKorsteAfstand = "910,000000";
    g.AfstandMM = 930e6;
    aankomst("07-08-2017 18:00:00", 0, 2, 3, false);
    const double plain = 930e6 / (g.VliegSec - g.NeutSom) * 60 / 1000;
    // The reduction holds below 800 m/min only, so the case must lie there first.
    ASSERT_LT(plain, 800);
    RekenRegelset(s, g);
    // 1500 s equals the 20 km beyond the shortest distance at 800 m/min: 20000 / 800 = 25 minutes.
    EXPECT_DOUBLE_EQ(g.Snelheid, 910000 / ((g.VliegSec - g.NeutSom - 1500) / 60));
    EXPECT_DOUBLE_EQ(g.SnelheidMetNeut, plain);

    s.TxtKorsteAfstand = "onleesbaar";
    RekenRegelset(s, g);
    EXPECT_EQ(g.Snelheid, 0);

    // Not reduced: a fast bird, a bird on the release day, a bird in the
    // evening night of day 1.
    s.TxtKorsteAfstand = "910,000000";
    const struct
    {
        const char *naam;
        const char *moment;
        int dag, fase;
        bool avond;
    } gevallen[] = {
        {"800 m/min or more", "06-08-2017 10:00:00", 1, 3, false},
        {"release day", "05-08-2017 20:00:00", 0, 1, false},
        {"evening of day 1", "06-08-2017 23:00:00", 1, 2, true},
    };
    // At 100 km the first bird would stay far below 800 m/min. The text in TxtAfstand is changed
    // along with it.
    g.AfstandMM = kAfstandMM * 10;
    for (const auto &c : gevallen) {
        SCOPED_TRACE(c.naam);
        s.TxtAfstand = "1000,000000";
        aankomst(c.moment, 0, c.dag, c.fase, c.avond);
        RekenRegelset(s, g);
        EXPECT_DOUBLE_EQ(g.Snelheid, g.SnelheidMetNeut);
    }
}

TEST_F(RegelsetTest, CombinationsInNoTableGiveNoSpeed)
{
    for (const int methode : {Methode::ImssNf14, Methode::NvtTm2017, Methode::Nfo18, Methode::IntZlu2017, Methode::Zlu}) {
        SCOPED_TRACE(methode);
        s.OptMethode = methode;
        // Phase 1 goes with the release day and phase 3 with a later day, so both pairs here
        // contradict themselves.
        aankomst("07-08-2017 12:00:00", 0, 2, 1, false);
        RekenRegelset(s, g);
        EXPECT_EQ(g.Snelheid, 0);
        aankomst("05-08-2017 12:00:00", 0, 0, 3, false);
        RekenRegelset(s, g);
        EXPECT_EQ(g.Snelheid, 0);
        EXPECT_EQ(g.SnelheidMetNeut, 0);
    }
}

} // namespace
