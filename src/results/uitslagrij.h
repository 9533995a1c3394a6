#pragma once

#include <QString>
#include <QStringView>

// One row of the result work table "TmpUitsl.db" while the computation
// builds it: taken from a result line, given its place, group place and
// points, and written to the table once, in ranking order. Its texts own
// no characters: the fields that are only written to the table are views,
// and the texts the computation gives the others point the same way, into
// the load's store of row texts, which holds the ranked line each row comes
// from. A row is used while that store is, and no copy of it or of its
// texts outlives it.
struct UitslagRij
{
    QString Sleutel;
    // 9999 minus the speed the bird is ranked by, as its line's sort key
    // begins: the poules' speed of a bird shown without one.
    QString Snelheidscomplement;
    int Plaatscijfer = 0;
    QString Vernr;
    QString Lidnr;
    QStringView Naam;
    QStringView Plaats;
    int Getekende = 0;
    int Mee = 0;
    QString Ringnummer;
    QStringView Tijd;
    QStringView Snelheid;
    QStringView Afstand;
    QStringView Afstand2;
    int Snelste = 0;
    QStringView Inkorfcentrum;
    QStringView NeutralisatieFaktor;
    QString SnelheidWerkelijk;
    QString Geslacht;
    QString Groep;
    int PlaatscijferGroep = 0; // stored only when above 0
    double PuntenGroep = 0;    // stored only when above 0

    // Points, set on prize rows only; the other rows keep empty fields.
    bool MetPunten = false;
    double Punten = 0;
    double PuntenAang = 0;
    double PuntenDuif = 0;
    int VolgendePlaatscijfer = 0;

    // Poule winnings, set on rows whose place won a poule prize; the other
    // rows keep empty fields.
    bool MetPoules = false;
    double Bedrag = 0; // euros
    QString Poules;    // position i the code of poule i when won, else "-"

    QString Lidnummer() const { return Vernr + Lidnr; }
};
