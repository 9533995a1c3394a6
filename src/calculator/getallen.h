#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Numbers and moments as the calculator reads and writes them in its fields.
// Numbers are written with the Dutch decimal comma whatever the process
// locale is; moments are plain counts of seconds, free of any time zone, so
// that daylight-saving gaps of the machine never shift a flight time.

// The leading number of a text: blanks are passed over wherever they stand,
// then an optional sign, digits and at most one point; reading stops at the
// first other character (a comma too), and a text without digits gives 0.
// So the leading number of a number text with a decimal comma is its whole
// part.
double voorloopGetal(QStringView text);

// A whole number text: blanks around it allowed, an optional sign, digits and
// at most one decimal separator (comma or point). Empty or anything else
// gives no number.
std::optional<double> leesGetal(QStringView text);

// leesGetal, with 0 for a text that is no number.
double getalOf0(QStringView text);

enum class Afronding {
    VanNulAf,   // halves away from zero
    NaarEven,   // halves to the even digit
};

// x written with at least minCijfers integer digits (zeros in front), exactly
// decimalen decimals behind the separator, and a minus sign in front of a
// negative value that does not round to zero. Rounding works on the decimal
// digits of x as shown with 15 significant digits, so a value that reads as
// a half is treated as one.
QString vastFormaat(double x, int minCijfers, int decimalen, QChar scheiding = QLatin1Char(','),
                    Afronding afronding = Afronding::VanNulAf);

// x rounded to the given number of decimals, by the same rule.
double rondAf(double x, int decimalen, Afronding afronding);

// ---------------------------------------------------------------------------
// Moments: seconds counted from 30-12-1899 00:00:00, the zero moment of a
// moment that could not be read. Days are counted from the same date.

using Moment = qint64;
inline constexpr qint64 kSecPerDag = 86400;

// The day number of a calendar date, or nothing when the date does not exist.
std::optional<qint64> dagnummer(int dag, int maand, int jaar);
void kalenderdatum(qint64 dagnummer, int &dag, int &maand, int &jaar);

// "DD-MM-YYYY" (day and month may have one digit), blanks around allowed.
std::optional<qint64> leesDatum(QStringView text);
// "HH:MM:SS" or "HH:MM" (hour and minute may have one digit), 0 to 23:59:59.
std::optional<int> leesTijd(QStringView text);
// A date and a time separated by one or more blanks.
std::optional<Moment> leesMoment(QStringView text);

inline qint64 dagVan(Moment m) { return m >= 0 ? m / kSecPerDag : -((-m + kSecPerDag - 1) / kSecPerDag); }

QString datumTekst(qint64 dagnummer);   // "DD-MM-YYYY"
QString tijdTekst(qint64 seconden);      // "HH:MM:SS" of the time of day (wraps at midnight)
QString momentTekst(Moment m);           // "DD-MM-YYYY HH:MM:SS"
