/*
 * Turns the bytes of text fields into doubles, day numbers and counts of seconds, and writes such
 * values back as fixed-width text. The readers walk over the text once and give nothing, or 0,
 * when it does not fit. The writers round on 15 significant digits in vijftienCijfers, after which
 * afgerondeEenheden works in whole int64 units; a result too large for 2^53 takes the digit-string
 * route through vastFormaatLang. Dates pass through dagnummer and kalenderdatum, each the inverse
 * of the other, with 30-12-1899 as day 0. No state is kept between calls, so their order does not
 * matter.
 */
#include "calculator/getallen.h"

#include "base/cijfers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A narrower set than isWit: voorloopGetal skips these inside a number, while a no-break space,
// vertical tab or form feed ends it.
bool isBlanco(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isCijfer(char c)
{
    return c >= '0' && c <= '9';
}

// Expects digits with a point and at most a minus in front: from_chars takes no plus sign, which
// is why the callers drop it. When from_chars fails, a number too large for a double included, out
// keeps its 0.
double naarDouble(std::string s)
{
    if (!s.empty() && s.back() == '.')
        s += '0';
    double out = 0;
    std::from_chars(s.data(), s.data() + s.size(), out);
    return out;
}

// Powers of ten up to 10^22 are exact doubles, so one multiplication or division by an entry
// rounds only once. A longer table would lose that property.
constexpr double kMachtD[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Up to 2^53 = 9007199254740992 every whole number is an exact double.
constexpr std::int64_t kGrens = std::int64_t(1) << 53;

} // namespace

bool isWit(char c)
{
    // Where char is signed, 0xA0 is a negative value and would not match without this cast.
    const auto u = static_cast<unsigned char>(c);
    return u == 0x20 || (u >= 0x09 && u <= 0x0D) || u == 0xA0;
}

// The result is a view into the caller's bytes and lives no longer than they do. A text of blanks
// only gives an empty view.
std::string_view bijgesneden(std::string_view text)
{
    std::size_t begin = 0, eind = text.size();
    while (begin < eind && isWit(text[begin]))
        ++begin;
    while (eind > begin && isWit(text[eind - 1]))
        --eind;
    return text.substr(begin, eind - begin);
}

std::string_view deel(std::string_view text, std::size_t pos, std::size_t n)
{
    // substr throws when pos lies past the end; a count that is too large it simply cuts off.
    if (pos >= text.size())
        return {};
    return text.substr(pos, n);
}

// n is not checked and must be 0 to 18; 10^19 would not fit in an int64.
std::int64_t machtVanTien(int n)
{
    static constexpr std::int64_t kMacht[19] = {1,
                                                10,
                                                100,
                                                1000,
                                                10000,
                                                100000,
                                                1000000,
                                                10000000,
                                                100000000,
                                                1000000000,
                                                10000000000,
                                                100000000000,
                                                1000000000000,
                                                10000000000000,
                                                100000000000000,
                                                1000000000000000,
                                                10000000000000000,
                                                100000000000000000,
                                                1000000000000000000};
    return kMacht[n];
}

// The first loop gathers digits in an integer and stops at the first character it cannot use. Only
// a point or a nineteenth digit there sends the text to the second loop. So "12,5" ends at the
// comma and gives 12, "1 234" gives 1234, and "12.5" is read again from the start.
double voorloopGetal(std::string_view text)
{
    // Whole numbers of up to 18 digits are read here; anything with a point
    // the long way. Both give the double nearest to the digits.
    std::int64_t heel = 0;
    int aantal = 0;
    bool negatief = false;
    bool teken = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isBlanco(c))
            continue;
        if (!teken && aantal == 0 && (c == '-' || c == '+')) {
            teken = true;
            negatief = c == '-';
            continue;
        }
        // Any character that is no blank closes the chance of a sign, so "--5" stops at the second
        // minus and gives 0.
        teken = true;
        // Eighteen digits fit in an int64 whatever they are; a nineteenth could overflow it.
        if (!isCijfer(c) || aantal == 18)
            break;
        heel = heel * 10 + (c - '0');
        ++aantal;
    }
    if (i == text.size() || (text[i] != '.' && !isCijfer(text[i]))) {
        if (aantal == 0)
            return 0;
        const double waarde = double(heel);
        return negatief ? -waarde : waarde;
    }

    std::string getal;
    teken = false;
    bool punt = false;
    bool cijfers = false;
    for (const char c : text) {
        if (isBlanco(c))
            continue;
        if (!teken && !cijfers && !punt && (c == '-' || c == '+')) {
            teken = true;
            if (c == '-')
                getal += '-';
            continue;
        }
        teken = true;
        if (isCijfer(c)) {
            cijfers = true;
            getal += c;
        } else if (c == '.' && !punt) {
            punt = true;
            getal += '.';
        } else {
            break;
        }
    }
    if (!cijfers)
        return 0;
    // Puts a zero before a bare point, behind the minus if there is one: "-.5" becomes "-0.5".
    if (getal.size() > 1 && getal.front() == '-' && getal[1] == '.')
        getal.insert(1, 1, '0');
    else if (getal.front() == '.')
        getal.insert(0, 1, '0');
    return naarDouble(getal);
}

