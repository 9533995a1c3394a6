/*
 * Runs the basketing list on top of GeopendeVlucht: activation and closing, adding and changing
 * participants, the level grid, and proposals for new clocks and pigeons. The grid is a working
 * copy belonging to one participant, while the current row of tbUDP1 can move on without it.
 * ToonDeelnemer and VoorBewaren therefore first put a changed grid into the tables, and
 * BewaarNiveauRaster finds the owner's row when the list stands elsewhere. After each move to
 * another participant ToonDeelnemer rereads the panel, the clock numbers and the ring list.
 */
#include "entry/inkrflst.h"

#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/verutil2.h"
#include "entry/gebruikersopties.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"

#include <QScopeGuard>

namespace {

const QString kLidnummer = QStringLiteral("Lidnummer");

void fout(MessageService &messages, const QString &tekst, const QString &titel)
{
    messages.inform(tekst, titel, MessageService::Kind::Error);
}

} // namespace

InkorfLijst::InkorfLijst(AppContext &context)
    : GeopendeVlucht(context, Soort{.losplaatsInMelding = false, .terugLezen = true})
{}

void InkorfLijst::Activeer()
{
    leesOpties();
    // Overrules the value just read, so this option starts switched off at each activation.
    m_opties.AankomstdagOverslaan = false;
    try {
        OpenBijActiveren();
    } catch (...) {
        // The form shows no flight; the year of a flight that did not open
        // is not warned of.
        ToonDeelnemer();
        throw;
    }
    // Comes after the load, when the participants are in the table; the panel is read afterwards
    // so that it shows the one found.
    if (!m_startLidnummer.isEmpty() && m_ctx.dm.tbUDP1.isOpen())
        m_ctx.dm.tbUDP1.findKey({m_startLidnummer});
    ToonDeelnemer();
    jaarWaarschuwing();
}

void InkorfLijst::jaarWaarschuwing()
{
    const Table &l = m_ctx.dm.tbLossingen;
    if (!l.isOpen() || !l.hasRow())
        return;
    const QString jaar = l.str(QStringLiteral("LosJaar"));
    const QDate vandaag = m_vandaag.isValid() ? m_vandaag : QDate::currentDate();
    // Compared as text, so LosJaar must be written the way GetHuidigJaar writes a year. An empty
    // year gives no warning, and a valid m_vandaag takes the place of the system date.
    if (jaar.isEmpty() || jaar == GetHuidigJaar(vandaag))
        return;
    fout(m_ctx.msg,
         QStringLiteral("Het lossingsjaar van deze vlucht komt niet overeen met het jaartal van de \n\n"
                        "systeemdatum van uw pc.\n\n"
                        "Zorg dat u oude vluchten eerst verwijdert voordat u nieuwe gegevens invoert!"),
         QStringLiteral("Waarschuwing"));
}

void InkorfLijst::ToonDeelnemer()
{
    // Has to come first: Vul or Wis below replaces the contents of the grid, and changes not yet
    // stored would be lost.
    bewaarGewijzigdRaster();
    TDM &dm = m_ctx.dm;
    zetGegevensbronnen(true);
    Table &deelnemers = udp1();
    const bool heeftRij = deelnemers.hasRow();
    const QString lidnummer = heeftRij ? deelnemers.str(kLidnummer) : QString();

    VulKloknummers();
    dm.tbUDP2.ensureOpen();
    if (heeftRij)
        m_raster.Vul(dm.tbUDP2, lidnummer);
    else
        m_raster.Wis();

    toonLid(lidnummer);
    m_invliegduiven = heeftRij && deelnemers.str(QStringLiteral("Invliegduiven")) == QLatin1String("1");
    m_zondagSpeler = heeftRij && deelnemers.str(QStringLiteral("ZondagSpeler")) == QLatin1String("1");

    m_ringen.clear();
    Table &duiven = dm.tbUDP4;
    duiven.ensureOpen();
    if (heeftRij) {
        // Takes the rows as tbUDP4 presents them, without testing the member number, so the table
        // has to follow the current participant. A pigeon without a ring number is left out of the
        // list.
        for (duiven.first(); !duiven.eof(); duiven.next()) {
            const QString ring = duiven.str(QStringLiteral("RingNummer"));
            if (ring.isEmpty())
                continue;
            m_ringen << RingTekst(duiven.str(QStringLiteral("RingJaar")), ring) +
                            QString::number(duiven.integer(QStringLiteral("Getekende")));
        }
        duiven.first();
    }
}

