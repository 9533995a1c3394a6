#pragma once

#include "entry/duifsnelheid.h"
#include "entry/geopendevlucht.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct AppContext;

// The arrival reports of the national basketing centre (mode N): per
// participant of a flight the pigeons reported as arrived, with their
// sequence number (Getekende), arrival day and time and ring. What
// TfmMeldingen does with the flight tables, the release and the members; a
// save writes the flight's file only, without reading it back.
//
// Every participant it adds has the own club as basketing centre and starts
// with no pigeons; every pigeon it adds gets the lowest free sequence number
// of 1 to 99 and clock 1, which is made for the participant when he lacks
// it, open from the release day to six days later.
//
// The levels of the current participant are kept in a grid that the user
// never sees; only the number set of level 1 changes through it (with the
// number of pigeons), the rest passes through a save unchanged.
class Meldingen : public GeopendeVlucht
{
public:
    explicit Meldingen(AppContext &context);

    // ---- What the form supplies.

    // The participant dialog in its mode for this form: the chosen member
    // key, nothing when cancelled.
    void SetDeelnemerKiezer(std::function<std::optional<QString>()> kiezer) { m_deelnemerKiezer = std::move(kiezer); }
    // The member-number dialog, shown with the current participant's key:
    // the text typed, nothing when it was not closed with OK.
    void SetLidnummerVrager(std::function<std::optional<QString>(const QString &actueel)> vrager)
    {
        m_lidnummerVrager = std::move(vrager);
    }

    // ---- Opening and closing.

    // The showing: mode folder, panel width, empty flight tables, the flight
    // of SetVluchtcode loaded (or the selector shown when there is none),
    // the participant shown.
    void Activeer();
    // The closing: level 1 set to the number of pigeons, the levels and the
    // flight saved, the panel width stored.
    void Sluit();

    // ---- The current participant.

    void ToonDeelnemer() override;
    // True when the member is a participant; the participant list then
    // stands on him, else on its first row.
    bool IsDeelnemer(const QString &lidnummer);
    // Adds the member on which tbLeden stands as a participant with no
    // pigeons, after the coordinate question when his loft has no valid
    // coordinates; false (nothing added) on No.
    bool VoegDeelnemerToe(const QString &lidnummer);
    // The participant button: the participant dialog, then the checks.
    void DeelnemerToevoegen();

    // ---- Pigeons.

    // The member-number dialog and its checks: true when a pigeon may be
    // added; the participant list then stands on the member.
    bool VraagLidnummer();
    // "Duif toevoegen". True when a pigeon was added.
    bool DuifToevoegen();
    // "Duif verwijderen": asks, then removes the current pigeon.
    void DuifVerwijderen();
    // The lowest of 1 to 99 that is not a sequence number of the
    // participant; nothing when all are used.
    std::optional<int> VrijeGetekende(const QString &lidnummer);
    // Adds clock 1 of the participant when he has none.
    void ZorgVoorKlok1(const QString &lidnummer);

    // ---- Live distance and speed of the current pigeon.

    // Runs only while a flight is loaded with a release date and time.
    // aankomsttijd: the arrival time as the form shows it.
    void BerekenSnelheid(const QString &aankomsttijd);
    // A click in the pigeon grid: the speed emptied, then computed when the
    // shown arrival time has 6 characters and is not blank.
    void DuifGekozen(const QString &aankomsttijd);
    // Leaving the arrival time: computed when the stored time is not empty.
    void AankomsttijdVerlaten(const QString &aankomsttijd);
    // Leaving the arrival day: that day is the day of the next new pigeon,
    // then as when leaving the arrival time.
    void AankomstdagVerlaten(const QString &aankomstdag, const QString &aankomsttijd);
    // A change of the sequence number or basketing centre.
    void WisSnelheid() { m_snelheid.clear(); }

    // ---- The hidden level grid of the current participant.

    void VulNiveauRaster();
    void ControleerNiveauRaster();
    void BewaarNiveauRaster();

    // ---- The NPO arrivals import.

    // Reads the NPO arrivals file (plain or zipped) into the open flight.
    // nothing: the file dialog was cancelled. True when the log
    // ("Foutlst.txt") is to be shown; false when the import ended with a
    // message only. Without an open flight, or with a file that cannot be
    // read or unpacked, it throws KorvelError and writes no log.
    bool ImporteerNPO(const std::optional<QString> &pad);
    // The arrivals file "<archive name>.mld" out of an archive, written to
    // "Tmp" for the caller to read and remove; the archive's copy there is
    // removed again. Throws KorvelError with the message for the user.
    QString PakNPOBestandUit(const QString &pad);
    const QStringList &Foutregels() const { return m_foutregels; }
    // The largest arrivals file taken out of an archive.
    static constexpr qint64 kMaxNPOBestand = 64 * 1024 * 1024;

    // ---- State for the form.

    // The member key shown under the name; empty for an unknown member.
    QString GetLidLabel() const { return m_lidLabel; }
    bool IsDuifgegevensZichtbaar() const { return m_duifgegevens; }
    QString GetAfstand() const { return m_afstand; }
    QString GetSnelheid() const { return m_snelheid; }
    QString GetLaatsteAankomstdag() const { return m_laatsteAankomstdag; }
    void SetLaatsteAankomstdag(const QString &dag) { m_laatsteAankomstdag = dag; }
    bool IsGrootLedenScherm() const { return m_grootLedenScherm; }
    void SetGrootLedenScherm(bool groot) { m_grootLedenScherm = groot; }

private:
    void toonDuifgegevens();
    // The release date of the open flight; invalid when it has none.
    QDate losdatum() const;
    // The participant of the line, added or found; false (logged) when the
    // line is passed over.
    bool npoDeelnemer(const QString &lidnummer);
    void npoRegel(const QString &regel, int &toegevoegd);
    // True when the file's arrival days fit the release, or the user wants
    // the file all the same.
    bool npoPastBijVlucht(const QStringList &regels);

    DuifSnelheid m_duifSnelheid;
    std::function<std::optional<QString>()> m_deelnemerKiezer;
    std::function<std::optional<QString>(const QString &)> m_lidnummerVrager;
    QString m_laatsteAankomstdag;
    bool m_grootLedenScherm = false;

    QString m_lidLabel;
    bool m_duifgegevens = false;
    QString m_afstand;
    QString m_snelheid;

    QStringList m_foutregels;
    // While the NPO import runs no pigeon is shown, so none is computed.
    bool m_npoBezig = false;
};
