#include "results/uitslagberekening.h"

#include "base/cp1252.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "results/betaalstaat.h"
#include "results/poules.h"
#include "results/puntenregel.h"
#include "results/udpuits.h"
#include "results/uitslagpunten.h"
#include "results/uitslagregel.h"
#include "udp/udpbestand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// The clubs that fly a portion with a few members only, and those members
// (club and member number). In these clubs the portion holds for a listed
// member only, every other bird is within it; in any other club it holds
// for all.
const struct
{
    QLatin1String verenigingen[3];
    QLatin1String leden[6];
} kPortieclubs = {
    {QLatin1String("1714"), QLatin1String("1717"), QLatin1String("0685")},
    {QLatin1String("17140263"), QLatin1String("17149084"), QLatin1String("17149149"), QLatin1String("17149203"),
     QLatin1String("17170825"), QLatin1String("06850012")},
};

namespace U = Uitslagregel;

// A field of a result line as a text of its own.
QString tekstveld(const QString &regel, U::Veld veld)
{
    return uitslagveld(regel, veld).toString();
}

// Association and member number of a result line.
QString plakKolommen(const QString &regel)
{
    QString lid = tekstveld(regel, U::Vereniging);
    lid += uitslagveld(regel, U::Lid);
    return lid;
}

// A text of a part of a text in the store, which keeps it.
QString vast(QStringView deel)
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(deel.utf16()), deel.size());
}

// IsNumeriek on a field of a line's bytes (one byte a character),
// answered at once for the plain digits 0-9 that a ranked line's number
// fields hold.
bool numeriek(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return false;
    for (char c : bytes)
        if (c < '0' || c > '9')
            return IsNumeriek(decodeCp1252(bytes));
    return true;
}

// The value of a field of digits only (IsNumeriek holds).
qint64 cijfers(QByteArrayView bytes)
{
    qint64 waarde = 0;
    for (char c : bytes)
        waarde = waarde * 10 + (c - '0');
    return waarde;
}

// The texts of the rows of one load, put together in large blocks rather
// than each in a string of its own: a row then costs no allocation, and the
// later passes over the rows read their texts one after the other, in
// ranking order. A block never grows past what it reserved, so a text
// stays where it is for as long as the store lives.
class Tekstvoorraad
{
public:
    QString plak(std::initializer_list<QStringView> delen)
    {
        qsizetype lengte = 0;
        for (QStringView deel : delen)
            lengte += deel.size();
        if (m_vrij < lengte) {
            m_vrij = std::max(kBlok, lengte);
            m_blokken.push_back(std::make_unique_for_overwrite<char16_t[]>(std::size_t(m_vrij)));
            m_plek = m_blokken.back().get();
        }
        const char16_t *begin = m_plek;
        for (QStringView deel : delen)
            m_plek = std::copy_n(deel.utf16(), deel.size(), m_plek);
        m_vrij -= lengte;
        return QString::fromRawData(reinterpret_cast<const QChar *>(begin), lengte);
    }

private:
    static constexpr qsizetype kBlok = 32 * 1024;
    std::vector<std::unique_ptr<char16_t[]>> m_blokken;
    char16_t *m_plek = nullptr;
    qsizetype m_vrij = 0;
};

const QString kNietVoltooid = QStringLiteral("Het berekenen van de uitslag kon niet worden voltooid!");

// A stop of the computation, whose line already stands in the report.
class BerekeningGestopt : public KorvelError
{
public:
    using KorvelError::KorvelError;
};

} // namespace

UitslagBerekening::PlaatsSleutel::PlaatsSleutel(QStringView v, QStringView l, int s) : snelste(s)
{
    Q_ASSERT(v.size() <= 4 && l.size() <= 4);
    for (QChar c : v)
        vernr = vernr << 16 | c.unicode();
    for (QChar c : l)
        lidnr = lidnr << 16 | c.unicode();
    lengtes = int(v.size() << 8 | l.size());
}

struct UitslagBerekening::PouleBronnen
{
    std::vector<BetaalDeelnemer> deelnemers;
    PouleInvoer invoer; // the stakes, the entries and the names
    Kosten kosten;
};

UitslagBerekening::UitslagBerekening(AppContext &context) : m_ctx(context), m_udp(context)
{}

UitslagBerekening::~UitslagBerekening() = default;

QString UitslagBerekening::inProgrammamap(const QString &naam) const
{
    return QDir(m_ctx.hoofd.GetProgrammamap()).filePath(naam);
}

QString UitslagBerekening::inDatamap(const QString &naam) const
{
    return QDir(inProgrammamap(m_datamap)).filePath(naam);
}

void UitslagBerekening::status(const QString &tekst)
{
    if (m_voortgang)
        m_voortgang->status(tekst);
}

