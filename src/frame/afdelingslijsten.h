#pragma once

#include "base/recordveld.h"

// The three lists in Data/ that place the clubs: "VerAfd.cfg" (club to
// division), "AfdSec.cfg" (division to sector) and "VerRay.cfg" (club to
// rayon), a line each, its fields in the tables below. The character
// between the two fields of a line is not read. The program reads the
// clubs of "VerAfd.cfg" for the ZLU list of mode Z, and all three for the
// report list by division, sector or rayon.

namespace VerAfd {
enum Veld { Vernr, Afdeling };
}
inline constexpr RecordVeld kVerAfdRegel[] = {{"Vernr", 1, 4}, {"Afdeling", 6, 2}};

namespace AfdSec {
enum Veld { Afdeling, Sector };
}
inline constexpr RecordVeld kAfdSecRegel[] = {{"Afdeling", 1, 2}, {"Sector", 4, 2}};

namespace VerRay {
enum Veld { Vernr, Rayon };
}
inline constexpr RecordVeld kVerRayRegel[] = {{"Vernr", 1, 4}, {"Rayon", 6, 2}};
