/*
 * Turns the register's rings of one member, or of each member in turn, into printouts. LidVanRij
 * gathers particulars, counts and rings in an AfdrukLid, and the printing takes its member data
 * from that copy alone: DrukLid has MaakLijst build the text for kinds 1 to 3 and hands other
 * kinds to the NPO forms. LidVanRij reads the register as it is narrowed at that moment, so the
 * member's view must be set before it: DrukAlleLeden does this for every member, for Lid it is up
 * to the caller.
 */
#include "loftlists/hoklijstafdruk.h"

#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/pagepainter.h"
#include "base/tekstafdruk.h"
#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "loftlists/hoklijst.h"

namespace {

const QString kBlank = QStringLiteral(" ");

// The marks of a total-list line stand under these labels: "Geënt" ends in
// column 21, S1 .. S9 in 28 .. 84, S10 in 91.
const QString kTotaalKop = QStringLiteral(
    " Ringnummer     Geënt     S1     S2     S3     S4     S5     S6     S7     S8     S9"
    "    S10    ");

// The ring as kinds 1 and 2 show it, one cell of six on a line.
QString RingCel(const AfdrukRing &r)
{
    // With a two-digit year and a 7-digit number a cell is 2 + 1 + 7 + 1 + 3 = 14 characters wide.
    // The blank for an unknown sex keeps the next cells in their place.
    return r.jaar + QLatin1Char('-') + r.nummer + (r.geslacht.isEmpty() ? kBlank : r.geslacht) + QStringLiteral("   ");
}

// The ring with its vaccination and selection marks. The number is padded to
// its full 7 characters, so that the marks of a shorter number stay under
// their labels.
QString TotaalRegel(const AfdrukRing &r)
{
    // After the blank that MaakLijst puts in front, year 2, dash 1, number 7, sex 1 and 8 blanks
    // fill columns 2 to 20, so the vaccination mark falls in column 21 and each further mark 7
    // columns on.
    QString regel = r.jaar + QLatin1Char('-') + VulRechts(QString(), r.nummer, 7, kBlank) +
                    (r.geslacht.isEmpty() ? kBlank : r.geslacht) + QString(8, QLatin1Char(' '));
    regel += VulRechts(QString(), r.geent ? QStringLiteral("x") : QString(), 7, kBlank);
    // The remainder keeps every mark one character wide: S1 to S9 show their own digit, S10 shows
    // 0.
    for (int n = 0; n < Hoklijst::AantalSelecties; ++n)
        regel += VulRechts(QString(), r.selecties[n] ? QString::number((n + 1) % 10) : QString(), 7, kBlank);
    return regel;
}

// Sets each count so that it ends under its mark: the 5 characters of " Tot:" with fields of 6 and
// 10 end in column 21, and every selection adds 7, which brings S10 to column 91.
QString Totaalregel(const AfdrukLid &lid)
{
    QString regel = VulLinks(QStringLiteral(" Tot:"), QString::number(lid.ringen.size()), 6, kBlank);
    regel = VulLinks(regel, lid.totalen.GeentTekst(), 10, kBlank);
    for (int n = 0; n < Hoklijst::AantalSelecties; ++n)
        regel = VulLinks(regel, lid.totalen.SelectieTekst(n), 7, kBlank);
    return regel;
}

} // namespace