void UitslagBerekening::rapporteer(const QString &melding)
{
    m_eigenFouten.append(
        QString(melding).replace(QStringLiteral("\n\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

void UitslagBerekening::meld(const QString &melding)
{
    m_ctx.msg.showMessage(melding);
    rapporteer(melding);
}

void UitslagBerekening::stop(const QString &melding, bool gemeld)
{
    rapporteer(melding);
    BerekeningGestopt gestopt(melding, QString(), MessageService::Kind::Plain);
    gestopt.setReported(gemeld);
    throw gestopt;
}

// ----- preparing -------------------------------------------------------------------------

void UitslagBerekening::InitUitslagModule()
{
    const QString groep = m_ctx.hoofd.GetGroep();
    static const QStringList bekend{QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                    QStringLiteral("D"), QStringLiteral("N"), QStringLiteral("Z"), QStringLiteral("S")};
    m_groep = groep;
    if (bekend.contains(groep))
        m_datamap = Hoofd::Datamap(groep);
    m_niveau = 1;
    if (groep == QLatin1String("S"))
        m_niveau = m_ctx.instellingen.cbSamenspelNiveau.ItemIndex + 1;

    Table &uitslag = m_ctx.dm.tbUitslag;
    m_ctx.dm.dsUitslag.setEnabled(false);
    uitslag.openAsDefined();
    if (!uitslag.isEmpty())
        uitslag.emptyTable();
    m_rapport.clear();
    m_engineFouten.clear();
    m_eigenFouten.clear();
}

void UitslagBerekening::SetVluchtcode(const QString &code)
{
    m_vluchtcode = code;
    Table &lossingen = m_ctx.dm.tbLossingen;
    lossingen.ensureOpen();
    if (!lossingen.findKey({code}))
        m_vluchtcode.clear();
}

// ----- the pipeline --------------------------------------------------------------------------

void UitslagBerekening::BerekenUitslag(bool toon)
{
    Q_UNUSED(toon); // the silent check runs the same steps as the window
    m_rapport.clear();
    m_engineFouten.clear();
    m_eigenFouten.clear();
    m_vluchtTekst.clear();
    m_serieRegels.clear();
    m_prijsverdelingRegels.clear();
    m_betaalstaatRegels.clear();
    m_metSeries = m_metPrijzen = m_metDeelnemers = false;
    m_aantalDuiven = m_aantalDeelnemers = m_aantalPrijzen = 0;
    m_snelheidLaatstePrijs.clear();
    m_zonderGegevens = false;
    // The files of an earlier computation never pass for this one's, and
    // its requests and answers to the calculator are done with. A large one
    // takes long to remove: they go while the flight is read, and are gone
    // before any of them is written anew.
    QStringList oud;
    for (const QString &naam : {FileNames::Fouten, FileNames::Uitslag, FileNames::Duivinnen, FileNames::GemAfst})
        oud << inProgrammamap(naam);
    wachtOpOpruimen();
    const auto ruimOp = [oud, programmamap = m_ctx.hoofd.GetProgrammamap()] {
        for (const QString &pad : oud)
            QFile::remove(pad);
        CalculatorClient::RuimVorigeOp(programmamap);
    };
    try {
        m_opruimen = std::async(std::launch::async, ruimOp);
    } catch (const std::system_error &) {
        // The system starts no thread: they go now, before anything is read.
        ruimOp();
    }

    bool gelezen = false;
    // What ended the computation, thrown once its report is written.
    std::exception_ptr fout;
    m_pouleBronnen.reset();
    try {
        pijplijn(gelezen);
    } catch (const BerekeningGestopt &) {
        fout = std::current_exception();
    } catch (...) {
        // What a library threw (a thread the system would not start, say)
        // ends the computation as its own error does, in the same words as
        // the box that shows it.
        const KorvelError e = OnverwachteFout(std::current_exception());
        fout = std::current_exception();
        m_eigenFouten.append(QStringLiteral("Berekenen uitslag is afgebroken: ") + e.message());
        // Points files of this flight, of an earlier computation or written
        // before the stop, must not pass for this computation's. A code that
        // is no flight code names none.
        if (isValidStoredValue(StoredField::Vluchtcode, m_vluchtcode)) {
            try {
                PuntenTelling::VerwijderBestanden(inProgrammamap(m_datamap), m_vluchtcode);
            } catch (const FileError &fout) {
                m_eigenFouten.append(fout.message());
            }
        }
    }
    status(QString());
    // Read for this computation only.
    m_pouleBronnen.reset();
    wachtOpOpruimen();

    m_rapport = m_engineFouten + m_eigenFouten;
    try {
        writeLines(inProgrammamap(FileNames::Fouten), m_rapport);
    } catch (const FileError &e) {
        m_rapport.append(e.message());
    }
    // The problems of this computation's read of the flight file.
    if (gelezen)
        m_rapport += m_udp.GetFoutLijst();
    if (fout)
        std::rethrow_exception(fout);
}

void UitslagBerekening::wachtOpOpruimen()
{
    if (m_opruimen.valid())
        m_opruimen.get();
}

void UitslagBerekening::leesLossing()
{
    Table &lossingen = m_ctx.dm.tbLossingen;
    lossingen.ensureOpen();
    if (m_vluchtcode.isEmpty() || !lossingen.findKey({m_vluchtcode})) {
        stop(QStringLiteral("Geen lossingsgegevens gevonden"));
    }
    m_vluchtTekst = m_vluchtcode + QLatin1Char(' ') + lossingen.str(QStringLiteral("Losplaats")) + QLatin1Char(' ') +
                    lossingen.str(QStringLiteral("Losdatum"));
    for (const char *veld : {"LosJaar", "LosMaand", "LosDag", "LosUur", "LosMinuut"}) {
        if (lossingen.str(QString::fromLatin1(veld)).isEmpty()) {
            stop(QStringLiteral("Er is geen lossingsdatum of tijd ingegeven voor deze vlucht!"));
        }
    }
}

QString UitslagBerekening::zoekVluchtbestand()
{
    const QString naam = VluchtbestandNaam(m_vluchtcode);
    m_udpBestand = m_datamap + QLatin1Char('/') + naam;
    const QString bestand = findIgnoringCase(inProgrammamap(m_datamap), naam);
    if (bestand.isEmpty()) {
        QString melding = QStringLiteral("Bestand ") + QDir::toNativeSeparators(m_udpBestand) +
                          QStringLiteral(" niet gevonden!");
        if (m_groep == QLatin1String("A") || m_groep == QLatin1String("B") || m_groep == QLatin1String("C") ||
            m_groep == QLatin1String("D"))
            melding += QStringLiteral("\n\nVoer eerst de groepselectie van deze groep uit voor deze vlucht!");
        stop(melding);
    }
    return bestand;
}

QByteArray UitslagBerekening::laadVlucht(const QString &bestand, bool &gelezen)
{
    m_udp.InitLezen();
    status(QStringLiteral("Laden vlucht ..."));
    // The bytes read serve as room for the write-back.
    QByteArray ruimte;
    const bool ingelezen = m_udp.LeesUDP(bestand, &ruimte);
    gelezen = true;
    if (!ingelezen) {
        // Writing back the half-read tables would lose the flight.
        stop(QStringLiteral("Het vluchtbestand %1 kon niet worden ingelezen; de uitslag is niet berekend.")
                 .arg(QDir::toNativeSeparators(m_udpBestand)));
    }
    status(QStringLiteral("Opslaan vluchtgegevens ..."));
    for (DataSource *ds : {&m_ctx.dm.dsUDP1, &m_ctx.dm.dsUDP2, &m_ctx.dm.dsUDP3, &m_ctx.dm.dsUDP4})
        ds->setEnabled(true);
    // The writer says so itself when the release is gone.
    QByteArray geschreven;
    if (!m_udp.MaakUDPW(bestand, m_vluchtcode, &geschreven, std::move(ruimte)))
        stop(QStringLiteral("Geen lossingsgegevens gevonden"), true);
    return geschreven;
}

CalculatorClient::Methode UitslagBerekening::lossingVoorRekenaar()
{
    Table &lossingen = m_ctx.dm.tbLossingen;
    QFile::remove(inProgrammamap(FileNames::Vroegste));
    lossingen.findKey({m_vluchtcode});
    const QString vroegsteMaand = lossingen.str(QStringLiteral("VroegsteMaand"));
    if (!vroegsteMaand.isEmpty() && vroegsteMaand != QLatin1String("00") &&
        !lossingen.str(QStringLiteral("VroegsteUur")).isEmpty())
        writeLines(inProgrammamap(FileNames::Vroegste),
                   {vroegsteMaand + lossingen.str(QStringLiteral("VroegsteDag")) +
                    lossingen.str(QStringLiteral("VroegsteUur")) + lossingen.str(QStringLiteral("VroegsteMinuut")) +
                    QStringLiteral("00")});
    return {lossingen.integer(QStringLiteral("LossingsSoort")), lossingen.str(QStringLiteral("ZLU_KortsteAfstand"))};
}

void UitslagBerekening::pijplijn(bool &gelezen)
{
    leesLossing();
    const QString bestand = zoekVluchtbestand();
    // The flight is loaded and written back, so that the ranking reads the
    // program's own clean form of it.
    QByteArray geschreven = laadVlucht(bestand, gelezen);

    status(QStringLiteral("Berekenen uitslag ..."));
    wachtOpOpruimen();
    const CalculatorClient::Methode methode = lossingVoorRekenaar();

    CalculatorClient client(m_ctx.launcher, m_ctx.hoofd.GetProgrammamap(), m_programmaBestanden);
    UdpNaarUits rekenaar(m_ctx.msg, client, m_ctx.hoofd.GetProgrammamap());
    // The level's totals, the empty work tables, the hens (whose list is made
    // before the calculator starts) and what the poules read of the tables
    // need no answer of the calculator: they are made while it works, off
    // the time the computation takes.
    bool getotaliseerd = false;
    Hennen hennen;
    auto totaliseer = [this, &getotaliseerd, &hennen, &rekenaar]() {
        status(QStringLiteral("Totaliseren aantallen ..."));
        m_udp.BerekenTotalen(m_niveau);
        maakWerktabellen();
        hennen = HennenVan(rekenaar.GetDuivinregels());
        if (HeeftPoules()) {
            try {
                m_pouleBronnen = leesPouleBronnen();
            } catch (const KorvelError &) {
                // Read again where the poules are computed, which stops
                // there as it always did.
                m_pouleBronnen.reset();
            }
        }
        getotaliseerd = true;
    };
    // The whole report goes to ~fouten at the end of the computation;
    // ~uitslag is written while its lines become rows.
    rekenaar.SetFoutenSchrijven(false);
    rekenaar.SetUitslagNaast(true);
    rekenaar.SetBestand(bestand, m_niveau);
    rekenaar.SetInhoud(std::move(geschreven));
    try {
        rekenaar.BerekenUdp(m_ctx.instellingen.rgUitslagDuifSelectie, m_ctx.instellingen.rgSorteringVakGet, methode,
                            totaliseer);
    } catch (const RangschikkingGestopt &e) {
        // Nothing was ranked: the points files of an earlier computation
        // must not pass for this one's.
        m_engineFouten = rekenaar.GetFouten();
        PuntenTelling::VerwijderBestanden(inProgrammamap(m_datamap), m_vluchtcode);
        rapporteer(kNietVoltooid);
        BerekeningGestopt gestopt(e.message(), e.title(), e.kind());
        gestopt.addFollowUp(kNietVoltooid);
        throw gestopt;
    }
    m_engineFouten = rekenaar.GetFouten();
    m_zonderGegevens = rekenaar.IsUitslagGeschreven() && rekenaar.GetAantalVerzoeken() == 0;
    if (!getotaliseerd)
        totaliseer();

    status(QStringLiteral("Laden uitslag ..."));
    laadUitslag(rekenaar.GetUitslagregels(), rekenaar.IsUitslagGeschreven(), rekenaar.IsAfgebroken(), hennen,
                [&rekenaar] { rekenaar.WachtOpUitslag(); });
}

// ----- loading the ranked lines -----------------------------------------------------------

int UitslagBerekening::BerekenAantalPrijzen(int duiven, int prijsverhouding, int afronding)
{
    if (prijsverhouding == 0)
        return 0;
    // The rounding term is single precision: 0.9f lies just below 0.9, so a
    // quotient of exactly x,1 rounds down.
    const double a = afronding == 1 ? double(0.5f) : double(0.9f);
    return int(std::floor(double(duiven) / prijsverhouding + a));
}

qsizetype UitslagBerekening::KiesMeeVoorGetekend(const Regelreeks &regels, std::vector<qsizetype> &gekozen)
{
    // Forward through the lines; the error names the last line in error.
    qsizetype fout = -1;
    for (qsizetype i = 0; i < regels.size(); ++i) {
        const QByteArrayView regel = regels.at(i);
        const QByteArrayView get = uitslagveld(regel, U::Getekende);
        const QByteArrayView mee = uitslagveld(regel, U::Mee);
        if (!numeriek(get) || !numeriek(mee))
            fout = i;
        else if (fout < 0 && cijfers(mee) >= cijfers(get))
            gekozen.push_back(i);
    }
    if (fout >= 0)
        gekozen.clear();
    return fout;
}

bool UitslagBerekening::BinnenPortie(int volgorde, int mee) const
{
    const Instellingen &inst = m_ctx.instellingen;
    const int p = StriktGetal(inst.edPortiePercentage).value_or(0);
    const int e = StriktGetal(inst.edPortieExtraDuiven).value_or(0);
    const int m = StriktGetal(inst.edPortieMinimum).value_or(0);
    int maximum = int(std::floor(p * double(mee) * 0.01 + 0.9)) + e;
    if (maximum < m)
        maximum = m;
    return maximum >= volgorde;
}

bool UitslagBerekening::PortieGeldtVoor(const QString &eigenVereniging, const QString &lidnummer)
{
    const auto &p = kPortieclubs;
    if (std::find(std::begin(p.verenigingen), std::end(p.verenigingen), eigenVereniging) == std::end(p.verenigingen))
        return true;
    return std::find(std::begin(p.leden), std::end(p.leden), lidnummer) != std::end(p.leden);
}

void UitslagBerekening::maakWerktabellen()
{
    Table &uitslag = m_ctx.dm.tbUitslag;
    m_ctx.dm.dsUitslag.setEnabled(false);
    if (!uitslag.isOpen())
        uitslag.openAsDefined();
    Table &plaatsCijfers = m_ctx.dm.tbPlaatsCijfers;
    plaatsCijfers.openAsDefined();
    // Both emptied now, so that a computation stopped before its rows are
    // written leaves no rows of an earlier one.
    QList<Table *> gevuld;
    for (Table *t : {&uitslag, &plaatsCijfers})
        if (!t->isEmpty())
            gevuld.append(t);
    if (!gevuld.isEmpty()) {
        TableTransaction transactie(gevuld);
        for (Table *t : std::as_const(gevuld))
            t->emptyTable();
        transactie.commit();
    }
    m_plaatsCijfers.clear();
}

UitslagBerekening::Hennen UitslagBerekening::HennenVan(const Regelreeks &duivinnen)
{
    Hennen hennen;
    hennen.reserve(duivinnen.size());
    for (qsizetype i = 0; i < duivinnen.size(); ++i)
        hennen.insert(duivinnen.at(i));
    return hennen;
}

void UitslagBerekening::LaadUitslag(const QStringList &regels, bool uitslagBerekend, bool afgebroken,
                                    const QStringList &duivinnen)
{
    const Regelbuffer lijnen(regels);
    const Regelbuffer hennen(duivinnen);
    laadUitslag(lijnen.reeks(), uitslagBerekend, afgebroken, HennenVan(hennen.reeks()));
}

void UitslagBerekening::laadUitslag(const Regelreeks &regels, bool uitslagBerekend, bool afgebroken,
                                    const Hennen &hennen, const std::function<void()> &voorPunten)
{
    const Instellingen &inst = m_ctx.instellingen;
    m_groepsplaatsenOvernemen = false;
    m_groepDuiven.clear();
    m_groepsplaatsen.clear();
    if (m_groep == QLatin1String("V") && inst.chkPlaatscijfersGroepenOvernemen) {
        m_groepsplaatsenOvernemen = true;
        LaadGroepsplaatsen();
    }

    bool gestopt = false;
    Table &lossingen = m_ctx.dm.tbLossingen;
    int prijsverhouding = 0;
    if (!lossingen.findKey({m_vluchtcode})) {
        meld(QStringLiteral("Geen lossingsgegevens gevonden"));
        gestopt = true;
    } else {
        prijsverhouding = lossingen.integer(QStringLiteral("Prijsverhouding"));
        if (prijsverhouding == 0) {
            meld(QStringLiteral("Geen prijsverhouding ingegeven voor deze vlucht in de lossingsgevens"));
            gestopt = true;
        }
    }

    if (!gestopt) {
        m_aantalDuiven = m_udp.GetTotaalMee();
        m_aantalDeelnemers = m_udp.GetAantalDeelnemers();
        m_aantalPrijzen = BerekenAantalPrijzen(m_aantalDuiven, prijsverhouding, inst.rgAfronding);
    }

    if (!uitslagBerekend)
        meld(kNietVoltooid);

    // The lines taken, in ranking order.
    std::vector<qsizetype> lijnen;
    const bool meldingslijst = inst.rgUitslagDuifSelectie == UdpNaarUits::Meldingslijst;
    if (uitslagBerekend) {
        lijnen.reserve(std::size_t(regels.size()));
        if (meldingslijst) {
            for (qsizetype i = 0; i < regels.size(); ++i)
                lijnen.push_back(i);
        } else {
            const qsizetype fout = KiesMeeVoorGetekend(regels, lijnen);
            if (fout >= 0) {
                const QString regel = decodeCp1252(regels.at(fout));
                const QStringView get = uitslagveld(regel, U::Getekende);
                // The points files of an earlier computation would stand
                // beside this computation's ~uitslag as if they were its own.
                PuntenTelling::VerwijderBestanden(inProgrammamap(m_datamap), m_vluchtcode);
                stop(QStringLiteral("Ongeldige waarde voor %1 in bestand ~uitslag\n\nRegel %2 pos. %3")
                         .arg(IsNumeriek(get) ? QStringLiteral("Mee") : QStringLiteral("Get"))
                         .arg(fout + 1)
                         .arg(kUitslagVelden[IsNumeriek(get) ? U::Mee : U::Getekende].positie));
            }
        }
    }

    // The rows' own texts, kept until the rows go: the lines that become
    // rows, decoded.
    Tekstvoorraad teksten;
    std::vector<UitslagRij> rijen;
    m_plaatsCijfers.clear();
    if (!gestopt) {
        rijen.reserve(meldingslijst ? lijnen.size()
                                    : std::min<std::size_t>(lijnen.size(), std::size_t(qMax(0, m_aantalPrijzen)) + 16));
        m_plaatsCijfers.reserve(qsizetype(rijen.capacity()));
        const bool portie = inst.chkPortievliegen;
        const bool onderdrukken = portie && inst.chkBuitenPortieOnderdrukken;
        const QString eigen = m_ctx.hoofd.GetVerenigingsnummer();
        int telling = 0;
        bool prijzenKlaar = false;
        qsizetype laatstePrijs = -1;

        // The hen's key: club, member and ring, as the hens' list has them.
        char henSleutel[kUitslagVelden[U::Vereniging].breedte + kUitslagVelden[U::Lid].breedte +
                        kUitslagVelden[U::Ringnummer].breedte];
        auto voegToe = [&](QByteArrayView bytes, const QString &gelezen, int plaats, const Groepsplaats &gp) {
            const QString regel = teksten.plak({gelezen});
            UitslagRij &r = rijen.emplace_back();
            const QStringView vereniging = uitslagveld(regel, U::Vereniging);
            const QStringView lid = uitslagveld(regel, U::Lid);
            r.Sleutel = teksten.plak({uitslagveld(regel, U::Sortering), vereniging, lid});
            r.Snelheidscomplement = vast(uitslagveld(regel, U::Snelheidscomplement));
            r.Plaatscijfer = plaats;
            r.Vernr = vast(vereniging);
            r.Lidnr = vast(lid);
            r.Naam = uitslagveld(regel, U::Naam);
            r.Plaats = uitslagveld(regel, U::Woonplaats);
            r.Getekende = StriktGetal(uitslagveld(regel, U::Getekende), 0);
            r.Mee = StriktGetal(uitslagveld(regel, U::Mee), 0);
            const QStringView ring = uitslagveld(regel, U::Ringnummer);
            r.Ringnummer = vast(ring);
            r.Tijd = uitslagveld(regel, U::Tijd);
            r.Snelheid = uitslagveld(regel, U::Snelheid);
            const QStringView volgorde = uitslagveld(regel, U::Volgorde);
            r.Afstand2 = uitslagveld(regel, U::Afstand);
            // The first bird ("001" or "  1") shows its distance twice.
            const bool eerste = volgorde.size() == 3 && volgorde[2] == u'1' &&
                                ((volgorde[0] == u'0' && volgorde[1] == u'0') ||
                                 (volgorde[0] == u' ' && volgorde[1] == u' '));
            r.Afstand = eerste ? r.Afstand2 : volgorde;
            r.Snelste = StriktGetal(volgorde, 0);
            r.Inkorfcentrum = uitslagveld(regel, U::Inkorfcentrum);
            r.NeutralisatieFaktor = uitslagveld(regel, U::NFVlag);
            r.SnelheidWerkelijk = vast(uitslagveld(regel, U::SnelheidWerkelijk));
            char *eind = henSleutel;
            for (const U::Veld veld : {U::Vereniging, U::Lid, U::Ringnummer}) {
                const QByteArrayView deel = uitslagveld(bytes, veld);
                eind = std::copy_n(deel.data(), deel.size(), eind);
            }
            if (hennen.contains(QByteArrayView(henSleutel, eind - henSleutel)))
                r.Geslacht = QStringLiteral("V");
            r.Groep = gp.groep;
            r.PlaatscijferGroep = gp.plaats > 0 ? gp.plaats : 0;
            r.PuntenGroep = gp.punten > 0 ? gp.punten * 0.1 : 0;
            if (plaats != 0 && r.Snelste > 1)
                m_plaatsCijfers.insert({vereniging, lid, r.Snelste}, plaats);
        };

        // Each line looked at is decoded here; one that becomes a row is
        // kept in the store, into which its row points.
        QString regel;
        for (const qsizetype i : lijnen) {
            const QByteArrayView bytes = regels.at(i);
            decodeCp1252Into(bytes, regel);
            bool binnen = true;
            if (portie) {
                const QString lidnummer = plakKolommen(regel);
                if (PortieGeldtVoor(eigen, lidnummer))
                    binnen = BinnenPortie(StriktGetal(uitslagveld(regel, U::Volgorde), 0),
                                          StriktGetal(uitslagveld(regel, U::Mee), 0));
            }
            const int plaats = binnen ? ++telling : 0;

            Groepsplaats gp;
            if (m_groepsplaatsenOvernemen)
                gp = m_groepsplaatsen.value(uitslagveld(regel, U::Ringnummer).trimmed().toString());

            if (meldingslijst) {
                voegToe(bytes, regel, plaats, gp);
            } else if (telling <= m_aantalPrijzen && !prijzenKlaar) {
                if (telling == m_aantalPrijzen)
                    prijzenKlaar = true;
                if (!(onderdrukken && plaats == 0))
                    voegToe(bytes, regel, plaats, gp);
                laatstePrijs = i;
            } else if (m_groepsplaatsenOvernemen && gp.plaats > 0) {
                voegToe(bytes, regel, 0, gp);
            } else if (!m_groepsplaatsenOvernemen) {
                break; // after the prizes only a group place could still add a row
            }
        }
        if (laatstePrijs >= 0)
            m_snelheidLaatstePrijs = tekstveld(decodeCp1252(regels.at(laatstePrijs)), U::SnelheidWerkelijk);
    }

    if (voorPunten)
        voorPunten();
    // Points go to the rows loaded. A flight without a release row or a
    // prize ratio has no prizes, so nobody scored in it and its points files
    // are written empty, as for any flight without a prize bird. Without a
    // ranking nobody's score is known: empty files would pass for a flight
    // in which nobody scored, so the flight's points files are removed. A
    // ranking that was cut off by a fatal answer is shown with its points,
    // but its files would pass for the whole flight's.
    if (uitslagBerekend)
        BerekenPunten(rijen, !afgebroken);
    else
        PuntenTelling::VerwijderBestanden(inProgrammamap(m_datamap), m_vluchtcode);
    if (HeeftPoules())
        BerekenPoules(rijen);
    schrijfRijen(rijen);
}

void UitslagBerekening::BerekenPunten(std::vector<UitslagRij> &rijen, bool bestanden)
{
    const QString map = inProgrammamap(m_datamap);
    PuntenInvoer invoer;
    invoer.groep = m_groep;
    invoer.vluchtcode = m_vluchtcode;
    invoer.aantalPrijzen = m_aantalPrijzen;
    invoer.aantalDeelnemers = m_aantalDeelnemers;
    invoer.aantalDuiven = m_aantalDuiven;
    invoer.snelheidLaatstePrijs = m_snelheidLaatstePrijs;
    invoer.volgendePlaatscijfer = [this](const UitslagRij &r) {
        return m_plaatsCijfers.value({r.Vernr, r.Lidnr, r.Snelste + 1}, 0);
    };
    if (m_ctx.instellingen.chkPlusAfstand) {
        // Without this flight's own average distance no points are given:
        // the files of an earlier computation are removed, not left standing.
        const QString gemAfst = inProgrammamap(FileNames::GemAfst);
        if (!QFileInfo::exists(gemAfst)) {
            meld(QStringLiteral("Bestand ~GemAfst niet gevonden"));
            PuntenTelling::VerwijderBestanden(map, m_vluchtcode);
            return;
        }
        const QStringList regels = readLines(gemAfst);
        const std::optional<int> afstand = regels.isEmpty() ? std::nullopt : StriktGetal(regels.first());
        if (!afstand) {
            meld(QStringLiteral("Ongeldige gemiddelde afstand in bestand ~GemAfst"));
            PuntenTelling::VerwijderBestanden(map, m_vluchtcode);
            return;
        }
        invoer.gemiddeldeAfstand = *afstand;
    }
    PuntenTelling telling(m_ctx.instellingen);
    telling.BerekenPunten(rijen, invoer);
    m_eigenFouten += telling.GetFouten();
    if (bestanden)
        telling.SchrijfBestanden(map);
    else
        PuntenTelling::VerwijderBestanden(map, m_vluchtcode);
}

QString UitslagBerekening::GetClubKop() const
{
    Hoofd &h = m_ctx.hoofd;
    if (m_groep == QLatin1String("S"))
        return QStringLiteral(" Samenspel ") + h.GetAfdruknaam();
    return QLatin1Char(' ') + h.GetVerenigingsnummer() + QStringLiteral("   ") + h.GetVerenigingsnaam() +
           QLatin1Char(' ') + h.GetVerenigingsplaats();
}

void UitslagBerekening::BerekenPoules(std::vector<UitslagRij> &rijen)
{
    TDM &dm = m_ctx.dm;
    status(QStringLiteral("Berekenen poules ..."));
    Table &lossingen = dm.tbLossingen;
    const bool los = !m_vluchtcode.isEmpty() && lossingen.findKey({m_vluchtcode});
    RapportKop kop;
    kop.groep = m_groep;
    kop.clubKop = GetClubKop();
    kop.vluchtcode = m_vluchtcode;
    kop.losplaats = los ? lossingen.str(QStringLiteral("Losplaats")) : QString();
    kop.losdatum = los ? lossingen.str(QStringLiteral("Losdatum")) : QString();

    std::unique_ptr<PouleBronnen> bronnen = std::move(m_pouleBronnen);
    if (!bronnen)
        bronnen = leesPouleBronnen();
    PouleInvoer &invoer = bronnen->invoer;
    invoer.vluchtcode = kop.vluchtcode;
    invoer.losplaats = kop.losplaats;
    invoer.losdatum = kop.losdatum;
    invoer.clubKop = kop.clubKop;
    for (int i = 1; i <= kAantalPoules; ++i)
        invoer.pouleTotaal[std::size_t(i)] = m_udp.GetPouleTotaal(i);

    status(QStringLiteral("Berekenen prijzen ..."));
    PouleBerekening poules(m_ctx.instellingen, m_ctx.msg);
    poules.Bereken(rijen, invoer);
    SchrijfPouletabellen(dm, poules);
    m_serieRegels = poules.SerieRegels();
    m_metSeries = poules.HeeftSerieRegels();

    status(QStringLiteral("Overzicht prijsverdeling ..."));
    PrijsverdelingInvoer verdeling;
    verdeling.kop = kop;
    verdeling.aantalDeelnemers = QString::number(m_aantalDeelnemers);
    verdeling.aantalDuiven = QString::number(m_aantalDuiven);
    verdeling.pouleTotaal = invoer.pouleTotaal;
    verdeling.heeftInlegRij = invoer.heeftInlegRij;
    verdeling.omschrijving = invoer.omschrijving;
    m_prijsverdelingRegels = MaakPrijsverdeling(verdeling, poules.Prijzen());
    m_metPrijzen = !poules.Prijzen().empty();

    status(QStringLiteral("Maken betaalstaat ..."));
    BetaalstaatInvoer staat;
    staat.kop = kop;
    staat.niveau = m_niveau;
    staat.deelnemers = std::move(bronnen->deelnemers);
    m_betaalstaatRegels = MaakBetaalstaat(staat, bronnen->kosten, poules.Prijzen());
    m_metDeelnemers = !staat.deelnemers.empty();
}

std::unique_ptr<UitslagBerekening::PouleBronnen> UitslagBerekening::leesPouleBronnen()
{
    TDM &dm = m_ctx.dm;
    auto bronnen = std::make_unique<PouleBronnen>();
    bronnen->deelnemers = LeesDeelnemers(dm, m_niveau);
    LeesPouleInleg(dm, m_niveau, bronnen->invoer);
    for (const BetaalDeelnemer &d : bronnen->deelnemers)
        if (d.heeftNiveau)
            bronnen->invoer.deelnames.insert(d.Lidnummer, d.p);
    bronnen->invoer.namen = LeesLedennamen(dm);
    Table &lossingen = dm.tbLossingen;
    const bool los = !m_vluchtcode.isEmpty() && lossingen.findKey({m_vluchtcode});
    bronnen->kosten = LaadKosten(dm, m_ctx.instellingen, los ? lossingen.integer(QStringLiteral("Vrachtgeld")) : 0);
    return bronnen;
}

void UitslagBerekening::schrijfRijen(const std::vector<UitslagRij> &rijen)
{
    Table &t = m_ctx.dm.tbUitslag;
    Table &pc = m_ctx.dm.tbPlaatsCijfers;
    TableTransaction transactie{&t, &pc};
    const auto index = [](Table &tabel, const char *naam) { return tabel.fieldIndex(QLatin1String(naam)); };
    const int sleutel = index(t, "Sleutel");
    const int plaatscijfer = index(t, "Plaatscijfer");
    const int vernr = index(t, "Vernr");
    const int lidnr = index(t, "Lidnr");
    const int naam = index(t, "Naam");
    const int plaats = index(t, "Plaats");
    const int getekende = index(t, "Getekende");
    const int mee = index(t, "Mee");
    const int ring = index(t, "Ringnummer");
    const int tijd = index(t, "Tijd");
    const int snelheid = index(t, "Snelheid");
    const int afstand = index(t, "Afstand");
    const int afstand2 = index(t, "Afstand2");
    const int snelste = index(t, "Snelste");
    const int inkorf = index(t, "Inkorfcentrum");
    const int nf = index(t, "NeutralisatieFaktor");
    const int werkelijk = index(t, "SnelheidWerkelijk");
    const int geslacht = index(t, "Geslacht");
    const int groep = index(t, "Groep");
    const int plcGroep = index(t, "PlaatscijferGroep");
    const int ptGroep = index(t, "PuntenGroep");
    const int punten = index(t, "Punten");
    const int puntenAang = index(t, "PuntenAang");
    const int puntenDuif = index(t, "PuntenDuif");
    const int volgende = index(t, "VolgendePlaatscijfer");
    const int bedrag = index(t, "Bedrag");
    const int poules = index(t, "Poules");
    const int pcLid = index(pc, "Lidnummer");
    const int pcSnelste = index(pc, "Snelste");
    const int pcPlaats = index(pc, "Plaatscijfer");
    // Each row in one go, by field position; a field left out stays empty
    // as it would without a setter.
    std::vector<RowValue> rij(std::size_t(t.fieldCount()));
    std::vector<RowValue> pcRij(std::size_t(pc.fieldCount()));
    QString lidnummer;
    for (const UitslagRij &r : rijen) {
        std::fill(rij.begin(), rij.end(), RowValue());
        const auto zet = [&rij](int veld, RowValue waarde) { rij[std::size_t(veld)] = waarde; };
        zet(sleutel, RowValue::of(r.Sleutel));
        zet(plaatscijfer, RowValue::number(r.Plaatscijfer));
        zet(vernr, RowValue::of(r.Vernr));
        zet(lidnr, RowValue::of(r.Lidnr));
        zet(naam, RowValue::of(r.Naam));
        zet(plaats, RowValue::of(r.Plaats));
        zet(getekende, RowValue::number(r.Getekende));
        zet(mee, RowValue::number(r.Mee));
        zet(ring, RowValue::of(r.Ringnummer));
        zet(tijd, RowValue::of(r.Tijd));
        zet(snelheid, RowValue::of(r.Snelheid));
        zet(afstand, RowValue::of(r.Afstand));
        zet(afstand2, RowValue::of(r.Afstand2));
        zet(snelste, RowValue::number(r.Snelste));
        zet(inkorf, RowValue::of(r.Inkorfcentrum));
        zet(nf, RowValue::of(r.NeutralisatieFaktor));
        zet(werkelijk, RowValue::of(r.SnelheidWerkelijk));
        zet(geslacht, RowValue::of(r.Geslacht));
        zet(groep, RowValue::of(r.Groep));
        if (r.PlaatscijferGroep > 0)
            zet(plcGroep, RowValue::number(r.PlaatscijferGroep));
        if (r.PuntenGroep > 0)
            zet(ptGroep, RowValue::ofReal(r.PuntenGroep));
        if (r.MetPunten) {
            zet(punten, RowValue::ofReal(r.Punten));
            zet(puntenAang, RowValue::ofReal(r.PuntenAang));
            zet(puntenDuif, RowValue::ofReal(r.PuntenDuif));
            zet(volgende, RowValue::number(r.VolgendePlaatscijfer));
        }
        if (r.MetPoules) {
            zet(bedrag, RowValue::ofReal(r.Bedrag));
            zet(poules, RowValue::of(r.Poules));
        }
        t.insertRow(rij);
        if (r.Plaatscijfer != 0 && r.Snelste > 1) {
            lidnummer = r.Vernr;
            lidnummer += r.Lidnr;
            pcRij[std::size_t(pcLid)] = RowValue::of(lidnummer);
            pcRij[std::size_t(pcSnelste)] = RowValue::number(r.Snelste);
            pcRij[std::size_t(pcPlaats)] = RowValue::number(r.Plaatscijfer);
            pc.insertRow(pcRij);
        }
    }
    transactie.commit();
    t.first();
}

int UitslagBerekening::GetVolgendePlaatscijfer()
{
    Table &t = m_ctx.dm.tbUitslag;
    const QVariant plaats = m_ctx.dm.tbPlaatsCijfers.lookup(
        {QStringLiteral("Lidnummer"), QStringLiteral("Snelste")},
        {t.str(QStringLiteral("Vernr")) + t.str(QStringLiteral("Lidnr")), t.integer(QStringLiteral("Snelste")) + 1},
        QStringLiteral("Plaatscijfer"));
    return plaats.isNull() ? 0 : plaats.toInt();
}

// ----- group places and prizes per fancier --------------------------------------------------

void UitslagBerekening::LaadGroepsplaatsen()
{
    Table &t = m_ctx.dm.tbGroepsPlaatsen;
    t.close();
    t.create(true);
    t.open();
    m_groepsplaatsen.clear();
    m_groepDuiven.clear();
    namespace P = Puntenregel;
    namespace PL = Puntenregel::Plaatsregel;
    TableTransaction transactie{&t};
    for (const QString &letter : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}) {
        const QString groepsmap = inProgrammamap(Hoofd::Datamap(letter));
        PuntenTelling::MaakBestandenHeel(groepsmap, m_vluchtcode);
        const QString pad = findIgnoringCase(
            groepsmap, fileNameFrom({FileNames::GroepPlaatsenPrefix, {StoredField::Vluchtcode, m_vluchtcode}}));
        if (pad.isEmpty())
            continue;
        for (const QString &regel : readLines(pad)) {
            if (regel.startsWith(P::kPlaatskopMerk)) {
                const QString duiven = P::Lees(regel, P::kPlaatskop[P::Plaatskop::Duiven]).toString();
                if (IsNumeriek(duiven) && duiven.toInt() > 0)
                    m_groepDuiven += letter + QLatin1Char(':') + QString::number(duiven.toInt()) + QLatin1Char(' ');
                continue;
            }
            // The first group read and the first line in a file win.
            const QString ring = P::Lees(regel, P::kPlaatsregel[PL::Ring]).toString();
            const QString sleutel = ring.trimmed();
            if (m_groepsplaatsen.contains(sleutel))
                continue;
            const QString groep = P::Lees(regel, P::kPlaatsregel[PL::Groep]).toString();
            const QString plaats = P::Lees(regel, P::kPlaatsregel[PL::Plaats]).toString();
            // Points missing at the end of a short line count as zeros.
            const QString punten = P::Lees(regel.leftJustified(P::Lengte(P::kPlaatsregel), QLatin1Char('0')),
                                           P::kPlaatsregel[PL::Punten])
                                       .toString();
            t.insert();
            t.setValue(QStringLiteral("Ringnummer"), ring);
            t.setValue(QStringLiteral("Groep"), groep);
            t.setValue(QStringLiteral("Plaatscijfer"), plaats);
            t.setValue(QStringLiteral("Punten"), punten);
            t.post();
            m_groepsplaatsen.insert(sleutel,
                                    Groepsplaats{groep.trimmed(), TekstNaarGetal(plaats), TekstNaarGetal(punten)});
        }
    }
    transactie.commit();
}

void UitslagBerekening::TelPrijzenPerLiefhebber()
{
    m_prijzenPerLid.clear();
    DataSource &bron = m_ctx.dm.dsUitslag;
    const bool aan = bron.isEnabled();
    bron.setEnabled(false);
    Table &t = m_ctx.dm.tbUitslag;
    // Backwards, so each fancier's entry holds the order of his last bird
    // with a place: his placed birds are his fastest.
    for (t.last(); t.hasRow() && !t.bof(); t.prior()) {
        if (t.integer(QStringLiteral("Plaatscijfer")) <= 0)
            continue;
        const QString lid = t.str(QStringLiteral("Vernr")) + t.str(QStringLiteral("Lidnr"));
        if (!m_prijzenPerLid.contains(lid))
            m_prijzenPerLid.insert(lid, t.integer(QStringLiteral("Snelste")));
    }
    {
        TableTransaction transactie{&t};
        for (t.first(); !t.eof(); t.next()) {
            if (t.integer(QStringLiteral("Snelste")) != 1)
                continue;
            t.edit();
            t.setValue(QStringLiteral("AantalPrijs"),
                       GetAantalPrijzen(t.str(QStringLiteral("Vernr")), t.str(QStringLiteral("Lidnr"))));
            t.post();
        }
        transactie.commit();
    }
    bron.setEnabled(aan);
}

int UitslagBerekening::GetAantalPrijzen(const QString &vernr, const QString &lidnr) const
{
    return m_prijzenPerLid.value(vernr + lidnr, 0);
}

// ----- the silent check ----------------------------------------------------------------------

QStringList ControleerUitslag(AppContext &context, const QString &vluchtcode)
{
    UitslagBerekening berekening(context);
    berekening.InitUitslagModule();
    berekening.SetVluchtcode(vluchtcode);
    try {
        berekening.BerekenUitslag(false);
    } catch (const KorvelError &) {
        // Its line stands in the report, which the caller shows.
    }
    return berekening.GetFoutrapport();
}