void InkorfLijst::Sluit()
{
    m_gereed = false;
    Table &hoklijst = m_ctx.dm.tbHoklijsten;
    if (hoklijst.isOpen())
        hoklijst.clearFilter();
    // The grid goes into the tables before BewaarVlucht writes them to the file.
    BewaarNiveauRaster();
    // The form closes whether or not the flight could be saved.
    const auto sluit = qScopeGuard([this] {
        // Also runs when the save throws. Without a flight line a later BewaarVlucht does nothing,
        // and without a start number the next activation does not jump to this participant.
        m_vluchtTekst.clear();
        schrijfOpties();
        m_startLidnummer.clear();
    });
    BewaarVlucht();
}

void InkorfLijst::leesOpties()
{
    OptieLezer lezer;
    lezer.lees(QStringLiteral("HoklijstControleBijInvoer"), m_opties.HoklijstControleBijInvoer);
    lezer.lees(QStringLiteral("GummiesInbrengen"), m_opties.GummiesInbrengen);
    lezer.lees(QStringLiteral("AankomstdagOverslaan"), m_opties.AankomstdagOverslaan);
    // The panel width starts narrow and is read like the others.
    bool groot = false;
    lezer.lees(QStringLiteral("GrootLedenScherm"), groot);
    m_opties.GrootLedenScherm = groot;
    lezer.lees(QStringLiteral("VerkorteRingInvoer"), m_opties.VerkorteRingInvoer);
    lezer.lees(QStringLiteral("InvoerVelden"), m_opties.InvoerVelden);
}

void InkorfLijst::schrijfOpties()
{
    OptieSchrijver schrijver;
    schrijver.schrijf(QStringLiteral("HoklijstControleBijInvoer"), m_opties.HoklijstControleBijInvoer);
    schrijver.schrijf(QStringLiteral("GummiesInbrengen"), m_opties.GummiesInbrengen);
    schrijver.schrijf(QStringLiteral("AankomstdagOverslaan"), m_opties.AankomstdagOverslaan);
    schrijver.schrijf(QStringLiteral("GrootLedenScherm"), m_opties.GrootLedenScherm);
    schrijver.schrijf(QStringLiteral("VerkorteRingInvoer"), m_opties.VerkorteRingInvoer);
    schrijver.schrijf(QStringLiteral("InvoerVelden"), m_opties.InvoerVelden);
}

// ---- Participants ------------------------------------------------------------------

void InkorfLijst::ToevoegenNaKeuze(const DeelnemerInvoer &invoer)
{
    MessageService &msg = m_ctx.msg;
    const QString &sleutel = invoer.lidnummer;
    // The order matters: BestaatLid puts tbLeden on the member, and VoegDeelnemerToe copies his
    // data from that row. IsDeelnemer only moves tbUDP1.
    if (Lidnummer::Uit(sleutel).lidnr == QLatin1String("8888"))
        msg.showMessage(QStringLiteral("Fiktieve lidnummers zijn niet toegestaan!"));
    else if (!BestaatLid(sleutel))
        msg.showMessage(QStringLiteral("Onbekend lidnummer!"));
    else if (IsDeelnemer(sleutel))
        msg.showMessage(QStringLiteral("Lidnummer is reeds ingevoerd bij deze vlucht"));
    else {
        VoegDeelnemerToe(sleutel, invoer);
        return;
    }
    // Reached after a refusal. The duplicate check has moved the list, so the panel is read again;
    // for a number already entered it shows that participant.
    ToonDeelnemer();
}

// Moves the list while searching: a hit leaves tbUDP1 on the participant, a miss on the first row.
bool InkorfLijst::IsDeelnemer(const QString &lidnummer)
{
    Table &t = udp1();
    for (t.first(); !t.eof(); t.next())
        if (t.str(kLidnummer) == lidnummer)
            return true;
    t.first();
    return false;
}

