#pragma once

#include "base/snelh.h"
#include "entry/niveauraster.h"
#include "udp/verutil.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

struct AppContext;
class Table;

// The flight chosen in the flight selector.
struct VluchtKeuze
{
    QString vluchtcode;
    QString losplaats;
    QString losdatum; // "DD-MM-YYYY"
};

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

// Coordinates as stored: degrees, minutes, seconds and tenths (7 digits);
// teken "-" for a longitude west of Greenwich.
struct Coordinaten
{
    QString latitude;
    QString longitude;
    QString teken;
};

// The basketing list of one flight: what TfmInkorfLijst does with the
// flight tables, the stored flight file "QXDN<code>" of the mode folder, the
// release and the members. It opens a flight (the tables filled from its
// file), keeps the participants with their number basketed, ticks and level
// grid, and saves the flight back (write, read back, complete the levels,
// write again) when another flight is chosen, before the settlement strip
// and when the form closes. Nothing is written while no flight is open.
//
// The current participant is the current row of tbUDP1; every operation
// that moves it ends by showing the participant again (ToonDeelnemer), so a
// form reads the panel from here afterwards.
class InkorfLijst : private UdpBulkLuisteraar
{
public:
    explicit InkorfLijst(AppContext &context);
    InkorfLijst(const InkorfLijst &) = delete;
    InkorfLijst &operator=(const InkorfLijst &) = delete;
    ~InkorfLijst() override;

    // ---- What the form supplies.

    // The flight selector: the chosen flight, or nothing when it was
    // cancelled. It leaves tbLossingen on the chosen flight.
    void SetVluchtKiezer(std::function<std::optional<VluchtKeuze>()> kiezer) { m_kiezer = std::move(kiezer); }
    // Told when long work starts (true) and ends (false): the hourglass.
    void SetBezig(std::function<void(bool)> bezig) { m_bezig = std::move(bezig); }
    // Told once around work that fills or rewrites the flight tables (a
    // load, a save, a removal), so that grids do not follow every row.
    void SetBulkLuisteraar(UdpBulkLuisteraar *luisteraar) { m_luisteraar = luisteraar; }
    // The day whose year the release year is compared with (today unless set).
    void SetVandaag(const QDate &dag) { m_vandaag = dag; }

    // ---- The openers, before the form is shown.

    // Keeps the code and puts tbLossingen on its release; a code that is not
    // a release leaves no flight, so the activation asks for one.
    void SetVluchtcode(const QString &code);
    void SetStartLidnummer(const QString &lidnummer) { m_startLidnummer = lidnummer; }

    // ---- The form as a whole.

    // The activation: mode folder, options, empty flight tables, the flight
    // of SetVluchtcode loaded (or the selector shown when there is none),
    // the start participant, the participant shown and the release-year
    // warning.
    void Activeer();
    // Saves the open flight, then lets the user choose another; a cancelled
    // choice keeps the open flight.
    void WisselVlucht();
    void LaadVlucht();
    // Writes the open flight to its stored file and reads it back; nothing
    // when no flight is open. A write that fails leaves the tables as they
    // were; a read-back that fails closes the flight, so that nothing
    // empty is written over the file later.
    void BewaarVlucht();
    // Shows the current participant: clocks, level grid, member name (or
    // "Onbekend"), ticks and rings.
    void ToonDeelnemer();
    // The closing: level grid and flight saved, options written.
    void Sluit();

    // ---- Participants, levels and poules.

    // After the participant dialog returned OK in mode 0: the checks in
    // their order, then the participant added.
    void ToevoegenNaKeuze(const DeelnemerInvoer &invoer);
    bool IsDeelnemer(const QString &lidnummer);
    bool BestaatLid(const QString &lidnummer);
    void VoegDeelnemerToe(const QString &lidnummer, const DeelnemerInvoer &invoer);
    // After the participant dialog in mode 1: the new count on OK (nothing
    // on Cancel), then the level grid saved in either case.
    void WijzigAantal(const std::optional<QString> &aantalDuiven);
    // Asks, then removes the current participant with all his rows.
    void VerwijderDeelnemer();
    void ZetInvliegduiven(bool aan);
    void ZetZondagSpeler(bool aan);
    // A click in the level grid: false (after the message) when there is no
    // participant; the grid is checked in every case.
    bool RasterGeklikt();
    void ControleerNiveauRaster();
    void BewaarNiveauRaster();
    // Saves grid and flight for the statement of the participant, then
    // stands on the participant again.
    void Afrekenstrook();
    // The participant search's choice: the participant becomes current
    // (the list stays where it was when the key is not a participant).
    void GaNaarDeelnemer(const QString &lidnummer);

