#pragma once

#include "masterdata/afstlosp.h"

#include <QString>

class CalculatorClient;
class TDM;

// The distance map of the flight in the flight tables: the distance from
// the flight's release site (losplts.db, by the release of the code) to the
// loft of every participant, asked of the calculator in one run of
// distance-only requests. A participant whose member is not in the members
// table of the mode is not asked for and not on the map. The map follows
// the participants' order (member key), not the distances. The flight
// tables are only read; tbUDP1 ends on its first row.
//
// Throws KorvelError "Losplaats niet bekend!" when the flight's release or
// its site is missing, CalculatorError or FileError when the calculator
// gives no answers.
Afstandenkaart BerekenAfstandenkaartVlucht(TDM &dm, CalculatorClient &client, const QString &vluchtcode);