void InkorfLijst::VoegDeelnemerToe(const QString &lidnummer, const DeelnemerInvoer &invoer)
{
    TDM &dm = m_ctx.dm;
    const QString naam = dm.tbLeden.str(QStringLiteral("Naam"));
    const bool nietOpZondag = dm.tbLeden.boolean(QStringLiteral("NietOpZondag"));
    const int aantal = TekstNaarGetal(invoer.aantalDuiven);

    Table &t = udp1();
    t.append();
    t.setValue(kLidnummer, lidnummer);
    t.setValue(QStringLiteral("Inkorfcentrum"), m_ctx.hoofd.GetVerenigingsnummer());
    t.setValue(QStringLiteral("Naam"), naam);
    // "1" means not racing on Sunday, the opposite of what the field name suggests; the printed
    // list reads it the same way.
    t.setValue(QStringLiteral("ZondagSpeler"), nietOpZondag ? QStringLiteral("1") : QStringLiteral("0"));
    t.setValue(QStringLiteral("Mee"), aantal);
    if (invoer.invliegduiven)
        t.setValue(QStringLiteral("Invliegduiven"), QStringLiteral("1"));
    t.post();
    // Makes the new participant the current row, since ToonDeelnemer fills everything from there.
    t.findKey({lidnummer});

    // The new participant has no level rows yet: the ticked levels are
    // preset in the grid and reach the level table when the grid is saved.
    ToonDeelnemer();
    // Follows ToonDeelnemer, which would refill the grid and wipe the presets. The input arrays
    // count from 0 and the levels from 1: with 25 pigeons and mee[2] ticked, level 3 gets "25".
    for (int k = 1; k <= 14; ++k) {
        if (invoer.mee[k - 1])
            m_raster.SetCel(NiveauRaster::RijGezet, k, QString::number(aantal));
        if (invoer.uitslag[k - 1])
            m_raster.SetCel(NiveauRaster::RijUitsl, k, QStringLiteral("1"));
    }
}

void InkorfLijst::WijzigAantal(const std::optional<QString> &aantalDuiven)
{
    Table &t = udp1();
    // No value means that the count stays as it is; the grid is saved in both cases.
    if (aantalDuiven && t.hasRow()) {
        const int n = TekstNaarGetal(*aantalDuiven);
        // A row that is already being edited or inserted is kept in that state, so that what has
        // been entered in it goes along with this post.
        if (t.state() != Table::State::Edit && t.state() != Table::State::Insert)
            t.edit();
        t.setValue(QStringLiteral("Mee"), n);
        t.post();
    }
    BewaarNiveauRaster();
}

void InkorfLijst::ZetInvliegduiven(bool aan)
{
    Table &t = udp1();
    if (!t.hasRow())
        return;
    t.edit();
    t.setValue(QStringLiteral("Invliegduiven"), aan ? QStringLiteral("1") : QStringLiteral("0"));
    t.post();
    m_invliegduiven = aan;
}

void InkorfLijst::ZetZondagSpeler(bool aan)
{
    Table &t = udp1();
    if (!t.hasRow())
        return;
    t.edit();
    // Switched on writes "1", the value a member marked NietOpZondag receives when he is added.
    t.setValue(QStringLiteral("ZondagSpeler"), aan ? QStringLiteral("1") : QStringLiteral("0"));
    t.post();
    m_zondagSpeler = aan;
}

bool InkorfLijst::RasterGeklikt()
{
    const bool deelnemer = !GetLidnummer().isEmpty();
    if (!deelnemer)
        fout(m_ctx.msg, QStringLiteral("Eerst lidnummer inbrengen"), QStringLiteral("Geen lidnummer opgegeven"));
    // Runs without a participant too, after the message, and then checks against a count of 0.
    ControleerNiveauRaster();
    return deelnemer;
}

void InkorfLijst::ControleerNiveauRaster()
{
    Table &t = udp1();
    m_aantalIngekorfd = t.hasRow() ? t.integer(QStringLiteral("Mee")) : 0;
    m_raster.Controleer(m_aantalIngekorfd, m_ctx.msg);
}

void InkorfLijst::BewaarNiveauRaster()
{
    bezig(true);
    Table &t = udp1();
    m_ctx.dm.tbUDP2.ensureOpen();
    // The participant the grid was filled for, who need not be the current one. A grid without an
    // owner goes to the current row.
    const QString eigenaar = m_raster.Lidnummer();
    if (eigenaar.isEmpty() || eigenaar == GetLidnummer()) {
        m_aantalIngekorfd = t.hasRow() ? t.integer(QStringLiteral("Mee")) : 0;
        m_raster.Bewaar(t, m_ctx.dm.tbUDP2, m_ctx.msg);
    } else {
        // The list moved on before the grid was saved (a click or a search
        // in it): the grid goes into its own participant's rows, and the
        // list returns to where it was.
        const Table::Bookmark hier = t.bookmark();
        if (t.findKey({eigenaar}))
            m_raster.Bewaar(t, m_ctx.dm.tbUDP2, m_ctx.msg);
        else
            m_raster.VergeetWijzigingen();
        // A bookmark that can no longer be reached puts the list on its first row. The count is
        // read only after that, so that it belongs to the row the list ends on and not to the
        // grid's owner.
        if (!t.gotoBookmark(hier))
            t.first();
        m_aantalIngekorfd = t.hasRow() ? t.integer(QStringLiteral("Mee")) : 0;
    }
    bezig(false);
}

