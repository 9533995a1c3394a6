#pragma once

#include <QByteArray>
#include <QString>

// Files that enter or leave the system (UDP files, settings files, calculator
// records, printed lists) are Windows-1252 bytes. Text is decoded when it is
// read and encoded when it is written; in between every character of such a
// file is exactly one QChar, so fixed-width positions stay as they are.

// True when no byte of the text lies beyond ASCII (looked at eight at a
// time): such bytes read the same in every encoding the program meets.
bool isAscii(QByteArrayView bytes);

QString decodeCp1252(QByteArrayView bytes);
// The same into out, which keeps its room: for decoding many lines one by one.
void decodeCp1252Into(QByteArrayView bytes, QString &out);

// Characters that Windows-1252 cannot hold become '?', as the clubs' own
// Windows programs write them.
QByteArray encodeCp1252(QStringView text);
// The same into room for text.size() bytes at out; returns the end.
char *encodeCp1252To(QStringView text, char *out);

// The Windows-1252 byte of one character ('?' when it has none).
char cp1252Byte(QChar c);

// True when every character of the text has a Windows-1252 byte.
bool fitsCp1252(const QString &text);
// The position of the first character without one, or -1.
qsizetype firstOutsideCp1252(QStringView text);

// A control character (0x00 to 0x1F and 0x7F): besides the line breaks,
// what the clock files cannot carry as it is (a NUL ends the text for their
// reader, and their writer puts a "*" in its place).
constexpr bool isControlCharacter(char16_t u)
{
    return u < 0x20 || u == 0x7F;
}

// lineTextRefusal's look at a text that holds more than printable ASCII.
QString lineTextRefusalOutsideAscii(const QString &field, QStringView text);
// Why the text cannot go into a field of a line of the program's files: a
// line break or another control character, or a character Windows-1252
// cannot hold; the Dutch message names the field and the character. Empty
// when it can.
inline QString lineTextRefusal(const QString &field, QStringView text)
{
    // Printable ASCII, what nearly every text holds, needs no table.
    for (const QChar c : text)
        if (char16_t(c.unicode() - 0x20) >= 0x5F)
            return lineTextRefusalOutsideAscii(field, text);
    return {};
}

// How much of the text is kept when it is cut to at most size units: a
// character made of two units (a surrogate pair) is kept whole or not at all.
qsizetype wholeCharsLength(QStringView text, qsizetype size);
