#pragma once

#include <QString>
#include <QStringList>

class TDM;

// The pigeons of the loaded flight ("UDP4.db", every participant) checked
// against the ring register "Hoklijst.db": each pigeon is looked up by the
// register's key (club and member from its member number, ring year, no
// prefix, ring number). One line per pigeon that is missing,
// "<member number>.<marking number in 3 with zeros>  <year>-<ring>  staat
// niet op hoklijst", in the flight's order; the single line
// "*** Alle duiven staan op de hoklijst ***" when none is. The pigeons are
// linked to their participant again afterwards.
QStringList ControleerHoklijst(TDM &dm);

// The error report with the check above it: the check's lines, then those
// of the last computation's report "~fouten" in the program folder (none
// when the file is missing).
QStringList HoklijstRapport(TDM &dm, const QString &programmamap);
