#pragma once

#include "base/lidnummer.h"
#include "base/recordveld.h"
#include "base/tekstafdruk.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

struct AppContext;
class ProgressSink;
class TDM;
class Table;

// The performance overviews of a season: chosen flights merged into the
// performance table "~Prestat.db" of the mode's data folder (one row per
// basketed pigeon and flight, with its distance, speed, place, points and
// prize money), and the overview of one member's pigeons printed from it.

// ----- choosing the flights -----------------------------------------------------------------

// The entry of a flight in the lists of the merge: its fields in the table
// below, a blank between two of them; the code and the site are cut or
// filled with blanks to their widths, the date stands as it is.
namespace Vluchtkeuzeregel {
enum Veld { Vluchtcode, Losplaats, Losdatum };
}
inline constexpr RecordVeld kVluchtkeuzeregel[] = {
    {"Vluchtcode", 1, 3}, {"Losplaats", 5, 20}, {"Losdatum", 26, 10}, // "DD-MM-YYYY"
};
QString Vluchtregel(const QString &code, const QString &losplaats, const QString &losdatum);

// Every release whose date and time are set, as its entry, in the order of
// the releases table.
QStringList DatumVluchten(Table &lossingen);

// The text that puts a chosen flight in its place in the merge: year (4),
// month (2), day (2) and code (3) of its entry. Flights so run by release
// date, and on one date by code.
QString Volgordetekst(const QString &vluchtregel);
// The code of an entry, without blanks after it.
QString VluchtcodeVan(const QString &vluchtregel);

// The two sorted lists of the merge dialog, "Vluchten" and "Geselecteerde
// vluchten", each with the index of its selected line (-1 for none).
// Moving a line keeps the source's index where it was, or on the last line
// when it is past the end, and none when the list is empty.
class Vluchtkeuze
{
public:
    // Every flight on the left and none chosen.
    void Vul(const QStringList &vluchten);

    const QStringList &Vluchten() const { return m_links.regels; }
    const QStringList &Gekozen() const { return m_rechts.regels; }
    int IndexVluchten() const { return m_links.index; }
    int IndexGekozen() const { return m_rechts.index; }
    void KiesVlucht(int index) { m_links.kies(index); }
    void KiesGekozen(int index) { m_rechts.kies(index); }

    // The selected line of one list to the other; nothing without one.
    void Selecteer() { verplaats(m_links, m_rechts); }
    void Deselecteer() { verplaats(m_rechts, m_links); }
    void SelecteerAlles();
    void DeselecteerAlles();

private:
    struct Lijst
    {
        QStringList regels;
        int index = -1;
        void kies(int i) { index = i >= 0 && i < regels.size() ? i : -1; }
        void voegToe(const QString &regel);
    };
    static void verplaats(Lijst &van, Lijst &naar);

    Lijst m_links;
    Lijst m_rechts;
};

// ----- the merge ------------------------------------------------------------------------------

// The rows of one flight while the merge gathers them: every basketed pigeon
// once (the first line of a ring that was basketed twice), given the
// distance and speed of its result line and the place, points and prize
// money of its prize row. Lines of pigeons that were not basketed add
// nothing.
class PrestatieVlucht
{
public:
    struct Rij
    {
        QString Lidnummer;
        QString Ringnummer;
        int Getekende = 0;
        double Afstand = 0;
        double Snelheid = 0;
        int Plaatscijfer = 0;
        double Punten = 0;
        double Bedrag = 0;
    };

    PrestatieVlucht(const QString &vluchtcode, int volgnr, int aantalDuiven)
        : m_vluchtcode(vluchtcode), m_volgnr(volgnr), m_aantalDuiven(aantalDuiven)
    {}

    // Every row of the pigeons table, of every participant; each new row is
    // told as "<code> <Lidnummer> <Getekende>e get <Ringnummer>".
    void VoegDuivenToe(Table &udp4, ProgressSink *voortgang);
    // The ranked result lines ("~uitslag"): club, member, ring, distance and
    // actual speed, the numbers read with the decimal comma or point. A
    // field that is no number throws a KorvelError.
    void VoegSnelhedenToe(const QStringList &uitslagregels);
    // The same from the file's bytes as they stand.
    void VoegSnelhedenToe(QByteArrayView uitslagbestand);
    // The prize rows of the result table ("TmpUitsl.db").
    void VoegUitslagToe(Table &uitslag);
    // The rows into the performance table.
    void Schrijf(Table &prestaties) const;

    const std::vector<Rij> &Rijen() const { return m_rijen; }
    // The ring of a pigeon row as the result lines and rows carry it: the
    // last digit of the ring year, "-" and the ring number; a German ring
    // (country "D...") in the short form the ranking gives it.
    static QString Ringnummer(QStringView ringjaar, QStringView landcode, QStringView voorloop, QStringView nummer);

private:
    // A pigeon by member (8 characters) and ring (9), each with its trailing
    // blanks dropped, as the table's key compares them, and blanks after.
    struct Sleutel
    {
        std::array<char16_t, 17> tekens;
        Sleutel(QStringView lidnummer, QStringView ringnummer);
        bool operator==(const Sleutel &) const = default;
        friend size_t qHash(const Sleutel &k, size_t seed) { return qHashBits(k.tekens.data(), sizeof k.tekens, seed); }
    };
    Rij *zoek(QStringView lidnummer, QStringView ringnummer);