HoklijstTekst MaakLijst(int soort, const AfdrukLid &lid)
{
    HoklijstTekst uit;
    uit.titel = (soort == HoklijstSoort::Entingslijst ? QStringLiteral("Korvel_Engintslijst_")
                                                      : QStringLiteral("Korvel_Hoklijst_")) +
                lid.vernr + lid.lidnr;
    const QString soortnaam = soort == HoklijstSoort::Hoklijst       ? QStringLiteral(" Hoklijst van: ")
                              : soort == HoklijstSoort::Entingslijst ? QStringLiteral(" Entingslijst van: ")
                                                                     : QStringLiteral(" Duiven van: ");
    QStringList &r = uit.regels;
    // These are six lines, the two empty ones included, and kopregels counts on that: a heading
    // line added or dropped here must change that number too.
    r << soortnaam + Lidnummer{lid.vernr, lid.lidnr}.Weergave() << QString() << kBlank + lid.naam << kBlank + lid.adres
      << kBlank + lid.postcode + QStringLiteral("  ") + lid.plaats << QString();
    const bool totaal = soort == HoklijstSoort::Totaallijst;
    if (totaal)
        r << kTotaalKop;

    const int perRegel = totaal ? 1 : 6;
    QString regel = kBlank;
    int cellen = 0;
    int aantal = 0;
    for (const AfdrukRing &ring : lid.ringen) {
        // Skipped before the cell is counted, so a ring without vaccination leaves no gap in the
        // line and is not in the number at the foot.
        if (soort == HoklijstSoort::Entingslijst && !ring.geent)
            continue;
        // A line goes out only when the next ring no longer fits. With six a line, the seventh
        // ring makes cellen 7, writes the full line and becomes cell 1 of a new one.
        if (++cellen > perRegel) {
            r << regel;
            regel = kBlank;
            cellen = 1;
        }
        regel += totaal ? TotaalRegel(ring) : RingCel(ring);
        ++aantal;
    }
    // The last line, full or not, is still waiting here. Without any ring it is the single blank.
    r << regel << QString();
    r << (totaal ? Totaalregel(lid) : QStringLiteral("(aantal duiven: %1)").arg(aantal));
    return uit;
}

// ----- over the tables --------------------------------------------------------------

HoklijstAfdruk::HoklijstAfdruk(AppContext &context, HoklijstOnderhoud &onderhoud)
    : m_ctx(context), m_onderhoud(onderhoud)
{}

NPOKop HoklijstAfdruk::Kop() const
{
    return {m_onderhoud.HuidigJaar4, m_onderhoud.HuidigJaar2, m_ctx.hoofd.GetVerenigingsnaam(),
            m_ctx.hoofd.GetVerenigingsplaats()};
}

QList<AfdrukRing> HoklijstAfdruk::LeesRingen()
{
    Table &hok = m_onderhoud.Hoklijst();
    const DataSourceStand uit({&m_ctx.dm.dsHoklijsten}, false);
    const Hoklijst::Velden v(hok);
    // Velden has no position for the colour, so it is looked up here, once before the walk.
    const int kleur = hok.fieldIndex(QStringLiteral("Kleur"));
    QList<AfdrukRing> ringen;
    for (hok.first(); !hok.eof(); hok.next()) {
        AfdrukRing r;
        r.land = hok.fieldAt(v.land).asString();
        r.jaar = hok.fieldAt(v.jaar).asString();
        r.nummer = hok.fieldAt(v.nummer).asString();
        r.geslacht = hok.fieldAt(v.geslacht).asString();
        r.kleur = hok.fieldAt(kleur).asString();
        r.geent = hok.fieldAt(v.geent).asBoolean();
        for (int n = 0; n < Hoklijst::AantalSelecties; ++n)
            r.selecties[n] = hok.fieldAt(v.selectie[n]).asBoolean();
        ringen << r;
    }
    // The walk moves the shared table itself; the view ends on its first row, not on the row it
    // stood on before.
    hok.first();
    return ringen;
}

