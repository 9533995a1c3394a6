// The reader of the clock-file engine: InitLezen, LeesUDP and the readers of
// the record types 0 to 4 and the closing record.
#include "udp/tudp.h"

#include "base/cp1252.h"
#include "base/errors.h"
#include "base/filenames.h"
#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "udp/udpintern.h"
#include "udp/udplayout.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace {

using UdpLayout::Record;
using UdpLayout::Veld;

const QString kCrcTitel = QStringLiteral("Regelnummers met onjuiste CRC-code:");
const QString kOudFormaat = QStringLiteral("99");
const QString kNieuwFormaat = QStringLiteral("04");
const QString kOudeVersie = QStringLiteral("00");

// A number in a line that the system's strict conversion refuses: the read
// is abandoned at that line.
class OngeldigGetal : public KorvelError
{
public:
    OngeldigGetal(const QString &veld, const QString &tekst)
        : KorvelError(QStringLiteral("%1 \"%2\" is geen geldig getal").arg(veld, tekst))
    {}
};

// The field of a version's layout in the line; no value when the version
// does not carry it.
std::optional<QString> neem(const Record &layout, QStringView naam, const QString &regel)
{
    if (!layout.heeftVeld(naam))
        return std::nullopt;
    return UdpLayout::Lees(layout.veld(naam), regel);
}

QString lees(const Record &layout, QStringView naam, const QString &regel)
{
    return UdpLayout::Lees(layout.veld(naam), regel);
}

// The strict 64-bit conversion of a control total: leading blanks, a sign,
// digits and nothing after them.
qint64 striktGetal64(const QString &tekst, const QString &veld)
{
    qsizetype i = 0;
    while (i < tekst.size() && tekst[i] == QLatin1Char(' '))
        ++i;
    const QString rest = tekst.mid(i);
    const QStringView cijfers = rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-'))
                                    ? QStringView(rest).mid(1)
                                    : QStringView(rest);
    bool ok = IsNumeriek(cijfers);
    const qint64 waarde = ok ? rest.toLongLong(&ok) : 0;
    if (!ok)
        throw OngeldigGetal(veld, tekst);
    return waarde;
}

// The record types that a version's fields are summed by in the old format,
// as numbers; the pigeon's ring prefix and number count as one field.
const QList<QStringList> &oudeControlevelden()
{
    static const QList<QStringList> velden = {
        {"Recordsoort", "Losdatum", "Lostijd", "Losplaatscode", "LosplaatsX", "LosplaatsY"},
        {"Recordsoort", "Inkorfcentrum", "Lidnummer", "XCoord", "YCoord", "ZondagSpeler", "Mee", "Invliegduiven"},
        {"Recordsoort", "Inkorfcentrum", "Lidnummer", "Niveau", "Uitslagen", "Mee"},
        {"Recordsoort", "Inkorfcentrum", "Lidnummer", "Kloknummer", "MKAanslagdag", "MKAanslagtijd", "LKAanslagdag",
         "LKAanslagtijd", "MKAfslagdag", "MKAfslagtijd", "LKAfslagdag", "LKAfslagtijd"},
        {"Recordsoort", "Inkorfcentrum", "Lidnummer", "RingJaar", "RingVoorloop+RingNummer", "Getekende", "Gummi1",
         "Gummi2", "Kloknummer", "Vaknummer", "Aankomstdag", "Aankomsttijd"},
    };
    return velden;
}

double oudeControlesom(int soort, const QString &regel)
{
    const Record &layout = *UdpLayout::LeesLayout(QChar(u'0' + soort), kOudeVersie);
    double som = 0;
    for (const QString &naam : oudeControlevelden()[soort]) {
        QString tekst;
        if (naam == QLatin1String("RingVoorloop+RingNummer")) {
            // The ring counts as one number, every blank in it read as "0".
            tekst = lees(layout, u"RingVoorloop", regel) + lees(layout, u"RingNummer", regel);
            tekst.replace(QLatin1Char(' '), QLatin1Char('0'));
        } else {
            tekst = lees(layout, naam, regel);
        }
        som += TUdp::NumeriekeWaarde(tekst, naam);
    }
    return som;
}

} // namespace

namespace UdpIntern {

Regels::Regels(QByteArrayView bytes) : m_tekst(bytes)
{}

bool Regels::volgende(QByteArrayView &regel)
{
    qsizetype n = m_tekst.size();
    if (m_begin >= n)
        return false;
    const char *d = m_tekst.data();
    const char *lf = static_cast<const char *>(std::memchr(d + m_begin, '\n', size_t(n - m_begin)));
    qsizetype tot = lf ? lf - d : n;
    // The text ends at a NUL byte; looked for line by line, while the
    // line's bytes are at hand.
    if (const char *nul = static_cast<const char *>(std::memchr(d + m_begin, '\0', size_t(tot - m_begin)))) {
        tot = n = nul - d;
        m_tekst.truncate(n);
        if (m_begin >= n)
            return false;
    }
    const char *cr = static_cast<const char *>(std::memchr(d + m_begin, '\r', size_t(tot - m_begin)));
    qsizetype einde = cr ? cr - d : tot;
    regel = m_tekst.sliced(m_begin, einde - m_begin);
    if (einde < n && d[einde] == '\r' && einde + 1 < n && d[einde + 1] == '\n')
        ++einde;
    m_begin = einde + 1;
    return true;
}

Vooruitlezer::Vooruitlezer(QByteArrayView bytes) : m_regels(bytes), m_lezer([this] { lees(); })
{}

Vooruitlezer::~Vooruitlezer()
{
    {
        const std::lock_guard<std::mutex> slot(m_slot);
        m_stop = true;
    }
    m_gewijzigd.notify_all();
    m_lezer.join();
}

void Vooruitlezer::lees()
{
    constexpr std::size_t kPartij = 1024;
    for (int beurt = 0;; beurt = 1 - beurt) {
        Partij &p = m_partijen[beurt];
        {
            std::unique_lock<std::mutex> slot(m_slot);
            m_gewijzigd.wait(slot, [&] { return m_stop || !p.gevuld; });
            if (m_stop)
                return;
        }
        p.regels.clear();
        std::exception_ptr fout;
        try {
            QByteArrayView bytes;
            while (p.regels.size() < kPartij && m_regels.volgende(bytes))
                p.regels.push_back({bytes, ControleerRegel(bytes)});
        } catch (...) {
            // Handed to the caller, who asks for this batch next.
            fout = std::current_exception();
            p.regels.clear();
        }
        const bool einde = p.regels.empty();
        {
            const std::lock_guard<std::mutex> slot(m_slot);
            p.gevuld = true;
            m_fout = fout;
        }
        m_gewijzigd.notify_all();
        if (einde)
            return;
    }
}

const std::vector<Vooruitlezer::Regel> &Vooruitlezer::volgende()
{
    std::unique_lock<std::mutex> slot(m_slot);
    if (m_beurt >= 0 && m_partijen[m_beurt].regels.empty()) {
        // The reading has ended and fills no batch any more: the end is
        // given again, as is its error.
        if (m_fout)
            std::rethrow_exception(m_fout);
        return m_partijen[m_beurt].regels;
    }
    if (m_beurt >= 0) {
        m_partijen[m_beurt].gevuld = false;
        m_gewijzigd.notify_all();
    }
    m_beurt = m_beurt < 0 ? 0 : 1 - m_beurt;
    Partij &p = m_partijen[m_beurt];
    m_gewijzigd.wait(slot, [&] { return p.gevuld; });
    if (p.regels.empty() && m_fout)
        std::rethrow_exception(m_fout);
    return p.regels;
}

QStringList SplitsRegels(const QByteArray &bytes)
{
    QStringList regels;
    Regels r(bytes);
    QByteArrayView regel;
    while (r.volgende(regel)) {
        QString tekst;
        decodeCp1252Into(regel, tekst);
        regels.append(std::move(tekst));
    }
    return regels;
}

QStringList LeesRegels(const QString &pad)
{
    return SplitsRegels(readBytes(pad));
}

} // namespace UdpIntern

