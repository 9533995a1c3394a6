#include "entry/inkrflst.h"

#include "app/appcontext.h"
#include "app/datmod.h"
#include "app/hoofd.h"
#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/verutil2.h"
#include "entry/gebruikersopties.h"
#include "entry/vluchtlossing.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kLidnummer = QStringLiteral("Lidnummer");

void fout(MessageService &messages, const QString &tekst, const QString &titel)
{
    messages.inform(tekst, titel, MessageService::Kind::Error);
}

void open(Table &t)
{
    if (!t.isOpen())
        t.open();
}

} // namespace

class InkorfLijst::Bulk
{
public:
    explicit Bulk(InkorfLijst &lijst) : m_lijst(lijst) { m_lijst.BulkBegint(); }
    ~Bulk() { m_lijst.BulkKlaar(); }
    Bulk(const Bulk &) = delete;
    Bulk &operator=(const Bulk &) = delete;

private:
    InkorfLijst &m_lijst;
};

InkorfLijst::InkorfLijst(AppContext &context) : m_ctx(context), m_udp(context)
{
    m_udp.SetBulkLuisteraar(this);
    m_raster.Wis();
}

InkorfLijst::~InkorfLijst()
{
    m_udp.SetBulkLuisteraar(nullptr);
}

void InkorfLijst::BulkBegint()
{
    if (m_bulkDiepte++ == 0 && m_luisteraar)
        m_luisteraar->BulkBegint();
}

void InkorfLijst::BulkKlaar()
{
    if (--m_bulkDiepte == 0 && m_luisteraar)
        m_luisteraar->BulkKlaar();
}

Table &InkorfLijst::udp1()
{
    Table &t = m_ctx.dm.tbUDP1;
    open(t);
    return t;
}

void InkorfLijst::bezig(bool aan)
{
    if (m_bezig)
        m_bezig(aan);
}

void InkorfLijst::zetGegevensbronnen(bool aan)
{
    TDM &dm = m_ctx.dm;
    for (DataSource *ds : {&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4})
        ds->setEnabled(aan);
}

QString InkorfLijst::GetLidnummer() const
{
    const Table &t = m_ctx.dm.tbUDP1;
    return t.isOpen() && t.hasRow() ? t.str(kLidnummer) : QString();
}

QString InkorfLijst::Vluchtbestand() const
{
    return QDir(m_datamap).filePath(FileNames::VluchtbestandPrefix + m_vluchtcode);
}

// ---- Openers ---------------------------------------------------------------------

void InkorfLijst::SetVluchtcode(const QString &code)
{
    m_vluchtcode = code;
    Table &lossing = m_ctx.dm.tbLossingen;
    open(lossing);
    if (!lossing.findKey({code}))
        m_vluchtcode.clear();
}

// ---- Activation, choosing, loading and saving --------------------------------------

QString InkorfLijst::lossingsTekst()
{
    const Table &l = m_ctx.dm.tbLossingen;
    return m_vluchtcode + QLatin1Char(' ') + l.str(QStringLiteral("Losplaats")) + QLatin1Char(' ') +
           l.str(QStringLiteral("Losdatum"));
}

void InkorfLijst::Activeer()
{
    m_gereed = true;
    m_groep = m_ctx.hoofd.GetGroep();
    if (m_groep == QLatin1String("V") || m_groep == QLatin1String("N") || m_groep == QLatin1String("Z") ||
        m_groep == QLatin1String("S"))
        m_datamap = Hoofd::Datamap(m_groep);
    leesOpties();
    m_opties.AankomstdagOverslaan = false;
    m_liefhebberNaam.clear();
    m_vluchtTekst.clear();
    {
        Bulk bulk(*this);
        m_udp.InitLezen();
    }
    m_raster.Wis();

    if (m_vluchtcode.isEmpty()) {
        WisselVlucht();
    } else {
        m_vluchtTekst = lossingsTekst();
        LaadVlucht();
    }
    zetGegevensbronnen(true);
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
    if (jaar.isEmpty() || jaar == GetHuidigJaar(vandaag))
        return;
    fout(m_ctx.msg,
         QStringLiteral("Het lossingsjaar van deze vlucht komt niet overeen met het jaartal van de \n\n"
                        "systeemdatum van uw pc.\n\n"
                        "Zorg dat u oude vluchten eerst verwijdert voordat u nieuwe gegevens invoert!"),
         QStringLiteral("Waarschuwing"));
}

void InkorfLijst::WisselVlucht()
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
    if (m_vluchtTekst.size() > 2 && !m_vluchtcode.isEmpty()) {
        LaadVlucht();
        ToonDeelnemer();
    } else {
        sluitVlucht();
        ToonDeelnemer();
    }
}

void InkorfLijst::sluitVlucht()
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

