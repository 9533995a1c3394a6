#include "overviews/kampstand.h"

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
#include "frame/instellingen.h"
#include "overviews/handpunten.h"

#include <algorithm>
#include <cstring>

#include <QDir>

namespace {

const QString kLedenKop = QStringLiteral(" PC Naam                   Totpnt");
constexpr int kMaxKolommen = 99;

// The first bytes of a line, up to n, as one number whose order is the
// order of the bytes as text.
std::uint64_t pak(const char *data, qsizetype lengte, int n)
{
    std::uint64_t waarde = 0;
    for (int i = 0; i < n; ++i)
        waarde = (waarde << 8) | std::uint8_t(i < lengte ? data[i] : 0);
    return waarde;
}

// Points in tenths as the reports show them: without leading zeros, right
// in 7 characters, a point before the last digit ("    12.5", "      .5",
// "      . " for none).
QString puntenTekst(int tienden)
{
    QString tekst = tienden == 0 ? QString() : QString::number(tienden);
    tekst = tekst.rightJustified(7, QLatin1Char(' '));
    tekst.insert(tekst.size() - 1, QLatin1Char('.'));
    return tekst;
}

// Two reports side by side: the left one in 43 characters (a longer line
// is not cut), the right one after it.
QStringList naastElkaar(const QStringList &links, const QStringList &rechts)
{
    QStringList regels;
    const qsizetype n = std::max(links.size(), rechts.size());
    for (qsizetype i = 0; i < n; ++i)
        regels << links.value(i).leftJustified(43, QLatin1Char(' ')) + rechts.value(i);
    return regels;
}

} // namespace

Regelopmaak StandAfdrukOpmaak(bool liggend, int kopregels, int lettergrootte, bool vet)
{
    Regelopmaak opmaak;
    opmaak.liggend = liggend;
    opmaak.regelsPerPagina = liggend ? 40 : 59;
    opmaak.regelafstand = 4.3;
    opmaak.links = 10;
    opmaak.boven = 10;
    opmaak.kopregels = kopregels;
    opmaak.kopGrootte = 12;
    opmaak.kopVet = true;
    opmaak.grootte = lettergrootte;
    opmaak.vet = vet;
    opmaak.paginamarker = QStringLiteral("+----");
    opmaak.tellerNaMarker = 1;
    return opmaak;
}

// One counting line of a points file.
struct Kampioenschapsstanden::Puntregel
{
    const char *data;
    qsizetype lengte;
    int vlucht; // the flight's number in the championship, from 1
    const QString *pad;
    int regelnummer;

    // The 7 characters from the position (counted from 0) as a number of
    // tenths.
    int punten(int begin) const
    {
        const qsizetype eind = std::min<qsizetype>(lengte, begin + Puntenregel::WaardeBreedte);
        qsizetype i = begin;
        while (i < eind && data[i] == ' ')
            ++i;
        if (i < eind && data[i] == '+')
            ++i;
        int waarde = 0;
        const qsizetype cijfers = i;
        for (; i < eind && data[i] >= '0' && data[i] <= '9'; ++i)
            waarde = waarde * 10 + (data[i] - '0');
        if (i == cijfers || i != eind) {
            const QString veld = begin < lengte ? decodeCp1252(QByteArray(data + begin, eind - begin)) : QString();
            throw KorvelError(QStringLiteral("Ongeldig aantal punten \"%1\" in %2, regel %3.")
                                  .arg(veld, QDir::toNativeSeparators(*pad))
                                  .arg(regelnummer));
        }
        return waarde;
    }
};

Kampioenschapsstanden::Kampioenschapsstanden(AppContext &context) : m_ctx(context), m_vandaag(QDate::currentDate())
{}

void Kampioenschapsstanden::SetGroep(const QString &letter)
{
    m_groep = letter;
    m_datamap = Hoofd::Datamap(letter);
}

QString Kampioenschapsstanden::Lidnummer(std::uint64_t lid)
{
    QByteArray bytes;
    for (int i = 7; i >= 0; --i) {
        const char c = char((lid >> (8 * i)) & 0xFF);
        if (c == 0)
            break;
        bytes.append(c);
    }
    return decodeCp1252(bytes);
}