// ---- The object ----------------------------------------------------------------

TUdp::TUdp(MessageService &messages, TDM &dm, const Hoofd &hoofd)
    : m_msg(messages), m_dm(dm), m_hoofd(hoofd), m_klok([] { return QDateTime::currentDateTime(); })
{}

TUdp::TUdp(AppContext &context) : TUdp(context.msg, context.dm, context.hoofd)
{}

QString TUdp::inProgrammamap(const QString &naam) const
{
    return QDir(m_hoofd.GetProgrammamap()).filePath(naam);
}

QString TUdp::vluchtVan(const QString &vluchtcode) const
{
    if (vluchtcode.isEmpty())
        return QString();
    return m_hoofd.GetGroep() + QLatin1Char('/') + vluchtcode.toUpper();
}

void TUdp::RestLijst::voegToe(const QString &regel)
{
    m_regels.try_emplace(regel.toCaseFolded(), regel);
}

QStringList TUdp::RestLijst::regels() const
{
    QStringList out;
    out.reserve(qsizetype(m_regels.size()));
    for (const auto &[sleutel, regel] : m_regels)
        out.append(regel);
    return out;
}

QString VluchtcodeUitNaam(const QString &bestandsnaam)
{
    const QString naam = QFileInfo(bestandsnaam).fileName();
    const QString prefix = FileNames::VluchtbestandPrefix;
    if (naam.size() == prefix.size() + 3 && fileNameStartsWith(naam, prefix))
        return naam.mid(prefix.size()).toUpper();
    const bool udpNaam = naam.size() == 12 && fileNameEndsWith(naam, u".UDP");
    const QChar soort = naam.isEmpty() ? QChar() : naam[0].toUpper();
    if (udpNaam && (soort == QLatin1Char('D') || soort == QLatin1Char('W')))
        return naam.mid(1, 3).toUpper();
    return QString();
}

// ---- InitLezen -------------------------------------------------------------------

void TUdp::InitLezen()
{
    Bulk bulk(*this);
    const QList<Table *> tabellen{&m_dm.tbUDP1, &m_dm.tbUDP2, &m_dm.tbUDP3, &m_dm.tbUDP4};
    QList<Table *> bestaand;
    for (Table *t : tabellen) {
        if (t->isOpen())
            t->close();
        if (t->exists())
            bestaand << t;
        else
            t->create(true);
        t->open();
    }
    // Emptied and stamped in one commit: empty tables always carry the
    // stamp of the flight that is read into them next.
    const qint32 stempel = qint32(QRandomGenerator::global()->bounded(1, std::numeric_limits<qint32>::max()));
    TableTransaction transactie(tabellen);
    for (Table *t : std::as_const(bestaand))
        t->emptyTable();
    for (Table *t : tabellen)
        t->setFileStamp(stempel);
    transactie.commit();
    m_dm.udpStempel = stempel;
    for (DataSource *ds : {&m_dm.dsUDP1, &m_dm.dsUDP2, &m_dm.dsUDP3, &m_dm.dsUDP4})
        ds->setEnabled(false);
    m_restRegels.wis();
    m_restVlucht.clear();
    m_crcLog = QStringList{kCrcTitel};
}

void TUdp::herstelLeesStand(const LeesStand &stand)
{
    m_restRegels = stand.restRegels;
    m_restVlucht = stand.restVlucht;
    m_rec0 = stand.rec0;
    m_crcLog = stand.crcLog;
}

bool TUdp::HerlaadUDP(const QString &pad)
{
    Bulk bulk(*this);
    TDM &dm = m_dm;
    for (Table *t : {&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4})
        t->ensureOpen();
    for (DataSource *ds : {&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4})
        ds->setEnabled(false);
    const LeesStand voor = leesStand();
    const auto herstel = [&] { herstelLeesStand(voor); };

    // The emptying and the read commit together; a read that gives up rolls
    // back the emptying with it.
    TableTransaction transactie{&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4};
    try {
        for (Table *t : {&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4})
            t->emptyTable();
        m_restRegels.wis();
        m_restVlucht.clear();
        m_crcLog = QStringList{kCrcTitel};
        if (!LeesUDP(pad)) {
            herstel();
            return false;
        }
        transactie.commit();
    } catch (const KorvelError &e) {
        herstel();
        m_status = e.message() + QStringLiteral(" Het bestand is niet ingelezen.");
        throw;
    } catch (...) {
        herstel();
        throw;
    }
    return true;
}

// ---- Where the fields go ----------------------------------------------------------

namespace {

// A field of a line layout and the table field it goes to; no layout field
// when the line's version does not carry it.
struct Koppeling
{
    const Veld *veld = nullptr;
    int tabelveld = -1;

    explicit operator bool() const { return veld != nullptr; }
    // The field's characters in the line; shorter or empty when it ends earlier.
    QStringView in(QStringView regel) const { return regel.mid(veld->positie - 1, veld->breedte); }
};

Koppeling koppel(const Record &layout, const Table &t, QStringView naam)
{
    return {layout.heeftVeld(naam) ? &layout.veld(naam) : nullptr, t.fieldIndex(naam.toString())};
}

QList<Koppeling> koppelAlle(const Record &layout, const Table &t, std::initializer_list<const char *> namen)
{
    QList<Koppeling> out;
    for (const char *naam : namen) {
        const Koppeling k = koppel(layout, t, QString::fromLatin1(naam));
        if (k)
            out.append(k);
    }
    return out;
}

// Text as the tables keep it: trailing blanks go when a row is posted, so
// they need not be copied first.
QString alsTekst(QStringView waarde)
{
    return ZonderSlotspaties(waarde).toString();
}

// The fields of one line's row: set in the row being edited, or, for a new
// row, gathered by position and written in one go. A text handed in is
// looked at until post().
class Rij
{
public:
    Rij(Table &t, bool nieuw) : m_t(t), m_nieuw(nieuw)
    {
        if (nieuw)
            m_waarden.resize(t.fieldCount());
        else
            t.edit();
    }
    // The row that bestaand found, changed where it differs.
    explicit Rij(KeyedRow &bestaand, Table &t) : m_t(t), m_nieuw(false), m_bestaand(&bestaand) {}

