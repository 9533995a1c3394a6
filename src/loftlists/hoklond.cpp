/*
 * Does the work behind the loft-list window on the data module's shared register: showing a
 * member's rings, adding and completing them, tidying fields as they are left, counting and
 * deleting. ToonLid sets the member's view, and counting and deleting by member act on whatever
 * view is set, until Sluit lifts it. LaatsteRingjaar and LaatsteRingnummer carry the year and
 * number last left over to the next ring typed.
 */
#include "loftlists/hoklond.h"

#include "base/filenames.h"
#include "base/paths.h"
#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "loftlists/hoklijst.h"

#include <QFile>

namespace {

const QString kRingJaar = QStringLiteral("RingJaar");
const QString kRingNummer = QStringLiteral("RingNummer");

// With 12 as the highest, "7" becomes "07", "12" stays, and "0" or "13" becomes empty. An empty
// text stays empty.
QString DagOfMaand(const QString &tekst, int hoogste)
{
    if (tekst.isEmpty())
        return tekst;
    const int waarde = TekstNaarGetal(tekst);
    if (waarde < 1 || waarde > hoogste)
        return QString();
    return tekst.size() == 1 ? QStringLiteral("0") + tekst : tekst;
}

} // namespace

QString DagNaVerlaten(const QString &dag)
{
    return DagOfMaand(dag, 31);
}

QString MaandNaVerlaten(const QString &maand)
{
    return DagOfMaand(maand, 12);
}

QString JaarNaVerlaten(const QString &jaar)
{
    // Two digits get the century, "24" becoming "2024"; one or three digits are no year and are
    // cleared. Every other length, empty and four included, passes unchanged.
    switch (jaar.size()) {
    case 1:
    case 3:
        return QString();
    case 2:
        return QStringLiteral("20") + jaar;
    default:
        return jaar;
    }
}

HoklijstOnderhoud::HoklijstOnderhoud(AppContext &context, const QDate &vandaag)
    : HuidigJaar4(vandaag.toString(QStringLiteral("yyyy"))), HuidigJaar2(vandaag.toString(QStringLiteral("yy"))),
      m_ctx(context), m_vandaag(vandaag)
{}

Table &HoklijstOnderhoud::Hoklijst()
{
    return m_ctx.dm.tbHoklijsten;
}

bool HoklijstOnderhoud::ZoekLid(const QString &vernr, const QString &lidnr)
{
    m_ctx.dm.tbLeden.open();
    return m_ctx.dm.ZoekLid(vernr, lidnr);
}

QString HoklijstOnderhoud::Naam()
{
    // Reads the row the members table stands on, so the name is that of the member asked for only
    // after a ZoekLid that found it.
    return m_ctx.dm.tbLeden.str(QStringLiteral("Naam"));
}

void HoklijstOnderhoud::ToonLid(const QString &vernr, const QString &lidnr)
{
    Table &hok = Hoklijst();
    // The conditions are set while the table is closed, so that it opens straight into the new
    // member's rings.
    hok.close();
    Hoklijst::ZetLidWeergave(hok, vernr, lidnr);
    hok.open();
    m_ctx.dm.dsHoklijsten.setEnabled(true);
}

qint64 HoklijstOnderhoud::AantalDuiven()
{
    return Hoklijst().recordCount();
}

HoklijstTotalen HoklijstOnderhoud::TelAantallen()
{
    Table &hok = Hoklijst();
    HoklijstTotalen t;
    const int geent = hok.fieldIndex(QStringLiteral("Geent"));
    int selectie[Hoklijst::AantalSelecties];
    for (int n = 0; n < Hoklijst::AantalSelecties; ++n)
        selectie[n] = hok.fieldIndex(Hoklijst::SelectieVeld(n + 1));
    for (hok.first(); !hok.eof(); hok.next()) {
        if (hok.fieldAt(geent).asBoolean())
            ++t.geent;
        for (int n = 0; n < Hoklijst::AantalSelecties; ++n)
            if (hok.fieldAt(selectie[n]).asBoolean())
                ++t.selecties[n];
    }
    // Counting moves the shared table, which ends on the first row wherever it stood before.
    hok.first();
    return t;
}

bool HoklijstOnderhoud::IsBewerken()
{
    const Table::State s = Hoklijst().state();
    return s == Table::State::Edit || s == Table::State::Insert;
}

bool HoklijstOnderhoud::Bewaar()
{
    return Hoklijst::Bewaar(Hoklijst());
}

void HoklijstOnderhoud::DuifToevoegen(const QString &vernr, const QString &lidnr)
{
    Table &hok = Hoklijst();
    // The row in progress is stored before a new one begins. A duplicate is dropped without a
    // word; any other failure throws, and no new row is started.
    Bewaar();
    hok.insert();
    hok.setValue(QStringLiteral("Geent"), false);
    for (int n = 1; n <= Hoklijst::AantalSelecties; ++n)
        hok.setValue(Hoklijst::SelectieVeld(n), false);
    hok.setValue(QStringLiteral("Vernr"), vernr);
    hok.setValue(QStringLiteral("Lidnr"), lidnr);
    hok.setValue(QStringLiteral("Land"), QStringLiteral("NL"));
    // The last year fills only a year that is still empty, and only when it is itself complete at
    // two characters.
    if (hok.str(kRingJaar).isEmpty() && LaatsteRingjaar.size() == 2)
        hok.setValue(kRingJaar, LaatsteRingjaar);
}

