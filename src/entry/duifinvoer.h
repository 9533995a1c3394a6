#pragma once

#include "entry/duifsnelheid.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct AppContext;
class InkorfLijst;

// The entry of the clocks and pigeons of the basketing list's current
// participant: the arrival time with its shorthand, its clock and its day,
// the ring year and number with their completion, the look-up of a ring in
// the participant's loft list by its last three digits, the duplicate-ring
// check, the loft-list check, the hand marking of changed times, deleting a
// clock or a pigeon, and the live distance and speed of the pigeon.
//
// Each operation works on the current rows of the flight tables (the pigeon
// of tbUDP4, the clock of tbUDP3) as the form's field handlers do, and says
// where the focus should go next; the form only moves the focus. What was
// typed last carries over from pigeon to pigeon and from one participant to
// the next, so the shorthand keeps working across participants.
class DuifInvoer
{
public:
    // The controls the focus may be sent to.
    enum class Veld {
        Geen,
        Aankomsttijd,
        Aankomstdag,
        RingJaar,
        RingNummer,
        Gummi1,
        DuifToevoegen,
        KlokToevoegen,
    };

    DuifInvoer(AppContext &context, InkorfLijst &lijst);

    // The ring picker: the chosen line's index, nothing when it was left
    // without OK.
    void SetRingKiezer(std::function<std::optional<int>(const QStringList &)> kiezer) { m_kiezer = std::move(kiezer); }

    // A typed arrival time completed from the last full one: 1 to 5
    // characters replace the end of a 6-character base ("47" after 101530
    // gives 101547); anything else stays as typed.
    static QString VulTijdAan(const QString &getypt, const QString &laatste);
    // A typed ring number completed in the same way from a 7-character base.
    static QString VulRingAan(const QString &getypt, const QString &laatste);

    // True when the participant has a clock and the clock grid's clock has
    // a number; else the message and false.
    bool KlokAanwezig();

    // The arrival time of the current pigeon: the row posted, the clock and
    // arrival day taken from the current clock when the pigeon has none, the
    // shorthand completed, and the question when a day is left without a
    // time. A time typed without a clock is removed.
    Veld VerwerkAankomsttijd();

    // Entering and leaving the arrival-time field; leaving marks a changed
    // time as typed by hand ("KRH"), and a changed time of a chip-ringed
    // pigeon as changed since the electronic clock was read.
    void AankomsttijdBinnen();
    Veld AankomsttijdVerlaten();
    // Enter in the arrival-day field: posted, completed, computed; Geen
    // when the computation failed and the focus stays.
    Veld AankomstdagEnter();
    // Leaving the arrival-day field computes the speed of a pigeon with a
    // time.
    void AankomstdagVerlaten();
    // With the entry fields on "tijden": moves to the next pigeon unless the
    // table is past its last one or no longer stands on this pigeon.
    void VolgendeDuif(int getekende);

    // Leaving the ring-year field: a one-digit year becomes a full one.
    void RingJaarVerlaten();
    // Entering and leaving the ring-number field: completion, the duplicate
    // check against the participant's other pigeons and the loft-list check.
    void RingNummerBinnen();
    Veld RingNummerVerlaten();

    // The participant's loft-list rings whose number ends (positions 5-7) in
    // the three typed characters: one fills year, number and sex, several
    // are offered in the ring picker, none is reported.
    Veld ZoekRingInHoklijst(const QString &drie);
    // The pigeon's ring looked up in the participant's loft list: a found
    // ring gives the pigeon its sex when it has none; a missing ring asks
    // whether to correct it.
    Veld ControleerHoklijst();

    // The field the ring is typed in first: the number with the loft-list
    // completion on, else the year.
    Veld RingVeld() const;

    // Asks, then deletes the current clock or pigeon.
    void VerwijderKlok();
    void VerwijderDuif();

    // The distance and speed of the current pigeon through the calculator,
    // with the release's earliest-arrival rule. True when nothing was
    // computed (the list not ready, no release date and time, no
    // coordinates of the site or of the member: the tables then stand on
    // another row, whose coordinates are not used) or the answer was
    // correct; false when the pigeon's clock is not the participant's (after
    // the question whether to clear its arrival), when the calculator gave
    // no usable answer, or when its answer code is not "000" (after the
    // message). A run that reached the calculator leaves the labels as its
    // answer says: both empty unless the answer was correct.
    bool BerekenSnelheid();
    // The label texts: the distance in km and, for a pigeon with an arrival
    // time, the speed in m/min, each with its leading zeros as blanks.
    const QString &Afstand() const { return m_afstand; }
    const QString &Snelheid() const { return m_snelheid; }
    void WisSnelheid() { m_snelheid.clear(); }

    // What the form keeps between fields, open for it and for tests.
    QString LaatsteAankomsttijd;
    QString VorigeAankomsttijd;
    QString LaatsteRingNummer;
    QString VorigeRingNummer;
    QString VorigeRingJaar;

private:
    // What a pigeon takes from a ring of the loft list offered in the ring
    // picker: its year, number and sex (only an "M" or a "V").
    struct Ringkeuze
    {
        QString jaar;
        QString nummer;
        QString geslacht;
    };

    void bewerk();
    bool post();
    Veld neemKeuze(const Ringkeuze &keuze);

    AppContext &m_ctx;
    InkorfLijst &m_lijst;
    DuifSnelheid m_duifSnelheid;
    QString m_afstand;
    QString m_snelheid;
    std::function<std::optional<int>(const QStringList &)> m_kiezer;
};