    void tekst(int veld, QStringView waarde)
    {
        if (m_nieuw)
            m_waarden[veld] = RowValue::of(waarde);
        else if (m_bestaand)
            m_bestaand->set(veld, RowValue::of(waarde));
        else
            m_t.fieldAt(veld).setAsString(alsTekst(waarde));
    }
    void zetGetal(int veld, int waarde)
    {
        if (m_nieuw)
            m_waarden[veld] = RowValue::number(waarde);
        else if (m_bestaand)
            m_bestaand->set(veld, RowValue::number(waarde));
        else
            m_t.fieldAt(veld).setAsInteger(waarde);
    }
    void leeg(int veld)
    {
        if (m_nieuw)
            m_waarden[veld] = RowValue();
        else if (m_bestaand)
            m_bestaand->set(veld, RowValue());
        else
            m_t.fieldAt(veld).setValue(QVariant());
    }
    // A number field as it reads now: 0 when not set.
    int getal(int veld) const
    {
        if (m_bestaand)
            return m_bestaand->integer(veld);
        if (!m_nieuw)
            return m_t.fieldAt(veld).asInteger();
        const RowValue &w = m_waarden[veld];
        return w.kind == RowValue::Kind::Integer ? int(w.integer) : 0;
    }
    // A text field as it reads now: cut to the field and trimmed as kept.
    QString tekstVan(int veld) const
    {
        if (m_bestaand)
            return m_bestaand->text(veld).toString();
        if (!m_nieuw)
            return m_t.fieldAt(veld).asString();
        QStringView w = m_waarden[veld].text;
        const int breedte = m_t.fields().at(veld).size;
        if (breedte > 0 && w.size() > breedte)
            w.truncate(wholeCharsLength(w, breedte));
        return alsTekst(w);
    }
    void post()
    {
        if (m_nieuw)
            m_t.insertRow(m_waarden);
        else if (m_bestaand)
            m_bestaand->post();
        else
            m_t.post();
    }

private:
    Table &m_t;
    bool m_nieuw;
    KeyedRow *m_bestaand = nullptr;
    QVarLengthArray<RowValue, 64> m_waarden;
};

void zet(Rij &rij, const Koppeling &k, QStringView data)
{
    rij.tekst(k.tabelveld, k.in(data));
}

// The record readers' fields of one layout version.
struct Plan1
{
    QList<Koppeling> kopie, vlaggen, rollen;
    Koppeling mee, spelerSoort;
};

struct Plan2
{
    Koppeling inkorfcentrum, lidnummer, uitslagen, mee, poulebedrag, spelverband;
    Koppeling p[32];
};

struct Plan3
{
    QList<Koppeling> kopie;
    Koppeling kloktype;
};

struct Plan4
{
    QList<Koppeling> kopie, gummi, w07;
    Koppeling kloknummer, vaknummer, aankomstdag, aankomsttijd, duivin, hand, vleugelmerk, controlegetal, ringJaar,
        ringNummer;
};

} // namespace

struct TUdp::Leesplannen
{
    TDM &dm;
    // The key fields of a line by the file's format: [old format][type 1..4].
    const Veld *lidnummer[2][5] = {};
    const Veld *niveau[2] = {}, *kloknummer[2] = {}, *getekende[2] = {};
    // Table fields that the readers read back or set by their own rules.
    int u1Mee, u2Lidnummer, u2Niveau, u2Uitslagen, u2Mee, u2P[32], u3Kloknummer, u4Lidnummer, u4Getekende, u4RingJaar,
        u4RingNummer;
    // Per table (by record type): empty when the read began, and the
    // highest key the read has looked for since.
    bool leegBijBegin[5] = {};
    struct Sleutel
    {
        QString lidnummer;
        qint64 nummer = 0;
        bool gezien = false;
    };
    Sleutel laatsteSleutel[5];
    QHash<const Record *, Plan1> plannen1;
    QHash<const Record *, Plan2> plannen2;
    QHash<const Record *, Plan3> plannen3;
    QHash<const Record *, Plan4> plannen4;
    // Record 4's version as its last line had it, with its layout and plan:
    // a file's pigeons nearly always share one version, looked up once.
    struct Versie4
    {
        QString versie;
        const Record *layout = nullptr;
        Plan4 plan;
        bool controleveld = false;
    };
    Versie4 laatste4;
    // The rows a W-file changes, found by key.
    KeyedRow bestaand[5] = {KeyedRow(dm.tbUDP1), KeyedRow(dm.tbUDP1), KeyedRow(dm.tbUDP2), KeyedRow(dm.tbUDP3),
                            KeyedRow(dm.tbUDP4)};

    explicit Leesplannen(TDM &d) : dm(d)
    {
        for (int oud = 0; oud < 2; ++oud) {
            for (int soort = 1; soort <= 4; ++soort) {
                const QChar s(u'0' + soort);
                const Record &r = oud ? *UdpLayout::LeesLayout(s, kOudeVersie) : *UdpLayout::RecordVoorSoort(s);
                lidnummer[oud][soort] = &r.veld(u"Lidnummer");
                if (soort == 2)
                    niveau[oud] = &r.veld(u"Niveau");
                if (soort == 3)
                    kloknummer[oud] = &r.veld(u"Kloknummer");
                if (soort == 4)
                    getekende[oud] = &r.veld(u"Getekende");
            }
        }
        const auto i = [](const Table &t, const char *naam) { return t.fieldIndex(QString::fromLatin1(naam)); };
        u1Mee = i(dm.tbUDP1, "Mee");
        u2Lidnummer = i(dm.tbUDP2, "Lidnummer");
        u2Niveau = i(dm.tbUDP2, "Niveau");
        u2Uitslagen = i(dm.tbUDP2, "Uitslagen");
        u2Mee = i(dm.tbUDP2, "Mee");
        for (int p = 0; p < 32; ++p)
            u2P[p] = dm.tbUDP2.fieldIndex(QStringLiteral("P%1").arg(p + 1));
        u3Kloknummer = i(dm.tbUDP3, "Kloknummer");
        u4Lidnummer = i(dm.tbUDP4, "Lidnummer");
        u4Getekende = i(dm.tbUDP4, "Getekende");
        u4RingJaar = i(dm.tbUDP4, "RingJaar");
        u4RingNummer = i(dm.tbUDP4, "RingNummer");
        Table *tabellen[] = {nullptr, &dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4};
        for (int soort = 1; soort <= 4; ++soort)
            leegBijBegin[soort] = tabellen[soort]->fileIsEmpty();
        // The fields of its row that the merge of a line reads.
        const auto velden = [](std::initializer_list<int> lijst) {
            quint64 uit = 0;
            for (int veld : lijst)
                if (veld >= 0 && veld < 64)
                    uit |= quint64(1) << veld;
            return uit;
        };
        bestaand[1].useFields(velden({u1Mee}));
        quint64 u2 = velden({u2Lidnummer, u2Uitslagen, u2Mee});
        for (int veld : u2P)
            u2 |= velden({veld});
        bestaand[2].useFields(u2);
        bestaand[3].useFields(0);
        bestaand[4].useFields(velden({u4Lidnummer, u4Getekende, u4RingJaar, u4RingNummer}));
    }

