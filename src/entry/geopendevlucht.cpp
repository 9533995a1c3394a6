/*
 * Keeps one flight open between its stored file and the flight tables: loads it, lets the user
 * switch to another, saves it and follows the current participant. Activation empties the tables,
 * then loads the code set beforehand or shows the selector; switching saves first. m_vluchtTekst
 * is the shared switch: while it is empty BewaarVlucht returns at once, so closing a flight means
 * clearing it. Derived editors join in through VoorBewaren, ToonDeelnemer and the Soort flags, and
 * Bulk objects bracket the table work for the form's listener.
 */
#include "entry/geopendevlucht.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/paths.h"
#include "entry/vluchtlossing.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "udp/udpbestand.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

const QString kLidnummer = QStringLiteral("Lidnummer");

} // namespace

// Registers itself with m_udp, so bulk work announced by m_udp and the editor's own Bulk objects
// pass through the same depth counter.
GeopendeVlucht::GeopendeVlucht(AppContext &context, Soort soort) : m_ctx(context), m_udp(context), m_soort(soort)
{
    m_udp.SetBulkLuisteraar(this);
}

GeopendeVlucht::~GeopendeVlucht()
{
    // m_udp is a member and still exists after this body has run, so it must drop its pointer to
    // the listener here.
    m_udp.SetBulkLuisteraar(nullptr);
}

void GeopendeVlucht::BulkBegint()
{
    // Only the step from depth 0 to 1 is passed on. With a Bulk open the depth is 1; a start
    // announced by m_udp inside it makes 2 and stays silent, and the listener hears the end once
    // the count is back at 0. Each start therefore needs exactly one end.
    if (m_bulkDiepte++ == 0 && m_luisteraar)
        m_luisteraar->BulkBegint();
}

void GeopendeVlucht::BulkKlaar()
{
    if (--m_bulkDiepte == 0 && m_luisteraar)
        m_luisteraar->BulkKlaar();
}

Table &GeopendeVlucht::udp1()
{
    m_ctx.dm.tbUDP1.ensureOpen();
    return m_ctx.dm.tbUDP1;
}

void GeopendeVlucht::bezig(bool aan)
{
    if (m_voortgang)
        m_voortgang->busy(aan);
}

void GeopendeVlucht::zetGegevensbronnen(bool aan)
{
    TDM &dm = m_ctx.dm;
    for (DataSource *ds : {&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4})
        ds->setEnabled(aan);
}

QString GeopendeVlucht::GetLidnummer() const
{
    // Does not open the table, unlike udp1(): a closed or empty tbUDP1 gives an empty number,
    // which callers take to mean that there is no participant.
    const Table &t = m_ctx.dm.tbUDP1;
    return t.isOpen() && t.hasRow() ? t.str(kLidnummer) : QString();
}

QString GeopendeVlucht::Vluchtbestand() const
{
    return QDir(m_datamap).filePath(VluchtbestandNaam(m_vluchtcode));
}

void GeopendeVlucht::SetVluchtcode(const QString &code)
{
    m_vluchtcode = code;
    m_ctx.dm.tbLossingen.ensureOpen();
    // findKey also moves tbLossingen, and OpenBijActiveren later reads site and date from that row
    // without searching again.
    if (!m_ctx.dm.tbLossingen.findKey({code}))
        m_vluchtcode.clear();
}

// ---- Opening, choosing, loading and saving -------------------------------------------

