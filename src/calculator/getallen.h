#pragma once

#include "base/recordveld.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers and moments as the calculator reads and writes them in its fields.
// The calculator's texts are Windows-1252 bytes, as its files hold them; it
// needs no text library, so that a batch run loads nothing but the C++
// runtime. Numbers are written with the Dutch decimal comma whatever the
// process locale is; moments are plain counts of seconds, free of any time
// zone, so that daylight-saving gaps of the machine never shift a flight time.

// The blanks that trimming a field removes: tab, line feed, vertical tab,
// form feed, carriage return, space and the no-break space (0xA0).
bool isWit(char c);
std::string_view bijgesneden(std::string_view text);
inline bool isLeegNaBijsnijden(std::string_view text)
{
    return bijgesneden(text).empty();
}

// The part of text from pos on, at most n characters; empty past the end.
std::string_view deel(std::string_view text, std::size_t pos, std::size_t n = std::string_view::npos);
// The characters of a field of a line; fewer or none where the line ends
// earlier.
inline std::string_view deel(std::string_view regel, const RecordVeld &veld)
{
    return deel(regel, std::size_t(veld.begin()), std::size_t(veld.breedte));
}

// The leading number of a text: blanks are passed over wherever they stand,
// then an optional sign, digits and at most one point; reading stops at the
// first other character (a comma too), and a text without digits gives 0.
// So the leading number of a number text with a decimal comma is its whole
// part.
double voorloopGetal(std::string_view text);

// A whole number text: blanks around it allowed, an optional sign, digits and
// at most one decimal separator (comma or point). Empty or anything else
// gives no number.
std::optional<double> leesGetal(std::string_view text);

// leesGetal, with 0 for a text that is no number.
double getalOf0(std::string_view text);

enum class Afronding {
    VanNulAf, // halves away from zero
    NaarEven, // halves to the even digit
};

// Rounding works on the decimal digits of x as shown with 15 significant
// digits, so that a value that reads as a half is treated as one.
//
// x times 10^decimalen, rounded to a whole number by that rule, with the sign
// of x; nothing when the result does not fit in 2^53 (so that it and the
// number it stands for are exact doubles).
std::optional<std::int64_t> afgerondeEenheden(double x, int decimalen, Afronding afronding = Afronding::VanNulAf);

// x written with at least minCijfers integer digits (zeros in front), exactly
// decimalen decimals behind the separator, and a minus sign in front of a
// negative value that does not round to zero. A value that is no number
// counts as 0.
std::string vastFormaat(double x, int minCijfers, int decimalen, char scheiding = ',',
                        Afronding afronding = Afronding::VanNulAf);

// The text vastFormaat gives for the rounded value eenheden / 10^decimalen,
// appended to out, or written to uit (at least 64 characters of room) with
// its length returned.
void eenhedenErbij(std::string &out, std::int64_t eenheden, int minCijfers, int decimalen, char scheiding = ',');
std::size_t eenhedenTekst(char *uit, std::int64_t eenheden, int minCijfers, int decimalen, char scheiding = ',');

// x rounded to the given number of decimals, by the same rule.
double rondAf(double x, int decimalen, Afronding afronding);

// 10^n for n from 0 to 18.
std::int64_t machtVanTien(int n);

// ---------------------------------------------------------------------------
// Moments: seconds counted from 30-12-1899 00:00:00, the zero moment of a
// moment that could not be read. Days are counted from the same date.

using Moment = std::int64_t;
inline constexpr std::int64_t kSecPerDag = 86400;

// The day number of a calendar date, or nothing when the date does not exist.
std::optional<std::int64_t> dagnummer(int dag, int maand, int jaar);
void kalenderdatum(std::int64_t dagnummer, int &dag, int &maand, int &jaar);

// True for the day numbers of the years 1 to 9999, whose dates the texts
// below can write and read back.
bool isSchrijfbareDag(std::int64_t dagnummer);

// "DD-MM-YYYY" (day and month may have one digit), blanks around allowed.
std::optional<std::int64_t> leesDatum(std::string_view text);
// "HH:MM:SS" or "HH:MM" (hour and minute may have one digit), 0 to 23:59:59.
std::optional<int> leesTijd(std::string_view text);
// A date and a time separated by one or more blanks.
std::optional<Moment> leesMoment(std::string_view text);

inline std::int64_t dagVan(Moment m)
{
    return m >= 0 ? m / kSecPerDag : -((-m + kSecPerDag - 1) / kSecPerDag);
}
// The second of the day, 0 to 86399.
inline std::int64_t tijdVan(Moment m)
{
    return m - dagVan(m) * kSecPerDag;
}

std::string datumTekst(std::int64_t dagnummer); // "DD-MM-YYYY"
std::string tijdTekst(std::int64_t seconden);   // "HH:MM:SS" of the time of day (wraps at midnight)
std::string momentTekst(Moment m);              // "DD-MM-YYYY HH:MM:SS"
// The 14 digits of a moment in the order DDMMYYYYHHMMSS, written to uit or
// appended to out.
void momentCijfers(char *uit, Moment m);
void momentCijfersErbij(std::string &out, Moment m);
// n written as at least breedte digits (zeros in front), appended to out.
void cijfersErbij(std::string &out, std::int64_t n, int breedte);