void InkorfLijst::bewaarGewijzigdRaster()
{
    // A changed grid without an owner is passed over, because BewaarNiveauRaster would store it
    // under whoever is current.
    if (m_raster.IsGewijzigd() && !m_raster.Lidnummer().isEmpty())
        BewaarNiveauRaster();
}

void InkorfLijst::VoorBewaren()
{
    bewaarGewijzigdRaster();
}

void InkorfLijst::Afrekenstrook()
{
    // Kept before saving: BewaarVlucht reads the file back and ends on the first participant, so
    // the last line needs this number to return to the one being settled.
    const QString lidnummer = GetLidnummer();
    BewaarNiveauRaster();
    BewaarVlucht();
    if (m_toonAfrekenstrook)
        m_toonAfrekenstrook(GetVluchtcode(), lidnummer);
    else
        ToonNogNiet(m_ctx.msg, QStringLiteral("De afrekenstrook (totaalstaat per lid)"));
    GaNaarDeelnemer(lidnummer);
}

// ---- Clocks and pigeons ------------------------------------------------------------

void InkorfLijst::VulKloknummers()
{
    m_kloknummers.clear();
    Table &klokken = m_ctx.dm.tbUDP3;
    klokken.ensureOpen();
    if (GetLidnummer().isEmpty())
        return;
    for (klokken.first(); !klokken.eof(); klokken.next())
        m_kloknummers << klokken.integer(QStringLiteral("Kloknummer"));
    klokken.first();
}

int InkorfLijst::VoorstelKloknummer()
{
    if (GetLidnummer().isEmpty())
        throw KorvelError(QStringLiteral("Eerst lidnummer inbrengen"), QStringLiteral("Geen lidnummer opgegeven"),
                          MessageService::Kind::Error);
    Table &klokken = m_ctx.dm.tbUDP3;
    klokken.ensureOpen();
    // Takes the last row and not a maximum, so it counts on the clocks being in order of number:
    // after clocks 1 and 2 it proposes 3, and without clocks 1.
    klokken.last();
    return klokken.hasRow() ? klokken.integer(QStringLiteral("Kloknummer")) + 1 : 1;
}

bool InkorfLijst::HeeftIngekorfd()
{
    Table &t = udp1();
    // Read afresh from the current row, so a count changed a moment ago already applies.
    m_aantalIngekorfd = t.hasRow() ? t.integer(QStringLiteral("Mee")) : 0;
    if (m_aantalIngekorfd > 0)
        return true;
    m_ctx.msg.showMessage(GetLidnummer() + QStringLiteral("\n\nAantal ingekorfde duiven is nul"));
    return false;
}

int InkorfLijst::VolgendeGetekende()
{
    Table &duiven = m_ctx.dm.tbUDP4;
    duiven.ensureOpen();
    const QString lidnummer = GetLidnummer();
    // Starts after the current pigeon and goes up to the first number not in use: standing on 4
    // with 5 taken it gives 6. Free numbers below the current one are not filled, and without
    // pigeons the result is 1.
    int getekende = duiven.hasRow() ? duiven.integer(QStringLiteral("Getekende")) : 0;
    do
        ++getekende;
    while (duiven.findKey({lidnummer, getekende}));
    return getekende;
}

void InkorfLijst::NaDuifToevoegen()
{
    Table &duiven = m_ctx.dm.tbUDP4;
    // Fills in the year last used only where none was entered, and only when it has both digits; a
    // year already present is left alone.
    if (!duiven.isOpen() || !duiven.hasRow() || !duiven.str(QStringLiteral("RingJaar")).isEmpty() ||
        m_laatsteRingJaar.size() != 2)
        return;
    duiven.edit();
    duiven.setValue(QStringLiteral("RingJaar"), m_laatsteRingJaar);
    duiven.post();
}
