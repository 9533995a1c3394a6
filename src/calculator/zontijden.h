#pragma once

#include "base/recordveld.h"

#include <cstdint>
#include <string>

class HerleiMeldingen;
struct HerleiState;

// Sunrise, sunset and the night windows of the release day and the seven
// days after it.

// Sunrise (soort 0) or sunset (soort 1) at lat, lon (decimal degrees, north
// and east positive) on the day with that day number, in seconds after
// midnight local time at a fixed two hours after universal time whatever the
// date; it may pass midnight. Throws RekenFout where the sun does not rise
// or set.
std::int64_t ZonSeconden(double lat, double lon, std::int64_t datum, int soort);

// The same as the text "HH:MM:SS" (the hours may pass 23).
std::string ZonOpOnder(double lat, double lon, std::int64_t datum, int soort);

// A sun time rounded to the whole minute (30 seconds or more go up), as the
// rows show it. Throws RekenFout for a text that is no time.
std::string ZonTijdOpMinuut(const std::string &tijd);

// Fills the day rows of the state by the rule set in OptMethode: from the
// almanac at the rule set's reference place (rule sets 2, 3, 11), from the
// yearly table (rule set 10), or not at all (the others); then the
// neutralised seconds of nights 0 to 6. Answer code 26 while it works and 0
// when done; a RekenFout leaves 26. A missing or empty yearly table shows
// its message and throws HerleiEinde.
void RekenZonTijden(HerleiState &state, HerleiMeldingen &meldingen);

// A line of the yearly table "ZLUneut<year>": a day's date, sunrise and
// sunset in local clock time, nothing between the fields.
namespace Neutralisatieregel {
enum Veld {
    Dag,
    Maand,
    Jaar, // four digits
    ZonOpUur,
    ZonOpMinuut,
    ZonOnderUur,
    ZonOnderMinuut,
};
} // namespace Neutralisatieregel

inline constexpr RecordVeld kNeutralisatieregel[] = {
    {"Dag", 1, 2},          {"Maand", 3, 2},           {"Jaar", 5, 4}, {"ZonOpUur", 9, 2}, {"ZonOpMinuut", 11, 2},
    {"ZonOnderUur", 13, 2}, {"ZonOnderMinuut", 15, 2},
};