void GeopendeVlucht::OpenBijActiveren()
{
    m_gereed = true;
    m_groep = m_ctx.hoofd.GetGroep();
    if (m_groep == QLatin1String("V") || Hoofd::IsVerenigingenModus(m_groep))
        m_datamap = Hoofd::Datamap(m_groep);
    m_liefhebberNaam.clear();
    // Has to be empty before WisselVlucht runs below: that starts with BewaarVlucht, which would
    // otherwise write the emptied tables over the file of the previous flight.
    m_vluchtTekst.clear();
    {
        // The scope ends before the selector can appear, so the listener is not kept in bulk work
        // while the user is choosing.
        Bulk bulk(*this);
        m_udp.InitLezen();
    }
    m_raster.Wis();

    // A flight that does not open leaves the form on no flight, its grids
    // following the empty tables.
    const auto bronnenAan = qScopeGuard([this] { zetGegevensbronnen(true); });
    if (m_vluchtcode.isEmpty()) {
        WisselVlucht();
    } else {
        const Table &l = m_ctx.dm.tbLossingen;
        m_vluchtTekst = m_vluchtcode + QLatin1Char(' ') + l.str(QStringLiteral("Losplaats")) + QLatin1Char(' ') +
                        l.str(QStringLiteral("Losdatum"));
        LaadVlucht();
    }
}

void GeopendeVlucht::WisselVlucht()
{
    BewaarVlucht();
    if (!m_kiezer)
        return;
    const std::optional<VluchtKeuze> keuze = m_kiezer();
    if (!keuze)
        return;
    m_vluchtcode = keuze->vluchtcode;
    m_vluchtTekst = keuze->vluchtcode + QLatin1Char(' ') + keuze->losplaats + QLatin1Char(' ') + keuze->losdatum;
    // A choice without a code opens nothing: there is no file to read or
    // write for it.
    try {
        // The two joining spaces are there even when all three parts are empty, so only a length
        // above 2 means that something was filled in.
        if (m_vluchtTekst.size() > 2 && !m_vluchtcode.isEmpty())
            LaadVlucht();
        else
            sluitVlucht();
    } catch (...) {
        ToonDeelnemer();
        throw;
    }
    ToonDeelnemer();
}

void GeopendeVlucht::sluitVlucht()
{
    m_vluchtTekst.clear();
    m_vluchtcode.clear();
    m_losdatumBekend = false;
    m_losplaats.reset();
    {
        Bulk bulk(*this);
        m_udp.InitLezen();
    }
    zetGegevensbronnen(true);
    m_raster.Wis();
}

void GeopendeVlucht::LaadVlucht()
{
    // A code that is no flight code opens nothing: no file is read for it,
    // and closing the form writes none.
    QString bestand;
    try {
        bestand = Vluchtbestand();
    } catch (const InvalidStoredValue &) {
        sluitVlucht();
        throw;
    }
    bezig(true);
    m_losdatumBekend = false;
    m_losplaats.reset();

    const LossingBijLaden lossing = LeesLossingBijLaden(m_ctx.dm, m_ctx.msg, m_vluchtcode, m_soort.losplaatsInMelding);
    m_losdatumBekend = lossing.losdatumBekend;
    m_losplaats = lossing.losplaats;

    // Off while the rows are being replaced, for a form that asks IsGereed; the failing and the
    // successful way out both set it again.
    m_gereed = false;
    // Stays true when the file does not exist: the tables emptied below are then the whole flight,
    // with no participants yet.
    bool gelezen = true;
    QString reden;
    {
        Bulk bulk(*this);
        m_udp.InitLezen();
        m_raster.Wis();
        if (QFileInfo::exists(bestand)) {
            try {
                gelezen = m_udp.LeesUDP(bestand);
                reden = m_udp.GetStatus();
            } catch (const KorvelError &e) {
                gelezen = false;
                reden = e.message();
            }
        }
    }
    if (!gelezen) {
        // A flight that could not be read stays closed, so that closing the
        // form cannot write the empty tables over its file.
        bezig(false);
        sluitVlucht();
        m_gereed = true;
        throw KorvelError(reden);
    }
    zetGegevensbronnen(true);
    udp1().first();
    m_gereed = true;
    bezig(false);
}

