#pragma once

#include "base/table.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>

struct AppContext;

// The counts of one member's loft list.
struct HoklijstTotalen
{
    int geent = 0;
    std::array<int, 10> selecties{}; // [0] is Selectie1

    // As the window shows them: the vaccinated count always, the count of a
    // selection (n from 0) only when it is not 0.
    QString GeentTekst() const { return QString::number(geent); }
    QString SelectieTekst(int n) const { return selecties[n] ? QString::number(selecties[n]) : QString(); }
};

// The vaccination date as the edits take it when they are left: a day outside
// 1-31 (or not a number) and a month outside 1-12 become empty, one digit
// gets a "0" in front; a year of 2 characters gets "20" in front, one of 1 or
// 3 characters becomes empty, 4 characters stay. Empty stays empty.
QString DagNaVerlaten(const QString &dag);
QString MaandNaVerlaten(const QString &maand);
QString JaarNaVerlaten(const QString &jaar);

// What the loft-list window does with the register, without the screen: the
// member view, adding and completing rings as the secretary types them,
// deleting, the totals and the end of a session. The window shows the
// register's current row and passes the member it shows.
//
// The register is the data module's tbHoklijsten, open for the whole run.
class HoklijstOnderhoud
{
public:
    explicit HoklijstOnderhoud(AppContext &context, const QDate &vandaag = QDate::currentDate());

    // The year of the day the window was made, four and two digits.
    const QString HuidigJaar4;
    const QString HuidigJaar2;
    // The ring year last left in the ring-year edit and the ring number last
    // left in the ring-number, colour or country edit; kept between showings.
    QString LaatsteRingjaar;
    QString LaatsteRingnummer;

    Table &Hoklijst();

    // True with the members table on the member; false leaves it where it was.
    bool ZoekLid(const QString &vernr, const QString &lidnr);
    // The name of the member the members table stands on.
    QString Naam();

    // The member's rings become the register's view (the table is opened
    // anew on it, on its first row).
    void ToonLid(const QString &vernr, const QString &lidnr);
    qint64 AantalDuiven();
    // Counts over the member's view; the register is left on its first row.
    HoklijstTotalen TelAantallen();

    bool IsBewerken();
    // Starts a new row for the member: flags false, country "NL", the last
    // ring year when it has two characters. A row still being edited is
    // stored first (a ring the member has already is dropped without a word).
    void DuifToevoegen(const QString &vernr, const QString &lidnr);
    // Leaving the ring-year edit: the year of a row being edited is made two
    // digits (BepaalJaar2 as of the day the window was made); the row's year
    // is remembered.
    void RingJaarVerlaten();
    // Leaving the ring-number, colour or country edit: a number of 1 to 6
    // characters in a row being edited is completed from the front of the
    // last full number and the row stored; the row's number is remembered,
    // unless it is a new row still without one.
    void RingNummerVerlaten();
    // The ring-number edit reached its seventh character: the row is stored.
    // True when a row was being edited (the focus then goes to "Duif
    // toevoegen").
    bool RingNummerVol();
    // Leaving a vaccination-date edit of a row being edited: the field
    // ("Entdatum_DD", "Entdatum_MM" or "Entdatum_JJJJ") is normalised.
    void EntdatumVerlaten(const QString &veld);
    // Unticking "Geënt" by the user: the row's date is emptied.
    void GeentUitgevinkt();
    // Stores the row being edited; false when there was none or the ring was
    // the member's already.
    bool Bewaar();

    // Deletes these rows of the view; an empty list deletes the current row.
    void VerwijderRingen(const QList<Table::Bookmark> &rijen);
    // A member's loft list is deleted only for a full number, 4 + 4
    // characters.
    static bool KanHoklijstLidVerwijderen(const QString &vernr, const QString &lidnr);
    void VerwijderHoklijstLid();
    // Every ring of every member; the table is emptied as one whole.
    void VerwijderAlleHoklijsten();

    // The end of a session: the row being edited is stored, the register
    // shows every member again, and the files of the loft-list upload are
    // removed from the program folder. A store that fails (other than a ring
    // the member has already) is passed on and nothing else happens.
    void Sluit();

private:
    AppContext &m_ctx;
    QDate m_vandaag;
};