void Kampioenschapsstanden::MaakKopregels(const QString &kop1, const QString &kop2)
{
    m_aantalKopregels = 2;
    m_kopregels.clear();
    Hoofd &hoofd = m_ctx.hoofd;
    QString vereniging = QLatin1Char(' ') + hoofd.GetVerenigingsnaam() + QLatin1Char(' ') + hoofd.GetVerenigingsplaats();
    if (m_groep == QLatin1String("N"))
        vereniging.prepend(QStringLiteral(" Inkorfcentrum"));
    else if (m_groep == QLatin1String("S"))
        vereniging = QStringLiteral(" Samenspel ") + hoofd.GetAfdruknaam();
    else if (m_groep.size() == 1 && m_groep[0] >= QLatin1Char('A') && m_groep[0] <= QLatin1Char('D'))
        vereniging += m_ctx.instellingen.edGroepsNaam;
    m_kopregels << vereniging << QString();
    for (const QString &kop : {kop1, kop2}) {
        if (!kop.isEmpty()) {
            m_kopregels << QLatin1Char(' ') + kop;
            ++m_aantalKopregels;
        }
    }
    m_kopregels << QString();
}

bool Kampioenschapsstanden::telt(const char *vernr) const
{
    std::uint32_t waarde;
    std::memcpy(&waarde, vernr, 4);
    return std::find(m_verenigingen.cbegin(), m_verenigingen.cend(), waarde) != m_verenigingen.cend();
}

bool Kampioenschapsstanden::leesVluchten(const Kampioenschap &k, const QString &prefix,
                                         const std::function<void(const Puntregel &)> &neem)
{
    const Hoofd &hoofd = m_ctx.hoofd;
    QStringList verenigingen{hoofd.GetVerenigingsnummer()};
    if (m_groep == QLatin1String("N"))
        verenigingen << hoofd.InkorfVerenigingen();
    else if (m_groep == QLatin1String("Z"))
        verenigingen << hoofd.ZLUVerenigingen();
    else if (m_groep == QLatin1String("S"))
        verenigingen << hoofd.SamenspelVerenigingen();
    m_verenigingen.clear();
    for (const QString &vernr : verenigingen) {
        const QByteArray bytes = encodeCp1252(vernr);
        if (bytes.size() != 4)
            continue;
        std::uint32_t waarde;
        std::memcpy(&waarde, bytes.constData(), 4);
        m_verenigingen.push_back(waarde);
    }

    m_aantalVluchten = 0;
    for (const QString &code : k.vluchtcodes) {
        const int vlucht = ++m_aantalVluchten;
        // A write of the flight's points files that a crash cut off is
        // finished first, so that they are all of one computation (and a
        // fictitious flight's file is of its release row's save).
        HandmatigePunten::MaakHeel(m_ctx.dm, m_datamap, code);
        const QString pad = findIgnoringCase(m_datamap, fileNameFrom({prefix, {StoredField::Vluchtcode, code}}));
        if (pad.isEmpty()) {
            const QString vraag = QStringLiteral("Puntenbestand van vlucht ") + code +
                                  QStringLiteral(" niet gevonden! \n\nVoer eerst het berekenen van de uitslag voor "
                                                 "deze vlucht uit \n\nDoorgaan?");
            if (m_ctx.msg.ask(vraag, QStringLiteral("Puntenbestand niet gevonden"), MessageService::Kind::Warning,
                              MessageService::Yes | MessageService::No) != MessageService::Yes)
                return false;
            continue;
        }
        const QByteArray bytes = readBytes(pad);
        const char *data = bytes.constData();
        const qsizetype n = bytes.size();
        int regelnummer = 0;
        for (qsizetype begin = 0; begin < n;) {
            const char *eind = static_cast<const char *>(std::memchr(data + begin, '\n', size_t(n - begin)));
            const qsizetype volgende = eind ? (eind - data) + 1 : n;
            qsizetype lengte = (eind ? eind - data : n) - begin;
            if (lengte > 0 && data[begin + lengte - 1] == '\r')
                --lengte;
            ++regelnummer;
            if (lengte >= 4 && telt(data + begin))
                neem(Puntregel{data + begin, lengte, vlucht, &pad, regelnummer});
            begin = volgende;
        }
    }
    return true;
}