    QString m_vluchtcode;
    int m_volgnr;
    int m_aantalDuiven;
    std::vector<Rij> m_rijen;
    QHash<Sleutel, qsizetype> m_index;
    QString m_veld; // room for a field of a result line
};

// The merge of the chosen flights in the current mode. The performance
// table is made anew, empty, beside the one in the mode's data folder; then
// each flight, in the order of Volgordetekst and numbered from 0, is
// computed through the result computation. A flight whose computation
// reported anything is left out and named afterwards; the others add their
// rows. The run can be stopped between two flights. The new table takes the
// place of the old one when the run ends, stopped or not; a run cut off by
// an error or a crash leaves the old one.
class PrestatieSamenvoeging
{
public:
    explicit PrestatieSamenvoeging(AppContext &context);

    // Where the calculator is looked for after the program folder (empty:
    // beside the running program).
    void SetProgrammaBestanden(const QString &map) { m_programmaBestanden = map; }

    struct Uitkomst
    {
        QStringList foutVluchten; // the codes left out, in merge order
        bool gestopt = false;
    };
    // The status texts "Bereken vlucht: <code>", a line per pigeon and at
    // the end "Samenvoegen vluchten voltooid"; progress by flight.
    Uitkomst Samenvoegen(const QStringList &vluchtregels, ProgressSink *voortgang);

    // The message that names the flights left out; empty for none.
    static QString Foutmelding(const QStringList &vluchtcodes);

    // The merge's own work on a flight that the result computation has just
    // left in the flight tables, "~uitslag" (in the program folder) and
    // "TmpUitsl.db": its rows into the new table at position volgnr. False,
    // adding nothing, when the result cannot be read.
    static bool VoegVluchtToe(TDM &dm, const QString &programmamap, Table &nieuw, const QString &code, int volgnr,
                              int aantalDuiven, ProgressSink *voortgang);

private:
    AppContext &m_ctx;
    QString m_programmaBestanden;
};

// ----- the overview per member ----------------------------------------------------------------

// Name, address, postcode and place of the member at the head of the
// overview.
struct PrestatieLid
{
    QString naam;
    QString adres;
    QString postcode;
    QString plaats;
};

// One member's overview, built from the performance table as the data
// module points it: a block per ring (122 "=", " Ringnummer: " and the ring,
// a line per flight, a totals line), 92 lines a page, each page opened by
// its title, an empty line and the column heading (and on later pages one
// more empty line). Only the member's rows are read.
class PrestatieOverzicht
{
public:
    explicit PrestatieOverzicht(TDM &dm) : m_dm(dm) {}

    static const QString Kolomkop;
    static constexpr int RegelsPerPagina = 92;

    // The overviews of one showing read the releases once; Sluit forgets
    // them and lets the performance table show all its rows again.
    void Sluit();

    // " Prijspercentage: " and the percentage at the end of the totals.
    void SetPrijsPercentages(bool aan) { m_prijsPercentages = aan; }
    QStringList Maak(const Lidnummer &lid, const PrestatieLid &gegevens);

    static QString Titel(const PrestatieLid &lid);

    // The release of a flight as its line shows it; absent when the flight
    // is no longer in the releases table.
    struct Lossing
    {
        bool gevonden = false;
        QString datum; // "DD-MM-YYYY"
        QString losplaats;
        QString weer;
    };
    static QString Vluchtregel(const Lossing &lossing, const QString &vluchtcode, double afstand, double snelheid,
                               int getekende, int aantalDuiven, int plaatscijfer, double punten, double bedrag);
    struct Totalen
    {
        int vluchten = 0;
        int prijzen = 0;
        float afstand = 0; // sums of the lines with a place, in single precision
        float punten = 0;
        float bedrag = 0;
    };
    static QString Totaalregel(const Totalen &t, bool prijsPercentage);

    // The printout: portrait, Courier New 8 points bold, line n of a page
    // at 3 units in and n x 3 + 5 units down, 92 lines a page.
    static Regelopmaak AfdrukOpmaak();

private:
    void voegRegelToe(const QString &regel);
    Lossing lossing(const QString &vluchtcode);

    TDM &m_dm;
    bool m_prijsPercentages = true;
    QStringList m_regels;
    QString m_titel;
    int m_pagina = 1;
    int m_regelTeller = 0;
    QHash<QString, Lossing> m_lossingen;
};

// A number as the overview writes it: with the decimals given, rounded to
// no more than the significant digits; in exponent form when its whole part
// alone has more digits than that. The decimal comma.
QString VastGetal(double waarde, int decimalen, int significant);