AfdrukLid HoklijstAfdruk::LidVanRij(const QString &vernr, const QString &lidnr, bool gevonden)
{
    AfdrukLid lid;
    lid.vernr = vernr;
    lid.lidnr = lidnr;
    // gevonden promises that the members table stands on this very member; otherwise its row may
    // be another member's and is not read.
    if (gevonden) {
        const Table &leden = m_ctx.dm.tbLeden;
        lid.naam = leden.str(QStringLiteral("Naam"));
        lid.adres = leden.str(QStringLiteral("Adres"));
        lid.postcode = leden.str(QStringLiteral("Postcode"));
        lid.plaats = leden.str(QStringLiteral("Plaats"));
        lid.latitude = leden.str(QStringLiteral("Latitude"));
        lid.longitude = leden.str(QStringLiteral("Longitude"));
    }
    // The count and the reading are two separate walks over the same view, so the totals belong to
    // the rings listed.
    lid.totalen = m_onderhoud.TelAantallen();
    lid.ringen = LeesRingen();
    return lid;
}

AfdrukLid HoklijstAfdruk::Lid(const QString &vernr, const QString &lidnr)
{
    // The search runs before LidVanRij starts, so the members table is in place by the time its
    // particulars are read.
    return LidVanRij(vernr, lidnr, m_onderhoud.ZoekLid(vernr, lidnr));
}

bool HoklijstAfdruk::DrukLid(PagePainter &painter, int soort, const AfdrukLid &lid, int exemplaren)
{
    const bool tekst = soort >= HoklijstSoort::Hoklijst && soort <= HoklijstSoort::Totaallijst;
    // The text is made once and printed again for every copy.
    const HoklijstTekst lijst = tekst ? MaakLijst(soort, lid) : HoklijstTekst();
    const NPOKop kop = Kop();
    for (int i = 0; i < exemplaren; ++i) {
        // Only kind 4 is tested for here, so any kind outside 1 to 4 gives the vaccination
        // declaration.
        const bool gelukt = tekst ? DrukTekstAf(painter, lijst.regels, lijst.kopregels, lijst.titel)
                            : soort == HoklijstSoort::NPOHoklijst ? DrukNPOHoklijst(painter, lid, kop)
                                                                  : DrukNPOEntingslijst(painter, lid, kop);
        if (!gelukt)
            return false;
    }
    return true;
}

bool HoklijstAfdruk::DrukAlleLeden(PagePainter &painter, int soort, int exemplaren, ProgressSink &voortgang,
                                   AlleLedenUitkomst &uitkomst)
{
    Table &leden = m_ctx.dm.tbLeden;
    Table &hok = m_onderhoud.Hoklijst();
    const DataSourceStand uit({&m_ctx.dm.dsLeden}, false);
    leden.ensureOpen();
    const qint64 totaal = leden.recordCount();
    qint64 gedaan = 0;
    bool gelukt = true;
    for (leden.first(); !leden.eof(); leden.next()) {
        // Asked before the outcome takes the new member's number, so after a stop it still names
        // the last member walked.
        if (voortgang.cancelled()) {
            uitkomst.gestopt = true;
            break;
        }
        const QString vernr = leden.str(QStringLiteral("Vernr"));
        const QString lidnr = leden.str(QStringLiteral("Lidnr"));
        uitkomst.vernr = vernr;
        uitkomst.lidnr = lidnr;
        voortgang.status(Lidnummer{vernr, lidnr}.Weergave() + QLatin1Char(' ') + leden.str(QStringLiteral("Naam")));
        // Passes the number of members done before this one: with three members the sink hears 0,
        // 1 and 2 of 3, and the call after the loop gives 3 of 3.
        voortgang.progress(gedaan++, totaal);
        // The member's view by bound values: a number never becomes part of
        // a condition's text.
        Hoklijst::ZetLidWeergave(hok, vernr, lidnr);
        hok.ensureOpen();
        // A member without rings counts in the progress but not in gedrukt.
        if (hok.isEmpty())
            continue;
        // The walk already stands on the member's row. Lid would search the very table that is
        // being walked.
        if (!DrukLid(painter, soort, LidVanRij(vernr, lidnr, true), exemplaren)) {
            gelukt = false;
            break;
        }
        ++uitkomst.gedrukt;
    }
    voortgang.progress(gedaan, totaal);
    leden.first();
    return gelukt;
}
