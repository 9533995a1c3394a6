#pragma once

#include "overviews/kampstand.h"

#include <QString>
#include <QStringList>

#include <optional>

class MessageService;
class TDM;

// The championships of one mode: "KampSrt.DB" (name, two title lines, the
// number of worst flights dropped) and "KampVlu.DB" (the flights of each)
// in the mode's data folder, kept through the data module's tbKampSrt and
// tbKampVlu. tbKampVlu follows the current championship of tbKampSrt.
//
// Each operation that the user starts tells the user itself what it refused
// or asks what it must ask, through the message service.
class Kampioenschapbeheer
{
public:
    Kampioenschapbeheer(TDM &dm, MessageService &messages) : m_dm(dm), m_msg(messages) {}

    // Closes both tables, points them at the mode's data folder, creates a
    // missing table (KampSrt.DB seeded with the seven championships) and
    // opens them, the flights following the championships.
    void SetGroep(const QString &letter);
    QString GetGroep() const { return m_groep; }
    QString GetDatamap() const { return m_datamap; }
    // Creates whichever of the two tables is missing; an existing one is
    // never touched.
    void MaakTabellen();
    // Appends a championship with its defaults ("Stand " + name as first
    // title line) and posts it.
    void VoegKampioenschapToe(const QString &naam);

    // The name typed in "Nieuw kampioenschap": refused when empty or blank,
    // when it holds ".", "," or "\" or when it exists (thrown with the
    // reason); else added and made current.
    void NieuwKampioenschap(const QString &naam);
    // Asks, then deletes the current championship with its flights in one
    // transaction. True when deleted.
    bool VerwijderKampioenschap();
    // The name of the current championship, empty when there is none.
    QString HuidigeNaam() const;
    // Refuses a code shorter than three characters and a flight that the
    // current championship holds already (thrown with the reason); else
    // adds the flight.
    void VoegVluchtToe(const QString &vluchtcode);
    // Asks, then deletes the current flight. True when deleted.
    bool VerwijderVlucht();
    QString HuidigeVlucht() const;

    // Posts what was typed into the current championship's title lines and
    // number of dropped flights.
    void Bewaar();

    // A championship with its flights in code order; none when it is not
    // in the table.
    std::optional<Kampioenschap> Lees(const QString &naam);
    std::optional<Kampioenschap> Huidig();
    // Every championship's name, in name order.
    QStringList Namen();
    // Makes the championship current; false when it does not exist.
    bool GaNaar(const QString &naam);
    void EersteRij();

    // Posts what is being edited and closes both tables.
    void Sluit();

    // The option "tevens voor duifkampioenschap laten vervallen" between
    // runs: nothing when it was never written.
    static std::optional<bool> LeesDuifkOptie();
    static void SchrijfDuifkOptie(bool aan);

private:
    TDM &m_dm;
    MessageService &m_msg;
    QString m_groep;
    QString m_datamap;
};