    const Plan1 &plan1(const Record &l)
    {
        auto it = plannen1.find(&l);
        if (it != plannen1.end())
            return *it;
        const Table &t = dm.tbUDP1;
        Plan1 p;
        p.kopie = koppelAlle(l, t,
                             {"Inkorfcentrum", "Lidnummer", "XCoord", "YCoord", "Latitude", "Longitude", "Naam",
                              "Adres", "Postcode", "Landcode", "Woonplaats", "Spelsoort", "Telefoon", "Email"});
        p.vlaggen = koppelAlle(l, t, {"ZondagSpeler", "Invliegduiven"});
        p.rollen = koppelAlle(l, t, {"Voorzitter", "Secretaris", "Penningmeester", "Overig"});
        p.mee = koppel(l, t, u"Mee");
        p.spelerSoort = koppel(l, t, u"SpelerSoort");
        return *plannen1.insert(&l, p);
    }

    const Plan2 &plan2(const Record &l)
    {
        auto it = plannen2.find(&l);
        if (it != plannen2.end())
            return *it;
        const Table &t = dm.tbUDP2;
        Plan2 p;
        p.inkorfcentrum = koppel(l, t, u"Inkorfcentrum");
        p.lidnummer = koppel(l, t, u"Lidnummer");
        p.uitslagen = koppel(l, t, u"Uitslagen");
        p.mee = koppel(l, t, u"Mee");
        p.poulebedrag = koppel(l, t, u"Poulebedrag");
        p.spelverband = koppel(l, t, u"Spelverband");
        for (int i = 0; i < 32; ++i)
            p.p[i] = koppel(l, t, QStringLiteral("P%1").arg(i + 1));
        return *plannen2.insert(&l, p);
    }

    const Plan3 &plan3(const Record &l)
    {
        auto it = plannen3.find(&l);
        if (it != plannen3.end())
            return *it;
        const Table &t = dm.tbUDP3;
        Plan3 p;
        p.kopie = koppelAlle(l, t,
                             {"Inkorfcentrum", "Lidnummer", "MKAanslagdag", "MKAanslagtijd", "LKAanslagdag",
                              "LKAanslagtijd", "MKAfslagdag", "MKAfslagtijd", "LKAfslagdag", "LKAfslagtijd",
                              "SerienummerKlok", "GewijzigdSindsLezenEC", "ControlegetalEC"});
        p.kloktype = koppel(l, t, u"Kloktype");
        return *plannen3.insert(&l, p);
    }

    const Plan4 &plan4(const Record &l)
    {
        auto it = plannen4.find(&l);
        if (it != plannen4.end())
            return *it;
        const Table &t = dm.tbUDP4;
        Plan4 p;
        p.kopie = koppelAlle(l, t,
                             {"Inkorfcentrum",
                              "Lidnummer",
                              "Geslacht",
                              "Landcode",
                              "RingJaar",
                              "RingVoorloop",
                              "RingNummer",
                              "Vleugelmerk",
                              "Controletijd",
                              "Controleklok",
                              "Chipring",
                              "InkorfDag",
                              "InkorfTijd",
                              "KlokControle",
                              "GewijzigdSindsLezenEC",
                              "ControlegetalEC",
                              "WCS_Code",
                              "SerienrInkorfantenne",
                              "MerkspecifiekeGegevens",
                              "SerienrDatalogger",
                              "SerienrAankomstantenne",
                              "EntingsDatum"});
        p.gummi = koppelAlle(l, t, {"Gummi1", "Gummi2"});
        p.w07 = koppelAlle(l, t, {"WCS_Code", "MerkspecifiekeGegevens", "SerienrDatalogger", "SerienrAankomstantenne"});
        p.kloknummer = koppel(l, t, u"Kloknummer");
        p.vaknummer = koppel(l, t, u"Vaknummer");
        p.aankomstdag = koppel(l, t, u"Aankomstdag");
        p.aankomsttijd = koppel(l, t, u"Aankomsttijd");
        p.duivin = koppel(l, t, u"GetekendeDuivin");
        p.hand = koppel(l, t, u"KlokHandmatig");
        p.vleugelmerk = koppel(l, t, u"Vleugelmerk");
        p.controlegetal = koppel(l, t, u"ControlegetalEC");
        p.ringJaar = koppel(l, t, u"RingJaar");
        p.ringNummer = koppel(l, t, u"RingNummer");
        return *plannen4.insert(&l, p);
    }
};

namespace {

// Keeps the version seen last in a line of a record type; a new text only
// when it changes.
void onthoudVersie(QString &versie, QStringView nieuw)
{
    // Versions are two characters: the same two mostly.
    if (versie.size() == 2 && nieuw.size() == 2 && versie[0] == nieuw[0] && versie[1] == nieuw[1])
        return;
    if (versie != nieuw)
        versie = nieuw.toString();
}

QStringView deel(const Veld *veld, QStringView regel)
{
    return regel.mid(veld->positie - 1, veld->breedte);
}

} // namespace

// ---- LeesUDP ---------------------------------------------------------------------

