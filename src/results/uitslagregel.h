#pragma once

#include "calculator/rekrecords.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <iterator>

// The ranked result line of "~uitslag": 152 characters, written by the
// ranking (UdpNaarUits) and read by the result computation and the
// performance overviews. The lines sort as text into the ranking: "<" in
// column 1, the fields of Sortering, ">" in column 32, then the member.
// Every field of the line is in the table below; nothing else in the system
// counts its columns. Between two fields stands a blank, except the "."
// between club and member (column 38) and the "-" between ring year and
// ring number (column 94).
namespace Uitslagregel {
enum Veld {
    Sortering,           // the sort key: the four fields below it together
    Snelheidscomplement, // 9999 minus speed 1, six decimals, unrounded
    Tiebreak,            // 99 minus hours, minutes, seconds of the net time and
                         // 999999 minus its millionths, when the two net times
                         // differ; zeros otherwise
    EersteVolgnummer,    // marking or compartment number, in the chosen order
    TweedeVolgnummer,
    Vereniging, // club number
    Lid,        // member number within the club
    Naam,
    Woonplaats,
    Getekende,   // marking number, zeros in front
    RingJaar,    // the two digits of the ring year
    Ringnummer,  // the last digit of the ring year, "-" and the ring's
                 // number: the ring as the hens' file and the result
                 // table carry it
    RingCijfers, // the ring's own number, seven digits
    Tijd,        // net arrival HH.MM.SS
    Snelheid,    // speed 1 in m/min, three decimals; blank when the two
                 // net times differ
    Afstand,     // km, three decimals
    Mee,         // the member's number basketed in the level
    Inkorfcentrum,
    NFVlag,            // "N" when a neutralisation factor was applied
    SnelheidWerkelijk, // speed 2 in m/min, three decimals
    Volgorde,          // the bird's order within its fancier, right-aligned
};
} // namespace Uitslagregel

inline constexpr RecordVeld kUitslagVelden[] = {
    {"Sortering", 2, 30},
    {"Snelheidscomplement", 2, 11},
    {"Tiebreak", 13, 13},
    {"EersteVolgnummer", 26, 3},
    {"TweedeVolgnummer", 29, 3},
    {"Vereniging", 34, 4},
    {"Lid", 39, 4},
    {"Naam", 44, 20},
    {"Woonplaats", 65, 22},
    {"Getekende", 88, 3},
    {"RingJaar", 92, 2},
    {"Ringnummer", 93, 9},
    {"RingCijfers", 95, 7},
    {"Tijd", 103, 8},
    {"Snelheid", 112, 8},
    {"Afstand", 121, 8},
    {"Mee", 130, 3},
    {"Inkorfcentrum", 134, 4},
    {"NFVlag", 139, 1},
    {"SnelheidWerkelijk", 141, 8},
    {"Volgorde", 150, 3},
};

static_assert(std::size(kUitslagVelden) == Uitslagregel::Volgorde + 1, "one entry per field");

inline constexpr int kUitslagregelLengte = 152;

// A field of a result line, shorter or empty where the line ends earlier.
inline QStringView uitslagveld(const QString &regel, Uitslagregel::Veld veld)
{
    return QStringView(regel).mid(kUitslagVelden[veld].positie - 1, kUitslagVelden[veld].breedte);
}

// The same on a line's Windows-1252 bytes, one byte a character.
inline QByteArrayView uitslagveld(QByteArrayView regel, Uitslagregel::Veld veld)
{
    const qsizetype van = kUitslagVelden[veld].positie - 1;
    if (van >= regel.size())
        return {};
    return regel.sliced(van, std::min<qsizetype>(kUitslagVelden[veld].breedte, regel.size() - van));
}
