#include "calculator/getallen.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isCijfer(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

double naarDouble(std::string s)
{
    if (!s.empty() && s.back() == '.')
        s += '0';
    double out = 0;
    std::from_chars(s.data(), s.data() + s.size(), out);
    return out;
}

} // namespace

double voorloopGetal(QStringView text)
{
    std::string getal;
    bool teken = false;
    bool punt = false;
    bool cijfers = false;
    for (const QChar c : text) {
        if (isBlank(c))
            continue;
        if (!teken && !cijfers && !punt && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            teken = true;
            if (c == QLatin1Char('-'))
                getal += '-';
            continue;
        }
        teken = true;
        if (isCijfer(c)) {
            cijfers = true;
            getal += char(c.unicode());
        } else if (c == QLatin1Char('.') && !punt) {
            punt = true;
            getal += '.';
        } else {
            break;
        }
    }
    if (!cijfers)
        return 0;
    if (!getal.empty() && getal.front() == '-' && getal.size() > 1 && getal[1] == '.')
        getal.insert(1, 1, '0');
    else if (!getal.empty() && getal.front() == '.')
        getal.insert(0, 1, '0');
    return naarDouble(getal);
}

std::optional<double> leesGetal(QStringView text)
{
    const QStringView t = text.trimmed();
    std::string getal;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        if (t[i] == QLatin1Char('-'))
            getal += '-';
        ++i;
    }
    bool scheiding = false;
    bool cijfers = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isCijfer(c)) {
            cijfers = true;
            getal += char(c.unicode());
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !scheiding) {
            scheiding = true;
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

double getalOf0(QStringView text)
{
    return leesGetal(text).value_or(0.0);
}

namespace {

// The digits of |x| multiplied by 10^decimalen and rounded to a whole
// number, as a digit string.
std::string afgerondeCijfers(double x, int decimalen, Afronding afronding)
{
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    // buf holds "d.dddddddddddddde±x": 15 significant digits and an exponent.
    const std::string tekst(buf, res.ptr);
    std::string d;
    d += tekst[0];
    const std::size_t e = tekst.find('e');
    d += tekst.substr(2, e - 2);
    const int exponent = std::stoi(tekst.substr(e + 1));
    const int n = int(d.size());
    const int behouden = exponent + 1 + decimalen;  // significant digits that stay

    if (behouden >= n)
        return d + std::string(std::size_t(behouden - n), '0');
    if (behouden < 0)
        return "0";

    std::string kop = d.substr(0, std::size_t(behouden));
    const int volgend = d[std::size_t(behouden)] - '0';
    bool restNietNul = false;
    for (int i = behouden + 1; i < n; ++i)
        restNietNul = restNietNul || d[std::size_t(i)] != '0';
    bool omhoog;
    if (afronding == Afronding::VanNulAf) {
        omhoog = volgend >= 5;
    } else {
        const int laatste = kop.empty() ? 0 : kop.back() - '0';
        omhoog = volgend > 5 || (volgend == 5 && (restNietNul || laatste % 2 == 1));
    }
    if (kop.empty())
        kop = "0";
    if (omhoog) {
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

} // namespace

QString vastFormaat(double x, int minCijfers, int decimalen, QChar scheiding, Afronding afronding)
{
    if (!std::isfinite(x))
        x = 0;
    std::string cijfers = afgerondeCijfers(x, decimalen, afronding);
    const std::size_t vanaf = cijfers.find_first_not_of('0');
    cijfers = vanaf == std::string::npos ? std::string() : cijfers.substr(vanaf);
    const bool nul = cijfers.empty();
    const std::size_t minimum = std::size_t(std::max(minCijfers, 0) + decimalen);
    if (cijfers.size() < minimum)
        cijfers.insert(0, minimum - cijfers.size(), '0');

    QString out;
    if (x < 0 && !nul)
        out += QLatin1Char('-');
    const std::size_t heel = cijfers.size() - std::size_t(decimalen);
    out += QLatin1String(cijfers.data(), qsizetype(heel));
    if (decimalen > 0) {
        out += scheiding;
        out += QLatin1String(cijfers.data() + heel, decimalen);
    }
    return out;
}

double rondAf(double x, int decimalen, Afronding afronding)
{
    return naarDouble(vastFormaat(x, 1, decimalen, QLatin1Char('.'), afronding).toStdString());
}

// ---------------------------------------------------------------------------

namespace {

// Days from 01-01-1970 to 30-12-1899.
constexpr qint64 kNulpunt = -25569;

qint64 dagenSinds1970(qint64 j, int m, int d)
{
    j -= m <= 2 ? 1 : 0;
    const qint64 era = (j >= 0 ? j : j - 399) / 400;
    const qint64 yoe = j - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool schrikkeljaar(int j)
{
    return (j % 4 == 0 && j % 100 != 0) || j % 400 == 0;
}

// Reads 1 to maxCijfers digits at pos.
std::optional<int> leesCijfers(QStringView t, qsizetype &pos, int minCijfers, int maxCijfers)
{
    int waarde = 0;
    int aantal = 0;
    while (pos < t.size() && aantal < maxCijfers && isCijfer(t[pos])) {
        waarde = waarde * 10 + (t[pos].unicode() - '0');
        ++pos;
        ++aantal;
    }
    if (aantal < minCijfers)
        return std::nullopt;
    return waarde;
}

bool leesTeken(QStringView t, qsizetype &pos, char teken)
{
    if (pos < t.size() && t[pos] == QLatin1Char(teken)) {
        ++pos;
        return true;
    }
    return false;
}

std::optional<qint64> leesDatumBij(QStringView t, qsizetype &pos)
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

std::optional<int> leesTijdBij(QStringView t, qsizetype &pos)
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

std::optional<qint64> dagnummer(int dag, int maand, int jaar)
{
    static constexpr int kDagen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (jaar < 1 || jaar > 9999 || maand < 1 || maand > 12 || dag < 1)
        return std::nullopt;
    const int max = kDagen[maand - 1] + (maand == 2 && schrikkeljaar(jaar) ? 1 : 0);
    if (dag > max)
        return std::nullopt;
    return dagenSinds1970(jaar, maand, dag) - kNulpunt;
}

void kalenderdatum(qint64 nummer, int &dag, int &maand, int &jaar)
{
    const qint64 z = nummer + kNulpunt + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    dag = int(doy - (153 * mp + 2) / 5 + 1);
    maand = int(mp < 10 ? mp + 3 : mp - 9);
    jaar = int(yoe + era * 400 + (maand <= 2 ? 1 : 0));
}

std::optional<qint64> leesDatum(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype pos = 0;
    const auto d = leesDatumBij(t, pos);
    if (!d || pos != t.size())
        return std::nullopt;
    return d;
}

std::optional<int> leesTijd(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype pos = 0;
    const auto s = leesTijdBij(t, pos);
    if (!s || pos != t.size())
        return std::nullopt;
    return s;
}

std::optional<Moment> leesMoment(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype pos = 0;
    const auto d = leesDatumBij(t, pos);
    if (!d || pos >= t.size() || t[pos] != QLatin1Char(' '))
        return std::nullopt;
    while (pos < t.size() && t[pos] == QLatin1Char(' '))
        ++pos;
    const auto s = leesTijdBij(t, pos);
    if (!s || pos != t.size())
        return std::nullopt;
    return *d * kSecPerDag + *s;
}

namespace {

void tweeCijfers(QString &out, int waarde)
{
    out += QLatin1Char(char('0' + waarde / 10 % 10));
    out += QLatin1Char(char('0' + waarde % 10));
}

void datumErbij(QString &out, qint64 nummer)
{
    int d, m, j;
    kalenderdatum(nummer, d, m, j);
    tweeCijfers(out, d);
    out += QLatin1Char('-');
    tweeCijfers(out, m);
    out += QLatin1Char('-');
    tweeCijfers(out, j / 100);
    tweeCijfers(out, j % 100);
}

void tijdErbij(QString &out, qint64 seconden)
{
    qint64 s = seconden % kSecPerDag;
    if (s < 0)
        s += kSecPerDag;
    tweeCijfers(out, int(s / 3600));
    out += QLatin1Char(':');
    tweeCijfers(out, int(s / 60 % 60));
    out += QLatin1Char(':');
    tweeCijfers(out, int(s % 60));
}

} // namespace

QString datumTekst(qint64 nummer)
{
    QString out;
    out.reserve(10);
    datumErbij(out, nummer);
    return out;
}

QString tijdTekst(qint64 seconden)
{
    QString out;
    out.reserve(8);
    tijdErbij(out, seconden);
    return out;
}

QString momentTekst(Moment m)
{
    QString out;
    out.reserve(19);
    datumErbij(out, dagVan(m));
    out += QLatin1Char(' ');
    tijdErbij(out, m - dagVan(m) * kSecPerDag);
    return out;
}