bool Kampioenschapsstanden::BerekenLeden(const Kampioenschap &k, Puntenregel::Waarde waarde)
{
    m_leden.clear();
    m_vervallen = k.aantalVervallen;
    m_kolomkop = kLedenKop;
    if (m_kolomPerVlucht)
        for (const QString &code : k.vluchtcodes)
            m_kolomkop += QStringLiteral("      ") + code;
    m_kolomkop += QLatin1Char(' ');

    struct Invoer
    {
        std::uint64_t lid;
        int punten;
        int vlucht;
    };
    std::vector<Invoer> invoer;
    const QString prefix = m_puntenprefix.isEmpty() ? FileNames::LidPuntenPrefix : m_puntenprefix;
    const bool verder = leesVluchten(k, prefix, [&](const Puntregel &r) {
        const int punten = r.punten(Puntenregel::Begin(waarde));
        if (punten != 0)
            invoer.push_back({pak(r.data, r.lengte, Puntenregel::SleutelBreedte), punten, r.vlucht});
    });
    m_aantalTellend = std::max(1, m_aantalVluchten - m_vervallen);
    if (!verder)
        return false;

    // A member's flights best first; the standing best total first, equal
    // totals by Lidnummer.
    std::sort(invoer.begin(), invoer.end(), [](const Invoer &a, const Invoer &b) {
        if (a.lid != b.lid)
            return a.lid < b.lid;
        if (a.punten != b.punten)
            return a.punten > b.punten;
        return a.vlucht < b.vlucht;
    });
    const int kolommen = std::min(m_aantalVluchten, kMaxKolommen);
    for (size_t i = 0; i < invoer.size();) {
        LidStand stand;
        stand.lid = invoer[i].lid;
        stand.perVlucht.assign(size_t(kolommen), 0);
        for (int rang = 0; i < invoer.size() && invoer[i].lid == stand.lid; ++i, ++rang) {
            const Invoer &e = invoer[i];
            if (e.vlucht > kMaxKolommen)
                m_ctx.msg.showMessage(QStringLiteral("Fout: vluchtteller komt boven 100 !!"));
            else
                stand.perVlucht[size_t(e.vlucht - 1)] = e.punten;
            if (rang < m_aantalTellend)
                stand.totaal += e.punten;
        }
        m_leden.push_back(std::move(stand));
    }
    std::sort(m_leden.begin(), m_leden.end(), [](const LidStand &a, const LidStand &b) {
        return a.totaal != b.totaal ? a.totaal > b.totaal : a.lid < b.lid;
    });
    return true;
}

void Kampioenschapsstanden::laadNamen()
{
    m_namen.clear();
    const Table &leden = m_ctx.dm.tbLeden;
    Table t(leden.folder(), leden.fileName(), leden.definition());
    if (!t.exists())
        return;
    t.open();
    const int vernr = t.fieldIndex(QStringLiteral("Vernr"));
    const int lidnr = t.fieldIndex(QStringLiteral("Lidnr"));
    const int naam = t.fieldIndex(QStringLiteral("Naam"));
    for (t.first(); !t.eof(); t.next())
        m_namen.insert(t.fieldAt(vernr).asString() + QLatin1Char('|') + t.fieldAt(lidnr).asString(),
                       t.fieldAt(naam).asString());
}

QString Kampioenschapsstanden::naam(const QString &lidnummer)
{
    // The table keeps its keys without trailing blanks.
    const ::Lidnummer lid = ::Lidnummer::Uit(lidnummer);
    const auto it = m_namen.constFind(ZonderSlotspaties(lid.vernr) + QLatin1Char('|') + ZonderSlotspaties(lid.lidnr));
    return it != m_namen.constEnd() ? *it : QStringLiteral(" ? ? ? ");
}

