/*
 * Converts, checks and pads the short texts that fixed-width records are made of. Whole numbers
 * pass through digitsValue, which enforces the range while adding up; its callers turn a misfit
 * into an error, a fallback or no value. Decimal numbers first try exactDecimal and take the full
 * conversion only when that declines. The padding functions either build a new text or append to a
 * line the caller owns, and the cutting and non-cutting forms share their padding code. Nothing is
 * kept between calls, so the functions can be called in any order.
 */
#include "base/verutil2.h"

#include "base/cijfers.h"
#include "base/coordinaat.h"
#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

bool isDigit(QChar c)
{
    // QChar::isDigit would also accept digits of other scripts, for which the subtraction of '0'
    // elsewhere in these functions gives wrong values.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The value of a text of digits, or no value when it is above limit or a
// character is no digit: the digits are checked as they are added up.
std::optional<qint64> digitsValue(QStringView digits, qint64 limit)
{
    qint64 value = 0;
    for (QChar c : digits) {
        // Unsigned on purpose: a character below '0' wraps round to a huge number, so the one
        // comparison with 9 rejects characters on both sides of the digits.
        const unsigned digit = unsigned(c.unicode()) - u'0';
        if (digit > 9)
            return std::nullopt;
        value = value * 10 + digit;
        // Tested after each digit, so value never exceeds limit before the next multiplication.
        // With limits near 2^31 the qint64 cannot overflow, however long the text is.
        if (value > limit)
            return std::nullopt;
    }
    // An empty text arrives here with 0, so callers that must refuse it test for that themselves.
    return value;
}

// Held in 64 bits so that kMaxInt + 1, the magnitude of the lowest int, can be computed without
// overflow.
constexpr qint64 kMaxInt = std::numeric_limits<qint32>::max();

// The value of a text of digits, or KorvelError when it does not fit a
// 32-bit signed integer.
int int32Value(QStringView digits, const QString &shown)
{
    const std::optional<qint64> value = digitsValue(digits, kMaxInt);
    if (!value)
        throw KorvelError(QStringLiteral("'%1' is geen geldig geheel getal").arg(shown));
    return int(*value);
}

// Moves i past the digits at i; returns how many there were.
int skipDigits(QStringView text, qsizetype &i)
{
    int count = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++count;
    }
    return count;
}

void skipSign(QStringView text, qsizetype &i)
{
    // Takes one sign at most: in "--5" the second sign stays put and makes the caller's scan fail.
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
}

// True when text is [+-] digits [sep digits] [e [+-] digits], with at least
// one digit in the mantissa and the separator ',' or '.'.
bool isDecimalNumber(QStringView text)
{
    qsizetype i = 0;
    skipSign(text, i);
    int mantissaDigits = skipDigits(text, i);
    if (i < text.size() && (text[i] == QLatin1Char(',') || text[i] == QLatin1Char('.'))) {
        ++i;
        mantissaDigits += skipDigits(text, i);
    }
    // Digits on either side of the separator are enough: "5," and ",5" pass, while "," and "-" do
    // not.
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        skipSign(text, i);
        if (skipDigits(text, i) == 0)
            return false;
    }
    // Anything left over makes the text invalid. "1.234,5" stops at the comma, because the point
    // was already taken as the separator.
    return i == text.size();
}

QString repeated(const QString &vul, int times)
{
    // Repeats the whole of vul, so the padded text has the intended width only when vul is one
    // character. A count of 0 or less comes from a text that already fills the column.
    return times > 0 ? vul.repeated(times) : QString();
}

} // namespace