// Stricter than voorloopGetal: one character out of place refuses the whole text. A blank between
// digits or a second separator does so, thus "1.000,5" is no number. The comma is rewritten as a
// point for naarDouble.
std::optional<double> leesGetal(std::string_view text)
{
    const std::string_view t = bijgesneden(text);
    std::string getal;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        if (t[i] == '-')
            getal += '-';
        ++i;
    }
    bool scheiding = false;
    bool cijfers = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (isCijfer(c)) {
            cijfers = true;
            getal += c;
        } else if ((c == ',' || c == '.') && !scheiding) {
            scheiding = true;
            // Lets ",5" be read as 0.5; a separator without digits on either side is refused after
            // the loop.
            if (!cijfers)
                getal += '0';
            getal += '.';
        } else {
            return std::nullopt;
        }
    }
    if (!cijfers)
        return std::nullopt;
    return naarDouble(getal);
}

double getalOf0(std::string_view text)
{
    return leesGetal(text).value_or(0.0);
}

// ---------------------------------------------------------------------------

namespace {

// |x| as its 15 significant digits: |x| = cijfers * 10^(exponent - 14), with
// cijfers from 10^14 to 10^15 - 1 (0 for 0), rounded to the nearest as the
// standard library writes it.
struct VijftienCijfers
{
    std::int64_t cijfers;
    int exponent;
};

// The long way: prints a with 14 decimals in scientific form and reads the digits back. a must be
// positive, since the first character is taken as a digit. 125 prints as 1.25000000000000e+02 and
// gives 125000000000000 with exponent 2.
VijftienCijfers uitTekst(double a)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    // "d.dddddddddddddde±x"
    std::int64_t d = buf[0] - '0';
    const char *p = buf + 2;
    for (; *p != 'e'; ++p)
        d = d * 10 + (*p - '0');
    int exponent = 0;
    // from_chars reads a minus but no plus, so only the plus is stepped over.
    std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, exponent);
    return {d, exponent};
}

// a must be finite and not negative. The decimal exponent is estimated, a is scaled to between
// 10^14 and 10^15, and the scaled value is rounded to a whole number.
VijftienCijfers vijftienCijfers(double a)
{
    if (a == 0)
        return {0, 0};
    // Scaling by an exact power of ten rounds once; the fused multiply-add
    // gives what that rounding left out, so the exact product decides. An
    // exact half, a division, and a value next to a power of ten go the
    // long way.
    int e = int(std::floor(double(std::ilogb(a)) * 0.30102999566398));
    // The estimate can be one too low, and the loop corrects it. For 1001 it is 2, which scales to
    // 1.001e15, so the next attempt uses 3.
    for (int poging = 0; poging < 4; ++poging) {
        const int k = 14 - e;
        if (k < -22 || k > 22)
            break;
        const double s = k >= 0 ? a * kMachtD[k] : a / kMachtD[-k];
        if (s >= 1e15 + 1) {
            ++e;
            continue;
        }
        if (s < 1e14 - 1) {
            --e;
            continue;
        }
        // This close to either end, rounding could change the number of digits, so the text
        // decides.
        if (s < 1e14 + 1 || s >= 1e15 - 1)
            break;
        const double onder = std::floor(s);
        const double vanHalf = s - onder - 0.5; // exact below 2^52
        if (k < 0) {
            // Below 10^15 the rounded quotient is off by at most 0.0625. Farther than 0.125 from
            // the half, its side is therefore certain.
            if (std::fabs(vanHalf) <= 0.125)
                break;
            return {std::int64_t(vanHalf > 0 ? onder + 1 : onder), e};
        }
        const double rest = std::fma(a, kMachtD[k], -s); // exact product minus s
        // The exact product is s + rest, so its distance from the half is vanHalf + rest. Zero
        // means a true tie, which is left to uitTekst.
        if (vanHalf == -rest)
            break;
        return {std::int64_t(vanHalf > -rest ? onder + 1 : onder), e};
    }
    return uitTekst(a);
}