void Kampioenschapsstanden::MaakLedenRapport(Puntenregel::Waarde waarde, bool metTelregel)
{
    m_rapport.clear();
    if (waarde == Puntenregel::HokGemiddelde && m_puntenprefix == FileNames::HokPuntenPrefix)
        m_rapport << QStringLiteral("    Kampioenschap per hok   ");
    else if (waarde == Puntenregel::Waarde::Onaangewezen)
        m_rapport << QStringLiteral("    Kampioenschap Onaangewezen   ");
    else if (waarde == Puntenregel::Waarde::Aangewezen)
        m_rapport << QStringLiteral("    Kampioenschap Aangewezen   ");
    else
        m_rapport << QStringLiteral("      Kampioenschap Keizer   ");
    if (m_vervallen > 0 && metTelregel)
        m_rapport << QStringLiteral("    %1 v.d. %2 vluchten tellen").arg(m_aantalTellend).arg(m_aantalVluchten);
    m_rapport << QString() << m_kolomkop << QString();

    laadNamen();
    int plaats = 0;
    for (const LidStand &s : m_leden) {
        QString regel = QString::number(++plaats).rightJustified(3, QLatin1Char(' '));
        regel += QLatin1Char(' ') + naam(Lidnummer(s.lid)).leftJustified(20, QLatin1Char(' ')) + QLatin1Char(' ') +
                 puntenTekst(s.totaal) + QLatin1Char(' ');
        if (m_kolomPerVlucht)
            for (int punten : s.perVlucht)
                regel += QLatin1Char(' ') + puntenTekst(punten);
        m_rapport << regel;
    }
}

void Kampioenschapsstanden::laadMarkeringen()
{
    m_gemarkeerd.clear();
    const Table &hoklijst = m_ctx.dm.tbHoklijsten;
    Table t(hoklijst.folder(), hoklijst.fileName(), hoklijst.definition());
    if (!t.exists())
        return;
    t.open();
    t.setFilter({{QStringLiteral("Markering"), FilterCondition::Op::Equal, QStringLiteral("X"), true}});
    for (t.first(); !t.eof(); t.next()) {
        if (!t.str(QStringLiteral("RingVoorloop")).isEmpty())
            continue;
        m_gemarkeerd.insert(encodeCp1252(
            t.str(QStringLiteral("Vernr")) + QLatin1Char('|') + t.str(QStringLiteral("Lidnr")) + QLatin1Char('|') +
            t.str(QStringLiteral("RingJaar")) + QLatin1Char('|') + t.str(QStringLiteral("RingNummer"))));
    }
}

bool Kampioenschapsstanden::isGemarkeerd(const char *lid, const char *ring)
{
    // The ring's first character is the last digit of its year: the latest
    // year ending in it, not after today.
    if (ring[0] < '0' || ring[0] > '9')
        return false;
    const QByteArray jaar = BepaalJaar2(QString(QLatin1Char(ring[0])), m_vandaag).toLatin1();
    auto zonderBlanco = [](const char *begin, int n) {
        while (n > 0 && begin[n - 1] == ' ')
            --n;
        return QByteArray(begin, n);
    };
    const QByteArray sleutel = zonderBlanco(lid, 4) + '|' + zonderBlanco(lid + 4, 4) + '|' + jaar + '|' +
                               zonderBlanco(ring + 2, 7);
    return m_gemarkeerd.contains(sleutel);
}

bool Kampioenschapsstanden::BerekenDuiven(const Kampioenschap &k)
{
    m_duiven.clear();
    m_vervallen = m_duifkZonderSlechtste ? k.aantalVervallen : 0;
    if (m_filterGemarkeerd)
        laadMarkeringen();
    const std::optional<char> jaar = m_jaar.size() == 1 ? std::optional<char>(cp1252Byte(m_jaar[0])) : std::nullopt;

    struct Invoer
    {
        std::array<char, Puntenregel::DuifPuntenBegin> sleutel; // the member's key and the ring
        int punten;
        char teken;
    };
    std::vector<Invoer> invoer;
    const QString prefix = FileNames::DuifPuntenPrefix.toLower();
    const bool verder = leesVluchten(k, prefix, [&](const Puntregel &r) {
        Invoer e;
        for (int i = 0; i < Puntenregel::DuifPuntenBegin; ++i)
            e.sleutel[size_t(i)] = i < r.lengte ? r.data[i] : ' ';
        e.punten = r.punten(Puntenregel::DuifPuntenBegin);
        e.teken = r.lengte > Puntenregel::DuifTekenBegin ? r.data[Puntenregel::DuifTekenBegin] : 0;
        const char *ring = e.sleutel.data() + Puntenregel::DuifRingBegin;
        if (m_filterJaarlingen && (!jaar || ring[0] != *jaar))
            return;
        if (m_filterGemarkeerd && !isGemarkeerd(e.sleutel.data(), ring))
            return;
        if (e.punten != 0)
            invoer.push_back(e);
    });
    m_aantalTellend = std::max(1, m_aantalVluchten - m_vervallen);
    if (!verder)
        return false;

    std::sort(invoer.begin(), invoer.end(), [](const Invoer &a, const Invoer &b) {
        if (const int c = std::memcmp(a.sleutel.data(), b.sleutel.data(), a.sleutel.size()))
            return c < 0;
        if (a.punten != b.punten)
            return a.punten > b.punten;
        return std::uint8_t(a.teken) < std::uint8_t(b.teken);
    });
    for (size_t i = 0; i < invoer.size();) {
        DuifStand stand;
        stand.sleutel = invoer[i].sleutel;
        stand.teken = invoer[i].teken;
        for (int rang = 0; i < invoer.size() && invoer[i].sleutel == stand.sleutel; ++i, ++rang) {
            if (rang < m_aantalTellend) {
                stand.totaal += invoer[i].punten;
                if (invoer[i].punten > 0)
                    ++stand.aantal;
            }
        }
        m_duiven.push_back(stand);
    }
    sorteerDuiven();
    return true;
}