bool IsNumeriek(QStringView tekst)
{
    // Without this test the loop would find no wrong character in an empty text and call it
    // numeric.
    if (tekst.isEmpty())
        return false;
    for (QChar c : tekst) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

int TekstNaarGetal(const QString &tekst)
{
    qsizetype start = 0;
    // Only the blank is skipped; a leading tab stays in rest and leads to 0.
    while (start < tekst.size() && tekst[start] == QLatin1Char(' '))
        ++start;
    const QStringView rest = QStringView(tekst).mid(start);
    if (!IsNumeriek(rest))
        return 0;
    return int32Value(rest, tekst);
}

int TekstNaarGetal(const QString &tekst, int bijOverloop)
{
    try {
        return TekstNaarGetal(tekst);
    } catch (const KorvelError &) {
        return bijOverloop;
    }
}

QString Kolomtekst(const QString &regel, int van, int tot)
{
    // Columns 3 to 5 become mid(2, 3). Keep tot at van - 1 or higher: a length of -1 means "the
    // rest of the text" to mid.
    return regel.mid(van - 1, tot - van + 1);
}

std::optional<int> StriktGetal(QStringView tekst)
{
    qsizetype i = 0;
    while (i < tekst.size() && tekst[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < tekst.size() && (tekst[i] == QLatin1Char('+') || tekst[i] == QLatin1Char('-'))) {
        negative = tekst[i] == QLatin1Char('-');
        ++i;
    }
    const QStringView digits = tekst.sliced(i);
    // A lone sign or only blanks must stop here, since digitsValue would give 0 for the empty
    // remainder.
    if (digits.isEmpty())
        return std::nullopt;
    // The negative side reaches one further: "-2147483648" has a value, "2147483648" has none. The
    // minus is applied in 64 bits, before narrowing.
    const std::optional<qint64> value = digitsValue(digits, negative ? kMaxInt + 1 : kMaxInt);
    if (!value)
        return std::nullopt;
    return int(negative ? -*value : *value);
}

namespace {

// The value of [+-] digits [sep digits] when a whole number below 2^53 over
// a power of ten up to 10^22 gives it: both are exact doubles, and the one
// rounding of their quotient gives the double nearest the decimal, which is
// what a full conversion gives. No value for other texts.
std::optional<double> exactDecimal(QStringView text)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr quint64 kExact = quint64(1) << 53;
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == QLatin1Char('-');
    skipSign(text, i);
    quint64 mantissa = 0;
    int digits = 0;
    int scale = 0;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            mantissa = mantissa * 10 + (c.unicode() - '0');
            // Checked per digit, so the mantissa is below 2^53 before each multiplication by ten
            // and cannot wrap. Leading zeros do not count towards the limit, trailing ones do.
            if (mantissa >= kExact)
                return std::nullopt;
            ++digits;
            // Adds 1 for each digit after the separator: "12,50" gives mantissa 1250 and scale 2,
            // so 1250 / 100 = 12.5.
            scale += separator;
        } else if (!separator && (c == QLatin1Char(',') || c == QLatin1Char('.'))) {
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || scale >= int(std::size(kPowers)))
        return std::nullopt;
    const double value = double(mantissa) / kPowers[scale];
    return negative ? -value : value;
}

} // namespace

double TekstNaarDouble(const QString &tekst)
{
    // Only the truly empty text counts as 0; a text of blanks falls through to the checks below
    // and throws.
    if (tekst.isEmpty())
        return 0;
    // Most numbers of the program's files are a few digits with a fraction,
    // read without a conversion's cost.
    if (const std::optional<double> value = exactDecimal(QStringView(tekst).trimmed()))
        return *value;
    const QString trimmed = tekst.trimmed();
    if (!isDecimalNumber(trimmed))
        throw KorvelError(QStringLiteral("'%1' is geen geldig getal").arg(tekst));
    QString c = trimmed;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // QString::toDouble reads the C locale, whatever the process locale is.
    const double value = c.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw KorvelError(QStringLiteral("'%1' is geen geldig getal").arg(tekst));
    return value;
}

float TekstNaarFloat(const QString &tekst)
{
    const double value = TekstNaarDouble(tekst);
    // Compared before the cast, because converting a double outside the range of float is
    // undefined behaviour.
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw KorvelError(QStringLiteral("'%1' is geen geldig getal").arg(tekst));
    return float(value);
}

QString VoorloopnullenWeg(const QString &tekst)
{
    QString out = tekst;
    for (qsizetype i = 0; i < out.size() && out[i] == QLatin1Char('0'); ++i)
        out[i] = QLatin1Char(' ');
    return out;
}

QString ZonderVoorloopnullen(const QString &tekst)
{
    if (!IsNumeriek(tekst))
        return tekst;
    const int value = int32Value(tekst, tekst);
    return value == 0 ? QString() : QString::number(value);
}

QString VulRechts(const QString &prefix, const QString &tekst, int breedte, const QString &vul)
{
    if (breedte <= 0)
        return prefix;
    const QString t = tekst.left(breedte);
    // The prefix does not count towards breedte: prefix "A", text "12", width 4 and fill "0" give
    // "A1200".
    return prefix + t + repeated(vul, breedte - int(t.size()));
}