bool TUdp::LeesUDP(const QString &pad, QByteArray *gelezen)
{
    Bulk bulk(*this);
    m_foutLijst.clear();
    // The old error list goes at once; a read that ends, read or abandoned,
    // writes the new one whole and synced, so emptying it needs no sync.
    writeLinesTransient(inProgrammamap(FileNames::Foutlst), m_foutLijst);
    const QString bestandsnaam = QFileInfo(pad).fileName();
    m_bestandssoort = bestandsnaam.left(1).toUpper();
    m_formaat.clear();
    m_versie0.clear();
    m_versie1.clear();
    m_versie2.clear();
    m_versie3.clear();
    m_versie4.clear();
    m_versie9.clear();
    for (double &c : m_controle)
        c = 0;
    m_inkorfcontrole = 0;
    m_aantalRecords = 0;
    m_aantalCRCFouten = 0;
    m_eigenVereniging = m_hoofd.GetVerenigingsnummer();
    m_sluitrecordGezien = false;

    // The file stays bytes: each line is checked and summed as it stands
    // and decoded into one buffer that keeps its room from line to line.
    QByteArray bestand = readBytes(pad);
    const auto geef = qScopeGuard([&] {
        if (gelezen)
            *gelezen = std::move(bestand);
    });

    TDM &dm = m_dm;
    for (Table *t : {&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4})
        t->ensureOpen();
    // Lookups must see the rows of every participant, not only the current
    // one's, also when a caller merges a file without InitLezen.
    DataSourceStand bronnen({&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4}, false);

    // An abandoned read leaves the engine as it was before it.
    const LeesStand voor = leesStand();
    const auto herstel = [&] { herstelLeesStand(voor); };
    const bool eersteLezing = m_restVlucht.isEmpty();
    if (eersteLezing)
        m_restVlucht = vluchtVan(VluchtcodeUitNaam(bestandsnaam));

    std::optional<TableTransaction> transactie;
    transactie.emplace(QList<Table *>{&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4});
    Leesplannen plannen(dm);
    m_plannen = &plannen;
    const struct PlannenWeg
    {
        TUdp &udp;
        ~PlannenWeg() { udp.m_plannen = nullptr; }
    } plannenWeg{*this};
    int n = 0;
    QString afbreekreden;
    try {
        // The lines are checked ahead while the ones before them are
        // stored; each is decoded into one buffer that keeps its room.
        UdpIntern::Vooruitlezer vooruit(bestand);
        QString buffer;
        for (;;) {
            const std::vector<UdpIntern::Vooruitlezer::Regel> &partij = vooruit.volgende();
            if (partij.empty())
                break;
            for (const UdpIntern::Vooruitlezer::Regel &gelezen : partij) {
                const QByteArrayView bytes = gelezen.bytes;
                ++n;
                // The last 8 characters are the check field; a line of 8 or
                // fewer has an empty data part.
                UdpIntern::MeldControle(gelezen.controle, m_msg);
                const qint64 tekensom = gelezen.controle.tekensom;
                if (!gelezen.controle.klopt) {
                    m_crcLog.append(QString::number(n));
                    ++m_aantalCRCFouten;
                }
                if (bytes.isEmpty())
                    continue;
                decodeCp1252Into(bytes, buffer);
                const QStringView regel(buffer);
                const QChar soort = regel[0];
                switch (soort.unicode()) {
                case '0':
                    LeesRecord0(regel.toString(), n);
                    break;
                case '1':
                case '2':
                case '3':
                case '4': {
                    telRecord(regel, bytes, tekensom);
                    const QStringView club = Lidnummer::VernrVan(
                        deel(plannen.lidnummer[isOudFormaat()][soort.digitValue()], regel));
                    if (club != m_eigenVereniging && !m_hoofd.IsVerenigingVanGroep(club.toString()))
                        break;
                    switch (soort.unicode()) {
                    case '1':
                        LeesRecord1(regel, n);
                        break;
                    case '2':
                        LeesRecord2(regel, n);
                        break;
                    case '3':
                        LeesRecord3(regel, n);
                        break;
                    default:
                        LeesRecord4(regel, n);
                        break;
                    }
                    break;
                }
                case '9':
                    LeesSluitrecord(regel.toString(), n);
                    m_sluitrecordGezien = true;
                    break;
                case '5':
                case '6':
                case '8':
                    m_restRegels.voegToe(regel.toString());
                    break;
                case '7':
                    // The program's own record 7 is built anew by every write.
                    if (!UdpLayout::IsEigenRecord7(regel, u"01") && !UdpLayout::IsEigenRecord7(regel, u"02"))
                        m_restRegels.voegToe(regel.toString());
                    break;
                default:
                    m_msg.showMessage(QStringLiteral("Regel %1: Ongeldige recordsoort %2%3")
                                          .arg(n)
                                          .arg(soort)
                                          .arg(soort == QLatin1Char(' ') ? QStringLiteral("  (spatie)") : QString()));
                    break;
                }
            }
        }
    } catch (const KorvelError &e) {
        afbreekreden = e.message();
    } catch (...) {
        // What a library threw (a thread the system would not start, say)
        // ends the read for the caller to say: the engine as it was first.
        transactie.reset();
        herstel();
        throw;
    }

    if (!afbreekreden.isEmpty()) {
        transactie.reset(); // rolls the tables back
        herstel();
        m_status =
            QStringLiteral("Inlezen afgebroken in regel %1: %2. Het bestand is niet ingelezen.").arg(n).arg(afbreekreden);
        m_foutLijst.append(m_status);
        schrijfLeesBestanden();
        return false;
    }

    if (eersteLezing && m_restVlucht.isEmpty())
        m_restVlucht = vluchtVan(VluchtcodeUitNaam(m_rec0.UDPNaam.trimmed()));
    if (!m_sluitrecordGezien)
        m_status = QStringLiteral("Geen sluitrecord gevonden!");
    try {
        schrijfLeesBestanden();
        transactie->commit();
    } catch (const KorvelError &e) {
        // Nothing was stored: the files of the read say so, as after an
        // abandoned read, and the caller hears why.
        transactie.reset();
        herstel();
        m_status = e.message() + QStringLiteral(" Het bestand is niet ingelezen.");
        m_foutLijst = QStringList{m_status};
        try {
            schrijfLeesBestanden();
        } catch (const KorvelError &) {}
        throw;
    }
    return true;
}

const UdpLayout::Record &TUdp::formaatLayout(QChar soort) const
{
    return isOudFormaat() ? *UdpLayout::LeesLayout(soort, kOudeVersie) : *UdpLayout::RecordVoorSoort(soort);
}

const UdpLayout::Record *TUdp::leesLayout(QChar soort, QStringView versie, int n)
{
    const Record *layout = UdpLayout::LeesLayout(soort, versie);
    if (!layout)
        m_msg.showMessage(
            QStringLiteral("Onbekend versienummer voor UDP recordsoort %1\n\nin regel %2").arg(soort).arg(n));
    return layout;
}

QStringView TUdp::versieVan(QStringView regel) const
{
    return isOudFormaat() ? QStringView(kOudeVersie) : deel(&UdpLayout::VersieVeld(), regel);
}

void TUdp::schrijfLeesBestanden()
{
    QStringList rest{RestKop() + m_restVlucht};
    rest += m_restRegels.regels();
    writeLines(inProgrammamap(FileNames::UdpRest), rest);
    writeLines(inProgrammamap(FileNames::CrcLog), m_crcLog);
    writeLines(inProgrammamap(FileNames::Foutlst), m_foutLijst);
}

// The record counter and the control total of a line of type 1 to 4; taken
// before the club filter, so the totals cover the lines of every club.
void TUdp::telRecord(QStringView regel, QByteArrayView bytes, qint64 tekensom)
{
    ++m_aantalRecords;
    const int soort = regel[0].digitValue();
    if (isOudFormaat()) {
        m_controle[soort] += oudeControlesom(soort, regel.toString());
        return;
    }
    m_controle[soort] += double(tekensom);
    if (soort == 4)
        m_inkorfcontrole += Tekensom(bytes.first(qMin<qsizetype>(bytes.size(), UdpLayout::kInkorfcontroleLengte)));
}

// ---- Record 0 --------------------------------------------------------------------

