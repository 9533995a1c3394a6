/*
 * Checks, by tables of cases, how a coordinate text of seven columns is cut into degrees, minutes,
 * seconds and tenths, and how those parts are joined again with texts the caller picks. Both
 * tables hold short, empty and overlong input, because a part that runs out of characters shrinks
 * or goes empty.
 */
#include "base/coordinaat.h"

#include <gtest/gtest.h>

namespace {

TEST(Coordinaat, PartsComeFromTheirColumns)
{
    const struct
    {
        const char *naam;
        const char16_t *coordinaat;
        const char16_t *graden, *minuten, *seconden, *tienden;
    } gevallen[] = {
        {"whole", u"5212345", u"52", u"12", u"34", u"5"},
        {"zeros in front kept", u"0405067", u"04", u"05", u"06", u"7"},
        {"short: the seconds cut, no tenths", u"52123", u"52", u"12", u"3", u""},
        {"one character", u"5", u"5", u"", u"", u""},
        {"empty", u"", u"", u"", u"", u""},
        {"past the seventh character nothing", u"52123456", u"52", u"12", u"34", u"5"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        using namespace Coordinaatdeel;
        const QStringView c(g.coordinaat);
        // In "52123" the seconds start at offset 4 with one character left, giving "3"; the tenths
        // at offset 6 find nothing.
        EXPECT_EQ(coordinaatdeel(c, Graden), QStringView(g.graden));
        EXPECT_EQ(coordinaatdeel(c, Minuten), QStringView(g.minuten));
        EXPECT_EQ(coordinaatdeel(c, Seconden), QStringView(g.seconden));
        EXPECT_EQ(coordinaatdeel(c, Tienden), QStringView(g.tienden));
    }
    // Two columns each for degrees, minutes and seconds, and one for tenths.
    EXPECT_EQ(kCoordinaatBreedte, 7);
}

TEST(Coordinaat, PicturePutsItsTextsBetweenTheParts)
{
    const struct
    {
        const char *naam;
        const char16_t *coordinaat, *naGraden, *naMinuten, *voorTienden;
        const char16_t *beeld;
    } gevallen[] = {
        {"grid", u"5212345", u":", u":", u",", u"52:12:34,5"},
        {"map link", u"0405067", u" ", u" ", u".", u"04 05 06.7"},
        {"calculator", u"5212345", u"", u"", u",", u"521234,5"},
        {"clock-data file", u"0405067", u"", u"", u".", u"040506.7"},
        {"blanks of a short value stay", u"52123  ", u":", u":", u",", u"52:12:3 , "},
        {"short value", u"52123", u"", u"", u".", u"52123."},
        {"empty value", u"", u"", u"", u".", u"."},
        {"past the seventh character nothing", u"52123456", u"", u"", u",", u"521234,5"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // The texts between go in even where a part is empty, so an empty value with "." before
        // the tenths gives ".".
        EXPECT_EQ(Coordinaatbeeld(g.coordinaat, g.naGraden, g.naMinuten, g.voorTienden), QString::fromUtf16(g.beeld));
    }
}

} // namespace
