#pragma once

#include "base/snelh.h"
#include "entry/geopendevlucht.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

struct AppContext;

// The basketing list's options in the user's settings store, in the order
// in which they are read.
struct InkorfOpties
{
    bool HoklijstControleBijInvoer = false;
    bool GummiesInbrengen = false;
    bool AankomstdagOverslaan = false;
    bool GrootLedenScherm = false;
    int VerkorteRingInvoer = 0;
    int InvoerVelden = 0;
};

// What the participant dialog hands back after OK when a participant is
// added: the member key as typed, the count as typed, the level ticks and
// the fly-in tick.
struct DeelnemerInvoer
{
    QString lidnummer;
    QString aantalDuiven;
    std::array<bool, 14> mee{};
    std::array<bool, 14> uitslag{};
    bool invliegduiven = false;
};

// The basketing list of one flight: what TfmInkorfLijst does with the
// flight tables, the release and the members. It keeps the participants with
// their number basketed, ticks and level grid, and saves the flight back
// (write, read back, complete the levels, write again) when another flight
// is chosen, before the settlement strip and when the form closes.
//
// Every operation that moves the current participant ends by showing the
// participant again (ToonDeelnemer), so a form reads the panel from here
// afterwards. Showing a participant and writing the flight both save the
// level grid first when it holds changes: whatever command leaves a
// participant, his levels are kept.
class InkorfLijst : public GeopendeVlucht
{
public:
    explicit InkorfLijst(AppContext &context);

    // ---- What the form supplies.

    // The day whose year the release year is compared with (today unless set).
    void SetVandaag(const QDate &dag) { m_vandaag = dag; }

    // ---- The openers, before the form is shown.

    void SetStartLidnummer(const QString &lidnummer) { m_startLidnummer = lidnummer; }

    // ---- The form as a whole.

    // The activation: mode folder, options, empty flight tables, the flight
    // of SetVluchtcode loaded (or the selector shown when there is none),
    // the start participant, the participant shown and the release-year
    // warning.
    void Activeer();
    // Shows the current participant: clocks, level grid, member name (or
    // "Onbekend"), ticks and rings. Cells of the grid not yet saved are saved
    // first, into the rows of the participant they were typed for.
    void ToonDeelnemer() override;
    // The closing: level grid and flight saved, options written.
    void Sluit();

    // ---- Participants, levels and poules.

    // After the participant dialog returned OK in mode 0: the checks in
    // their order, then the participant added.
    void ToevoegenNaKeuze(const DeelnemerInvoer &invoer);
    bool IsDeelnemer(const QString &lidnummer);
    void VoegDeelnemerToe(const QString &lidnummer, const DeelnemerInvoer &invoer);
    // After the participant dialog in mode 1: the new count on OK (nothing
    // on Cancel), then the level grid saved in either case.
    void WijzigAantal(const std::optional<QString> &aantalDuiven);
    void ZetInvliegduiven(bool aan);
    void ZetZondagSpeler(bool aan);
    // A click in the level grid: false (after the message) when there is no
    // participant; the grid is checked in every case.
    bool RasterGeklikt();
    void ControleerNiveauRaster();
    // Checks the grid and writes it into the level rows of the participant
    // it was filled for, also when the participant list has moved on since;
    // a grid of a participant removed meanwhile is dropped.
    void BewaarNiveauRaster();
    // Saves grid and flight for the statement of the participant, shows it
    // (the statement of the flight code and Lidnummer), then stands on the
    // participant again.
    void Afrekenstrook();
    void SetToonAfrekenstrook(std::function<void(const QString &vluchtcode, const QString &lidnummer)> toon)
    {
        m_toonAfrekenstrook = std::move(toon);
    }

    // ---- Clocks and pigeons of the current participant.

    // The numbers of his clocks in key order.
    void VulKloknummers();
    const QList<int> &Kloknummers() const { return m_kloknummers; }
    // The number a new clock gets (last clock + 1, or 1); throws KorvelError
    // without a participant.
    int VoorstelKloknummer();
    // True when the participant basketed pigeons; else the message.
    bool HeeftIngekorfd();
    // The first free pigeon number above the current pigeon's.
    int VolgendeGetekende();
    // After the add-pigeon dialog: a new pigeon without a ring year gets
    // the ring year typed last.
    void NaDuifToevoegen();

    // ---- State for the form.

    TSnelheid &Snelheid() { return m_snelheid; }
    InkorfOpties &Opties() { return m_opties; }
    int GetAantalIngekorfd() const { return m_aantalIngekorfd; }
    bool IsInvliegduiven() const { return m_invliegduiven; }
    bool IsZondagSpeler() const { return m_zondagSpeler; }
    // The rings of the participant's pigeons, an entry each: the ring
    // (RingTekst) followed by the pigeon's marking number.
    const QStringList &Ringen() const { return m_ringen; }
    QStringList &Ringen() { return m_ringen; }
    static constexpr int kRingBreedte = 9;
    // Ring year and number together, filled with blanks to kRingBreedte.
    static QString RingTekst(const QString &jaar, const QString &nummer)
    {
        return (jaar + nummer).leftJustified(kRingBreedte, QLatin1Char(' '));
    }
    QString &LaatsteRingJaar() { return m_laatsteRingJaar; }

protected:
    void VoorBewaren() override;

private:
    // Saves the grid when a cell of it changed since it was filled or saved.
    void bewaarGewijzigdRaster();
    void leesOpties();
    void schrijfOpties();
    void jaarWaarschuwing();

    TSnelheid m_snelheid;
    InkorfOpties m_opties;
    QDate m_vandaag;
    QString m_startLidnummer;
    int m_aantalIngekorfd = 0;

    bool m_invliegduiven = false;
    bool m_zondagSpeler = false;
    QList<int> m_kloknummers;
    QStringList m_ringen;
    QString m_laatsteRingJaar;
    std::function<void(const QString &, const QString &)> m_toonAfrekenstrook;
};