// The digits of |x| multiplied by 10^decimalen and rounded to a whole number,
// as a digit string: the long way, for numbers too large for 2^53.
std::string afgerondeCijfers(double x, int decimalen, Afronding afronding)
{
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    const std::string tekst(buf, res.ptr);
    std::string d;
    d += tekst[0];
    const std::size_t e = tekst.find('e');
    d += tekst.substr(2, e - 2);
    const int exponent = std::stoi(tekst.substr(e + 1));
    const int n = int(d.size());
    const int behouden = exponent + 1 + decimalen; // significant digits that stay

    if (behouden >= n)
        return d + std::string(std::size_t(behouden - n), '0');
    // The value is below a tenth of a unit and cannot round up to one.
    if (behouden < 0)
        return "0";

    // With behouden 0 this is empty and the first digit of x decides: 0.6 without decimals keeps
    // nothing, sees the 6 and becomes "1".
    std::string kop = d.substr(0, std::size_t(behouden));
    const int volgend = d[std::size_t(behouden)] - '0';
    bool restNietNul = false;
    for (int i = behouden + 1; i < n; ++i)
        restNietNul = restNietNul || d[std::size_t(i)] != '0';
    bool omhoog;
    if (afronding == Afronding::VanNulAf) {
        omhoog = volgend >= 5;
    } else {
        // The digit before an empty kop counts as 0, thus even. With two decimals 2.665 keeps
        // "266" followed by a 5: to even it stays 266, away from zero it becomes 267.
        const int laatste = kop.empty() ? 0 : kop.back() - '0';
        omhoog = volgend > 5 || (volgend == 5 && (restNietNul || laatste % 2 == 1));
    }
    if (kop.empty())
        kop = "0";
    if (omhoog) {
        // Carries the one leftwards over nines; when all of them turn over, a digit is added in
        // front: "999" becomes "1000".
        int i = int(kop.size()) - 1;
        while (i >= 0 && kop[std::size_t(i)] == '9') {
            kop[std::size_t(i)] = '0';
            --i;
        }
        if (i < 0)
            kop.insert(0, 1, '1');
        else
            ++kop[std::size_t(i)];
    }
    return kop;
}

// Works on one digit string whose last decimalen characters are the decimals. Leading zeros are
// removed first and then filled up to the minimum width, so the string is never shorter than
// decimalen and the split below stays within it.
std::string vastFormaatLang(double x, int minCijfers, int decimalen, char scheiding, Afronding afronding)
{
    std::string cijfers = afgerondeCijfers(x, decimalen, afronding);
    const std::size_t vanaf = cijfers.find_first_not_of('0');
    cijfers = vanaf == std::string::npos ? std::string() : cijfers.substr(vanaf);
    const bool nul = cijfers.empty();
    const std::size_t minimum = std::size_t(std::max(minCijfers, 0) + decimalen);
    if (cijfers.size() < minimum)
        cijfers.insert(0, minimum - cijfers.size(), '0');

    std::string out;
    // A value that rounds to zero loses its sign: -0.004 with two decimals gives "0,00".
    if (x < 0 && !nul)
        out += '-';
    const std::size_t heel = cijfers.size() - std::size_t(decimalen);
    out.append(cijfers, 0, heel);
    if (decimalen > 0) {
        out += scheiding;
        out.append(cijfers, heel, std::string::npos);
    }
    return out;
}

} // namespace