void InkorfLijst::LaadVlucht()
{
    TDM &dm = m_ctx.dm;
    MessageService &msg = m_ctx.msg;
    bezig(true);
    m_losdatumBekend = false;
    m_losplaats.reset();

    const LossingBijLaden lossing = LeesLossingBijLaden(dm, msg, m_vluchtcode, false);
    m_losdatumBekend = lossing.losdatumBekend;
    m_losplaats = lossing.losplaats;

    m_gereed = false;
    const QString bestand = Vluchtbestand();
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
        fout(msg, reden, QStringLiteral("Fout!"));
        sluitVlucht();
        m_gereed = true;
        return;
    }
    zetGegevensbronnen(true);
    udp1().first();
    m_gereed = true;
    bezig(false);
}

void InkorfLijst::BewaarVlucht()
{
    if (m_vluchtTekst.isEmpty())
        return;
    MessageService &msg = m_ctx.msg;
    const QString bestand = Vluchtbestand();
    Bulk bulk(*this);
    bezig(true);
    const auto klaar = [&] {
        zetGegevensbronnen(true);
        bezig(false);
    };
    // The first write decides: when it fails the tables keep the edits.
    try {
        if (!m_udp.MaakUDPW(bestand, m_vluchtcode)) {
            klaar();
            return;
        }
    } catch (const KorvelError &e) {
        klaar();
        fout(msg, QStringLiteral("Het vluchtbestand kon niet worden opgeslagen.\n\n") + e.message(),
             QStringLiteral("Fout!"));
        return;
    }
    QString reden;
    bool gelezen = false;
    try {
        m_udp.InitLezen();
        gelezen = m_udp.LeesUDP(bestand);
        reden = m_udp.GetStatus();
    } catch (const KorvelError &e) {
        reden = e.message();
    }
    if (!gelezen) {
        // The tables are empty now; the file written a moment ago holds the
        // flight, and nothing may be written over it from here.
        klaar();
        fout(msg, reden, QStringLiteral("Fout!"));
        sluitVlucht();
        return;
    }
    try {
        m_udp.NiveausAanvullen(bestand);
        m_udp.MaakUDPW(bestand, m_vluchtcode);
    } catch (const KorvelError &e) {
        fout(msg, QStringLiteral("Het vluchtbestand kon niet worden opgeslagen.\n\n") + e.message(),
             QStringLiteral("Fout!"));
    }
    udp1().first();
    klaar();
}

