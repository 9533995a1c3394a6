/*
 * Checks how coordinate texts are judged, turned into degrees and used for the distance between
 * loft and release site. CheckGPS stores a fault code in the state, geodec reads a text of the
 * form +DDMMSS,T as decimal degrees, and simpel_distance gives metres. BerekenAfstand takes four
 * coordinate texts from TxtEin and leaves the distance in kilometres as text in TxtAfstand.
 */
#include "calculator/afstand.h"

#include "calculator/herleistate.h"
#include "qtprint.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckGPS, Codes)
{
    const struct
    {
        const char *naam;
        const char *coordinaat;
        // 0 and 1 are the latitude and longitude of the loft, 2 and 3 those of the site.
        int index;
        int code;
    } gevallen[] = {
        // The lowest number in range is no valid text: its minutes are 99.
        {"loft latitude at the bottom of the range", "+499900,0", 0, 34},
        {"lowest valid loft latitude", "+500000,0", 0, 0},
        {"loft latitude at its highest", "+540000,0", 0, 0},
        {"loft latitude below the range whatever its tenths", "+499859,9", 0, 22},
        {"loft latitude one second above", "+540001,0", 0, 22},
        {"site longitude at its most western", "-043200,0", 3, 0},
        {"site longitude one second further west", "-043201,0", 3, 25},
        {"site longitude at its most eastern", "+170000,0", 3, 0},
        {"site longitude one second further east", "+170001,0", 3, 25},
        {"loft longitude with 60 seconds", "+052460,0", 1, 35},
        {"loft longitude with 60 minutes", "+056012,0", 1, 35},
        {"letter ends the number before the range test", "+52A512,3", 2, 24},
        {"bad character in the tenths", "+520000,x", 0, 29},
        {"minutes above 59 replace a bad character", "+526100,x", 0, 34},
        {"empty site longitude is in range", "", 3, 32},
        {"empty loft latitude is out of range", "", 0, 22},
        {"blank site latitude", "         ", 2, 24},
        {"valid site latitude", "+504800,0", 2, 0},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        HerleiState s;
        // Starts from a code that no case expects, so an expected 0 proves that CheckGPS itself
        // wrote it.
        s.Foutcode = 99;
        CheckGPS(s, g.coordinaat, g.index);
        EXPECT_EQ(s.Foutcode, g.code);
    }
}

TEST(Geodec, DecimalDegrees)
{
    EXPECT_DOUBLE_EQ(geodec("+504800,0"), 50.8);
    EXPECT_DOUBLE_EQ(geodec("+042100,0"), 4.35);
    EXPECT_DOUBLE_EQ(geodec("-042100,0"), -4.35);
    EXPECT_DOUBLE_EQ(geodec("520000"), 52);
    // Blanks around the number are ignored and the tenths count: half a second is 0.5 / 3600
    // degree.
    EXPECT_DOUBLE_EQ(geodec(" +520000,5 "), 52 + 0.5 / 3600);
    EXPECT_DOUBLE_EQ(geodec("abc"), 0);
    // Seconds rounded to two decimals; a number of more than six digits is
    // taken apart from the left.
    EXPECT_DOUBLE_EQ(geodec("+520000.005"), 52 + 0.01 / 3600);
    // Degrees and minutes take two digits each; what is left, 567, counts as seconds.
    EXPECT_DOUBLE_EQ(geodec("1234567"), 12 + 34.0 / 60 + 567.0 / 3600);
    EXPECT_DOUBLE_EQ(geodec("-0.001"), 0);
}

TEST(Afstand, WorkedCaseAndSymmetry)
{
    // Longitude comes before latitude in both pairs, and the result is in metres.
    EXPECT_NEAR(simpel_distance(4.35, 50.8, 5.0, 52.0), 140960.688, 0.001);

    // A site as far west of the loft as another lies east of it.
    const double west = simpel_distance(3.5, 51.2, 5.0, 52.0);
    const double oost = simpel_distance(6.5, 51.2, 5.0, 52.0);
    EXPECT_DOUBLE_EQ(west, oost);

    HerleiState s;
    s.TxtEin[Ein::LatLiefhebber] = "+520000,0";
    s.TxtEin[Ein::LonLiefhebber] = "+050000,0";
    s.TxtEin[Ein::LatLosplaats] = "+504800,0";
    s.TxtEin[Ein::LonLosplaats] = "+042100,0";
    BerekenAfstand(s);
    EXPECT_EQ(s.TxtAfstand, "140,960688");
    EXPECT_EQ(s.Foutcode, 0);
}

TEST(Afstand, CoincidingPointsFailOrGiveLessThanAMetre)
{
    HerleiState s;
    // The old text shows whether a failing calculation leaves the field alone.
    s.TxtAfstand = "oud";
    s.TxtEin[Ein::LatLiefhebber] = s.TxtEin[Ein::LatLosplaats] = "+520000,0";
    s.TxtEin[Ein::LonLiefhebber] = s.TxtEin[Ein::LonLosplaats] = "+050000,0";
    try {
        BerekenAfstand(s);
        EXPECT_EQ(s.Foutcode, 0);
        // Three zero decimals of a kilometre mean less than a metre; the digits after them may
        // differ.
        EXPECT_EQ(s.TxtAfstand.tekst().substr(0, 7), "000,000") << s.TxtAfstand;
    } catch (const RekenFout &) {
        EXPECT_EQ(s.Foutcode, 27);
        EXPECT_EQ(s.TxtAfstand, "oud");
    }
}

} // namespace
