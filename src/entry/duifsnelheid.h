#pragma once

#include "entry/geopendevlucht.h"

#include <QString>

struct AppContext;
class Table;

// The distance and speed of one pigeon through the calculator, shown beside
// the pigeon while arrival times are typed. The pigeon is the current row of
// tbUDP4, its flight the current row of tbLossingen; the coordinates of the
// release site and of the member are those the form found for them.
class DuifSnelheid
{
public:
    explicit DuifSnelheid(AppContext &context);

    enum class Uitkomst {
        GeenKlok,    // the pigeon's clock is not a clock of the participant
        Correct,     // the labels hold the answer
        Fout,        // the calculator gave an error code (its text was shown)
        NietGerekend // no usable answer: not started, none, or not this pigeon's (the reason was shown)
    };
    struct Resultaat
    {
        Uitkomst uitkomst = Uitkomst::NietGerekend;
        QString afstand;  // km, leading zeros as blanks; empty unless Correct
        QString snelheid; // m/min the same way; empty without an arrival time
    };

    // metSnelheid: the arrival time as shown has 6 characters and is not six
    // blanks (speed and distance), else the distance only. vroegste: the
    // basketing list's earliest-arrival rule turns a correct answer into
    // code 18 when the arrival lies before the release's earliest reporting
    // time; the arrival reports leave it out. naam: the member's name for
    // the error message.
    //
    // A pigeon whose clock is missing asks "Geen geldig kloknummer" and, on
    // Yes, empties its arrival time and day. The clock table is left on the
    // pigeon's clock.
    Resultaat Bereken(const Coordinaten &losplaats, const Coordinaten &lid, const QString &naam, bool metSnelheid,
                      bool vroegste);

    // The request line of the pigeon on which tbUDP4 stands, its clock the
    // current row of tbUDP3.
    QString MaakVerzoek(const Coordinaten &losplaats, const Coordinaten &lid, bool metSnelheid) const;

    // "018" when the pigeon's arrival (day DDMM, time hhmmss) lies before the
    // earliest reporting time of the release row, else "000".
    static QString ControleerVroegste(const Table &lossing, const QString &aankomstdag, const QString &aankomsttijd);

private:
    AppContext &m_ctx;
};
