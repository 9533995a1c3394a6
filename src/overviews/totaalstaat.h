#pragma once

#include "base/tekstafdruk.h"
#include "results/betaalstaat.h"
#include "udp/tudp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

struct AppContext;
class Hoofd;
class ProgressSink;
class TDM;

// What the financial statements and the collection statement share: the
// flight as they read it from the flight tables, the level names, the
// release and the loading of the flight's stored file.

inline constexpr int kStaatNiveaus = 14;
// The poules a statement charges and the collection statement shows: the
// basketing grid and the payout file carry 27 (the tables hold 32, the
// tariffs 30).
inline constexpr int kStaatPoules = 27;

// A participant's row at one level.
struct StaatNiveau
{
    bool aanwezig = false;
    int mee = 0;
    int uitslagen = 0;
    std::array<int, kStaatPoules + 1> p{}; // poule 1..27
};

// A participant of the flight with his level rows and the number of his
// clocks.
struct StaatDeelnemer
{
    QString lidnummer;
    QString naam;
    int mee = 0;          // every pigeon he brings
    bool invlieg = false; // "1": he sends fly-in pigeons only
    int klokken = 0;
    std::array<StaatNiveau, kStaatNiveaus + 1> niveaus{}; // level 1..14
};
using StaatVlucht = std::vector<StaatDeelnemer>;

// The participants of the flight tables in Lidnummer order, each of
// UDP1.db, UDP2.db and UDP3.db read once in key order (a level outside
// 1..14 is left out), into vlucht, whose storage serves again. The detail
// links of the flight tables are off while it reads and as before
// afterwards; tbUDP1 stands on its first row.
void LeesStaatVlucht(TDM &dm, StaatVlucht &vlucht);

// The 14 level names: a level's Omschrijving in "~PoulNiv.DB", else "Niveau "
// and its number.
QStringList NiveauNamen(TDM &dm);

// The release of a statement, read from "Lossing.db" by its flight code.
struct StaatLossing
{
    QString vluchtcode; // empty when the flight is not in "Lossing.db"
    QString losplaats;
    QString losdatum; // "DD-MM-YYYY", empty without a date
    int vrachtgeld = 0;

    // Code, site and date, separated by blanks.
    QString Tekst() const { return vluchtcode + QLatin1Char(' ') + losplaats + QLatin1Char(' ') + losdatum; }
};
// "Lossing.db" stands on the release afterwards when it has it.
StaatLossing ZoekStaatLossing(TDM &dm, const QString &vluchtcode);

// The text of the flight box after a choice in the flight selector: code,
// site and the date "DD-MM-YYYY" shortened to DDMMYY.
QString GekozenVluchtTekst(const QString &code, const QString &losplaats, const QString &losdatum);

// Loads the stored flight file into the flight tables (which are emptied
// first) and writes it straight back, with the status texts "Laden vlucht
// ...", "Vlucht opslaan..." and "Vlucht geladen...". A missing file gives
// "Bestand <pad> niet gevonden!", a read that was abandoned its error box;
// the flight tables then stay empty and nothing is written.
void LaadStaatBestand(AppContext &context, TUdp &udp, const QString &pad, const QString &vluchtcode,
                      ProgressSink *voortgang);

// The financial statements of one flight: what a participant owes the club
// for it, by level, computed from the flight tables and the tariffs of the
// settings. Each statement is built as fixed-width lines from the tariffs
// and the flight as last read (LeesTarieven, LeesVlucht).
class TotaalStaat
{
public:
    // The layout of a strip print, as the radio group "Afdruk layout" holds it.
    enum StrookLayout { Liggend1PerBlad = 0, Staand3PerBlad = 1 };

    explicit TotaalStaat(AppContext &context);

    // The statement's flight; the code is emptied when "Lossing.db" does not
    // hold it.
    void SetVluchtcode(const QString &code);
    QString GetVluchtcode() const { return m_lossing.vluchtcode; }
    const StaatLossing &Lossing() const { return m_lossing; }

    // The stored flight file of a mode: "Data/Inkorf", "Data/ZLU" and
    // "Data/Samensp" for N, Z and S, "Data" for the club and its groups.
    static QString VluchtBestand(const QString &groep, const QString &code);
    // The flight of SetVluchtcode loaded from its file in the current mode.
    void LaadVlucht(ProgressSink *voortgang);
    // No flight was chosen: the statements are built over no participants,
    // whatever the flight tables hold.
    void GeenVlucht();

    void VulNiveaus();
    const QStringList &Niveaus() const { return m_niveaus; }
    // The tariffs of the 14 levels, all zero first: the freight on the
    // freight level of the settings, valued at the release's freight per
    // pigeon.
    void LeesTarieven();
    const Kosten &Tarieven() const { return m_tarieven; }
    // The flight tables as they stand, unless no flight was chosen.
    void LeesVlucht();
    const StaatVlucht &Vlucht() const { return m_vlucht; }

    // ----- the statements -----

    // One level, a line per participant; split per club (mode S).
    QStringList StaatPerNiveau(int niveau, bool perVereniging) const;
    // Every level, a line per participant.
    QStringList StaatAlleNiveaus() const;
    // The levels 11, 13 and 14.
    QStringList StaatZLU() const;
    // The settlement strips (26 lines each, the first empty) of every
    // participant, or of the one whose club and member parts are given.
    QList<QStringList> Afrekenstroken(const QString &vernr, const QString &lidnr) const;
    // The strips as the screen shows them, each starting with its separator.
    static QStringList StrokenOpScherm(const QList<QStringList> &stroken);
    // The print jobs of strips: one strip a job lying, or three strips
    // (each with its separator) a job standing.
    static QList<QStringList> StrookAfdrukken(const QList<QStringList> &stroken, StrookLayout layout);

    // The strip layout kept in the user's settings ("AfrekenstrokenAantalPerBlad");
    // nothing when it is not there.
    static std::optional<int> LeesStrookLayout();
    static void SchrijfStrookLayout(int layout);

private:
    QString clubregel() const;
    QString vluchtregel() const;

    AppContext &m_ctx;
    TUdp m_udp;
    StaatLossing m_lossing;
    bool m_geenVlucht = false;
    QStringList m_niveaus;
    Kosten m_tarieven;
    StaatVlucht m_vlucht;
};

// The print of a statement: landscape, 40 lines a page 4.5 units apart from
// 10 units down, Courier New 10 for the first four lines and 9 for the
// rest; a line beginning with "+------" is not printed and starts a page,
// whose next line takes the top position.
Regelopmaak LiggendeStaatOpmaak();
// The print of a group of strips: portrait, 90 lines a page 3.3 units apart
// from 6 units down, Courier New 8.
Regelopmaak StaandeStrookOpmaak();