void InkorfLijst::ToonDeelnemer()
{
    TDM &dm = m_ctx.dm;
    zetGegevensbronnen(true);
    Table &deelnemers = udp1();
    const bool heeftRij = deelnemers.hasRow();
    const QString lidnummer = heeftRij ? deelnemers.str(kLidnummer) : QString();

    VulKloknummers();
    open(dm.tbUDP2);
    if (heeftRij)
        m_raster.Vul(dm.tbUDP2, lidnummer);
    else
        m_raster.Wis();

    Table &leden = dm.tbLeden;
    open(leden);
    const bool gevonden = dm.ZoekLid(lidnummer.left(4), lidnummer.mid(4, 4));
    m_invliegduiven = heeftRij && deelnemers.str(QStringLiteral("Invliegduiven")) == QLatin1String("1");
    m_zondagSpeler = heeftRij && deelnemers.str(QStringLiteral("ZondagSpeler")) == QLatin1String("1");
    if (gevonden) {
        m_liefhebberNaam = leden.str(QStringLiteral("Naam"));
        m_lid = Coordinaten{leden.str(QStringLiteral("Latitude")), leden.str(QStringLiteral("Longitude")), QString()};
    } else {
        m_liefhebberNaam = QStringLiteral("Onbekend");
        m_lid.reset();
    }

    m_ringen.clear();
    Table &duiven = dm.tbUDP4;
    open(duiven);
    if (heeftRij) {
        for (duiven.first(); !duiven.eof(); duiven.next()) {
            const QString ring = duiven.str(QStringLiteral("RingNummer"));
            if (ring.isEmpty())
                continue;
            m_ringen << (duiven.str(QStringLiteral("RingJaar")) + ring).leftJustified(9, QLatin1Char(' ')) +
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
    BewaarNiveauRaster();
    BewaarVlucht();
    m_vluchtTekst.clear();
    schrijfOpties();
    m_startLidnummer.clear();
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
    if (sleutel.mid(4, 4) == QLatin1String("8888"))
        msg.showMessage(QStringLiteral("Fiktieve lidnummers zijn niet toegestaan!"));
    else if (!BestaatLid(sleutel))
        msg.showMessage(QStringLiteral("Onbekend lidnummer!"));
    else if (IsDeelnemer(sleutel))
        msg.showMessage(QStringLiteral("Lidnummer is reeds ingevoerd bij deze vlucht"));
    else {
        VoegDeelnemerToe(sleutel, invoer);
        return;
    }
    ToonDeelnemer();
}

bool InkorfLijst::IsDeelnemer(const QString &lidnummer)
{
    Table &t = udp1();
    for (t.first(); !t.eof(); t.next())
        if (t.str(kLidnummer) == lidnummer)
            return true;
    t.first();
    return false;
}

bool InkorfLijst::BestaatLid(const QString &lidnummer)
{
    open(m_ctx.dm.tbLeden);
    return m_ctx.dm.ZoekLid(lidnummer.left(4), lidnummer.mid(4, 4));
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
    t.setValue(QStringLiteral("ZondagSpeler"), nietOpZondag ? QStringLiteral("1") : QStringLiteral("0"));
    t.setValue(QStringLiteral("Mee"), aantal);
    if (invoer.invliegduiven)
        t.setValue(QStringLiteral("Invliegduiven"), QStringLiteral("1"));
    t.post();
    t.findKey({lidnummer});

    // The new participant has no level rows yet: the ticked levels are
    // preset in the grid and reach the level table when the grid is saved.
    ToonDeelnemer();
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
    if (aantalDuiven && t.hasRow()) {
        const int n = TekstNaarGetal(*aantalDuiven);
        if (t.state() != Table::State::Edit && t.state() != Table::State::Insert)
            t.edit();
        t.setValue(QStringLiteral("Mee"), n);
        t.post();
    }
    BewaarNiveauRaster();
}

void InkorfLijst::VerwijderDeelnemer()
{
    const QString lidnummer = GetLidnummer();
    if (lidnummer.isEmpty())
        return;
    if (m_ctx.msg.ask(QStringLiteral("Lidnummer ") + lidnummer + QStringLiteral(" verwijderen van deze vlucht?"),
                      QStringLiteral("Deelnemer verwijderen"), MessageService::Kind::Question,
                      MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
        return;
    {
        Bulk bulk(*this);
        m_udp.VerwijderDeelnemer();
    }
    ToonDeelnemer();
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
    t.setValue(QStringLiteral("ZondagSpeler"), aan ? QStringLiteral("1") : QStringLiteral("0"));
    t.post();
    m_zondagSpeler = aan;
}

bool InkorfLijst::RasterGeklikt()
{
    const bool deelnemer = !GetLidnummer().isEmpty();
    if (!deelnemer)
        fout(m_ctx.msg, QStringLiteral("Eerst lidnummer inbrengen"), QStringLiteral("Geen lidnummer opgegeven"));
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
    m_aantalIngekorfd = t.hasRow() ? t.integer(QStringLiteral("Mee")) : 0;
    open(m_ctx.dm.tbUDP2);
    m_raster.Bewaar(t, m_ctx.dm.tbUDP2, m_ctx.msg);
    bezig(false);
}

void InkorfLijst::Afrekenstrook()
{
    const QString lidnummer = GetLidnummer();
    BewaarNiveauRaster();
    BewaarVlucht();
    ToonNogNiet(m_ctx.msg, QStringLiteral("De afrekenstrook (totaalstaat per lid)"));
    GaNaarDeelnemer(lidnummer);
}

void InkorfLijst::GaNaarDeelnemer(const QString &lidnummer)
{
    m_gereed = false;
    zetGegevensbronnen(true);
    udp1().findKey({lidnummer});
    m_gereed = true;
    ToonDeelnemer();
}

// ---- Clocks and pigeons ------------------------------------------------------------

void InkorfLijst::VulKloknummers()
{
    m_kloknummers.clear();
    Table &klokken = m_ctx.dm.tbUDP3;
    open(klokken);
    if (GetLidnummer().isEmpty())
        return;
    for (klokken.first(); !klokken.eof(); klokken.next())
        m_kloknummers << klokken.integer(QStringLiteral("Kloknummer"));
    klokken.first();
}

std::optional<int> InkorfLijst::VoorstelKloknummer()
{
    if (GetLidnummer().isEmpty()) {
        fout(m_ctx.msg, QStringLiteral("Eerst lidnummer inbrengen"), QStringLiteral("Geen lidnummer opgegeven"));
        return std::nullopt;
    }
    Table &klokken = m_ctx.dm.tbUDP3;
    open(klokken);
    klokken.last();
    return klokken.hasRow() ? klokken.integer(QStringLiteral("Kloknummer")) + 1 : 1;
}

bool InkorfLijst::HeeftIngekorfd()
{
    Table &t = udp1();
    m_aantalIngekorfd = t.hasRow() ? t.integer(QStringLiteral("Mee")) : 0;
    if (m_aantalIngekorfd > 0)
        return true;
    m_ctx.msg.showMessage(GetLidnummer() + QStringLiteral("\n\nAantal ingekorfde duiven is nul"));
    return false;
}

int InkorfLijst::VolgendeGetekende()
{
    Table &duiven = m_ctx.dm.tbUDP4;
    open(duiven);
    const QString lidnummer = GetLidnummer();
    int getekende = duiven.hasRow() ? duiven.integer(QStringLiteral("Getekende")) : 0;
    do
        ++getekende;
    while (duiven.findKey({lidnummer, getekende}));
    return getekende;
}

void InkorfLijst::NaDuifToevoegen()
{
    Table &duiven = m_ctx.dm.tbUDP4;
    if (!duiven.isOpen() || !duiven.hasRow() || !duiven.str(QStringLiteral("RingJaar")).isEmpty() ||
        m_laatsteRingJaar.size() != 2)
        return;
    duiven.edit();
    duiven.setValue(QStringLiteral("RingJaar"), m_laatsteRingJaar);
    duiven.post();
}