void TUdp::LeesRecord0(const QString &regel, int n)
{
    Q_UNUSED(n);
    m_rec0 = Record0Gegevens();
    ++m_aantalRecords;
    const Record &record0 = UdpLayout::Record0();
    m_rec0.Formaatcode = UdpLayout::Lees(record0.veld(u"Formaatcode"), regel);
    if (m_rec0.Formaatcode == QLatin1String("00")) {
        m_formaat = kNieuwFormaat;
        m_versie0 = UdpLayout::Lees(record0.veld(u"Versie"), regel);
    } else {
        m_formaat = kOudFormaat;
        m_versie0 = kOudeVersie;
    }
    const Record *layout = UdpLayout::LeesLayout(QLatin1Char('0'), m_versie0);
    if (!layout) {
        m_msg.showMessage(QStringLiteral("Onbekend versienummer voor UDP recordsoort 0"));
        return;
    }
    const auto veld = [&](QStringView naam) { return neem(*layout, naam, regel).value_or(QString()); };
    m_rec0.Losdatum = veld(u"Losdatum");
    m_rec0.Lostijd = veld(u"Lostijd");
    if (m_versie0 == QLatin1String("05")) {
        if (m_rec0.Losdatum == QLatin1String("000000"))
            m_rec0.Losdatum = QString(6, QLatin1Char(' '));
        if (m_rec0.Lostijd == QLatin1String("0000"))
            m_rec0.Lostijd = QString(4, QLatin1Char(' '));
    }
    m_rec0.Losplaatscode = veld(u"Losplaatscode");
    m_rec0.Losplaatsnaam = veld(u"Losplaatsnaam");
    m_rec0.Vrijetekst = veld(u"Vrijetekst");
    m_rec0.LosplaatsX = veld(u"LosplaatsX");
    m_rec0.LosplaatsY = veld(u"LosplaatsY");
    m_rec0.LosplaatsLatitude = veld(u"LosplaatsLatitude");
    m_rec0.LosplaatsLongitude = veld(u"LosplaatsLongitude");
    m_rec0.UDPNaam = veld(u"UDPNaam");
    m_rec0.Nulveld = veld(u"Nulveld");
    m_rec0.Verenigingsnummer = veld(u"Verenigingsnummer");
    m_rec0.Weer = veld(u"Weer");

    if (m_versie0 == kOudeVersie) {
        m_controle[0] += oudeControlesom(0, regel);
    } else {
        // Only the total sees the control characters replaced.
        QString kopie = regel;
        ControleerTekens(kopie, m_aantalRecords, m_msg);
        m_controle[0] += Tekensom(kopie);
    }
}

bool TUdp::zoekRij(Table &t, int soort, QStringView lidnummer, std::optional<int> nummer)
{
    const auto sleutel = [&] {
        return nummer ? QVariantList{lidnummer.toString(), *nummer} : QVariantList{lidnummer.toString()};
    };
    // A W-file changes rows the tables hold, so its row is looked for at
    // once. The other files mostly add rows, in key order: into a table that
    // was empty when the read began, a key above the last one the read met
    // cannot be there yet. Elsewhere an existence test tells, without
    // reading a row.
    if (isWBestand())
        return t.findKey(sleutel());
    Leesplannen &pl = *m_plannen;
    if (pl.leegBijBegin[soort]) {
        Leesplannen::Sleutel &laatste = pl.laatsteSleutel[soort];
        const int c = laatste.gezien ? lidnummer.compare(laatste.lidnummer) : 1;
        if (c > 0 || (c == 0 && nummer.value_or(0) > laatste.nummer)) {
            // The member's text is kept anew only when the member changes.
            if (c > 0)
                laatste.lidnummer = lidnummer.toString();
            laatste.nummer = nummer.value_or(0);
            laatste.gezien = true;
            return false;
        }
    }
    const QVariantList s = sleutel();
    return t.hasKey(s) && t.findKey(s);
}

// ---- Record 1 --------------------------------------------------------------------

void TUdp::LeesRecord1(QStringView regel, int n)
{
    Leesplannen &pl = *m_plannen;
    const QString lidnummer = deel(pl.lidnummer[isOudFormaat()][1], regel).toString();
    onthoudVersie(m_versie1, versieVan(regel));
    const Record *layout = UdpLayout::LeesLayout(QLatin1Char('1'), m_versie1);
    if (!layout) {
        m_msg.showMessage(
            QStringLiteral("Onbekend versienummer voor UDP recordsoort 1: %1\n\nin regel %2").arg(m_versie1).arg(n));
        return;
    }
    const Plan1 &plan = pl.plan1(*layout);
    const bool metControleveld = m_versie1 >= QLatin1String("02");
    const QStringView data = metControleveld
                                 ? regel.chopped(qMin<qsizetype>(regel.size(), UdpLayout::kControleveldBreedte))
                                 : regel;

    Table &t = m_dm.tbUDP1;
    const RowValue sleutel[] = {RowValue::of(lidnummer)};
    Rij rij = !isWBestand()                  ? Rij(t, !zoekRij(t, 1, lidnummer))
              : pl.bestaand[1].find(sleutel) ? Rij(pl.bestaand[1], t)
                                             : Rij(t, true);
    for (const Koppeling &k : plan.kopie)
        zet(rij, k, data);
    // A W-file does not decide who plays on Sunday or flies in.
    if (!(metControleveld && isWBestand())) {
        for (const Koppeling &k : plan.vlaggen)
            zet(rij, k, data);
    }
    if (plan.mee && rij.getal(pl.u1Mee) == 0) {
        if (const std::optional<int> waarde = StriktGetal(plan.mee.in(data)))
            rij.zetGetal(plan.mee.tabelveld, *waarde);
    }
    for (const Koppeling &k : plan.rollen)
        rij.tekst(k.tabelveld, k.in(data) == QLatin1String("1") ? QStringView(u"1") : QStringView(u"0"));
    if (plan.spelerSoort) {
        const QStringView w = plan.spelerSoort.in(data);
        const bool geldig = w == QLatin1String("1") || w == QLatin1String("2") || w == QLatin1String("3");
        rij.tekst(plan.spelerSoort.tabelveld, geldig ? w : QStringView(u" "));
    }
    rij.post();
}

// ---- Record 2 --------------------------------------------------------------------

