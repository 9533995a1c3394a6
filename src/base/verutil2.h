#pragma once

#include "base/recordveld.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

class MessageService;

// Small stateless helpers for taking apart and building the fixed-width text
// records of the system (UDP lines, calculator records, settings files,
// printed lists). Positions are 1-based, as in the record formats. Callers in
// every subsystem rely on the edge behaviour (empty text, blanks, a width
// shorter than the text), so each contract below is exact.

// Not empty and every character a digit "0".."9" (no blank, sign or separator).
bool IsNumeriek(QStringView tekst);

// The decimal value of the text after its leading blanks, when that rest is
// all digits; otherwise 0 ("-5", "+1", "42 " and the empty text give 0).
// Throws KorvelError when the digits do not fit a 32-bit signed integer.
int TekstNaarGetal(const QString &tekst);
// The same, but bijOverloop where the digits do not fit (never throws).
int TekstNaarGetal(const QString &tekst, int bijOverloop);

// The columns van..tot of a line, 1-based, shorter or empty past its end.
QString Kolomtekst(const QString &regel, int van, int tot);
// The same for the columns of a field of the line's layout.
inline QString Kolomtekst(const QString &regel, const RecordVeld &veld)
{
    return Kolomtekst(regel, veld.positie, veld.einde());
}

// The system's strict integer conversion: leading blanks, an optional sign,
// then digits and nothing after them. No value for any other text or one that
// does not fit a 32-bit signed integer; the callers choose their fallback.
std::optional<int> StriktGetal(QStringView tekst);
// The same, with standaard for a text that is no such number.
inline int StriktGetal(QStringView tekst, int standaard)
{
    return StriktGetal(tekst).value_or(standaard);
}

// A decimal number with the Dutch decimal comma; a decimal point is taken as
// well, because files of other programs write one. White space around it,
// a sign and an exponent are allowed, thousands separators are not. The empty
// text gives 0; any other text that is not such a number throws KorvelError.
// Never uses the process locale.
double TekstNaarDouble(const QString &tekst);
// The same, rounded to single precision.
float TekstNaarFloat(const QString &tekst);

// Every "0" before the first other character becomes a blank; the length
// stays ("00120" gives two blanks and "120").
QString VoorloopnullenWeg(const QString &tekst);

// A text of digits without its leading zeros, the empty text for the value 0;
// any other text unchanged. Throws KorvelError when the digits do not fit a
// 32-bit signed integer.
QString ZonderVoorloopnullen(const QString &tekst);

// Two families fill a text to a width. The Vul... helpers cut a longer text
// to its first breedte characters, so a column never grows. LinksUitgelijndOngeknipt,
// VoegLinksUitgelijndOngekniptToe and RechtsUitgelijndOngeknipt keep a longer text whole, so
// nothing of it is lost and what follows it moves right.

// prefix + text + fill... up to breedte (left-aligned); a longer text is cut
// to breedte characters. A width of 0 or less gives prefix.
QString VulRechts(const QString &prefix, const QString &tekst, int breedte, const QString &vul);
// prefix + fill... + text up to breedte (right-aligned); a longer text is cut
// to its first breedte characters.
QString VulLinks(const QString &prefix, const QString &tekst, int breedte, const QString &vul);
// VulRechts without a prefix: a longer text is cut.
QString VulRechtsAan(const QString &tekst, int breedte, const QString &vul = QStringLiteral(" "));
// VulLinks without a prefix: a longer text is cut.
QString VulLinksAan(const QString &tekst, int breedte, const QString &vul = QStringLiteral(" "));

// VulRechtsAan and VulLinksAan with blanks, appended to regel without a text
// of their own (the lists build their lines in place): a longer text is cut.
void VoegVulRechtsAanToe(QString &regel, QStringView tekst, int breedte);
void VoegVulLinksAanToe(QString &regel, QStringView tekst, int breedte);

// The text followed by blanks up to breedte characters (left-aligned); a
// longer text is kept whole.
QString LinksUitgelijndOngeknipt(const QString &tekst, int breedte);
// The same, appended to regel without a text of its own: a longer text is
// kept whole.
void VoegLinksUitgelijndOngekniptToe(QString &regel, QStringView tekst, int breedte);
// The text preceded by blanks up to breedte characters (right-aligned); a
// longer text is kept whole.
QString RechtsUitgelijndOngeknipt(const QString &tekst, int breedte);
// The same, appended to regel without a text of its own: a longer text is
// kept whole.
void VoegRechtsUitgelijndOngekniptToe(QString &regel, QStringView tekst, int breedte);

// A count right-aligned in breedte characters, only blanks for 0; a wider
// count stays whole.
QString AantalOfLeeg(int aantal, int breedte);
// The same, appended to regel without a text of its own.
void VoegAantalOfLeegToe(QString &regel, int aantal, int breedte);
// The same written as bytes at uit, which has room for qMax(breedte, 0)
// plus kAantalRuimte; returns the end.
inline constexpr int kAantalRuimte = 11;
char *SchrijfAantalOfLeeg(char *uit, int aantal, int breedte);

// Writes deel over tekst from the 1-based position: the text before it, deel,
// then what follows the overwritten stretch. The result grows when deel runs
// past the end; a position past the end appends deel to the whole text. A
// position below 1 counts as 1.
QString VervangDeel(const QString &tekst, const QString &deel, int positie);

// The text without its trailing blanks and control characters.
QString RechtsGetrimd(const QString &tekst);
// The text without its trailing blanks; other characters stay.
QString ZonderSlotspaties(const QString &tekst);
// The same, in place.
inline QStringView ZonderSlotspaties(QStringView tekst)
{
    qsizetype n = tekst.size();
    while (n > 0 && tekst[n - 1] == u' ')
        --n;
    return tekst.first(n);
}

// After trailing white space, exactly 8 characters, each "0".."9" or "A".."F".
bool IsHexCode8(const QString &tekst);

// The file name of a path without drive, folder and extension (which starts
// at the last full stop of the name); empty when the path ends in a folder
// separator. Both "\" and "/" separate folders.
QString GetBestandsnaam(const QString &pad);

// The year of vandaag as four digits.
QString GetHuidigJaar(const QDate &vandaag = QDate::currentDate());

// The two-digit ring year for a typed year: empty gives the current year's
// two digits, two characters are returned as they are, one digit d gives the
// most recent year ending in d that is not after the current one (in 2024:
// "4" gives "24", "5" gives "15"); any other length gives the empty text.
// Throws KorvelError for one character that is not a digit.
QString BepaalJaar2(const QString &jaar, const QDate &vandaag = QDate::currentDate());

// Checks a typed coordinate DDMMSSt (its sign apart, "-" negative) against
// whole-degree bounds. The empty text passes. Each failure shows its message
// and gives false; only the first failure is reported.
bool ControleerCoordinaat(const QString &teken, const QString &coordinaat, int minGraden, int maxGraden,
                          MessageService &messages);

// Makes the file writable for its owner and keeps its other permissions; a
// missing file is left alone.
void MaakSchrijfbaar(const QString &pad);
