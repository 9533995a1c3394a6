#pragma once

#include "base/errors.h"
#include "transmission/uploadposter.h"
#include "udp/tudp.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct AppContext;
class ProgressSink;
struct UploadAccount;

// The three numbers of the pre-send check for the computing office, each
// normally four digits: the costs line of a race package is the three
// joined.
struct Kostenopgave
{
    QString kostenDuif;  // euro cents per pigeon
    QString kostenLiefh; // euro cents per fancier
    QString aantalBoxen;
    QString Regel() const { return kostenDuif + kostenLiefh + aantalBoxen; }
};

// The refusal of a flight that the send may not take from this mode; the
// dialog closes after its box.
class VluchtGeweigerd : public KorvelError
{
public:
    using KorvelError::KorvelError;
};

// What sending a flight asks of the screens around it.
class Verzendschermen
{
public:
    virtual ~Verzendschermen() = default;
    // The consignment note of the flight, shown modally; true when it closed
    // with OK (the note is then written).
    virtual bool ToonVrachtbrief(const QString &vluchtcode) = 0;
    // The pre-send check of the flight code and the release date (DDMMJJ);
    // the three numbers when it closed with OK.
    virtual std::optional<Kostenopgave> ToonControleGegevens(const QString &vluchtcode, const QString &losdatum) = 0;
    // The clock-file writer's error list in the text viewer.
    virtual void ToonFoutlijst(const QStringList &regels) = 0;
    // The settings dialog, opened on the list item given.
    virtual void OpenInstellingen(int item) = 0;
    // The hourglass while a package is built.
    virtual void Zandloper(bool aan) = 0;
};

// Sending one flight's clock data to the computing service, or copying the
// package to a folder: after basketing a participation package (the D-file
// with the consignment note when the settings ask for one), after the
// clocks were read out a race package (the W-file with the costs line, only
// when the flight's result computes without a remark). The flight is loaded
// into the flight tables first; the package is built in "Tmp" below the
// program folder (the current folder) after the checks on the tables and on
// the file written.
class ZendUitslag
{
public:
    enum class Inzending { Geen = -1, Deelname = 0, Wedvlucht = 1 };

    ZendUitslag(AppContext &context, Verzendschermen &schermen, ProgressSink &status);
    ZendUitslag(const ZendUitslag &) = delete;
    ZendUitslag &operator=(const ZendUitslag &) = delete;

    // ----- the flight -----
    // The flight to send; the code becomes empty when it is no release, and
    // the release table stands on it.
    void KiesVlucht(const QString &code);
    // A flight chosen in the flight selector, with its release date as
    // "DD-MM-YYYY".
    void NeemGekozenVlucht(const QString &code, const QString &losdatum);
    QString GetVluchtcode() const { return m_vluchtcode; }
    void SetVluchtcode(const QString &code) { m_vluchtcode = code; }
    // The release date as DDMMJJ.
    QString GetLosdatum() const { return m_losdatum; }
    void SetLosdatum(const QString &losdatum) { m_losdatum = losdatum; }
    // Code, release site and release date of the release table's row.
    QString VluchtTekst() const;

    // Back to no flight loaded and no kind chosen.
    void Herstel();
    // Loads the stored flight file of the mode into the flight tables, not
    // writing it back. Throws KorvelError when the code is no flight code or
    // the file is missing or cannot be read, and VluchtGeweigerd outside the
    // modes N and Z when the national or ZLU basketing centre holds the
    // flight too.
    void LaadVlucht();
    bool IsVluchtGeladen() const { return m_vluchtGeladen; }
    void SetInzending(Inzending inzending) { m_inzending = inzending; }
    Inzending GetInzending() const { return m_inzending; }
    // Upload, copy and folder choice are open to the user.
    bool KnoppenAan() const { return m_vluchtGeladen && m_inzending != Inzending::Geen; }

    // ----- the package -----
    // Builds the package of the chosen kind. A failed check or write throws
    // KorvelError; a question answered with stopping, a cancelled screen or
    // the writer's own message (its error list, a flight that is no
    // release) throws AbortError.
    void MaakVerzendbestand();
    // The club number in the send files' names: the own number, 5000 higher
    // in the modes N and Z when it is below 5000.
    QString GetBestandsVernr() const { return m_bestandsVernr; }
    // "D" or "W" + code + club number + ".zip", in "Tmp".
    QString Pakketnaam() const;
    QString Pakketpad() const;

    // ----- the checks -----
    // Every participant of the flight tables has a ring number for each
    // pigeon he basketed (flights whose code begins with "T" excepted); else
    // one KorvelError lists those who lack some.
    void ControleerRingnummers();
    // The written file's participant, level and pigeon records agree; throws
    // at the first line that does not, with its first fault as the message
    // and any further fault of that line following it. Counts the guests
    // and lists the fly-in participants on the way.
    void ControleerUdpBestand(const QString &pad);
    int GetAantalGastleden() const { return m_aantalGastleden; }
    const QStringList &GetInvliegregels() const { return m_invliegregels; }

    // ----- the buttons -----
    // "Opslaan naar": the package copied into the folder. A package that is
    // not made ends it with "Er is geen verzendbestand aangemaakt" after
    // the reason.
    void OpslaanNaar(const QString &map);
    // "Uploaden naar Tordelserver": the package built and uploaded. A
    // package that is not made ends it with "Er is geen bestand geupload"
    // after the reason.
    void Uploaden(const UploadAccount &account);
    // The upload's files, removed when the dialog closes.
    static void RuimOp();

    // The silent result computation of the race package: the lines of its
    // error report (ControleerUitslag unless replaced).
    void SetUitslagcontrole(std::function<QStringList(const QString &)> controle)
    {
        m_uitslagcontrole = std::move(controle);
    }
    UploadPoster &Poster() { return m_poster; }

private:
    QString modus() const;
    QString moduleLetter() const;
    QString vluchtbestand() const;
    QString tmpPad(const QString &naam) const;
    // "KS" + club number in the names + "." + flight code.
    QString kostenbestand() const;
    void maakDeelnamebestand();
    void maakWedvluchtbestand();
    // MaakVerzendbestand; whatever ends it is followed by the message given.
    void maakMetVervolg(const QString &vervolg);
    class Zandloper;
    // The D- or W-file of the package written by the clock-file engine;
    // AbortError when the flight is no release (the user has been told).
    void schrijfUdp(const QString &pad, const QString &soort);
    // AbortError, after the viewer showed them, when the last write found
    // errors.
    void zonderSchrijffouten(Zandloper &zandloper);
    void pakIn(const QStringList &bestanden);
    void schrijfKostenbestand(const Kostenopgave &kosten);

    AppContext &m_ctx;
    Verzendschermen &m_schermen;
    ProgressSink &m_status;
    TUdp m_udp;
    UploadPoster m_poster;
    std::function<QStringList(const QString &)> m_uitslagcontrole;

    QString m_vluchtcode;
    QString m_losdatum;
    QString m_bestandsVernr;
    bool m_vluchtGeladen = false;
    Inzending m_inzending = Inzending::Geen;
    int m_aantalGastleden = 0;
    QStringList m_invliegregels;
};