void TUdp::LeesRecord2(QStringView regel, int n)
{
    Leesplannen &pl = *m_plannen;
    const bool oud = isOudFormaat();
    const QString lidnummer = deel(pl.lidnummer[oud][2], regel).toString();
    const int niveau = StriktGetal(deel(pl.niveau[oud], regel), 0);
    onthoudVersie(m_versie2, versieVan(regel));
    const Record *layout = leesLayout(QLatin1Char('2'), m_versie2, n);
    if (!layout)
        return;
    const Plan2 &plan = pl.plan2(*layout);
    const bool versie02 = m_versie2 == QLatin1String("02");
    const QStringView data = versie02 ? regel.chopped(qMin<qsizetype>(regel.size(), UdpLayout::kControleveldBreedte))
                                      : regel;

    Table &t = m_dm.tbUDP2;
    const RowValue sleutel[] = {RowValue::of(lidnummer), RowValue::number(niveau)};
    Rij rij = !isWBestand()                  ? Rij(t, !zoekRij(t, 2, lidnummer, niveau))
              : pl.bestaand[2].find(sleutel) ? Rij(pl.bestaand[2], t)
                                             : Rij(t, true);
    const auto getal = [&rij](int veld) { return rij.getal(veld); };
    zet(rij, plan.inkorfcentrum, data);
    zet(rij, plan.lidnummer, data);
    rij.zetGetal(pl.u2Niveau, niveau);
    const auto foutPrefix = [&] {
        return rij.tekstVan(pl.u2Lidnummer) + QStringLiteral(" niv. ") + QString::number(niveau);
    };

    if (!versie02) {
        if (getal(pl.u2Uitslagen) == 0)
            rij.zetGetal(pl.u2Uitslagen, StriktGetal(plan.uitslagen.in(data), 0));
        if (getal(pl.u2Mee) == 0)
            rij.zetGetal(pl.u2Mee, StriktGetal(plan.mee.in(data), 0));
        for (int i = 0; i < 32; ++i) {
            if (getal(pl.u2P[i]) != 0)
                continue;
            if (const std::optional<int> waarde = StriktGetal(plan.p[i].in(data)))
                rij.zetGetal(pl.u2P[i], *waarde);
        }
        if (plan.poulebedrag)
            rij.zetGetal(plan.poulebedrag.tabelveld, StriktGetal(plan.poulebedrag.in(data), 0));
        rij.post();
        return;
    }

    if (getal(pl.u2Uitslagen) == 0 && !isWBestand())
        rij.zetGetal(pl.u2Uitslagen, TekstNaarGetal(plan.uitslagen.in(data).toString()));
    if (getal(pl.u2Uitslagen) > 2)
        m_foutLijst.append(foutPrefix() + QStringLiteral(": Aantal uitslagen is ") +
                           QString::number(getal(pl.u2Uitslagen)));
    if (getal(pl.u2Mee) == 0)
        rij.zetGetal(pl.u2Mee, StriktGetal(plan.mee.in(data), 0));
    bool wijktAf = false;
    for (int i = 0; i < 32; ++i) {
        const QStringView tekst = plan.p[i].in(data);
        // Digits only; too large for an int reads as 0.
        const int waarde = IsNumeriek(tekst) ? StriktGetal(tekst).value_or(0) : 0;
        if (isWBestand()) {
            // The poules are the club's business: a W-file never changes them.
            wijktAf = wijktAf || getal(pl.u2P[i]) != waarde;
        } else if (getal(pl.u2P[i]) == 0) {
            rij.zetGetal(pl.u2P[i], waarde);
        }
    }
    if (wijktAf)
        m_foutLijst.append(foutPrefix() +
                           QStringLiteral(": Poules in W-bestand wijken af! Wijzigingen niet overgenomen. "));
    rij.zetGetal(plan.poulebedrag.tabelveld, StriktGetal(plan.poulebedrag.in(data), 0));
    zet(rij, plan.spelverband, data);
    rij.post();
}

// ---- Record 3 --------------------------------------------------------------------

void TUdp::LeesRecord3(QStringView regel, int n)
{
    Leesplannen &pl = *m_plannen;
    const bool oud = isOudFormaat();
    const QString lidnummer = deel(pl.lidnummer[oud][3], regel).toString();
    const int kloknummer = StriktGetal(deel(pl.kloknummer[oud], regel), 0);
    onthoudVersie(m_versie3, versieVan(regel));
    const Record *layout = leesLayout(QLatin1Char('3'), m_versie3, n);
    if (!layout)
        return;
    const Plan3 &plan = pl.plan3(*layout);
    // Versions 01 to 03 convert the clock type strictly; a bad one ends the
    // read before the row is touched.
    std::optional<int> kloktype;
    if (plan.kloktype) {
        const QStringView tekst = plan.kloktype.in(regel);
        if (m_versie3 >= QLatin1String("04")) {
            kloktype = TekstNaarGetal(tekst.toString());
        } else {
            kloktype = StriktGetal(tekst);
            if (!kloktype)
                throw OngeldigGetal(QStringLiteral("Kloktype"), tekst.toString());
        }
    }

    Table &t = m_dm.tbUDP3;
    const RowValue sleutel[] = {RowValue::of(lidnummer), RowValue::number(kloknummer)};
    Rij rij = !isWBestand()                  ? Rij(t, !zoekRij(t, 3, lidnummer, kloknummer))
              : pl.bestaand[3].find(sleutel) ? Rij(pl.bestaand[3], t)
                                             : Rij(t, true);
    rij.zetGetal(pl.u3Kloknummer, kloknummer);
    for (const Koppeling &k : plan.kopie)
        zet(rij, k, regel);
    if (kloktype)
        rij.zetGetal(plan.kloktype.tabelveld, *kloktype);
    rij.post(); // the data module drops a clock number outside 1 to 4
}

// ---- Record 4 --------------------------------------------------------------------

void TUdp::LeesRecord4(QStringView regel, int n)
{
    if (isWBestand())
        DuifBijwerken(regel, n);
    else
        DuifToevoegen(regel, n);
}

namespace {

// True when the text is n zeros.
bool alleNullen(QStringView tekst, qsizetype n)
{
    return tekst.size() == n && std::all_of(tekst.begin(), tekst.end(), [](QChar c) { return c == u'0'; });
}

// The arrival and compartment fields of a pigeon with their value rules,
// shared by the insert and the W-file merge.
void zetAankomst(Rij &rij, const Plan4 &plan, QStringView data)
{
    if (plan.kloknummer)
        rij.zetGetal(plan.kloknummer.tabelveld, StriktGetal(plan.kloknummer.in(data), 0));
    if (plan.vaknummer) {
        const int waarde = StriktGetal(plan.vaknummer.in(data), 0);
        if (waarde == 0)
            rij.leeg(plan.vaknummer.tabelveld);
        else
            rij.zetGetal(plan.vaknummer.tabelveld, waarde);
    }
    QStringView aankomstdag;
    if (plan.aankomstdag) {
        const QStringView dag = plan.aankomstdag.in(data);
        aankomstdag = alleNullen(dag, 4) ? QStringView() : dag;
        rij.tekst(plan.aankomstdag.tabelveld, aankomstdag);
    }
    if (plan.aankomsttijd) {
        const QStringView tijd = plan.aankomsttijd.in(data);
        const bool geenTijd = alleNullen(tijd, 6) && aankomstdag.isEmpty();
        rij.tekst(plan.aankomsttijd.tabelveld, geenTijd ? QStringView() : tijd);
    }
}

} // namespace