void GeopendeVlucht::BewaarVlucht()
{
    if (m_vluchtTekst.isEmpty())
        return;
    // Has to precede the write, or edits still held outside the flight tables would be missing
    // from the file.
    VoorBewaren();
    const QString bestand = Vluchtbestand();
    const QString nietOpgeslagen = QStringLiteral("Het vluchtbestand kon niet worden opgeslagen.\n\n");
    // One Bulk spans the write, the read-back and the second write, so the listener is told once
    // for the whole save.
    Bulk bulk(*this);
    bezig(true);
    const auto klaar = [&] {
        zetGegevensbronnen(true);
        bezig(false);
    };
    // The first write decides: when it fails the tables keep the edits.
    bool geschreven = false;
    try {
        geschreven = m_udp.MaakUDPW(bestand, m_vluchtcode);
    } catch (const KorvelError &e) {
        klaar();
        throw KorvelError(nietOpgeslagen + e.message());
    }
    if (!geschreven) {
        // The writer said why.
        klaar();
        throw AbortError();
    }
    if (!m_soort.terugLezen) {
        klaar();
        return;
    }
    QString reden;
    bool gelezen = false;
    try {
        gelezen = m_udp.HerlaadUDP(bestand);
        reden = m_udp.GetStatus();
    } catch (const KorvelError &e) {
        reden = e.message();
    }
    if (!gelezen) {
        // The tables still hold the flight as it was written a moment ago:
        // it stays open, so that the user can save it again once the cause
        // (another program holding a flight table) is gone.
        udp1().first();
        klaar();
        throw KorvelError(QStringLiteral("Het vluchtbestand is opgeslagen, maar kon niet opnieuw worden ingelezen om "
                                         "de niveaus aan te vullen:\n\n") +
                          reden + QStringLiteral("\n\nDe vlucht blijft geopend; sla haar later opnieuw op."));
    }
    try {
        // The first write went out before the levels were completed, so the file is written once
        // more with them.
        m_udp.NiveausAanvullen(bestand);
        m_udp.MaakUDPW(bestand, m_vluchtcode);
    } catch (const KorvelError &e) {
        udp1().first();
        klaar();
        throw KorvelError(nietOpgeslagen + e.message());
    }
    udp1().first();
    klaar();
}

// ---- The current participant ---------------------------------------------------------

bool GeopendeVlucht::toonLid(const QString &lidnummer)
{
    Table &leden = m_ctx.dm.tbLeden;
    leden.ensureOpen();
    if (!lidnummer.isEmpty() && m_ctx.dm.ZoekLid(Lidnummer::Uit(lidnummer))) {
        m_liefhebberNaam = leden.str(QStringLiteral("Naam"));
        m_lid = Coordinaten{leden.str(QStringLiteral("Latitude")), leden.str(QStringLiteral("Longitude")), QString()};
        return true;
    }
    m_liefhebberNaam = QStringLiteral("Onbekend");
    m_lid.reset();
    return false;
}

// A hit also leaves tbLeden on the member; code that adds a participant afterwards copies his name
// from that row.
bool GeopendeVlucht::BestaatLid(const QString &lidnummer)
{
    m_ctx.dm.tbLeden.ensureOpen();
    return m_ctx.dm.ZoekLid(Lidnummer::Uit(lidnummer));
}

void GeopendeVlucht::VerwijderDeelnemer()
{
    const QString lidnummer = GetLidnummer();
    if (lidnummer.isEmpty())
        return;
    if (m_ctx.msg.ask(QStringLiteral("Lidnummer ") + lidnummer + QStringLiteral(" verwijderen van deze vlucht?"),
                      QStringLiteral("Deelnemer verwijderen"), MessageService::Kind::Question,
                      MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
        return;
    {
        // The removal ends its bulk work before ToonDeelnemer reads the panel, which then shows
        // whichever participant has become current.
        Bulk bulk(*this);
        m_udp.VerwijderDeelnemer();
    }
    ToonDeelnemer();
}

void GeopendeVlucht::GaNaarDeelnemer(const QString &lidnummer)
{
    // Not ready while the list jumps, and ready again before the panel is read. The result of
    // findKey is not needed: ToonDeelnemer shows the row the list stands on either way.
    m_gereed = false;
    zetGegevensbronnen(true);
    udp1().findKey({lidnummer});
    m_gereed = true;
    ToonDeelnemer();
}
