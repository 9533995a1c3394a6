/*
 * Checks how TSnelheid turns day and time texts into seconds of a year, and derives running time,
 * deviation and tolerance from three such moments. BerekenVerloop takes the moments of setting,
 * master stop and clock stop plus a clock type. The getters are read only after it has returned 0.
 * RealNaarTekst, which lays out numbers in fixed columns, is tested apart from this.
 */
#include "base/snelh.h"

#include "qtprint.h"

#include <gtest/gtest.h>

namespace {

TEST(Snelheid, SecondenInJaarCountsFromTheFirstOfJanuary)
{
    struct Case
    {
        const char *name;
        // Day before month, so "0105" is 1 May; the time has four or six digits.
        QString day, time;
        // Seconds since 1 January 00:00, or -1 for text that is no valid moment.
        int seconds;
    };
    // The year has 365 days: 1 May follows 31 + 28 + 31 + 30 = 120 whole days. The day number is
    // added without checking it against the month, so 31 February gives 31 + 30 = 61 days, the
    // same as 3 March. Month, hour, minute and second are held to their ranges.
    const Case cases[] = {
        {"start of the year", "0101", "0000", 0},
        {"hhmm", "0105", "0800", (120 + 0) * 86400 + 8 * 3600},
        {"hhmmss", "0105", "080000", (120 + 0) * 86400 + 8 * 3600},
        {"seconds", "0201", "000059", 86400 + 59},
        {"end of the year", "3112", "235959", 364 * 86400 + 86399},
        {"29 February is 1 March", "2902", "1000", 59 * 86400 + 36000},
        {"1 March", "0103", "1000", 59 * 86400 + 36000},
        {"31 February is 3 March", "3102", "0000", 61 * 86400},
        {"day 0 is used unchanged", "0003", "0000", 58 * 86400},
        {"day 35 is used unchanged", "3501", "0000", 34 * 86400},
        {"time of 5 characters", "0105", "08000", -1},
        {"time of 3 characters", "0105", "800", -1},
        {"empty time", "0105", "", -1},
        {"month 13", "0113", "0800", -1},
        {"month 0", "0100", "0800", -1},
        {"hour 24", "0105", "2400", -1},
        {"minute 60", "0105", "0860", -1},
        {"second 60", "0105", "080060", -1},
        {"letter in the day", "0a05", "0800", -1},
        {"short day text", "01", "0800", -1},
        {"blank after the second digit", "0105", "08000 ", -1},
        {"blank before a digit is allowed", "0105", "0800 5", (120 + 0) * 86400 + 8 * 3600 + 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TSnelheid::SecondenInJaar(c.day, c.time), c.seconds);
    }
}

TEST(Snelheid, BerekenVerloopNamesTheFirstInvalidMoment)
{
    TSnelheid s;
    // Each call spoils one moment: the set time gives 6, the master stop 7 and the clock stop 8.
    EXPECT_EQ(s.BerekenVerloop("0105", "2500", "0205", "0800", "0205", "0800", "0"), 6);
    EXPECT_EQ(s.BerekenVerloop("0105", "0800", "0213", "0800", "0205", "0800", "0"), 7);
    EXPECT_EQ(s.BerekenVerloop("0105", "0800", "0205", "0800", "0205", "08000", "0"), 8);
    EXPECT_EQ(s.BerekenVerloop("0105", "0800", "0205", "0800", "0205", "0801", "0"), 0);
}

// Two seconds early and two seconds late both give 2, so the sign is lost. The second call on the
// same object replaces the result of the first.
TEST(Snelheid, DeviationIsTheDistanceEitherWay)
{
    TSnelheid s;
    ASSERT_EQ(s.BerekenVerloop("0105", "080000", "0205", "080000", "0205", "075958", "1"), 0);
    EXPECT_EQ(s.GetVerloop(), 2);
    ASSERT_EQ(s.BerekenVerloop("0105", "080000", "0205", "080000", "0205", "080002", "1"), 0);
    EXPECT_EQ(s.GetVerloop(), 2);
}

TEST(Snelheid, ToleranceDependsOnTheClockType)
{
    struct Case
    {
        const char *name;
        QString clockStop;
        QString type;
        bool allowed;
        // In seconds, for the one day of running time that all these cases share.
        int tolerance;
    };
    // Set 1 May 08:00:00, master stop 2 May 08:00:00: 86400 s running time.
    const Case cases[] = {
        {"quartz one minute off", "080100", "1", false, 3},
        {"electronic one minute off", "080100", "2", false, 3},
        {"mechanical one minute off", "080100", "0", true, 72},
        {"unknown type counts as mechanical", "080100", "9", true, 72},
        {"quartz at its tolerance", "080003", "1", true, 3},
        {"quartz past its tolerance", "080004", "1", false, 3},
        {"mechanical at its tolerance", "080112", "0", true, 72},
        {"mechanical past its tolerance", "080113", "0", false, 72},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSnelheid s;
        // A failed calculation ends the test here, before the getters are read.
        ASSERT_EQ(s.BerekenVerloop("0105", "080000", "0205", "080000", "0205", c.clockStop, c.type), 0);
        EXPECT_EQ(s.VerloopToegestaan(), c.allowed);
        EXPECT_EQ(s.GetLooptijd(), 86400);
        EXPECT_EQ(s.GetToegestaanVerloop(), c.tolerance);
    }
}

// A clock set in December and stopped in January ran across the year end,
// not backwards.
TEST(Snelheid, NewYearBetweenSetAndStopCountsOn)
{
    struct Case
    {
        const char *name;
        QString setDay, setTime, stopDay, stopTime, clockDay, clockTime, type;
        // Both in seconds.
        int running, deviation;
        bool allowed;
    };
    // The texts carry no year, so a stop that lies earlier in the year than the setting counts as
    // the next year. From 31 December 12:00:00 to 1 January 00:00:01 is 43201 s, and a clock
    // showing 23:59:58 on the 31st is then 3 s off, not nearly a year. The tolerance grows with
    // the running time: 120 s passes for type 0 after six days, though one day allows only 72.
    const Case cases[] = {
        {"one day over the year end", "3112", "1200", "0101", "1200", "0101", "1200", "0", 86400, 0, true},
        {"clock stopped before midnight", "3112", "120000", "0101", "000001", "3112", "235958", "0", 43201, 3, true},
        {"six days from 28 December", "2812", "200000", "0301", "200000", "0301", "200200", "0", 6 * 86400, 120, true},
        {"quartz six days, two minutes off", "2812", "200000", "0301", "200000", "0301", "200200", "1", 6 * 86400, 120,
         false},
        {"inside one year unchanged", "0105", "0800", "0205", "0800", "0205", "0801", "0", 86400, 60, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSnelheid s;
        ASSERT_EQ(s.BerekenVerloop(c.setDay, c.setTime, c.stopDay, c.stopTime, c.clockDay, c.clockTime, c.type), 0);
        EXPECT_EQ(s.VerloopToegestaan(), c.allowed);
        EXPECT_EQ(s.GetLooptijd(), c.running);
        EXPECT_EQ(s.GetVerloop(), c.deviation);
    }
}

TEST(Snelheid, RealNaarTekstCutsAndAlignsRight)
{
    struct Case
    {
        const char *name;
        // The least number of characters; shorter text is filled with blanks on the left.
        int width, decimals;
        double value;
        QString text;
    };
    // Digits past the last decimal are dropped towards the lower number, not towards zero:
    // 234.5678 becomes 234,567 but -1.2345 becomes -1,235. A value that needs more room than the
    // width is written whole, so a column may shift but no digit is lost.
    const Case cases[] = {
        {"speed cut, not rounded", 8, 3, 234.5678, " 234,567"},
        {"wider than the width stays whole", 8, 3, 1234.5678, "1234,567"},
        {"longer than the width is not cut", 4, 3, 1234.5678, "1234,567"},
        {"ranking key", 11, 6, 9999 - 1234.5, "8764,500000"},
        {"below one gets a zero", 8, 3, 0.5, "   0,500"},
        {"zero", 6, 3, 0.0, " 0,000"},
        {"small fraction", 8, 3, 0.007, "   0,007"},
        {"negative rounds down", 8, 3, -1.2345, "  -1,235"},
        {"negative below one", 8, 3, -0.5, "  -0,500"},
        {"no decimals", 5, 0, 12.9, "   12"},
        {"large", 12, 3, 123456789.0, "123456789,000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TSnelheid::RealNaarTekst(c.width, c.decimals, c.value), c.text);
    }
}

} // namespace