void TUdp::DuifToevoegen(QStringView regel, int n)
{
    Leesplannen &pl = *m_plannen;
    const bool oud = isOudFormaat();
    const QStringView lidnummer = deel(pl.lidnummer[oud][4], regel);
    const int getekende = StriktGetal(deel(pl.getekende[oud], regel), 0);
    onthoudVersie(m_versie4, versieVan(regel));
    Leesplannen::Versie4 &versie = pl.laatste4;
    if (!versie.layout || versie.versie != m_versie4) {
        const Record *layout = leesLayout(QLatin1Char('4'), m_versie4, n);
        if (!layout)
            return;
        versie = {m_versie4, layout, pl.plan4(*layout), m_versie4 >= QLatin1String("02")};
    }
    const Plan4 &plan = versie.plan;
    // Without the check field a field that reaches past the data reads short
    // instead of taking check characters.
    const QStringView data = versie.controleveld
                                 ? regel.chopped(qMin<qsizetype>(regel.size(), UdpLayout::kControleveldBreedte))
                                 : regel;

    Table &t = m_dm.tbUDP4;
    if (zoekRij(t, 4, lidnummer, getekende))
        t.del();
    Rij rij(t, true);
    rij.zetGetal(pl.u4Getekende, getekende);
    for (const Koppeling &k : plan.kopie)
        zet(rij, k, data);
    for (const Koppeling &k : plan.gummi) {
        const QStringView w = k.in(data);
        rij.tekst(k.tabelveld, alleNullen(w, 6) ? QStringView() : w);
    }
    zetAankomst(rij, plan, data);
    if (plan.duivin) {
        // Digits, else 0; a number too large for an int ends the read as
        // TekstNaarGetal ends it.
        const QStringView w = plan.duivin.in(data).trimmed();
        const std::optional<int> waarde = IsNumeriek(w) ? StriktGetal(w) : 0;
        rij.zetGetal(plan.duivin.tabelveld, waarde ? *waarde : TekstNaarGetal(w.toString()));
    }
    if (plan.hand && plan.hand.in(data).compare(QLatin1String("KRH"), Qt::CaseInsensitive) == 0)
        rij.tekst(plan.hand.tabelveld, u"KRH");
    rij.post(); // the data module drops a Getekende below 1
}

void TUdp::DuifBijwerken(QStringView regel, int n)
{
    Leesplannen &pl = *m_plannen;
    const QStringView data = regel.chopped(qMin<qsizetype>(regel.size(), UdpLayout::kControleveldBreedte));
    const bool oud = isOudFormaat();
    const QString lidnummer = deel(pl.lidnummer[oud][4], data).toString();
    const QStringView getekendeTekst = deel(pl.getekende[oud], data);
    onthoudVersie(m_versie4, versieVan(data));

    Table &t = m_dm.tbUDP4;
    KeyedRow &bestaand = pl.bestaand[4];
    const RowValue sleutel[] = {RowValue::of(lidnummer), RowValue::number(StriktGetal(getekendeTekst, 0))};
    if (!bestaand.find(sleutel)) {
        m_foutLijst.append(lidnummer + QLatin1Char(' ') + VoorloopnullenWeg(getekendeTekst.toString()) +
                           QStringLiteral("e get. niet gevonden in bestaande bestand, ringnummer en tijd niet "
                                          "toegevoegd "));
        return;
    }
    if (m_versie4 < QLatin1String("04")) {
        m_msg.showMessage(
            QStringLiteral("Onbekend of verouderd versienummer voor UDP recordsoort 4\n\nin regel %1").arg(n));
        return;
    }
    // The merge takes the fields at the places of the newest version; a
    // version above it is read as the newest.
    const Plan4 &plan = pl.plan4(UdpLayout::Record4());
    Rij rij(bestaand, t);
    zetAankomst(rij, plan, data);
    zet(rij, plan.vleugelmerk, data);
    zet(rij, plan.controlegetal, data);
    if (m_versie4 >= QLatin1String("07")) {
        for (const Koppeling &k : plan.w07)
            zet(rij, k, data);
    }
    // The merge sets neither the ring nor the key: the row reads the same
    // after the post, which leaves the cursor on it only when the data
    // module's rule looked at it.
    const QStringView wJaar = plan.ringJaar.in(data);
    const QStringView wNummer = plan.ringNummer.in(data);
    bool wijktAf = bestaand.text(pl.u4RingJaar) != wJaar || bestaand.text(pl.u4RingNummer) != wNummer;
    QString ringJaar, ringNummer, lid;
    int getekende = 0;
    if (wijktAf) {
        ringJaar = bestaand.text(pl.u4RingJaar).toString();
        ringNummer = bestaand.text(pl.u4RingNummer).toString();
        lid = bestaand.text(pl.u4Lidnummer).toString();
        getekende = bestaand.integer(pl.u4Getekende);
    }
    rij.post();
    if (t.hasRow()) {
        ringJaar = t.fieldAt(pl.u4RingJaar).asString();
        ringNummer = t.fieldAt(pl.u4RingNummer).asString();
        lid = t.fieldAt(pl.u4Lidnummer).asString();
        getekende = t.fieldAt(pl.u4Getekende).asInteger();
        wijktAf = ringJaar != wJaar || ringNummer != wNummer;
    }

    // The ring fixed at basketing stays; a different one is reported.
    if (wijktAf) {
        m_foutLijst.append(lid + QLatin1Char(' ') + QString::number(getekende) +
                           QStringLiteral("e get. ringnummer in W-bestand wijkt af,  D-bestand:") + ringJaar +
                           QLatin1Char('-') + ringNummer + QStringLiteral(" <==> W-bestand:") + wJaar.toString() +
                           QLatin1Char('-') + wNummer.toString() +
                           QStringLiteral(", ringnummer uit D-bestand blijft ongewijzigd"));
    }
}

// ---- Closing record --------------------------------------------------------------

void TUdp::LeesSluitrecord(const QString &regel, int n)
{
    Q_UNUSED(n);
    const bool oud = isOudFormaat();
    m_versie9 = versieVan(regel).toString();
    const Record &layout = oud ? UdpLayout::OudRecord9() : UdpLayout::Record9();
    qint64 totaal[5];
    for (int i = 0; i < 5; ++i) {
        const QString naam = QStringLiteral("Controle%1").arg(i);
        totaal[i] = striktGetal64(lees(layout, naam, regel), naam);
    }
    qint64 inkorf = 0;
    if (!oud) {
        inkorf = striktGetal64(lees(layout, u"Inkorfcontrole", regel), QStringLiteral("Inkorfcontrole"));
        m_sluitInkorfcontrole = double(inkorf);
    }
    const bool bekend = m_versie9.size() == 2 && m_versie9 >= QLatin1String("00") && m_versie9 <= QLatin1String("04");
    if (!bekend)
        m_msg.showMessage(QStringLiteral("Onbekend versienummer voor UDP recordsoort 9"));

    // The total of record 0 is read but not compared.
    QString fouten;
    for (int i = 1; i <= 4; ++i) {
        if (double(totaal[i]) != m_controle[i])
            fouten += QStringLiteral("\nControle UDP%1 niet correct!").arg(i);
    }
    if (double(inkorf) != (oud ? 0.0 : m_inkorfcontrole))
        fouten += QStringLiteral("\nControlegetal inkorving niet correct!");
    m_status = fouten.isEmpty() ? QStringLiteral("Bestand is correct") : fouten;
}
