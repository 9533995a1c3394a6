#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct AppContext;
class MessageService;
class PagePainter;
class TDM;
class UitslagBerekening;

// One row of the result list, as "TmpUitsl.db" holds it: the fields that
// the list shows as their text, the points and amounts as numbers (0 for
// an empty field).
struct UitslagLijstRij
{
    QString Plaatscijfer;
    QString PlaatscijferGroep;
    QString Groep;
    QString VolgendePlaatscijfer;
    QString Naam;
    QString Plaats;
    QString Vernr;
    QString Afstand;
    QString Mee;
    QString AantalPrijs;
    QString Getekende;
    QString Ringnummer;
    QString Geslacht;
    QString Tijd;
    QString Snelheid;
    QString NeutralisatieFaktor;
    double Punten = 0;
    double PuntenAang = 0;
    double PuntenGroep = 0;
    double Bedrag = 0;
    QString Poules;
};

// Everything the printed result list and its text file show.
struct UitslagLijstInvoer
{
    QString groep; // mode letter
    // The settings of the lists.
    int layout = 0; // 0..4
    int puntenaftrek = 0;
    bool volgendePlaatscijferAfdrukken = false;
    bool plaatscijfersGroepenOvernemen = false; // the setting, also outside mode V
    bool kopregelsVet = true;
    bool paginanummersAfdrukken = true;
    bool woonplaatsInBestand = false;
    QString groepsNaam;
    // The club.
    QString vernr;
    QString verenigingsnaam;
    QString verenigingsplaats;
    QString afdruknaam;
    // The flight.
    QString vluchtcode;
    QString losplaats;
    QString losdatum;
    QString losUur;
    QString losMinuut;
    QString weer;
    QString aantalDeelnemers;
    QString aantalDuiven;
    bool groepsplaatsenOvernemen = false; // group places are part of this result
    QString groepDuiven;
    std::vector<UitslagLijstRij> rijen;
    // The extra text under the list; empty when there is none or it is not
    // to be printed.
    QStringList extraTekst;
};

// The result list of a computed flight in one of the five layouts of the
// settings: on paper through the page printer, or as a text file of fixed
// columns with the same title lines.
namespace UitslagLijst {

// The four title lines; in the file each starts with one more space.
QStringList Kopregels(const UitslagLijstInvoer &invoer, bool bestand);

// The lines of the text file.
QStringList Tekstbestand(const UitslagLijstInvoer &invoer);

// One copy as one job on the painter. False when the page printer aborted
// it (the font does not fit, the message has been shown) or the printer
// failed; the copies after it are then not printed.
bool Druk(PagePainter &painter, MessageService &messages, const UitslagLijstInvoer &invoer);

// The rows of "TmpUitsl.db" in ranking order, read once.
std::vector<UitslagLijstRij> LeesRijen(TDM &dm);

// The title and settings of the lists of the last computation, without
// its rows: the club, the flight as "Lossing.db" holds it, the counts of
// the computation.
UitslagLijstInvoer Kop(AppContext &context, const UitslagBerekening &berekening);

// The list of the last computation: the prize count per fancier is
// refreshed first, the extra text read when it is to be printed.
UitslagLijstInvoer Verzamel(AppContext &context, UitslagBerekening &berekening, bool extraTekstAfdrukken);

// A number in fixed notation with the decimal comma; empty when not above 0.
QString Vast(double waarde, int decimalen);

} // namespace UitslagLijst