void HoklijstOnderhoud::RingJaarVerlaten()
{
    Table &hok = Hoklijst();
    if (IsBewerken())
        hok.setValue(kRingJaar, BepaalJaar2(hok.str(kRingJaar), m_vandaag));
    // Also remembered when no row is being edited, so leaving the year of an existing ring makes
    // it the proposal for the next new one.
    LaatsteRingjaar = hok.str(kRingJaar);
}

void HoklijstOnderhoud::RingNummerVerlaten()
{
    Table &hok = Hoklijst();
    if (IsBewerken()) {
        const QString nummer = hok.str(kRingNummer);
        // A short number takes its missing front from the last ring: after 1234567, typing 89
        // gives the first 7 - 2 = 5 digits and then 89, so 1234589. An empty or full number is
        // left alone and is not stored here.
        if (nummer.size() >= 1 && nummer.size() <= 6 && LaatsteRingnummer.size() == 7) {
            hok.setValue(kRingNummer, LaatsteRingnummer.left(7 - nummer.size()) + nummer);
            Bewaar();
        }
    }
    // A new row left without a number is no ring (it is dropped when it is
    // stored): the ring before it stays the one that completes the next.
    if (hok.state() == Table::State::Insert && hok.str(kRingNummer).isEmpty())
        return;
    LaatsteRingnummer = hok.str(kRingNummer);
}

bool HoklijstOnderhoud::RingNummerVol()
{
    if (!IsBewerken())
        return false;
    Bewaar();
    // True says that a row was being edited, not that it was stored: a duplicate that Bewaar
    // dropped gives true as well.
    return true;
}

void HoklijstOnderhoud::EntdatumVerlaten(const QString &veld)
{
    if (!IsBewerken())
        return;
    Table &hok = Hoklijst();
    const QString waarde = hok.str(veld);
    // Any field name other than the day's and the month's is handled as the year. A part that
    // fails its check is set to empty.
    if (veld == QLatin1String("Entdatum_DD"))
        hok.setValue(veld, DagNaVerlaten(waarde));
    else if (veld == QLatin1String("Entdatum_MM"))
        hok.setValue(veld, MaandNaVerlaten(waarde));
    else
        hok.setValue(veld, JaarNaVerlaten(waarde));
}

void HoklijstOnderhoud::GeentUitgevinkt()
{
    Table &hok = Hoklijst();
    // A row must be in editing before its fields can be set. It stays so afterwards, and the
    // cleared date is stored with the next post.
    if (!IsBewerken())
        hok.edit();
    for (const char *veld : {"Entdatum_DD", "Entdatum_MM", "Entdatum_JJJJ"})
        hok.setValue(QString::fromLatin1(veld), QString());
}

void HoklijstOnderhoud::VerwijderRingen(const QList<Table::Bookmark> &rijen)
{
    Table &hok = Hoklijst();
    if (hok.isEmpty())
        return;
    // Without marked rows the current row alone is deleted, if there is one.
    if (rijen.isEmpty()) {
        if (hok.hasRow())
            hok.del();
        return;
    }
    TableTransaction tx{&hok};
    // A bookmark that no longer leads to a row is passed over; the other rows are still deleted,
    // in one transaction.
    for (const Table::Bookmark &rij : rijen)
        if (hok.gotoBookmark(rij))
            hok.del();
    tx.commit();
}

bool HoklijstOnderhoud::KanHoklijstLidVerwijderen(const QString &vernr, const QString &lidnr)
{
    // Looks at the lengths only; whether the member exists or has rings is not asked.
    return vernr.size() == 4 && lidnr.size() == 4;
}

void HoklijstOnderhoud::VerwijderHoklijstLid()
{
    Table &hok = Hoklijst();
    // A half-typed ring is dropped rather than stored: it would be deleted anyway, and storing it
    // could fail.
    hok.cancel();
    TableTransaction tx{&hok};
    // Every deletion makes another row the last, so last() is called anew until the view is empty.
    // The view decides what goes, so the member must be shown first.
    for (hok.last(); hok.hasRow(); hok.last())
        hok.del();
    tx.commit();
}

void HoklijstOnderhoud::VerwijderAlleHoklijsten()
{
    Table &hok = Hoklijst();
    hok.cancel();
    hok.emptyTable();
    hok.first();
}

void HoklijstOnderhoud::Sluit()
{
    Table &hok = Hoklijst();
    // Stored before the table closes; a failure throws here, with the view and the files below
    // still as they were.
    Bewaar();
    hok.close();
    hok.clearFilter();
    hok.open();
    m_ctx.dm.dsHoklijsten.setEnabled(true);
    // Clears away the upload's and the list's files; a name for which no path is found is skipped.
    for (const QString &naam : {FileNames::HokUploadAntwoord, FileNames::HokUploadLog, FileNames::UploadStatusLog,
                                FileNames::HokUploadBestand, FileNames::HokLijstBestand}) {
        const QString pad = findIgnoringCase(QString(), naam);
        if (!pad.isEmpty())
            QFile::remove(pad);
    }
}
