#include "calculator/getallen.h"

#include "qtprint.h"

#include <gtest/gtest.h>

namespace {

TEST(Getallen, VoorloopGetal)
{
    const struct
    {
        const char *naam;
        const char *tekst;
        double getal;
    } gevallen[] = {
        {"coordinate", "+520000,0", 520000},
        {"negative coordinate", "-043200,0", -43200},
        {"comma ends the number", "0123,456789", 123},
        {"letter ends the number", "+52A512,3", 52},
        {"blanks anywhere are passed over", " 1 2 3", 123},
        {"point is the decimal separator", "12.5.3", 12.5},
        {"point first", ".5", 0.5},
        {"empty", "", 0},
        {"no digits", "abc", 0},
        {"sign only", "-", 0},
        {"second sign ends", "+-5", 0},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        EXPECT_DOUBLE_EQ(voorloopGetal(QString::fromLatin1(g.tekst)), g.getal);
    }
}

TEST(Getallen, LeesGetal)
{
    EXPECT_DOUBLE_EQ(*leesGetal(u"1092,858000"), 1092.858);
    EXPECT_DOUBLE_EQ(*leesGetal(u" -0012,5 "), -12.5);
    EXPECT_DOUBLE_EQ(*leesGetal(u"0000.000"), 0);
    EXPECT_FALSE(leesGetal(u""));
    EXPECT_FALSE(leesGetal(u"12,3,4"));
    EXPECT_FALSE(leesGetal(u"12 km"));
    EXPECT_DOUBLE_EQ(getalOf0(u"abc"), 0);
}

TEST(Getallen, VastFormaat)
{
    const struct
    {
        const char *naam;
        double x;
        int cijfers;
        int decimalen;
        Afronding afronding;
        const char *tekst;
    } gevallen[] = {
        {"distance", 140.96068779, 3, 6, Afronding::VanNulAf, "140,960688"},
        {"three digits at least", 98.7654321, 3, 6, Afronding::VanNulAf, "098,765432"},
        {"four digits", 1092.858, 3, 6, Afronding::VanNulAf, "1092,858000"},
        {"answer field", 5.5, 4, 6, Afronding::VanNulAf, "0005,500000"},
        {"negative", -12.34567891, 4, 6, Afronding::VanNulAf, "-0012,345679"},
        {"half away from zero", 0.0078125, 1, 6, Afronding::VanNulAf, "0,007813"},
        {"half to even", 0.0078125, 1, 6, Afronding::NaarEven, "0,007812"},
        {"half to even goes up from odd", 0.0078135, 1, 6, Afronding::NaarEven, "0,007814"},
        {"whole half to even", 2.5, 1, 0, Afronding::NaarEven, "2"},
        {"whole half away", 2.5, 1, 0, Afronding::VanNulAf, "3"},
        {"carry into a new digit", 9999.9999996, 4, 6, Afronding::VanNulAf, "10000,000000"},
        {"negative zero has no sign", -0.0000001, 1, 3, Afronding::VanNulAf, "0,000"},
        {"large", 1e9, 3, 7, Afronding::VanNulAf, "1000000000,0000000"},
        {"no integer digits asked", 0, 0, 0, Afronding::VanNulAf, ""},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        EXPECT_EQ(vastFormaat(g.x, g.cijfers, g.decimalen, QLatin1Char(','), g.afronding),
                  QString::fromLatin1(g.tekst));
    }
    EXPECT_DOUBLE_EQ(rondAf(930123.456, 2, Afronding::NaarEven), 930123.46);
    EXPECT_DOUBLE_EQ(rondAf(1500.05, 1, Afronding::NaarEven), 1500.0);
    EXPECT_DOUBLE_EQ(rondAf(1500.15, 1, Afronding::NaarEven), 1500.2);
    EXPECT_DOUBLE_EQ(rondAf(-2.9166666, 6, Afronding::VanNulAf), -2.916667);
}

TEST(Getallen, Momenten)
{
    EXPECT_EQ(dagnummer(30, 12, 1899), 0);
    EXPECT_TRUE(dagnummer(29, 2, 2016));
    EXPECT_FALSE(dagnummer(29, 2, 2017));
    EXPECT_FALSE(dagnummer(31, 4, 2017));
    EXPECT_FALSE(dagnummer(1, 13, 2017));

    const auto m = leesMoment(u"05-08-2017 07:00:00");
    ASSERT_TRUE(m);
    EXPECT_EQ(momentTekst(*m), QStringLiteral("05-08-2017 07:00:00"));
    EXPECT_EQ(momentTekst(*m + 10797), QStringLiteral("05-08-2017 09:59:57"));
    EXPECT_EQ(momentTekst(*m + 17 * 3600), QStringLiteral("06-08-2017 00:00:00"));
    EXPECT_EQ(datumTekst(dagVan(*m) + 7), QStringLiteral("12-08-2017"));
    EXPECT_EQ(datumTekst(dagVan(*m) + 150), QStringLiteral("02-01-2018"));
    EXPECT_EQ(leesMoment(u"5-8-2017 7:00"), m);

    for (const char16_t *fout : {u"31-02-2017 10:00:00", u"05-08-2017 24:00:00", u"05-08-2017 10:60:00",
                                  u"05-08-2017", u"", u"05-08-17 10:00:00", u"05-08-2017x10:00:00"})
        EXPECT_FALSE(leesMoment(fout)) << QString::fromUtf16(fout).toStdString();

    EXPECT_EQ(leesTijd(u"21:54:00"), 21 * 3600 + 54 * 60);
    EXPECT_FALSE(leesTijd(u"::00"));
    EXPECT_EQ(tijdTekst(-30 * 60), QStringLiteral("23:30:00"));
    EXPECT_EQ(tijdTekst(86400 + 61), QStringLiteral("00:01:01"));
}

} // namespace
