#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>

// The record layouts of the UDP clock-data files as this program writes them,
// each written once as a table of fields. Knip cuts a line by a table, Maak
// builds the data part of a line from values, each padded or cut to its
// field; no other code holds a column of these records.
//
// Lines are Windows-1252 text held one character per byte, so columns are
// character positions. Every line ends in an 8-character check field (the
// CRC-32 of the data part, TUdp::BerekenCRC) that is not among the fields.
namespace UdpLayout {

// How a value shorter than its field is filled. A longer value is cut to its
// first characters, whatever the filling.
enum class Vulling {
    Tekst,        // left-aligned, blanks appended ("ab" -> "ab    ")
    Getal,        // right-aligned, zeros put in front ("12" -> "000012")
    NullenAchter, // left-aligned, zeros appended ("12" -> "120000")
};

struct Veld
{
    QString naam;
    int positie = 0; // first column, 1-based
    int breedte = 0;
    Vulling vulling = Vulling::Tekst;
    // Content that Maak writes when no value is given (record type, version,
    // marks and zero fields of the format).
    QString vast;

    int einde() const { return positie + breedte - 1; }
};

inline constexpr int kControleveldBreedte = 8;

struct Record
{
    QChar soort;        // the record type, column 1
    QString versie;     // the version this program writes
    QList<Veld> velden; // in column order from column 1, without gaps

