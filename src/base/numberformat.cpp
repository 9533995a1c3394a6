/*
 * Turns a double into list text by a picture, working on decimal digits as text. FormatFloat
 * splits the picture into sections, picks one by the sign of the value and hands it to
 * applySection, which parts the literal text from the placeholders and takes its digits from
 * roundedDigits. The sign is lost on that way, so FormatFloat puts it back where the positive
 * section serves a negative value.
 */
#include "base/numberformat.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

QString roundedDigits(double value, int decimals)
{
    // Infinity and NaN give a bare "0", without decimals even when these were asked for.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    value = std::fabs(value);
    // printf prints the exact binary value with enough digits; round that
    // decimal text half up by hand.
    QString exact = QString::number(value, 'f', decimals + 30);
    const qsizetype dot = exact.indexOf(QLatin1Char('.'));
    QString intPart = exact.left(dot);
    QString frac = exact.mid(dot + 1);
    // The first dropped digit decides alone: the digits after it cannot bring a 5 below the half.
    const bool up = frac.size() > decimals && frac[decimals] >= QLatin1Char('5');
    QString digits = intPart + frac.left(decimals);
    if (up) {
        // The point is not in digits, so a carry runs from the decimals into the whole part: 9.996
        // with 2 decimals turns 999 into 000, and the 1 put in front makes it 1000, or 10.00.
        int i = int(digits.size()) - 1;
        while (i >= 0) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    // Counted from the right, because a carry may have made the whole part one digit longer.
    const qsizetype intLen = digits.size() - decimals;
    QString out = digits.left(intLen);
    while (out.size() > 1 && out.startsWith(QLatin1Char('0')))
        out.remove(0, 1);
    if (out.isEmpty())
        out = QStringLiteral("0");
    if (decimals > 0)
        out += QLatin1Char('.') + digits.mid(intLen);
    return out;
}

namespace {

// Splits at semicolons outside quotes and leaves the quotes in, since applySection still needs
// them. Even an empty picture gives one section, so sections[0] exists.
QStringList splitSections(const QString &picture)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

QString applySection(const QString &section, double value)
{
    // Find the placeholders: the first and last digit placeholder bound the
    // number; what lies outside is literal text.
    int first = -1, last = -1;
    bool inQuote = false;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (inQuote) {
            if (c == quote)
                inQuote = false;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            inQuote = true;
            quote = c;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    auto literal = [](const QString &s) {
        QString out;
        bool inQ = false;
        QChar q;
        for (QChar c : s) {
            if (inQ) {
                if (c == q)
                    inQ = false;
                else
                    out += c;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                inQ = true;
                q = c;
            } else {
                out += c;
            }
        }
        return out;
    };
    // Without a placeholder the section is pure text and the value does not show.
    if (first < 0)
        return literal(section);

    const QString prefix = literal(section.left(first));
    const QString suffix = literal(section.mid(last + 1));
    const QString body = section.mid(first, last - first + 1);
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const QString intPic = dot < 0 ? body : body.left(dot);
    const QString fracPic = dot < 0 ? QString() : body.mid(dot + 1);
    const bool thousands = intPic.contains(QLatin1Char(','));
    const int requiredInt = int(intPic.count(QLatin1Char('0')));
    // minDec is the place of the last '0', so a '#' before it is required too: ".#0" gives 2 for
    // both, ".0#" gives minDec 1 and maxDec 2.
    int maxDec = 0, minDec = 0;
    for (int i = 0; i < fracPic.size(); ++i) {
        if (fracPic[i] == QLatin1Char('0')) {
            ++maxDec;
            minDec = maxDec;
        } else if (fracPic[i] == QLatin1Char('#')) {
            ++maxDec;
        }
    }

    const QString rounded = roundedDigits(value, maxDec);
    const qsizetype rdot = rounded.indexOf(QLatin1Char('.'));
    QString intDigits = rdot < 0 ? rounded : rounded.left(rdot);
    QString fracDigits = rdot < 0 ? QString() : rounded.mid(rdot + 1);
    while (fracDigits.size() > minDec && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    // A lone 0 goes, and only a '0' in the picture brings it back: 0.5 gives ",5" with "#.0" and
    // "0,5" with "0.0".
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    while (intDigits.size() < requiredInt)
        intDigits.prepend(QLatin1Char('0'));
    // A point goes where the digits still to come are a multiple of three: 1234567 becomes
    // 1.234.567. Zeros added as padding are grouped along.
    if (thousands && intDigits.size() > 3) {
        QString grouped;
        const int n = int(intDigits.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += QLatin1Char('.');
            grouped += intDigits[i];
        }
        intDigits = grouped;
    }
    QString number = intDigits;
    if (!fracDigits.isEmpty())
        number += QLatin1Char(',') + fracDigits;
    return prefix + number + suffix;
}

} // namespace

QString FormatFloat(const QString &picture, double value)
{
    const QStringList sections = splitSections(picture);
    // Tested before rounding: 0.001 does not take the zero section, even where it prints as 0,00.
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return applySection(sections[2], 0);
    // This section gets the bare amount and must hold its own minus sign if one is wanted.
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return applySection(sections[1], -value);
    const QString text = applySection(sections[0], value);
    // A value that rounds to zero shows no sign.
    const bool allZero = !text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // With "0.00", -0.004 gives "0,00" and -0.006 gives "-0,01".
    if (value < 0 && !allZero)
        return QLatin1Char('-') + text;
    return text;
}
