#pragma once

#include "results/uitslagrij.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class Instellingen;
class MessageService;
class TDM;

// Poules 1 to 25 are played on a result; the flight tables carry more
// counts and the settings more poules, which play no part here.
inline constexpr int kAantalPoules = 25;

// One poule entry of a prize bird, or one series of a member's birds, as
// the scratch table "~TmpSer.db" holds it. Slots are numbered 0..3.
struct PouleSerie
{
    int PouleNr = 0;
    QString Lidnummer;
    int SerieNr = 0;
    double TotSnelheidInv = 0;
    std::array<int, 4> Plaatscijfer{};
    std::array<int, 4> Getekende{};
    std::array<float, 4> Snelheid{};

    double TotaleSnelheid() const;
};

// One prize of "~Prijzen.db": "P" for an entry that won, "O" for what is
// left of the pot (place 9999, no member).
struct PoulePrijs
{
    int PouleNr = 0;
    int Plaatscijfer = 0;
    QString PrijsOver;
    QString Lidnummer;
    int Getekende = 0;
    qint64 Bedrag = 0; // euro cents
};

// What the poules of one result stand on besides its rows and the payout
// settings.
struct PouleInvoer
{
    QString vluchtcode;
    QString losplaats;
    QString losdatum; // "DD-MM-YYYY"; its day decides the date poule
    QString clubKop;  // the heading line of the series tab
    // By poule number 1..25 (index 0 unused): the entries of the level, the
    // stake in cents, and the description of the stake row (none: no row).
    std::array<int, kAantalPoules + 1> pouleTotaal{};
    std::array<qint64, kAantalPoules + 1> inleg{};
    std::array<bool, kAantalPoules + 1> heeftInlegRij{};
    std::array<QString, kAantalPoules + 1> omschrijving{};
    // The members with a row at the result's level: their entries P1..P25.
    QHash<QString, std::array<int, kAantalPoules + 1>> deelnames;
    // Members' names for the series tab.
    QHash<QString, QString> namen;
};

// The poules of one result: every prize bird that a member entered in a
// poule gets its entry (alone, or in a series of 2 to 4 of the member's
// birds), each poule's pot (stake times entries, at least the guarantee) is
// paid out to the fastest entries by the poule's payout kind, and what is
// left goes to a remainder row. The won amounts and the codes of the won
// poules are put on the result rows.
//
// Entries are ordered by the speed the result is ranked by, also for a bird
// whose shown speed is blank because it was neutralised.
class PouleBerekening
{
public:
    PouleBerekening(const Instellingen &instellingen, MessageService &messages);

    // Rows in ranking order; their Bedrag and Poules are set.
    void Bereken(std::vector<UitslagRij> &rijen, const PouleInvoer &invoer);

    const std::vector<PouleSerie> &Series() const { return m_series; }
    // In the order they were made: poule by poule, fastest entry first,
    // the remainder last.
    const std::vector<PoulePrijs> &Prijzen() const { return m_prijzen; }
    // The lines of the tab "Series": its headings, then a line per won
    // series. Without one the headings stand alone, with nothing to print.
    const QStringList &SerieRegels() const { return m_serieRegels; }
    bool HeeftSerieRegels() const { return m_gewonnenSerie; }

    // The speed a result row is ranked by: 9999 less its speed complement,
    // to three decimals, in single precision.
    static float Rangsnelheid(const UitslagRij &rij);
    // An amount of cents as "eeee.cc", at least "0.cc", right-aligned in 7
    // and never cut.
    static QString CentenTekst(qint64 centen);

private:
    void MaakSeries(const std::vector<UitslagRij> &rijen, const PouleInvoer &invoer);
    void VoegOnaangewezenSerieToe(int poule, int grootte, const UitslagRij &rij, float snelheid);
    void VoegAangewezenSerieToe(int poule, int grootte, const UitslagRij &rij, float snelheid);
    void NieuweSerie(int poule, int serie, const UitslagRij &rij, float snelheid);
    void BerekenPrijzen(const PouleInvoer &invoer);
    void SchrijfPrijs(const PouleInvoer &invoer, int poule, const PouleSerie *winnaar, qint64 bedrag,
                      const QString &soort);
    void PrijzenInUitslag(std::vector<UitslagRij> &rijen) const;
    PouleSerie *zoekSerie(int poule, const QString &lid, int serie);

    const Instellingen &m_inst;
    MessageService &m_messages;
    std::vector<PouleSerie> m_series;
    QHash<QString, std::size_t> m_serieIndex; // poule, member and series number
    std::vector<PoulePrijs> m_prijzen;
    QStringList m_serieRegels;
    bool m_gewonnenSerie = false;
};

// Gathers what the poules need from the data module: the stakes of the
// level from "~PoulInl.DB" and the members' names from "Leden.db", each read
// once.
void LeesPouleInleg(TDM &dm, int niveau, PouleInvoer &invoer);
QHash<QString, QString> LeesLedennamen(TDM &dm);

// Recreates "~TmpSer.db" and "~Prijzen.db" with the entries and prizes.
void SchrijfPouletabellen(TDM &dm, const PouleBerekening &berekening);
