#pragma once

#include "loftlists/hoklond.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct AppContext;
class PagePainter;
class ProgressSink;

// The printouts of the loft lists. The kinds, by the number the window's
// commands pass:
namespace HoklijstSoort {
inline constexpr int Hoklijst = 1;        // all rings, six a line
inline constexpr int Entingslijst = 2;    // the vaccinated rings, six a line
inline constexpr int Totaallijst = 3;     // one ring a line with its marks, and totals
inline constexpr int NPOHoklijst = 4;     // the NPO loft-list form
inline constexpr int NPOEntingslijst = 5; // the NPO vaccination declaration
} // namespace HoklijstSoort

// One ring as the printouts show it.
struct AfdrukRing
{
    QString land;
    QString jaar;
    QString nummer;
    QString geslacht;
    QString kleur;
    bool geent = false;
    std::array<bool, 10> selecties{}; // [0] is Selectie1
};

// What a printout shows of one member: the number it was asked for (heading,
// job title, the NPO number), the particulars from the members table (blank
// for a member that is not there) and the rings of the register's view, in
// key order, with the counts over them.
struct AfdrukLid
{
    QString vernr;
    QString lidnr;
    QString naam;
    QString adres;
    QString postcode;
    QString plaats;
    QString latitude;
    QString longitude;
    QList<AfdrukRing> ringen;
    HoklijstTotalen totalen;
};

// What the NPO forms take from the program: the year of the window and the
// own club.
struct NPOKop
{
    QString huidigJaar4;
    QString huidigJaar2;
    QString clubnaam;
    QString clubplaats;
};

// A text list (kinds 1 to 3): its lines, the printer job's title and the
// number of heading lines printed large.
struct HoklijstTekst
{
    QStringList regels;
    QString titel;
    int kopregels = 6;
};

// The text list of the member, kinds 1 to 3.
HoklijstTekst MaakLijst(int soort, const AfdrukLid &lid);

// The NPO loft-list form as one job: rings split into cocks and hens, 40
// rows a page, the whole form on every page. False when the painter failed.
bool DrukNPOHoklijst(PagePainter &painter, const AfdrukLid &lid, const NPOKop &kop);

// The lines of the ring box of the NPO vaccination declaration: 30 rows a
// page, filled column after column (four columns of 24 characters, 4 blanks
// apart).
QStringList MaakNPOEntingsregels(const QList<AfdrukRing> &ringen, const QString &huidigJaar2);
// The NPO vaccination declaration as one job, at least one page.
bool DrukNPOEntingslijst(PagePainter &painter, const AfdrukLid &lid, const NPOKop &kop);

// Where the run over all members ended: the last member walked (empty when
// there was none), how many members printed, and whether the user stopped it.
struct AlleLedenUitkomst
{
    QString vernr;
    QString lidnr;
    int gedrukt = 0;
    bool gestopt = false;
};

// The printouts over the data module's tables: the member's rings as the
// register's view holds them, the member from the members table.
class HoklijstAfdruk
{
public:
    HoklijstAfdruk(AppContext &context, HoklijstOnderhoud &onderhoud);

    // The member by number from the members table (which is left on it when
    // found); a member who is not there keeps the number, the rest blank.
    // The rings and counts are those of the register's view.
    AfdrukLid Lid(const QString &vernr, const QString &lidnr);

    // One kind for one member, every copy a job of its own; false when the
    // painter failed.
    bool DrukLid(PagePainter &painter, int soort, const AfdrukLid &lid, int exemplaren);

    // Every member of the members table in key order (with its filter), each
    // seen through the register's view of its rings; members without rings
    // print nothing. All copies of a member come before the next member. The
    // sink hears of every member and may stop the run between two members.
    // The members table is left on its first member, the register's view on
    // the last member walked. False when the painter failed (the run stops).
    bool DrukAlleLeden(PagePainter &painter, int soort, int exemplaren, ProgressSink &voortgang,
                       AlleLedenUitkomst &uitkomst);

    NPOKop Kop() const;

private:
    QList<AfdrukRing> LeesRingen();
    AfdrukLid LidVanRij(const QString &vernr, const QString &lidnr, bool gevonden);

    AppContext &m_ctx;
    HoklijstOnderhoud &m_onderhoud;
};