void Kampioenschapsstanden::sorteerDuiven()
{
    std::sort(m_duiven.begin(), m_duiven.end(), [](const DuifStand &a, const DuifStand &b) {
        if (a.totaal != b.totaal)
            return a.totaal > b.totaal;
        return std::memcmp(a.sleutel.data(), b.sleutel.data(), a.sleutel.size()) < 0;
    });
}

void Kampioenschapsstanden::MaakDuivenRapport(bool metTelregel)
{
    m_rapport.clear();
    m_rapport << QStringLiteral("                 Duifkampioenschap   ");
    if (m_vervallen > 0 && metTelregel)
        m_rapport << QStringLiteral("             %1 v.d. %2 vluchten tellen").arg(m_aantalTellend).arg(m_aantalVluchten);
    m_rapport << QString() << QStringLiteral("  Plc Naam                 Ringnr       Pr   Punten") << QString();
    const QStringList paginakop = m_kopregels + m_rapport;
    const QString marker = QLatin1Char('+') + QString(105, QLatin1Char('-'));

    laadNamen();
    const int aantal = std::max(0, StriktGetal(m_ctx.instellingen.edAantalDuifkampioenen).value_or(0));
    const int n = std::min<int>(aantal, int(m_duiven.size()));
    for (int p = 1; p <= n; ++p) {
        if (p > 1 && (p - 1) % 50 == 0)
            m_rapport << QString() << marker << paginakop;
        const DuifStand &s = m_duiven[size_t(p - 1)];
        using Puntenregel::kDuifregel;
        namespace DK = Puntenregel::Duifregel;
        const QString lid = decodeCp1252(
            QByteArray(s.sleutel.data() + kDuifregel[DK::Sleutel].begin(), kDuifregel[DK::Sleutel].breedte));
        const QString ring = decodeCp1252(
            QByteArray(s.sleutel.data() + kDuifregel[DK::Ring].begin(), kDuifregel[DK::Ring].breedte));
        const QString teken = s.teken ? decodeCp1252(QByteArray(1, s.teken)) : QString();
        m_rapport << QString::number(p).rightJustified(5, QLatin1Char(' ')) + QLatin1Char(' ') +
                         naam(lid).leftJustified(20, QLatin1Char(' ')) + QLatin1Char(' ') + ring + QLatin1Char(' ') +
                         teken + QLatin1Char(' ') + AantalOfLeeg(s.aantal, 3) + QLatin1Char(' ') + puntenTekst(s.totaal);
    }
}

std::optional<QStringList> Kampioenschapsstanden::Ledenstand(const Kampioenschap &k, Puntenregel::Waarde waarde,
                                                             const QString &prefix)
{
    m_puntenprefix = prefix;
    MaakKopregels(k.kopregel1, k.kopregel2);
    if (!BerekenLeden(k, waarde))
        return std::nullopt;
    MaakLedenRapport(waarde, true);
    return m_kopregels + m_rapport;
}