QString VulLinks(const QString &prefix, const QString &tekst, int breedte, const QString &vul)
{
    if (breedte <= 0)
        return prefix;
    // Cutting keeps the start even though the text is right-aligned: "12345" in width 3 gives
    // "123".
    const QString t = tekst.left(breedte);
    return prefix + repeated(vul, breedte - int(t.size())) + t;
}

QString VulRechtsAan(const QString &tekst, int breedte, const QString &vul)
{
    return VulRechts(QString(), tekst, breedte, vul);
}

QString VulLinksAan(const QString &tekst, int breedte, const QString &vul)
{
    return VulLinks(QString(), tekst, breedte, vul);
}

void VoegVulRechtsAanToe(QString &regel, QStringView tekst, int breedte)
{
    if (breedte <= 0)
        return;
    tekst = tekst.left(breedte);
    const qsizetype begin = regel.size();
    // Grows the line once, already filled with blanks, and then copies the text over them. This
    // may move the line's storage, so tekst must not be a view into regel; begin is an index for
    // the same reason.
    regel.resize(begin + breedte, QLatin1Char(' '));
    std::copy(tekst.begin(), tekst.end(), regel.begin() + begin);
}

void VoegVulLinksAanToe(QString &regel, QStringView tekst, int breedte)
{
    if (breedte > 0)
        VoegRechtsUitgelijndOngekniptToe(regel, tekst.left(breedte), breedte);
}

QString LinksUitgelijndOngeknipt(const QString &tekst, int breedte)
{
    return tekst.leftJustified(breedte, QLatin1Char(' '));
}

void VoegLinksUitgelijndOngekniptToe(QString &regel, QStringView tekst, int breedte)
{
    regel += tekst;
    if (tekst.size() < breedte)
        regel.resize(regel.size() + breedte - tekst.size(), QLatin1Char(' '));
}

QString RechtsUitgelijndOngeknipt(const QString &tekst, int breedte)
{
    return tekst.rightJustified(breedte, QLatin1Char(' '));
}

void VoegRechtsUitgelijndOngekniptToe(QString &regel, QStringView tekst, int breedte)
{
    // The blanks go in before the text, so tekst must not point into regel here either: the resize
    // may move its characters.
    if (tekst.size() < breedte)
        regel.resize(regel.size() + breedte - tekst.size(), QLatin1Char(' '));
    regel += tekst;
}

char *SchrijfAantalOfLeeg(char *uit, int aantal, int breedte)
{
    // Written backwards into a buffer: the statements write thousands of
    // these per list.
    char buffer[16];
    char *const einde = buffer + sizeof buffer;
    char *p = einde;
    if (aantal != 0) {
        // Negating in unsigned arithmetic also works for the lowest int, whose magnitude
        // 2147483648 does not fit an int. Ten digits and a sign make 11 characters at most, within
        // the buffer.
        p = CijfersVoor(p, aantal < 0 ? 0u - quint32(aantal) : quint32(aantal));
        if (aantal < 0)
            *--p = '-';
    }
    const qsizetype lengte = einde - p;
    // For 0 nothing was written, so lengte is 0 and the whole width becomes blanks. -42 in width 5
    // gets two blanks and then its three characters.
    for (qsizetype n = lengte; n < breedte; ++n)
        *uit++ = ' ';
    std::memcpy(uit, p, std::size_t(lengte));
    return uit + lengte;
}

void VoegAantalOfLeegToe(QString &regel, int aantal, int breedte)
{
    // Blanks are added only up to breedte and a wider number takes at most kAantalRuimte, so the
    // sum covers both cases. Widths up to 21 need no heap allocation.
    QVarLengthArray<char, 32> tekst(qMax(breedte, 0) + kAantalRuimte);
    regel.append(QLatin1StringView(tekst.data(), SchrijfAantalOfLeeg(tekst.data(), aantal, breedte) - tekst.data()));
}

QString AantalOfLeeg(int aantal, int breedte)
{
    QString tekst;
    VoegAantalOfLeegToe(tekst, aantal, breedte);
    return tekst;
}

QString RechtsGetrimd(const QString &tekst)
{
    qsizetype n = tekst.size();
    while (n > 0 && tekst[n - 1] <= QLatin1Char(' '))
        --n;
    return tekst.left(n);
}

QString ZonderSlotspaties(const QString &tekst)
{
    // The explicit QStringView selects the in-place overload; passing tekst itself would make this
    // function call itself without end.
    const QStringView zonder = ZonderSlotspaties(QStringView(tekst));
    return zonder.size() == tekst.size() ? tekst : zonder.toString();
}

