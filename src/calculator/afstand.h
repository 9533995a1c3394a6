#pragma once

#include <string_view>

struct HerleiState;

// Coordinates of a request and the distance between loft and release site.

// The coordinates CheckGPS judges, numbered as its answer codes count them.
namespace Coordinaat {
enum Index : int { LatLiefhebber = 0, LonLiefhebber = 1, LatLosplaats = 2, LonLosplaats = 3 };
} // namespace Coordinaat

// Judges one coordinate text (sign, DDMMSS, comma, tenths) of the given
// Coordinaat index and sets the answer code: 0, or 22 + index out of range,
// 29 + index empty or a bad character, 34 + index minutes or seconds above 59.
void CheckGPS(HerleiState &state, std::string_view coordinaat, int index);

// A text of the form of a coordinate: blanks around it, an optional sign,
// one to six digits (DDMMSS) and, optionally, a comma or point with the
// tenths. Nothing about its ranges: "+995999,9" has the form. An empty text,
// letters or two numbers have not, and geodec would read them as 0 or as
// their first number only.
bool HeeftCoordinaatVorm(std::string_view coordinaat);

// A coordinate text in decimal degrees, negative for south and west; the
// seconds are taken to two decimals. Any text gives a number.
double geodec(std::string_view coordinaat);

// Distance in metres between point 1 and point 2 (decimal degrees) on the
// ellipsoid. Throws RekenFout when the formula has no value (coinciding
// points can give that).
double simpel_distance(double long1, double lat1, double long2, double lat2);

// The distance between the loft and the release site of TxtEin (their
// latitudes and longitudes) into TxtAfstand (km, six decimals, decimal
// comma).
// Answer code 27 while it works, 0 when done; a RekenFout leaves 27 and
// TxtAfstand as it was.
void BerekenAfstand(HerleiState &state);
