/*
 * Checks how numbers, dates and times are read, rounded and written as text. Tables of fixed cases
 * pin the edge cases first. Then 200000 generated numbers go through vastFormaat and rondAf and
 * are compared with volgensRegel, a second implementation that rounds on printed digits and shares
 * no code with them here. The Veld test ties both sides together: a number set in a field must
 * read back as its own text would when parsed. The last test covers moments, dates and times of
 * day, including texts that must be refused.
 */
#include "calculator/getallen.h"

#include "calculator/veld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// This reader takes the number at the start of a text and drops the rest without an error. A point
// is its decimal separator and a comma ends the number, so "0123,456789" gives 123.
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
        EXPECT_DOUBLE_EQ(voorloopGetal(g.tekst), g.getal);
    }
}

// Unlike voorloopGetal, the whole text must be a number here, and a comma counts as decimal
// separator, so "12 km" is refused instead of read as 12. getalOf0 turns such a refusal into 0.
TEST(Getallen, LeesGetal)
{
    EXPECT_DOUBLE_EQ(*leesGetal("1092,858000"), 1092.858);
    EXPECT_DOUBLE_EQ(*leesGetal(" -0012,5 "), -12.5);
    EXPECT_DOUBLE_EQ(*leesGetal("0000.000"), 0);
    EXPECT_FALSE(leesGetal(""));
    EXPECT_FALSE(leesGetal("12,3,4"));
    EXPECT_FALSE(leesGetal("12 km"));
    EXPECT_DOUBLE_EQ(getalOf0("abc"), 0);
}

TEST(Getallen, VastFormaat)
{
    const struct
    {
        const char *naam;
        double x;
        // The least number of digits before the separator: shorter numbers get leading zeros,
        // longer ones are not cut.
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
        EXPECT_EQ(vastFormaat(g.x, g.cijfers, g.decimalen, ',', g.afronding), g.tekst);
    }
    EXPECT_DOUBLE_EQ(rondAf(930123.456, 2, Afronding::NaarEven), 930123.46);
    // The tie is judged on the decimal digits, not on the binary value: 1500.05 keeps 15000, which
    // is even, and 1500.15 goes from 15001 to 15002.
    EXPECT_DOUBLE_EQ(rondAf(1500.05, 1, Afronding::NaarEven), 1500.0);
    EXPECT_DOUBLE_EQ(rondAf(1500.15, 1, Afronding::NaarEven), 1500.2);
    EXPECT_DOUBLE_EQ(rondAf(-2.9166666, 6, Afronding::VanNulAf), -2.916667);
}

// The rounding rule worked out on the digits that the C library prints:
// 15 significant digits, then rounded at the asked decimal by hand.
std::string volgensRegel(double x, int minCijfers, int decimalen, Afronding afronding)
{
    // The print has a fixed layout: one digit, the point, 14 digits, "e" and the exponent from
    // position 17. 140.96068779 gives the digits 140960687790000 and exponent 2.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    std::string cijfers = std::string(1, buf[0]) + std::string(buf + 2, 14);
    const int exponent = std::atoi(buf + 17);
    // The number of leading digits that survive. For 140.96068779 with 6 decimals it is 2 + 1 + 6
    // = 9: 140960687 stays and the next digit, 7, rounds it up to 140960688. Below 0 nothing is
    // kept and the result is zero; at 0 the first digit still decides whether one unit appears.
    const int behouden = exponent + 1 + decimalen;
    std::string kop;
    if (behouden >= 15) {
        kop = cijfers + std::string(std::size_t(behouden - 15), '0');
    } else if (behouden >= 0) {
        kop = cijfers.substr(0, std::size_t(behouden));
        const char volgend = cijfers[std::size_t(behouden)];
        const bool restNul = cijfers.find_first_not_of('0', std::size_t(behouden) + 1) == std::string::npos;
        const bool oneven = !kop.empty() && (kop.back() - '0') % 2 == 1;
        // With 0.0078125 and 6 decimals, 7812 is kept and exactly a 5 follows: away from zero
        // gives 7813, to even stays at 7812. An empty kop counts as even.
        const bool omhoog = afronding == Afronding::VanNulAf ? volgend >= '5'
                                                             : volgend > '5' || (volgend == '5' && (!restNul || oneven));
        if (omhoog) {
            int i = int(kop.size()) - 1;
            // Nines turn to zero as the carry moves left. If it runs off the front, as with
            // 9999.9999996 at 6 decimals, a new 1 is put before them.
            while (i >= 0 && kop[std::size_t(i)] == '9')
                kop[std::size_t(i--)] = '0';
            if (i < 0)
                kop.insert(0, 1, '1');
            else
                ++kop[std::size_t(i)];
        }
    }
    // An empty kop now means the result is zero, which drops the minus sign below. The min covers
    // the case without any other digit, where the search returns npos.
    kop.erase(0, std::min(kop.find_first_not_of('0'), kop.size()));
    const bool nul = kop.empty();
    // The padding also guarantees at least decimalen digits, so the subtractions in substr below
    // cannot go under zero.
    const std::size_t minimum = std::size_t(minCijfers + decimalen);
    if (kop.size() < minimum)
        kop.insert(0, minimum - kop.size(), '0');
    std::string uit = x < 0 && !nul ? "-" : "";
    uit += kop.substr(0, kop.size() - std::size_t(decimalen));
    if (decimalen > 0)
        uit += "," + kop.substr(kop.size() - std::size_t(decimalen));
    return uit;
}