QString VervangDeel(const QString &tekst, const QString &deel, int positie)
{
    const qsizetype before = qMax(positie, 1) - 1;
    // The gap is not filled with blanks: "X" at position 10 of "abc" gives "abcX".
    if (before >= tekst.size())
        return tekst + deel;
    // "XY" at position 3 of "abcdef" gives "abXYef". Where deel reaches past the end, mid returns
    // an empty text.
    return tekst.left(before) + deel + tekst.mid(before + deel.size());
}

bool IsHexCode8(const QString &tekst)
{
    qsizetype n = tekst.size();
    while (n > 0 && tekst[n - 1] <= QLatin1Char(' '))
        --n;
    if (n != 8)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = tekst[i];
        // Lower-case "a" to "f" is refused. Leading blanks are not stripped, so they fail here as
        // well.
        if (!isDigit(c) && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return false;
    }
    return true;
}

QString GetBestandsnaam(const QString &pad)
{
    qsizetype start = 0;
    for (qsizetype i = pad.size() - 1; i >= 0; --i) {
        const QChar c = pad[i];
        // The colon ends the search too, so a drive without a folder, as in "C:lijst.txt", still
        // gives "lijst".
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) {
            start = i + 1;
            break;
        }
    }
    const QString naam = pad.mid(start);
    const qsizetype punt = naam.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "lijst.oud.txt" gives "lijst.oud". A name whose only full stop
    // comes first gives the empty text.
    return punt < 0 ? naam : naam.left(punt);
}

QString GetHuidigJaar(const QDate &vandaag)
{
    return QString::number(vandaag.year()).rightJustified(4, QLatin1Char('0'));
}

QString BepaalJaar2(const QString &jaar, const QDate &vandaag)
{
    const int yy = vandaag.year() % 100;
    if (jaar.isEmpty())
        return QString::number(yy).rightJustified(2, QLatin1Char('0'));
    if (jaar.size() == 2)
        return jaar;
    if (jaar.size() != 1)
        return QString();
    if (!isDigit(jaar[0]))
        throw KorvelError(QStringLiteral("'%1' is geen geldig geheel getal").arg(jaar));
    // Starts beyond the current year and steps back by decades. In 2003 the digit "8" runs from
    // 2108 down past 2008 to 1998 and gives "98", which is why the result is taken modulo 100.
    int value = 2100 + (jaar[0].unicode() - '0');
    while (value > 2000 + yy)
        value -= 10;
    return QString::number(value % 100).rightJustified(2, QLatin1Char('0'));
}

bool ControleerCoordinaat(const QString &teken, const QString &coordinaat, int minGraden, int maxGraden,
                          MessageService &messages)
{
    if (coordinaat.isEmpty())
        return true;
    if (coordinaat.size() != kCoordinaatBreedte) {
        messages.showMessage(QStringLiteral("Ongeldig coördinaat"));
        return false;
    }
    // The length and digit checks come before the text is split, so that the toInt calls below
    // work on digits.
    if (!IsNumeriek(coordinaat)) {
        messages.showMessage(QStringLiteral("Ongeldig teken in coördinaat"));
        return false;
    }
    int graden = coordinaatdeel(coordinaat, Coordinaatdeel::Graden).toInt();
    if (teken == QLatin1String("-"))
        graden = -graden;
    const int minuten = coordinaatdeel(coordinaat, Coordinaatdeel::Minuten).toInt();
    const int seconden = coordinaatdeel(coordinaat, Coordinaatdeel::Seconden).toInt();
    if (minuten >= 60) {
        messages.showMessage(QStringLiteral("Fout: minuten is groter dan 59"));
        return false;
    }
    if (seconden >= 60) {
        messages.showMessage(QStringLiteral("Fout: seconden is groter dan 59"));
        return false;
    }
    // Only the signed whole degrees are compared: with maxGraden 53, a coordinate of 53 degrees
    // and 59 minutes still passes.
    if (graden < minGraden) {
        messages.showMessage(QStringLiteral("De waarde voor dit coördinaat is te laag"));
        return false;
    }
    if (graden > maxGraden) {
        messages.showMessage(QStringLiteral("De waarde voor dit coördinaat is te hoog"));
        return false;
    }
    return true;
}

void MaakSchrijfbaar(const QString &pad)
{
    if (!QFileInfo::exists(pad))
        return;
    // setPermissions replaces the whole set, so the current permissions are read and the write
    // bits added to them.
    QFile::setPermissions(pad, QFile::permissions(pad) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}
