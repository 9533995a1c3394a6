#pragma once

#include "base/recordveld.h"

#include <QString>
#include <QStringView>

#include <iterator>

// A coordinate as the tables keep it: seven digits "DDMMSSt", the degrees,
// minutes and seconds of two digits each and the tenths of a second, its
// sign kept apart. Every picture of one (the check of a typed coordinate,
// the grids, the calculator's requests, the clock-data files, the printed
// forms, the map link) takes its parts from this table.
namespace Coordinaatdeel {
enum Deel { Graden, Minuten, Seconden, Tienden };
} // namespace Coordinaatdeel

inline constexpr RecordVeld kCoordinaatdelen[] = {
    {"Graden", 1, 2},
    {"Minuten", 3, 2},
    {"Seconden", 5, 2},
    {"Tienden", 7, 1},
};
static_assert(std::size(kCoordinaatdelen) == Coordinaatdeel::Tienden + 1, "one entry per part");

inline constexpr int kCoordinaatBreedte = kCoordinaatdelen[Coordinaatdeel::Tienden].einde();

// A part of a coordinate: shorter or empty where the text ends earlier.
inline QStringView coordinaatdeel(QStringView coordinaat, Coordinaatdeel::Deel deel)
{
    return coordinaat.mid(kCoordinaatdelen[deel].begin(), kCoordinaatdelen[deel].breedte);
}

// The parts of a coordinate with the given texts between them: degrees,
// naGraden, minutes, naMinuten, seconds, voorTienden, tenths. Characters
// past the seventh belong to no part.
inline QString Coordinaatbeeld(QStringView coordinaat, QStringView naGraden, QStringView naMinuten,
                               QStringView voorTienden)
{
    using namespace Coordinaatdeel;
    QString beeld;
    beeld.reserve(kCoordinaatBreedte + naGraden.size() + naMinuten.size() + voorTienden.size());
    beeld += coordinaatdeel(coordinaat, Graden);
    beeld += naGraden;
    beeld += coordinaatdeel(coordinaat, Minuten);
    beeld += naMinuten;
    beeld += coordinaatdeel(coordinaat, Seconden);
    beeld += voorTienden;
    beeld += coordinaatdeel(coordinaat, Tienden);
    return beeld;
}