TEST(Getallen, VastFormaatVolgtDeRegelOpVeleGetallen)
{
    // A fixed seed, so that a failure comes back on the next run.
    std::mt19937_64 willekeur(42);
    std::uniform_real_distribution<double> mantisse(1, 10);
    std::uniform_int_distribution<int> macht(-9, 13), decimalen(0, 7), heel(0, 99999999);
    for (int n = 0; n < 200000; ++n) {
        const int d = decimalen(willekeur);
        double x;
        switch (n % 4) {
        case 0:
            x = mantisse(willekeur) * std::pow(10.0, macht(willekeur));
            break;
        // Exactly half a unit of the last decimal, as a decimal text has it.
        case 1:
            x = (heel(willekeur) * 10 + 5) / std::pow(10.0, d + 1);
            break;
        // The same a hair away from the half.
        case 2:
            // One step of a double vanishes in 15 significant digits, so these must round just
            // like the exact half. The step goes towards zero for n % 8 == 2 and up for 6.
            x = std::nextafter((heel(willekeur) * 10 + 5) / std::pow(10.0, d + 1), n % 8 < 4 ? 0.0 : 1e300);
            break;
        default:
            x = heel(willekeur) / std::pow(10.0, macht(willekeur) % 8 + 1);
            break;
        }
        if (n % 3 == 0)
            x = -x;
        // The divisors 3, 4 and 5 have no common factor, so each kind of number meets both signs
        // and both roundings.
        const Afronding a = n % 5 == 0 ? Afronding::NaarEven : Afronding::VanNulAf;
        const std::string verwacht = volgensRegel(x, 3, d, a);
        ASSERT_EQ(vastFormaat(x, 3, d, ',', a), verwacht) << x << " with " << d << " decimals";
        // Within these limits the text has at most 15 significant digits. The result must then be
        // the very double that the text reads as, without tolerance.
        if (d <= 6 && std::fabs(x) < 1e8) {
            std::string punt = verwacht;
            std::replace(punt.begin(), punt.end(), ',', '.');
            ASSERT_EQ(rondAf(x, d, a), std::strtod(punt.c_str(), nullptr)) << x;
        }
    }
}

// A number the calculator computed reads as its text reads.
TEST(Veld, EenGetalLeestAlsZijnTekst)
{
    std::mt19937_64 willekeur(7);
    std::uniform_real_distribution<double> getal(-2000, 12000);
    for (int n = 0; n < 20000; ++n) {
        // Every tenth number is tiny, so that its integer part is zero.
        const double x = n % 10 == 0 ? getal(willekeur) / 1e6 : getal(willekeur);
        for (const auto &[cijfers, decimalen] : {std::pair{3, 6}, std::pair{3, 7}, std::pair{4, 6}}) {
            Veld v;
            v.zetGetal(x, cijfers, decimalen);
            const std::string tekst = v.tekst();
            ASSERT_EQ(tekst, vastFormaat(x, cijfers, decimalen));
            const double voorloop = voorloopGetal(tekst);
            ASSERT_EQ(v.voorloopGetal(), voorloop) << tekst;
            // Comparing with == does not tell -0 from 0, and the part before the comma can be just
            // "-000".
            ASSERT_EQ(std::signbit(v.voorloopGetal()), std::signbit(voorloop)) << tekst;
            ASSERT_EQ(v.getalOf0(), getalOf0(tekst)) << tekst;
        }
    }
    Veld moment;
    moment.zetMoment(*leesMoment("05-08-2017 09:59:57"));
    EXPECT_EQ(moment.tekst(), "05-08-2017 09:59:57");
    Veld netto;
    // The second argument is in millionths of a second, written with six digits: 83333 becomes
    // .083333.
    netto.zetNettoTijd(*leesMoment("05-08-2017 09:59:57"), 83333);
    EXPECT_EQ(netto.tekst(), "05082017095957.083333");
    Veld tijd;
    // Times wrap within a day: -1800 becomes 86400 - 1800 = 84600 seconds, both as text and as
    // value.
    tijd.zetTijd(-30 * 60);
    EXPECT_EQ(tijd.tekst(), "23:30:00");
    EXPECT_EQ(tijd.tijd(), 23 * 3600 + 30 * 60);
}

TEST(Getallen, Momenten)
{
    EXPECT_EQ(dagnummer(30, 12, 1899), 0);
    EXPECT_TRUE(dagnummer(29, 2, 2016));
    EXPECT_FALSE(dagnummer(29, 2, 2017));
    EXPECT_FALSE(dagnummer(31, 4, 2017));
    EXPECT_FALSE(dagnummer(1, 13, 2017));

    const auto m = leesMoment("05-08-2017 07:00:00");
    ASSERT_TRUE(m);
    EXPECT_EQ(momentTekst(*m), "05-08-2017 07:00:00");
    // Moments count in seconds: 10797 is three hours less three seconds.
    EXPECT_EQ(momentTekst(*m + 10797), "05-08-2017 09:59:57");
    EXPECT_EQ(momentTekst(*m + 17 * 3600), "06-08-2017 00:00:00");
    EXPECT_EQ(datumTekst(dagVan(*m) + 7), "12-08-2017");
    EXPECT_EQ(datumTekst(dagVan(*m) + 150), "02-01-2018");
    // Leading zeros and the seconds may be left out, but a year of two digits is refused below.
    EXPECT_EQ(leesMoment("5-8-2017 7:00"), m);

    for (const char *fout : {"31-02-2017 10:00:00", "05-08-2017 24:00:00", "05-08-2017 10:60:00", "05-08-2017", "",
                             "05-08-17 10:00:00", "05-08-2017x10:00:00"})
        EXPECT_FALSE(leesMoment(fout)) << fout;

    EXPECT_EQ(leesTijd("21:54:00"), 21 * 3600 + 54 * 60);
    EXPECT_FALSE(leesTijd("::00"));
    EXPECT_EQ(tijdTekst(-30 * 60), "23:30:00");
    EXPECT_EQ(tijdTekst(86400 + 61), "00:01:01");
}

} // namespace