    // ---- Clocks and pigeons of the current participant.

    // The numbers of his clocks in key order.
    void VulKloknummers();
    const QList<int> &Kloknummers() const { return m_kloknummers; }
    // The number a new clock gets (last clock + 1, or 1); nothing, after the
    // message, without a participant.
    std::optional<int> VoorstelKloknummer();
    // True when the participant basketed pigeons; else the message.
    bool HeeftIngekorfd();
    // The first free pigeon number above the current pigeon's.
    int VolgendeGetekende();
    // After the add-pigeon dialog: a new pigeon without a ring year gets
    // the ring year typed last.
    void NaDuifToevoegen();

    // ---- State for the form.

    NiveauRaster &Raster() { return m_raster; }
    TUdp &Udp() { return m_udp; }
    TSnelheid &Snelheid() { return m_snelheid; }
    InkorfOpties &Opties() { return m_opties; }
    QString GetVluchtcode() const { return m_vluchtcode; }
    // The flight line: code, site and date; empty when no flight is open.
    QString GetVluchtTekst() const { return m_vluchtTekst; }
    QString GetDatamap() const { return m_datamap; }
    QString GetGroep() const { return m_groep; }
    bool IsGereed() const { return m_gereed; }
    bool IsLosdatumBekend() const { return m_losdatumBekend; }
    int GetAantalIngekorfd() const { return m_aantalIngekorfd; }
    // The current participant's key, empty when there is none.
    QString GetLidnummer() const;
    QString GetLiefhebberNaam() const { return m_liefhebberNaam; }
    bool IsInvliegduiven() const { return m_invliegduiven; }
    bool IsZondagSpeler() const { return m_zondagSpeler; }
    const QStringList &Ringen() const { return m_ringen; }
    QStringList &Ringen() { return m_ringen; }
    QString &LaatsteRingJaar() { return m_laatsteRingJaar; }

    // The coordinates the distance and speed of a pigeon are computed from:
    // those of the release site found when the flight was loaded and of the
    // member found for the current participant. Nothing when the site or the
    // member was not found: the tables then stand on some other row, whose
    // coordinates must not be used.
    std::optional<Coordinaten> LosplaatsCoordinaten() const { return m_losplaats; }
    std::optional<Coordinaten> LidCoordinaten() const { return m_lid; }

    // The stored file of the open flight.
    QString Vluchtbestand() const;

private:
    void BulkBegint() override;
    void BulkKlaar() override;
    // Announces one piece of the form's own bulk work to the listener.
    class Bulk;

    Table &udp1();
    void bezig(bool aan);
    void zetGegevensbronnen(bool aan);
    void sluitVlucht();
    void leesOpties();
    void schrijfOpties();
    void jaarWaarschuwing();
    QString lossingsTekst();

    AppContext &m_ctx;
    TUdp m_udp;
    TSnelheid m_snelheid;
    NiveauRaster m_raster;
    InkorfOpties m_opties;

    std::function<std::optional<VluchtKeuze>()> m_kiezer;
    std::function<void(bool)> m_bezig;
    UdpBulkLuisteraar *m_luisteraar = nullptr;
    int m_bulkDiepte = 0;
    QDate m_vandaag;

    QString m_vluchtcode;
    QString m_vluchtTekst;
    QString m_groep;
    QString m_datamap = QStringLiteral("Data");
    QString m_startLidnummer;
    bool m_gereed = false;
    bool m_losdatumBekend = false;
    int m_aantalIngekorfd = 0;

    QString m_liefhebberNaam;
    bool m_invliegduiven = false;
    bool m_zondagSpeler = false;
    QList<int> m_kloknummers;
    QStringList m_ringen;
    QString m_laatsteRingJaar;
    std::optional<Coordinaten> m_losplaats;
    std::optional<Coordinaten> m_lid;
};
