/*
 * Checks FormatFloat against pictures with optional digits, fixed digits, sections and quoted
 * text, and roundedDigits on the digits alone. Both tests pin rounding on the value as stored in
 * binary.
 */
#include "base/numberformat.h"

#include "qtprint.h"

#include <gtest/gtest.h>

TEST(NumberFormat, PicturesOfTheLists)
{
    struct Case
    {
        // Pictures write a point for decimals, the result a comma. The third section applies only
        // to an exact zero: "#####0.0;;#" shows nothing for 0 but "0,0" for 0.04.
        const char *picture;
        double value;
        const char *shown;
    } cases[] = {
        {"###", 0, ""},
        {"###", 12, "12"},
        {"###", 12.5, "13"},
        {"####", 1234, "1234"},
        {"#####0.0;;#", 0, ""},
        {"#####0.0;;#", 12.25, "12,3"},
        {"#####0.0;;#", 0.04, "0,0"},
        {"#####0.0;;#", -3.25, "-3,3"},
        {"#####0.00;;#", 7, "7,00"},
        {"#####0.0", 0, "0,0"},
        {"0.000", 0.125, "0,125"},
        {"0.00", 0.125, "0,13"},
        {"0.00", 2.675, "2,67"}, // 2.675 is 2.67499999... in binary
        {"#,##0", 1234567, "1.234.567"},
        {"000", 7, "007"},
        {"0.0#", 1.5, "1,5"},
        {"0.0#", 1.567, "1,57"},
        {"\"EUR \"0.00", 3, "EUR 3,00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.value));
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.picture), c.value), QString::fromUtf8(c.shown));
    }
}

TEST(NumberFormat, RoundedDigitsRoundHalfAwayFromZeroOnTheExactValue)
{
    EXPECT_EQ(roundedDigits(0.5, 0), "1");
    EXPECT_EQ(roundedDigits(2.5, 0), "3");
    // The sign is not part of the digits: -2.5 gives the same "3" as 2.5.
    EXPECT_EQ(roundedDigits(-2.5, 0), "3");
    EXPECT_EQ(roundedDigits(9.995, 2), "9.99"); // below the half in binary
    EXPECT_EQ(roundedDigits(99.96, 1), "100.0");
}
