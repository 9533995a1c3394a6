#pragma once

#include "base/recordveld.h"

// The layouts of the two records that the main program and the calculator
// exchange, the request of ~RekIn and the answer of ~RekUit, and of the
// method line of RekIn.cfg. Each layout is the one table of fields below;
// nothing else in the system counts their columns. Plain data, so that the
// calculator, which carries no Qt, and the calculator client of the main
// program read the same tables.

// ---------------------------------------------------------------------------
// The request: 115 characters and CR LF.

namespace RekIn {
enum Veld {
    Soort,     // "0" distance and speed, "2" distance only; "1" and "3" shown in the window
    Lidnummer, // club (4) and member (4)
    Kenmerk1,  // Kenmerk1..3: the caller's identification of the bird, copied back
    Kenmerk2,
    Kenmerk3,
    Jaar,          // year of every moment below
    LatLiefhebber, // coordinates: sign, DDMMSS, comma, tenths
    LonLiefhebber,
    LatLosplaats,
    LonLosplaats,
    Lossing, // moments: DDMMHHMMSS
    MKAanslag,
    MKAfslag,
    LKAfslag,
    Aankomst,
    Kloktype, // "0" mechanical, "1" computer clock, "2" electronic system
};
} // namespace RekIn

inline constexpr RecordVeld kRekInVelden[] = {
    {"Soort", 1, 1},         {"Lidnummer", 2, 8},     {"Kenmerk1", 10, 3},      {"Kenmerk2", 13, 3},
    {"Kenmerk3", 16, 9},     {"Jaar", 25, 4},         {"LatLiefhebber", 29, 9}, {"LonLiefhebber", 38, 9},
    {"LatLosplaats", 47, 9}, {"LonLosplaats", 56, 9}, {"Lossing", 65, 10},      {"MKAanslag", 75, 10},
    {"MKAfslag", 85, 10},    {"LKAfslag", 95, 10},    {"Aankomst", 105, 10},    {"Kloktype", 115, 1},
};

// ---------------------------------------------------------------------------
// The answer: 186 characters and CR LF.

namespace RekUit {
enum Veld {
    Verzoek,      // the request's 115 characters
    Afstand,      // km: 4 digits, decimal comma, 6 digits
    Snelheid1,    // m/min, the same form
    ZuivereTijd1, // net arrival: DDMMHHMMSS.ffffff
    Foutcode,     // three digits, 000 when computed
    Snelheid2,
    ZuivereTijd2,
    NFVlag, // "N" when a neutralisation factor was applied
};
} // namespace RekUit

inline constexpr RecordVeld kRekUitVelden[] = {
    {"Verzoek", 1, 115},  {"Afstand", 116, 11},   {"Snelheid1", 127, 11},    {"ZuivereTijd1", 138, 17},
    {"Foutcode", 155, 3}, {"Snelheid2", 158, 11}, {"ZuivereTijd2", 169, 17}, {"NFVlag", 186, 1},
};

// ---------------------------------------------------------------------------
// The method line: the first line of RekIn.cfg. It starts with the code of
// the rule set ("NVT", "OL", "ML", "ZLU", "NFO18", ...), which the calculator
// knows by the line's first characters whatever follows them. After the
// three characters of "ZLU" (and of "INT") stands the race's shortest
// distance in metres, of which the calculator reads the whole kilometres.

namespace RekInCfg {
enum Veld {
    KortsteAfstand,    // metres, zeros in front
    KortsteKilometers, // its first four digits
};
} // namespace RekInCfg

inline constexpr RecordVeld kRekInCfgVelden[] = {
    {"KortsteAfstand", 4, 7},
    {"KortsteKilometers", 4, 4},
};