// decimalen must not be negative. For 12.345 with two decimals the digits are 123450000000000 with
// exponent 1, so weg is 11. Dividing by 10^11 leaves 1234 and a rest of exactly half: away from
// zero gives 1235, to even gives 1234.
std::optional<std::int64_t> afgerondeEenheden(double x, int decimalen, Afronding afronding)
{
    if (!std::isfinite(x) || x == 0)
        return 0;
    // A whole number of at most 15 digits is its own 15 significant digits.
    if (decimalen <= 18 && std::fabs(x) < 1e15 && x == std::trunc(x)) {
        const std::int64_t heel = std::int64_t(x);
        // Dividing the limit first keeps the product below 2^53 without computing one that could
        // overflow.
        const std::int64_t grens = kGrens / machtVanTien(decimalen);
        if (heel < grens && heel > -grens)
            return heel * machtVanTien(decimalen);
    }
    const VijftienCijfers v = vijftienCijfers(std::fabs(x));
    const int weg = 14 - v.exponent - decimalen; // digits cut off
    std::int64_t eenheden;
    // With more than 15 digits cut off the value is below a tenth of a unit. Exactly 15 can still
    // round up: 0.006 with two decimals gives 1.
    if (v.cijfers == 0 || weg > 15) {
        eenheden = 0;
    } else if (weg <= 0) {
        // Two or more extra zeros would make at least 10^16, which is above 2^53.
        if (weg < -1)
            return std::nullopt;
        eenheden = weg == 0 ? v.cijfers : v.cijfers * 10;
        if (eenheden >= kGrens)
            return std::nullopt;
    } else {
        const std::int64_t deler = machtVanTien(weg);
        const std::int64_t half = deler / 2;
        eenheden = v.cijfers / deler;
        const std::int64_t rest = v.cijfers % deler;
        const bool omhoog = afronding == Afronding::VanNulAf ? rest >= half
                                                             : rest > half || (rest == half && eenheden % 2 == 1);
        if (omhoog)
            ++eenheden;
    }
    // Rounding was done on the absolute value, so both signs round alike.
    return x < 0 ? -eenheden : eenheden;
}

// n must not be negative, as the cast would make it a huge number. The width is capped at 40 to
// stay inside buf.
void cijfersErbij(std::string &out, std::int64_t n, int breedte)
{
    char buf[48];
    char *eind = buf + sizeof buf;
    const char *begin = CijfersVoor(eind, std::uint64_t(n), std::min(breedte, 40));
    out.append(begin, std::size_t(eind - begin));
}

// Builds the text from its end towards the front: 1235 units with two decimals give "35", then the
// separator, then "12". decimalen must be 0 to 18. At its longest the text has a sign, 40 whole
// digits, a separator and 18 decimals, 60 characters in all.
std::size_t eenhedenTekst(char *uit, std::int64_t eenheden, int minCijfers, int decimalen, char scheiding)
{
    char buf[64];
    char *eind = buf + sizeof buf;
    const std::int64_t a = eenheden < 0 ? -eenheden : eenheden;
    const std::int64_t deler = machtVanTien(decimalen);
    const std::int64_t heel = a / deler;
    char *p = eind;
    if (decimalen > 0) {
        p = CijfersVoor(p, std::uint64_t(a % deler), decimalen);
        *--p = scheiding;
    }
    // With minCijfers 0 a whole part of zero is left out, so 5 units with two decimals become
    // ",05".
    if (heel > 0 || minCijfers > 0)
        p = CijfersVoor(p, std::uint64_t(heel), std::min(std::max(minCijfers, 1), 40));
    if (eenheden < 0)
        *--p = '-';
    const std::size_t n = std::size_t(eind - p);
    std::copy_n(p, n, uit);
    return n;
}

void eenhedenErbij(std::string &out, std::int64_t eenheden, int minCijfers, int decimalen, char scheiding)
{
    char buf[64];
    out.append(buf, eenhedenTekst(buf, eenheden, minCijfers, decimalen, scheiding));
}

// Beyond 18 decimals machtVanTien has no entry, and a result of 2^53 or more has no units; both go
// to vastFormaatLang.
std::string vastFormaat(double x, int minCijfers, int decimalen, char scheiding, Afronding afronding)
{
    if (!std::isfinite(x))
        x = 0;
    if (decimalen <= 18) {
        if (const auto e = afgerondeEenheden(x, decimalen, afronding)) {
            std::string out;
            eenhedenErbij(out, *e, minCijfers, decimalen, scheiding);
            return out;
        }
    }
    return vastFormaatLang(x, minCijfers, decimalen, scheiding, afronding);
}

// 2.675 with two decimals gives 268 units, and 268 / 100 is 2.68. The long way asks for a point as
// separator because naarDouble reads no comma.
double rondAf(double x, int decimalen, Afronding afronding)
{
    if (!std::isfinite(x))
        x = 0;
    // The rounded value as a decimal text read back is the double nearest to
    // it, which one exact division gives as well.
    if (decimalen <= 22)
        if (const auto e = afgerondeEenheden(x, decimalen, afronding))
            return double(*e) / kMachtD[decimalen];
    return naarDouble(vastFormaatLang(x, 1, decimalen, '.', afronding));
}

