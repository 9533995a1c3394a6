#pragma once

#include "entry/niveauraster.h"
#include "udp/tudp.h"

#include <QString>

#include <functional>
#include <optional>

struct AppContext;
class ProgressSink;
class Table;

// The flight chosen in the flight selector.
struct VluchtKeuze
{
    QString vluchtcode;
    QString losplaats;
    QString losdatum; // "DD-MM-YYYY"
};

// Coordinates as stored: degrees, minutes, seconds and tenths (7 digits);
// teken "-" for a longitude west of Greenwich.
struct Coordinaten
{
    QString latitude;
    QString longitude;
    QString teken;
};

// One flight opened into the flight tables from its stored file "QXDN<code>"
// of the mode folder, edited there and saved back: what the basketing list
// and the arrival reports share. It keeps the open flight (code, line,
// release date known, release site), the current participant (the current
// row of tbUDP1) with his member's name and loft, and tells the form's
// listener once around work that fills or rewrites the flight tables.
//
// Nothing is written while no flight is open, and a flight whose file could
// not be read stays closed, so that an empty set of tables never replaces a
// stored flight.
class GeopendeVlucht : private UdpBulkLuisteraar
{
public:
    GeopendeVlucht(const GeopendeVlucht &) = delete;
    GeopendeVlucht &operator=(const GeopendeVlucht &) = delete;
    ~GeopendeVlucht() override;

    // ---- What the form supplies.

    // The flight selector: the chosen flight, or nothing when it was
    // cancelled. It leaves tbLossingen on the chosen flight.
    void SetVluchtKiezer(std::function<std::optional<VluchtKeuze>()> kiezer) { m_kiezer = std::move(kiezer); }
    // Told when long work starts and ends (ProgressSink::busy): the hourglass.
    void SetVoortgang(ProgressSink *voortgang) { m_voortgang = voortgang; }
    // Told once around work that fills or rewrites the flight tables (a
    // load, a save, a removal), so that grids do not follow every row.
    void SetBulkLuisteraar(UdpBulkLuisteraar *luisteraar) { m_luisteraar = luisteraar; }

    // Keeps the code and puts tbLossingen on its release; a code that is not
    // a release leaves no flight, so the activation asks for one.
    void SetVluchtcode(const QString &code);

    // ---- The flight.

    // Saves the open flight, then lets the user choose another; a cancelled
    // choice keeps the open flight. A save that fails ends it there (the
    // open flight keeps its edits); a load that fails ends it on no flight.
    void WisselVlucht();
    // Reads the release (its messages do not stop the opening), then the
    // flight's stored file into emptied tables; a flight without a file
    // opens with no participants. A code that names no file or a file that
    // cannot be read closes the flight and throws KorvelError.
    void LaadVlucht();
    // Writes the open flight to its stored file; nothing when no flight is
    // open. The basketing list then reads the file back, completes the
    // levels and writes it again: a write that fails leaves the tables as
    // they were, and so does a read-back that fails (a flight table locked
    // by another program), after which the flight stays open. Each failure
    // throws KorvelError (AbortError when the writer refused with its own
    // message).
    void BewaarVlucht();

    // ---- The current participant.

    // Shows the current participant: the editor's panel read afresh.
    virtual void ToonDeelnemer() = 0;
    bool BestaatLid(const QString &lidnummer);
    // Asks, then removes the current participant with all his rows.
    void VerwijderDeelnemer();
    // The participant search's choice: the participant becomes current
    // (the list stays where it was when the key is not a participant).
    void GaNaarDeelnemer(const QString &lidnummer);

    // ---- State for the form.

    TUdp &Udp() { return m_udp; }
    NiveauRaster &Raster() { return m_raster; }
    const NiveauRaster &Raster() const { return m_raster; }
    QString GetVluchtcode() const { return m_vluchtcode; }
    // The flight line: code, site and date; empty when no flight is open.
    QString GetVluchtTekst() const { return m_vluchtTekst; }
    QString GetDatamap() const { return m_datamap; }
    QString GetGroep() const { return m_groep; }
    bool IsGereed() const { return m_gereed; }
    bool IsLosdatumBekend() const { return m_losdatumBekend; }
    // The current participant's key, empty when there is none.
    QString GetLidnummer() const;
    QString GetLiefhebberNaam() const { return m_liefhebberNaam; }
    // The stored file of the open flight.
    QString Vluchtbestand() const;

    // The coordinates the distance and speed of a pigeon are computed from:
    // those of the release site found when the flight was loaded and of the
    // member found for the current participant. Nothing when the site or the
    // member was not found: the tables then stand on some other row, whose
    // coordinates must not be used.
    std::optional<Coordinaten> LosplaatsCoordinaten() const { return m_losplaats; }
    std::optional<Coordinaten> LidCoordinaten() const { return m_lid; }

protected:
    // Where the two editors differ in opening and saving a flight.
    struct Soort
    {
        // "Losplaats niet bekend!" names the site.
        bool losplaatsInMelding = false;
        // A save reads the file back, completes the levels and writes again.
        bool terugLezen = false;
    };
    GeopendeVlucht(AppContext &context, Soort soort);

    // Runs before the open flight is written to its file: what the editor
    // still holds outside the flight tables goes into them.
    virtual void VoorBewaren() {}

    // Announces one piece of the editor's own bulk work to the listener.
    class Bulk
    {
    public:
        explicit Bulk(GeopendeVlucht &vlucht) : m_vlucht(vlucht) { m_vlucht.BulkBegint(); }
        ~Bulk() { m_vlucht.BulkKlaar(); }
        Bulk(const Bulk &) = delete;
        Bulk &operator=(const Bulk &) = delete;

    private:
        GeopendeVlucht &m_vlucht;
    };

    // The opening part of the activation: mode and mode folder, empty flight
    // tables, then the flight of SetVluchtcode loaded, or the selector shown
    // when there is none. The editor shows the participant afterwards. A
    // load that fails is thrown, the form left on no flight.
    void OpenBijActiveren();

    Table &udp1();
    void bezig(bool aan);
    void zetGegevensbronnen(bool aan);
    void sluitVlucht();
    // Takes the name and loft of the participant's member, or "Onbekend"
    // and no loft; true when the member was found (tbLeden stands on him).
    bool toonLid(const QString &lidnummer);

    AppContext &m_ctx;
    TUdp m_udp;
    NiveauRaster m_raster;

    QString m_vluchtcode;
    QString m_vluchtTekst;
    QString m_groep;
    // The mode folder; it keeps its value for a mode without a folder of
    // its own.
    QString m_datamap = QStringLiteral("Data");
    bool m_gereed = false;
    bool m_losdatumBekend = false;
    QString m_liefhebberNaam;
    std::optional<Coordinaten> m_losplaats;
    std::optional<Coordinaten> m_lid;

private:
    void BulkBegint() override;
    void BulkKlaar() override;

    const Soort m_soort;
    std::function<std::optional<VluchtKeuze>()> m_kiezer;
    ProgressSink *m_voortgang = nullptr;
    UdpBulkLuisteraar *m_luisteraar = nullptr;
    int m_bulkDiepte = 0;
};