    // Last column of the data part, and the length of a whole line.
    int dataLengte() const;
    int regelLengte() const { return dataLengte() + kControleveldBreedte; }
    // The field of that name; throws KorvelError for an unknown name, which
    // is a fault in the calling code.
    const Veld &veld(QStringView naam) const;
    bool heeftVeld(QStringView naam) const;
};

// Release (version 05, 142 characters).
const Record &Record0();
// Participant (07, 403).
const Record &Record1();
// Participant per level with the poules P1..P32 (02, 136).
const Record &Record2();
// Clock (05, 87).
const Record &Record3();
// Pigeon (07, 165); columns 1-35 are the pigeon's identity that the
// basketing control covers, see kInkorfcontroleLengte.
const Record &Record4();
// The program's own record 7 (02, 53).
const Record &Record7();
// Closing record with the control totals (04, 174).
const Record &Record9();

// The layout of a record type (0, 1, 2, 3, 4, 7, 9), or nullptr.
const Record *RecordVoorSoort(QChar soort);

// ---- Older versions, only read.
//
// The layout by which the reader takes a line of record type 0 to 4 of the
// given version: where each field stands in that version. A field that the
// version does not carry is missing from its layout. Version "00" is the old
// 128-character format, whose lines have no check field. nullptr for a
// version the reader does not know (record 0: "00", "01", "02", "04", "05";
// record 1: "00" to "07"; record 2: "00" to "02"; record 3: "00" to "05";
// record 4: "00" to "07"). In records 3 and 4 of versions 03 to 06 the field
// KlokHandmatig stands where the reader looks for the mark "KRH".
const Record *LeesLayout(QChar soort, QStringView versie);

// The closing record of the old 128-character format: the control totals of
// the record types 0 to 4 at columns 8-22 .. 68-82, no basketing control.
const Record &OudRecord9();

// Record 4 columns 1..35: the part of a pigeon line that the basketing
// control number adds up.
inline constexpr int kInkorfcontroleLengte = 35;

// The value filled or cut to the width.
QString Vul(Vulling vulling, const QString &waarde, int breedte);

// A stored coordinate DDMMSSt as the coordinate fields of the clock and
// site files carry it: the sign, its first six characters, a point, the
// seventh and a "0" ("+515506.30"). A shorter value gives a shorter text.
QString Coordinaat(QStringView teken, QStringView waarde);
// Back from such a field: its characters 2-7 followed by its character 9;
// the sign and the separator are not read.
QString CoordinaatUit(QStringView veld);

// The characters of the field in the line; shorter or empty when the line
// ends earlier. No trimming, no conversion.
QString Lees(const Veld &veld, const QString &regel);
// The same in place, on a line held as its Windows-1252 bytes.
QByteArrayView LeesBytes(const Veld &veld, QByteArrayView regel);

// The day, month and two-digit year of a date field written ddmmyy, as
// fields of their own.
Veld Dag(const Veld &datum);
Veld Maand(const Veld &datum);
Veld Jaar(const Veld &datum);

// The version of a line of record type 1, 2, 3, 4, 7 or 9; record 0 carries
// its version elsewhere, behind the format code.
const Veld &VersieVeld();

// Whether the line is this program's own record 7 (its mark) of that version.
bool IsEigenRecord7(QStringView regel, QStringView versie);

// Every field of the line by name.
QHash<QString, QString> Knip(const Record &record, const QString &regel);

// The data part of a line (without check field): every field gets its value
// from waarden, filled or cut to the field, or its fixed content, or empty
// filled. A name that is not a field of the record throws KorvelError.
QString Maak(const Record &record, const QHash<QString, QString> &waarden);

// The data part of a line with every field at its fixed content: what Maak
// makes without values. Code that writes many lines of one layout starts
// each from it and puts the values in with Zet.
QString Leeg(const Record &record);

// Puts the value into the field's columns of a line as long as the record's
// data part, filled or cut as Vul does.
void Zet(QString &regel, const Veld &veld, QStringView waarde);
// The same for a Latin-1 text, one character a byte.
void Zet(QString &regel, const Veld &veld, QLatin1StringView waarde);
// The same into a line held as its Windows-1252 bytes (lengte of them): the
// value encoded, a character outside Windows-1252 as "?", each unit of a
// character of two as one.
void Zet(char *regel, qsizetype lengte, const Veld &veld, QStringView waarde);
// The same for a text of ASCII bytes.
void Zet(char *regel, qsizetype lengte, const Veld &veld, QByteArrayView ascii);
// The same for a text's UTF-8 bytes, when those that go into the field are
// ASCII; false when one of them is not, the field's columns then undefined:
// the caller puts the decoded text in with Zet. Inline (below): the flight
// file's writer puts nearly every field of every line through it.
inline bool ZetUtf8(char *regel, qsizetype lengte, const Veld &veld, QByteArrayView utf8);

// The last 8 characters of a line, and what stands before them; a line of 8
// characters or fewer has an empty data part.
QString Controleveld(const QString &regel);
QString Datadeel(const QString &regel);

// ---- What the setters share; not for other code.
namespace Intern {

// A line break inside a field would split the record in two: it becomes a
// blank.
template <typename Teken>
void zonderRegelovergang(Teken *tekst, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (tekst[i] == Teken('\r') || tekst[i] == Teken('\n'))
            tekst[i] = Teken(' ');
}

// Puts n characters into the field's columns, filled or cut as Vul does;
// kopieer writes them at the place it is given, line breaks made spaces.
template <typename Teken, typename Kopieer>
void zetVeld(Teken *regel, const Veld &veld, qsizetype n, Kopieer kopieer)
{
    Teken *uit = regel + veld.positie - 1;
    const qsizetype vul = veld.breedte - n;
    if (veld.vulling == Vulling::Getal) {
        std::fill_n(uit, vul, Teken('0'));
        kopieer(uit + vul);
    } else {
        kopieer(uit);
        std::fill_n(uit + n, vul, Teken(veld.vulling == Vulling::Tekst ? ' ' : '0'));
    }
}

// Copies n bytes with line breaks made spaces; returns the bits of all of
// them together, which tell whether a byte above 7F went in.
inline unsigned char kopieerRegelbytes(const char *van, qsizetype n, char *naar)
{
    // The bytes go as they are, without a test each: c + 60h keeps its top
    // bit for every byte from 20h to 7Fh, so the bits gathered by and tell
    // whether a byte below 20h (a line break among them) needs a second look.
    unsigned char alle = 0, vanaf20 = 0x80;
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(van[i]);
        alle |= c;
        vanaf20 &= static_cast<unsigned char>(c + 0x60);
        naar[i] = static_cast<char>(c);
    }
    if (!vanaf20)
        zonderRegelovergang(naar, n);
    return alle;
}

// Throws KorvelError: the field does not lie within the line (a fault in
// the calling code).
[[noreturn]] void teKort(const Veld &veld);

inline void controleerVeld(qsizetype lengte, const Veld &veld)
{
    if (veld.breedte <= 0 || lengte < veld.einde()) [[unlikely]]
        teKort(veld);
}

} // namespace Intern

inline bool ZetUtf8(char *regel, qsizetype lengte, const Veld &veld, QByteArrayView utf8)
{
    Intern::controleerVeld(lengte, veld);
    // Only the bytes that go in are looked at: when they are ASCII, they are
    // the first characters of the decoded text, all that Zet would put in.
    const qsizetype n = std::min<qsizetype>(utf8.size(), veld.breedte);
    unsigned char alle = 0;
    Intern::zetVeld(regel, veld, n, [&](char *naar) { alle = Intern::kopieerRegelbytes(utf8.data(), n, naar); });
    return alle < 0x80;
}

} // namespace UdpLayout