std::optional<QStringList> Kampioenschapsstanden::NaastElkaar(const Kampioenschap &k)
{
    m_kolomPerVlucht = false;
    m_puntenprefix = FileNames::LidPuntenPrefix;
    MaakKopregels(k.kopregel1, k.kopregel2);
    QStringList kanten[2];
    const Puntenregel::Waarde waarden[2] = {Puntenregel::Waarde::Onaangewezen, Puntenregel::Waarde::Aangewezen};
    for (int i = 0; i < 2; ++i) {
        if (!BerekenLeden(k, waarden[i]))
            return std::nullopt;
        MaakLedenRapport(waarden[i], true);
        kanten[i] = m_rapport;
    }
    return m_kopregels + naastElkaar(kanten[0], kanten[1]);
}

std::optional<QStringList> Kampioenschapsstanden::Duivenstand(const Kampioenschap &k)
{
    MaakKopregels(k.kopregel1, k.kopregel2);
    if (!BerekenDuiven(k))
        return std::nullopt;
    MaakDuivenRapport(true);
    return m_kopregels + m_rapport;
}

void Kampioenschapsstanden::telTourenLeden(const QList<Kampioenschap> &touren, Puntenregel::Waarde waarde)
{
    m_kolomPerVlucht = false;
    m_puntenprefix = FileNames::LidPuntenPrefix;
    m_kolomkop = kLedenKop + QLatin1Char(' ');
    std::vector<std::pair<std::uint64_t, int>> verzameld;
    for (const Kampioenschap &k : touren) {
        if (!BerekenLeden(k, waarde))
            continue;
        for (const LidStand &s : m_leden)
            verzameld.emplace_back(s.lid, s.totaal);
    }
    std::sort(verzameld.begin(), verzameld.end());
    m_leden.clear();
    for (size_t i = 0; i < verzameld.size();) {
        LidStand stand;
        stand.lid = verzameld[i].first;
        for (; i < verzameld.size() && verzameld[i].first == stand.lid; ++i)
            stand.totaal += verzameld[i].second;
        if (i < verzameld.size() || stand.totaal > 0)
            m_leden.push_back(std::move(stand));
    }
    std::sort(m_leden.begin(), m_leden.end(), [](const LidStand &a, const LidStand &b) {
        return a.totaal != b.totaal ? a.totaal > b.totaal : a.lid < b.lid;
    });
    MaakLedenRapport(waarde, false);
}

QStringList Kampioenschapsstanden::TourenLeden(const QList<Kampioenschap> &touren, Puntenregel::Waarde waarde,
                                               const QString &kop1, const QString &kop2)
{
    MaakKopregels(kop1, kop2);
    telTourenLeden(touren, waarde);
    return m_kopregels + m_rapport;
}

QStringList Kampioenschapsstanden::TourenNaastElkaar(const QList<Kampioenschap> &touren, const QString &kop1,
                                                     const QString &kop2)
{
    MaakKopregels(kop1, kop2);
    telTourenLeden(touren, Puntenregel::Waarde::Onaangewezen);
    const QStringList links = m_rapport;
    telTourenLeden(touren, Puntenregel::Waarde::Aangewezen);
    return m_kopregels + naastElkaar(links, m_rapport);
}

QStringList Kampioenschapsstanden::TourenDuiven(const QList<Kampioenschap> &touren, const QString &kop1,
                                                const QString &kop2)
{
    MaakKopregels(kop1, kop2);
    std::vector<DuifStand> verzameld;
    for (const Kampioenschap &k : touren)
        if (BerekenDuiven(k))
            verzameld.insert(verzameld.end(), m_duiven.cbegin(), m_duiven.cend());
    std::sort(verzameld.begin(), verzameld.end(), [](const DuifStand &a, const DuifStand &b) {
        return std::memcmp(a.sleutel.data(), b.sleutel.data(), a.sleutel.size()) < 0;
    });
    m_duiven.clear();
    for (size_t i = 0; i < verzameld.size();) {
        DuifStand stand;
        stand.sleutel = verzameld[i].sleutel;
        for (; i < verzameld.size() && verzameld[i].sleutel == stand.sleutel; ++i) {
            stand.totaal += verzameld[i].totaal;
            stand.aantal += verzameld[i].aantal;
        }
        m_duiven.push_back(stand);
    }
    sorteerDuiven();
    MaakDuivenRapport(false);
    return m_kopregels + m_rapport;
}
