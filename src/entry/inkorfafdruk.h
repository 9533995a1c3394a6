#pragma once

#include <QString>

class PagePainter;
class TDM;

// The basketing and arrival list of the basketing list's current
// participant ("Inkorf-/aankomstlijst"): address block, clocks, the counts
// per level with the poules, and one line per pigeon with ring, chip ring,
// arrival, clock and compartment. Before the race the arrival columns are
// blank; the same layout serves both.
//
// The page is laid out in rows of 4.5 units (196 by 290 units, portrait) in
// Courier New 11, so columns line up by characters. Body rows run from 1 to
// 59, every page carries its footer on row 61. The pigeons follow the level
// table on page 1, or start on page 2 when the participant plays poules.
//
// Reads the current rows of tbUDP1 and tbLossingen and the participant's
// rows of tbUDP2 to tbUDP4, and leaves those three on their first row. One
// call is one print job (one copy). False when the painter could not begin
// or end the job (its lastError says why).
bool DrukInkorfLijst(PagePainter &painter, TDM &dm, const QString &vluchtcode, const QString &versie);