// ---------------------------------------------------------------------------

namespace {

// Days from 01-01-1970 to 30-12-1899.
constexpr std::int64_t kNulpunt = -25569;

// Counts years from 1 March, so that a leap day is the last day of its year, in eras of 400 years
// or 146097 days. 719468 is the number of days from 1 March of year 0 to 01-01-1970.
constexpr std::int64_t dagenSinds1970(std::int64_t j, int m, int d)
{
    j -= m <= 2 ? 1 : 0;
    // Division cuts towards zero; the shift by 399 makes it round down for negative years.
    const std::int64_t era = (j >= 0 ? j : j - 399) / 400;
    const std::int64_t yoe = j - era * 400;
    // With March as month 0, (153 * month + 2) / 5 gives the days before that month: 0, 31, 61 and
    // so on.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool schrikkeljaar(int j)
{
    return (j % 4 == 0 && j % 100 != 0) || j % 400 == 0;
}

// Reads 1 to maxCijfers digits at pos.
std::optional<int> leesCijfers(std::string_view t, std::size_t &pos, int minCijfers, int maxCijfers)
{
    int waarde = 0;
    int aantal = 0;
    while (pos < t.size() && aantal < maxCijfers && isCijfer(t[pos])) {
        waarde = waarde * 10 + (t[pos] - '0');
        ++pos;
        ++aantal;
    }
    if (aantal < minCijfers)
        return std::nullopt;
    return waarde;
}

// pos moves only on a match, so an optional character can be tried without harm.
bool leesTeken(std::string_view t, std::size_t &pos, char teken)
{
    if (pos < t.size() && t[pos] == teken) {
        ++pos;
        return true;
    }
    return false;
}

// Leaves pos behind the year; whatever follows is for the caller to judge. The year takes exactly
// four digits, so a fifth stays over and the callers refuse the text.
std::optional<std::int64_t> leesDatumBij(std::string_view t, std::size_t &pos)
{
    const auto d = leesCijfers(t, pos, 1, 2);
    if (!d || !leesTeken(t, pos, '-'))
        return std::nullopt;
    const auto m = leesCijfers(t, pos, 1, 2);
    if (!m || !leesTeken(t, pos, '-'))
        return std::nullopt;
    const auto j = leesCijfers(t, pos, 4, 4);
    if (!j)
        return std::nullopt;
    return dagnummer(*d, *m, *j);
}

// Seconds may be missing and then count as 0, but a colon after the minutes demands them: "7:5" is
// 07:05:00 and "12:30:" is refused.
std::optional<int> leesTijdBij(std::string_view t, std::size_t &pos)
{
    const auto u = leesCijfers(t, pos, 1, 2);
    if (!u || !leesTeken(t, pos, ':'))
        return std::nullopt;
    const auto m = leesCijfers(t, pos, 1, 2);
    if (!m)
        return std::nullopt;
    int s = 0;
    if (leesTeken(t, pos, ':')) {
        const auto sec = leesCijfers(t, pos, 1, 2);
        if (!sec)
            return std::nullopt;
        s = *sec;
    }
    if (*u > 23 || *m > 59 || s > 59)
        return std::nullopt;
    return *u * 3600 + *m * 60 + s;
}

} // namespace

std::optional<std::int64_t> dagnummer(int dag, int maand, int jaar)
{
    static constexpr int kDagen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be checked before it is used as an index in kDagen.
    if (jaar < 1 || jaar > 9999 || maand < 1 || maand > 12 || dag < 1)
        return std::nullopt;
    const int max = kDagen[maand - 1] + (maand == 2 && schrikkeljaar(jaar) ? 1 : 0);
    if (dag > max)
        return std::nullopt;
    return dagenSinds1970(jaar, maand, dag) - kNulpunt;
}

// Undoes dagenSinds1970 step by step. Day 0 gives z 693899, era 4, doe 109511, yoe 299, doy 304
// and mp 9, which is 30-12-1899.
void kalenderdatum(std::int64_t nummer, int &dag, int &maand, int &jaar)
{
    const std::int64_t z = nummer + kNulpunt + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out of the day count before dividing, so that the last day of a leap
    // year does not fall into the next year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    dag = int(doy - (153 * mp + 2) / 5 + 1);
    maand = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the counted year that began the March before, hence the extra
    // one.
    jaar = int(yoe + era * 400 + (maand <= 2 ? 1 : 0));
}

bool isSchrijfbareDag(std::int64_t nummer)
{
    constexpr std::int64_t kEerste = dagenSinds1970(1, 1, 1) - kNulpunt;       // 01-01-0001
    constexpr std::int64_t kLaatste = dagenSinds1970(9999, 12, 31) - kNulpunt; // 31-12-9999
    return nummer >= kEerste && nummer <= kLaatste;
}

std::optional<std::int64_t> leesDatum(std::string_view text)
{
    const std::string_view t = bijgesneden(text);
    std::size_t pos = 0;
    const auto d = leesDatumBij(t, pos);
    // Anything left behind the date makes the whole text invalid.
    if (!d || pos != t.size())
        return std::nullopt;
    return d;
}

std::optional<int> leesTijd(std::string_view text)
{
    const std::string_view t = bijgesneden(text);
    std::size_t pos = 0;
    const auto s = leesTijdBij(t, pos);
    if (!s || pos != t.size())
        return std::nullopt;
    return s;
}

// Only spaces may part date and time; a tab there gives nothing. 01-01-1900 12:00 is day 2, so 2 *
// 86400 + 43200 = 216000.
std::optional<Moment> leesMoment(std::string_view text)
{
    const std::string_view t = bijgesneden(text);
    std::size_t pos = 0;
    const auto d = leesDatumBij(t, pos);
    if (!d || pos >= t.size() || t[pos] != ' ')
        return std::nullopt;
    while (pos < t.size() && t[pos] == ' ')
        ++pos;
    const auto s = leesTijdBij(t, pos);
    if (!s || pos != t.size())
        return std::nullopt;
    return *d * kSecPerDag + *s;
}

namespace {

// Writes only the last two digits of waarde, which must not be negative.
void tweeCijfers(std::string &out, int waarde)
{
    const char paar[2] = {char('0' + waarde / 10 % 10), char('0' + waarde % 10)};
    out.append(paar, 2);
}

// The year is written in two halves, 2024 as 20 and 24. Outside the years 1 to 9999 the text is
// wrong or cut, so the day should satisfy isSchrijfbareDag.
void datumErbij(std::string &out, std::int64_t nummer)
{
    int d, m, j;
    kalenderdatum(nummer, d, m, j);
    tweeCijfers(out, d);
    out += '-';
    tweeCijfers(out, m);
    out += '-';
    tweeCijfers(out, j / 100);
    tweeCijfers(out, j % 100);
}

void tijdErbij(std::string &out, std::int64_t seconden)
{
    std::int64_t s = seconden % kSecPerDag;
    // The remainder of a negative count is negative; -1 becomes 86399 and is written as 23:59:59.
    if (s < 0)
        s += kSecPerDag;
    tweeCijfers(out, int(s / 3600));
    out += ':';
    tweeCijfers(out, int(s / 60 % 60));
    out += ':';
    tweeCijfers(out, int(s % 60));
}

} // namespace

std::string datumTekst(std::int64_t nummer)
{
    std::string out;
    datumErbij(out, nummer);
    return out;
}

std::string tijdTekst(std::int64_t seconden)
{
    std::string out;
    tijdErbij(out, seconden);
    return out;
}

// dagVan rounds down, so moments before the zero point come out right too: -1 is 29-12-1899
// 23:59:59.
std::string momentTekst(Moment m)
{
    std::string out;
    out.reserve(19);
    datumErbij(out, dagVan(m));
    out += ' ';
    tijdErbij(out, tijdVan(m));
    return out;
}

// Writes exactly 14 characters and no closing zero byte; uit needs room for them, and the caller
// must pass the length along. The day must lie in the years 1 to 9999.
void momentCijfers(char *uit, Moment m)
{
    int d, mnd, j;
    kalenderdatum(dagVan(m), d, mnd, j);
    const std::int64_t s = tijdVan(m);
    const int delen[7] = {d, mnd, j / 100, j % 100, int(s / 3600), int(s / 60 % 60), int(s % 60)};
    for (const int deel : delen) {
        *uit++ = char('0' + deel / 10 % 10);
        *uit++ = char('0' + deel % 10);
    }
}

void momentCijfersErbij(std::string &out, Moment m)
{
    char cijfers[14];
    momentCijfers(cijfers, m);
    out.append(cijfers, 14);
}
