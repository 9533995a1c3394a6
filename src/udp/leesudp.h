#pragma once

#include "udp/tudp.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

struct AppContext;
class ProgressSink;

// The release of a flight as the import dialog shows it, from the file or
// from the releases table.
struct LossingTekst
{
    QString vluchtcode;
    QString losplaats;
    QString losdatum; // "DD-MM-YYYY", empty when unknown
};

// What the clock-file import "UDP inlezen" does: it picks the D- or W-file
// of a flight (automatically from the import folder, by hand, or fetched by
// the clock maker's download program), tests it against the release data of
// the program, and merges it through the clock-file engine into the flight's
// stored file "QXDN" + code of the mode folder, which the basketing list, the
// result and the sending read.
class UdpImport
{
public:
    explicit UdpImport(AppContext &context);

    // ---- What the dialog supplies.

    // The release import of the file's release record (variant 1).
    void SetLossingImport(std::function<void(const QString &bestand)> f) { m_lossingImport = std::move(f); }
    // The member import of the file's participants, without overwriting.
    void SetLedenImport(std::function<void(const QString &bestand)> f) { m_ledenImport = std::move(f); }
    // Reads the clock read-out program's folders afresh (into Hoofd).
    void SetTramonZoeker(std::function<void()> f) { m_tramonZoeker = std::move(f); }
    // The status bar text, and the hourglass, of the import.
    void SetVoortgang(ProgressSink *voortgang) { m_voortgang = voortgang; }
    void SetVandaag(const QDate &dag) { m_vandaag = dag; }

    // ---- The four stored options.

    struct Opties
    {
        bool LossingenBijwerken = false;
        bool LedenBijwerken = false;
        bool UDPControle = false;
        bool UdpUitTramon = false;
    };
    Opties &GetOpties() { return m_opties; }
    // Read in this order; the first value missing or unreadable ends the
    // reading, the options not yet read keep their state.
    void LeesOpties();
    void SchrijfOpties() const;

    // ---- From the main window, before the showing.

    // Empties both release groups.
    void WisVelden();
    // Puts the releases table on the flight (it stays where it was when the
    // flight is not there).
    void ZoekVlucht(const QString &vluchtcode);

    // ---- The dialog.

    // The activation: options, import folder, and the automatic pick of the
    // current flight's W- or D-file when the setting asks for it, tested at
    // once. A pick whose test fails throws that failure; the file picked
    // stays known and IsStartMogelijk false.
    void Activeer();
    // The file picked by the last activation (empty: none).
    QString GetAutomatischBestand() const { return m_automatischBestand; }
    bool IsAutomatisch() const { return !m_automatischBestand.isEmpty(); }
    bool IsStartMogelijk() const { return m_startMogelijk; }
    // The file that "Start toevoegen" imports (the last one that passed).
    QString GetBestand() const { return m_bestand; }
    // The folder the open-file dialog starts in: the backup folder of the
    // clock read-out program when the file is taken from it.
    QString GetStartmap() const;
    bool IsUitTramon() const;
    // The hand choice of a file (after WisVelden): its test, whose failure
    // is thrown with the start left impossible.
    void KiesBestand(const QString &pad);

    // The release record of the file carries this year (its year at columns
    // 10-11, or for no release record: false).
    bool IsBestandVanDitJaar(const QString &pad);
    // The file test: warnings on the way, and a KorvelError when the file
    // may not be imported (AbortError when the user chose not to go on).
    void ControleerBestand(const QString &pad);
    // The program side of the release; throws KorvelError when the flight
    // is not in the releases table.
    void ToonLossing(const QString &vluchtcode);

    // The import of a tested file, run to its end (the dialog then closes).
    // A failure is thrown after the status says the import was broken off;
    // AbortError when the user chose not to go on.
    void StartToevoegen(const QString &pad);
    // The error and change list of the last import; the dialog shows it in
    // the viewer when it has lines.
    QStringList GetFoutlijst() const { return m_foutlijst; }

    // The download flight, chosen in the flight selector: the text of its
    // field.
    QString SetDownloadVlucht(const QString &vluchtcode, const QString &losplaats, const QString &losdatum);
    bool IsDownloadMogelijk() const { return !m_downloadVlucht.isEmpty(); }
    // Fetches the D- ("D") or W-file ("W") of the download flight through
    // the maker's program and imports it at once; what stops it is thrown
    // (AbortError when the program was stopped).
    void Download(const QString &soort);
    // The argument list of the download program (without the program).
    static QStringList DownloadArgumenten(const QString &vluchtcode, const QString &vernr, const QString &soort);

    const LossingTekst &UdpLossing() const { return m_udpLossing; }
    const LossingTekst &VerLossing() const { return m_verLossing; }
    // The stored flight file of a code in the current mode.
    QString Vluchtbestand(const QString &vluchtcode) const;

private:
    void status(const QString &tekst);
    void bezig(bool aan);
    QDate vandaag() const { return m_vandaag.isValid() ? m_vandaag : QDate::currentDate(); }
    QString jaar2() const { return vandaag().toString(QStringLiteral("yy")); }
    void oudFormaat();

    AppContext &m_ctx;
    TUdp m_udp;
    std::function<void(const QString &)> m_lossingImport;
    std::function<void(const QString &)> m_ledenImport;
    std::function<void()> m_tramonZoeker;
    ProgressSink *m_voortgang = nullptr;
    QDate m_vandaag;

    Opties m_opties;
    QString m_backupmap;
    QString m_bestand;
    QString m_automatischBestand;
    bool m_startMogelijk = false;
    QString m_downloadVlucht;
    LossingTekst m_udpLossing;
    LossingTekst m_verLossing;
    QStringList m_foutlijst;
};
