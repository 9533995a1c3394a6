#include "base/cp1252.h"

#include <cstring>

namespace {

// 0x80..0x9F: the bytes where Windows-1252 differs from Latin-1. Zero marks
// the five bytes that Windows-1252 leaves undefined; they decode as the C1
// control of the same value, as Windows itself does.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

int byteFor(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        const char16_t mapped = kHigh[i] ? kHigh[i] : char16_t(0x80 + i);
        if (mapped == u)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

bool isAscii(QByteArrayView bytes)
{
    const char *b = bytes.data();
    const qsizetype n = bytes.size();
    quint64 all = 0;
    qsizetype i = 0;
    for (; n - i >= 8; i += 8) {
        quint64 eight;
        std::memcpy(&eight, b + i, sizeof eight);
        all |= eight;
    }
    for (; i < n; ++i)
        all |= static_cast<unsigned char>(b[i]);
    return !(all & 0x8080808080808080ull);
}

QString decodeCp1252(QByteArrayView bytes)
{
    QString out;
    decodeCp1252Into(bytes, out);
    return out;
}

void decodeCp1252Into(QByteArrayView bytes, QString &out)
{
    // Qt widens the bytes as Latin-1 into the room out has; the bytes where
    // Windows-1252 differs are looked for only in a text that has a byte
    // beyond ASCII at all, which most lines have not.
    out = QLatin1StringView(bytes.data(), bytes.size());
    if (isAscii(bytes))
        return;
    QChar *d = out.data();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = d[i].unicode();
        if (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80])
            d[i] = QChar(kHigh[u - 0x80]);
    }
}

char cp1252Byte(QChar c)
{
    const int b = byteFor(c.unicode());
    return b < 0 ? '?' : static_cast<char>(b);
}

char *encodeCp1252To(QStringView text, char *out)
{
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    const auto een = [](char16_t u) { return u < 0x80 ? char(u) : cp1252Byte(QChar(u)); };
    // Mostly ASCII: a block of it is narrowed at once, a block holding any
    // other character one by one.
    constexpr qsizetype kBlok = 16;
    qsizetype i = 0;
    for (; i + kBlok <= n; i += kBlok, out += kBlok) {
        char16_t all = 0;
        for (qsizetype k = 0; k < kBlok; ++k)
            all |= s[i + k];
        if (all < 0x80) {
            // Narrowed apart from out, which may lie anywhere: then it goes
            // at once.
            char blok[kBlok];
            for (qsizetype k = 0; k < kBlok; ++k)
                blok[k] = char(s[i + k]);
            std::memcpy(out, blok, kBlok);
        } else {
            for (qsizetype k = 0; k < kBlok; ++k)
                out[k] = een(s[i + k]);
        }
    }
    for (; i < n; ++i)
        *out++ = een(s[i]);
    return out;
}

QByteArray encodeCp1252(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    encodeCp1252To(text, out.data());
    return out;
}

bool fitsCp1252(const QString &text)
{
    return firstOutsideCp1252(text) < 0;
}

qsizetype firstOutsideCp1252(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x80 && byteFor(u) < 0)
            return i;
    }
    return -1;
}

QString lineTextRefusalOutsideAscii(const QString &field, QStringView text)
{
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80 ? isControlCharacter(u) : byteFor(u) < 0)
            break;
    }
    if (i == text.size())
        return {};
    if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n'))
        return QStringLiteral("Het veld %1 mag geen regelovergang bevatten.").arg(field);
    // Shown by its number: the character itself would not show, or end the
    // message.
    if (text[i].unicode() < 0x80)
        return QStringLiteral("Het veld %1 bevat het stuurteken U+%2%3, dat niet in de bestanden kan worden "
                              "opgeslagen. Gebruik een ander teken.")
            .arg(field, QStringLiteral("%1").arg(uint(text[i].unicode()), 4, 16, QLatin1Char('0')).toUpper(),
                 text[i] == QLatin1Char('\t') ? QStringLiteral(" (tab)") : QString());
    const bool paar = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const char32_t code = paar ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
    return QStringLiteral("Het veld %1 bevat het teken \"%2\" (U+%3), dat niet in de bestanden kan worden "
                          "opgeslagen. Gebruik een ander teken.")
        .arg(field, text.mid(i, paar ? 2 : 1).toString(),
             QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper());
}

qsizetype wholeCharsLength(QStringView text, qsizetype size)
{
    if (size >= text.size())
        return text.size();
    if (size <= 0)
        return 0;
    return text[size - 1].isHighSurrogate() && text[size].isLowSurrogate() ? size - 1 : size;
}
