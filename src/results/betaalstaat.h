#pragma once

#include "frame/instellingen.h"
#include "results/poules.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class TDM;

// The two money reports of a result with poules: the prize distribution
// (per poule its entries, the places that won and what was left) and the
// payment statement (per participant of the level what he pays and what he
// won). Amounts are whole cents.

// An amount of the statement: "eeee.cc" of the absolute value (at least
// "0.cc"), blank for 0, right-aligned in 7, a "-" behind a negative amount.
// Wider amounts are shown whole.
QString BedragTekst(qint64 centen);
// The same appended to a line, then padded on the left to breedte (8 for the
// ZLU statement), without a text of its own: statements append hundreds of
// thousands of amounts.
void VoegBedragToe(QString &regel, qint64 centen, int breedte = 7);
// The same written as bytes at uit, which has room for qMax(breedte, 0)
// plus kBedragRuimte; returns the end: for a line whose figures are gathered
// before they become text.
inline constexpr int kBedragRuimte = 24;
char *SchrijfBedrag(char *uit, qint64 centen, int breedte = 7);

// What the heading lines of both reports show.
struct RapportKop
{
    QString groep;   // mode letter: "S" has its own headings
    QString clubKop; // " 1234   name place", or " Samenspel " + print name
    QString vluchtcode;
    QString losplaats;
    QString losdatum;
};

// The tab "Prijsverdeling": prizes in the order of poule and place (the
// remainder of a poule last), at most ten places a line, under the
// headings; without a prize the headings stand alone.
struct PrijsverdelingInvoer
{
    RapportKop kop;
    QString aantalDeelnemers; // as the result window shows them
    QString aantalDuiven;
    std::array<int, kAantalPoules + 1> pouleTotaal{};
    std::array<bool, kAantalPoules + 1> heeftInlegRij{};
    std::array<QString, kAantalPoules + 1> omschrijving{};
};
QStringList MaakPrijsverdeling(const PrijsverdelingInvoer &invoer, std::vector<PoulePrijs> prijzen);

// The standard costs and stakes of the levels 1 to aantalNiveaus, in cents:
// 12 for the payment statement of a result, 14 for the financial statements.
// A level without a cost row costs nothing, its poules included.
struct Kosten
{
    static constexpr int MaxNiveaus = 14;
    static constexpr int AantalPoules = PoulBestand::AantalPoules;
    struct Niveau
    {
        qint64 inlegDuif = 0;
        qint64 inlegLiefh = 0;
        qint64 uitslag = 0;
        qint64 klok = 0;
        qint64 vracht = 0;
        qint64 rekenen = 0;
        qint64 onkostDuif = 0;
        qint64 onkostLiefh = 0;
        std::array<qint64, AantalPoules + 1> poule{};
    };
    std::array<Niveau, MaxNiveaus + 1> niveaus{}; // index 0 unused
    int vrachtNiveau = 1;
    int aantalNiveaus = 12;

    // The level's costs; a level outside 1..aantalNiveaus has none.
    const Niveau &Van(int niveau) const;
};
// Reads "~TmpKost.db" and "~PoulInl.DB" once; the freight is the release's
// freight per pigeon on the freight level of the settings.
Kosten LaadKosten(TDM &dm, const Instellingen &instellingen, qint64 vrachtgeld, int aantalNiveaus = 12);

// One participant of the flight with what the statement needs of his level
// row and clocks.
struct BetaalDeelnemer
{
    QString Lidnummer;
    QString Naam;
    int Mee = 0; // all pigeons basketed
    bool invliegduiven = false;
    int klokken = 0;
    bool heeftNiveau = false; // a row at the statement's level
    int niveauMee = 0;
    int uitslagen = 0;
    std::array<int, kAantalPoules + 1> p{};
};

struct BetaalstaatInvoer
{
    RapportKop kop;
    int niveau = 1;
    std::vector<BetaalDeelnemer> deelnemers; // in table order
};
// The lines of the tab "Betaalstaat": the headings, a line per participant
// and the totals; without a participant the totals count nothing.
QStringList MaakBetaalstaat(const BetaalstaatInvoer &invoer, const Kosten &kosten,
                            const std::vector<PoulePrijs> &prijzen);

// The participants of the flight tables with their row at the level and
// their clocks, each table read once.
std::vector<BetaalDeelnemer> LeesDeelnemers(TDM &dm, int niveau);
