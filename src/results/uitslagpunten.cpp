#include "results/uitslagpunten.h"

#include "base/filenames.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/instellingen.h"
#include "results/puntenregel.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <set>
#include <type_traits>

namespace {

// Points as tenths, a whole number.
qint64 tienden(double punten)
{
    return std::llround(punten * 10);
}

// Rounded to a tenth: floor(x * 10 + 0.5) * 0.1.
double opTienden(double punten)
{
    return std::floor(punten * 10 + 0.5) * 0.1;
}

// The name in an error line: a text, or the text a function makes.
template <typename Naam>
QString naamVan(const Naam &naam)
{
    if constexpr (std::is_invocable_v<const Naam &>)
        return naam();
    else
        return naam;
}

double snelheid(const QString &tekst)
{
    return tekst.trimmed().isEmpty() ? 0.0 : TekstNaarDouble(tekst);
}

} // namespace

qint64 Puntengetal(QStringView veld)
{
    if (veld.isEmpty() || veld.size() > 18)
        return veld.toLongLong();
    qint64 waarde = 0;
    for (QChar c : veld) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return veld.toLongLong();
        waarde = waarde * 10 + (c.unicode() - u'0');
    }
    return waarde;
}

namespace {

// The first 16 characters of a line as four numbers that compare as the
// characters do (zeros after its end; a tie is told by the whole lines).
struct Voorstuk
{
    quint64 w[4] = {};
    const QString *regel = nullptr;
};

Voorstuk voorstukVan(const QString &regel)
{
    Voorstuk v;
    v.regel = &regel;
    const qsizetype n = std::min<qsizetype>(regel.size(), 16);
    for (qsizetype i = 0; i < n; ++i)
        v.w[i / 4] |= quint64(regel[i].unicode()) << (48 - 16 * (i % 4));
    return v;
}

bool voor(const Voorstuk &a, const Voorstuk &b)
{
    for (int i = 0; i < 4; ++i)
        if (a.w[i] != b.w[i])
            return a.w[i] < b.w[i];
    return *a.regel < *b.regel;
}

} // namespace

std::vector<const QString *> GesorteerdEenmaal(const QStringList &regels)
{
    std::vector<Voorstuk> gesorteerd;
    gesorteerd.reserve(std::size_t(regels.size()));
    for (const QString &regel : regels)
        gesorteerd.push_back(voorstukVan(regel));
    std::sort(gesorteerd.begin(), gesorteerd.end(), voor);
    std::vector<const QString *> uit;
    uit.reserve(gesorteerd.size());
    for (const Voorstuk &v : gesorteerd)
        if (uit.empty() || *uit.back() != *v.regel)
            uit.push_back(v.regel);
    return uit;
}

PuntenTelling::PuntenTelling(Instellingen &instellingen) : m_inst(instellingen)
{}

int PuntenTelling::leesAantal(QString &instelling)
{
    if (!IsNumeriek(instelling))
        instelling = QStringLiteral("0");
    return TekstNaarGetal(instelling);
}

void PuntenTelling::BerekenPunten(std::vector<UitslagRij> &rijen, const PuntenInvoer &invoer)
{
    m_vluchtcode = invoer.vluchtcode;
    m_groepsmodus = invoer.groep == QLatin1String("A") || invoer.groep == QLatin1String("B") ||
                    invoer.groep == QLatin1String("C") || invoer.groep == QLatin1String("D");
    m_duifPunten.clear();
    m_lidPuntenRegels.clear();
    m_hokPuntenRegels.clear();
    m_groepsPlaatsen.clear();
    m_fouten.clear();
    m_foutDK = m_foutPT = m_foutPH = m_foutPL = false;

    // Appends a number to its field; one too wide for it is an error line of
    // its file, which is then not written. Whose value it is (a text, or what
    // makes it) is needed only then.
    auto waarde = [this](QString &regel, const Puntenregel::PuntenVeld &veld, qint64 w, const QString &bestand,
                         const auto &wie, bool &fout) {
        if (Puntenregel::VoegToe(regel, veld, w))
            return;
        if (!fout)
            m_fouten.append(
                QStringLiteral("%1%2: de waarde %3 van %4 past niet in %5 posities; het bestand is niet geschreven.")
                    .arg(bestand, m_vluchtcode)
                    .arg(w)
                    .arg(naamVan(wie))
                    .arg(veld.breedte));
        fout = true;
    };
    using Puntenregel::kDuifregel, Puntenregel::kPlaatskop, Puntenregel::kPlaatsregel, Puntenregel::kWerkregel;
    namespace DK = Puntenregel::Duifregel;
    namespace PL = Puntenregel::Plaatsregel;
    namespace Werk = Puntenregel::Werkregel;

    if (m_groepsmodus) {
        namespace Kop = Puntenregel::Plaatskop;
        QString kop;
        Puntenregel::VoegToe(kop, kPlaatskop[Kop::Merk], QStringView(&Puntenregel::kPlaatskopMerk, 1));
        waarde(kop, kPlaatskop[Kop::Deelnemers], invoer.aantalDeelnemers, FileNames::GroepPlaatsenPrefix,
               QStringLiteral("het aantal deelnemers"), m_foutPL);
        waarde(kop, kPlaatskop[Kop::Duiven], invoer.aantalDuiven, FileNames::GroepPlaatsenPrefix,
               QStringLiteral("het aantal duiven"), m_foutPL);
        appendLine(m_groepsPlaatsen, kop);
    }

    const int systeem = m_inst.rgPuntenaftrek;
    int S = StriktGetal(m_inst.edStartpunten, 0);
    if (m_inst.chkPlusAfstand && invoer.gemiddeldeAfstand)
        S += int(std::floor(0.1 * *invoer.gemiddeldeAfstand + 0.5));
    // The end points read "NVT" in the systems that have none; they count 0.
    const int E = StriktGetal(m_inst.edEindpunten, 0);
    m_puntenStap = 0;
    if (systeem == 0) {
        int deler = m_inst.chkPlusAftrekgetal ? invoer.aantalPrijzen : invoer.aantalPrijzen - 1;
        if (deler < 1)
            deler = 1;
        m_puntenStap = float(double(S - E) / deler);
    }
    const int aangewMax = systeem == 5 ? leesAantal(m_inst.edAangewMax) : 0;

    float p = float(S);
    float a = float(S);
    float d = float(S);
    double W = 0;
    double factor = 0;
    std::set<QString> aangewezen;
    QStringList puntenRegels;
    puntenRegels.reserve(qsizetype(rijen.size()));
    // The pigeon and group lines go into their files' bytes as they are
    // made, each built in one reused line.
    m_duifPunten.reserve(qsizetype(rijen.size()) * (Puntenregel::Lengte(kDuifregel) + 2));
    if (m_groepsmodus)
        m_groepsPlaatsen.reserve(qsizetype(rijen.size() + 1) * (Puntenregel::Lengte(kPlaatsregel) + 2));
    QString sleutel;
    QString dk;
    QString pl;

    for (UitslagRij &rij : rijen) {
        if (rij.Plaatscijfer <= 0)
            continue;
        rij.MetPunten = true;
        sleutel.resize(0);
        sleutel += rij.Vernr;
        sleutel += rij.Lidnr;
        const double v = snelheid(rij.SnelheidWerkelijk);
        if (rij.Plaatscijfer == 1)
            W = v;
        if (p < 0)
            p = 0;
        double punten = p;
        double puntenAang = 0;
        switch (systeem) {
        case 0:
            punten = p;
            p = p - m_puntenStap;
            break;
        case 1:
            p = float(S - (W - v));
            if (p < 0)
                p = 0;
            punten = p;
            break;
        case 2: {
            const double percentage = W > 0 ? (W - v) * 100 / W : 0;
            p = float(S - S * percentage * 0.01);
            if (p < 0)
                p = 0;
            punten = p;
            break;
        }
        case 3:
            if (rij.Plaatscijfer == 1) {
                const double L = snelheid(invoer.snelheidLaatstePrijs);
                factor = W == L ? 0 : double(S - E) / (W - L);
            }
            p = float(S - (W - v) * factor);
            if (p < 0)
                p = 0;
            punten = p;
            break;
        case 4:
            punten = p;
            p = p - 1;
            break;
        case 5:
            if (rij.Snelste == 1) {
                punten = p;
                p = p - 1;
            } else {
                punten = 0;
            }
            if (a < 0)
                a = 0;
            if (rij.Getekende <= aangewMax) {
                if (aangewezen.count(sleutel)) {
                    puntenAang = 0;
                } else {
                    puntenAang = a;
                    a = a - 1;
                    aangewezen.insert(sleutel);
                }
            }
            break;
        default:
            break;
        }
        rij.PuntenDuif = d;
        if (E < d)
            d = d - 1;
        rij.Punten = opTienden(punten);
        rij.PuntenAang = opTienden(puntenAang);

        if (std::lround(rij.Punten) >= 1 || std::lround(rij.PuntenAang) >= 1) {
            // The work line is internal: its widths are checked where its
            // values are written.
            bool intern = false;
            QString regel;
            regel.reserve(Puntenregel::Lengte(kWerkregel));
            Puntenregel::VoegToe(regel, kWerkregel[Werk::Sleutel], sleutel);
            const QString &pt = FileNames::LidPuntenPrefix;
            waarde(regel, kWerkregel[Werk::Plaats], rij.Plaatscijfer, pt, sleutel, intern);
            waarde(regel, kWerkregel[Werk::Getekende], rij.Getekende, pt, sleutel, intern);
            waarde(regel, kWerkregel[Werk::Mee], rij.Mee, pt, sleutel, intern);
            waarde(regel, kWerkregel[Werk::Punten], tienden(rij.Punten), pt, sleutel, m_foutPT);
            waarde(regel, kWerkregel[Werk::PuntenAangewezen], tienden(rij.PuntenAang), pt, sleutel, m_foutPT);
            if (intern)
                m_foutPT = true;
            puntenRegels.append(regel);
        }
        dk.resize(0);
        Puntenregel::VoegToe(dk, kDuifregel[DK::Sleutel], sleutel);
        Puntenregel::VoegToe(dk, kDuifregel[DK::Ring], rij.Ringnummer);
        waarde(
            dk, kDuifregel[DK::Punten], tienden(systeem == 5 ? rij.PuntenDuif : rij.Punten),
            FileNames::DuifPuntenPrefix, [&] { return sleutel + QLatin1Char(' ') + rij.Ringnummer; }, m_foutDK);
        Puntenregel::VoegToe(dk, kDuifregel[DK::Teken], rij.Geslacht == QLatin1String("V") ? u"V" : u" ");
        appendLine(m_duifPunten, dk);
        if (m_groepsmodus) {
            pl.resize(0);
            Puntenregel::VoegToe(pl, kPlaatsregel[PL::Ring], rij.Ringnummer);
            Puntenregel::VoegToe(pl, kPlaatsregel[PL::Groep], invoer.groep);
            waarde(pl, kPlaatsregel[PL::Plaats], rij.Plaatscijfer, FileNames::GroepPlaatsenPrefix, rij.Ringnummer,
                   m_foutPL);
            waarde(pl, kPlaatsregel[PL::Punten], tienden(rij.Punten), FileNames::GroepPlaatsenPrefix, rij.Ringnummer,
                   m_foutPL);
            appendLine(m_groepsPlaatsen, pl);
        }
        rij.VolgendePlaatscijfer = invoer.volgendePlaatscijfer ? invoer.volgendePlaatscijfer(rij) : 0;
    }

    SchrijfPuntenbestanden(GesorteerdEenmaal(puntenRegels));
}

void PuntenTelling::SchrijfPuntenbestanden(const std::vector<const QString *> &puntenRegels)
{
    enum class Soort { Onaan1, Onaan2, EenOpN };
    const Soort soort = m_inst.rbOnaan1() ? Soort::Onaan1 : m_inst.rbOnaan2() ? Soort::Onaan2 : Soort::EenOpN;
    int n = 0, m = 0, extra = 0, minimum = 0;
    if (soort == Soort::Onaan1) {
        n = leesAantal(m_inst.edOnaan1Aant);
    } else if (soort == Soort::Onaan2) {
        n = leesAantal(m_inst.edOnaan2Aant);
        m = leesAantal(m_inst.edOnaan2Max);
    } else {
        extra = leesAantal(m_inst.edOnaangewExtraDuiven);
        minimum = leesAantal(m_inst.edOnaangewMinimumDuiven);
        const QString &grens = m_vluchtcode.startsWith(QLatin1Char('J'))   ? m_inst.edOnaanJMax
                               : m_vluchtcode.startsWith(QLatin1Char('N')) ? m_inst.edOnaanNMax
                                                                           : m_inst.edOnaanOverigMax;
        m = TekstNaarGetal(grens);
        if (m < 1)
            m = 999;
    }
    const int c = leesAantal(m_inst.edAangewAant);
    const int g = leesAantal(m_inst.edAangewMax);
    const int q = m_inst.rbOnaan1op4() ? 4 : m_inst.rbOnaan1op5() ? 5 : 10;
    const bool systeem5 = m_inst.rgPuntenaftrek == 5;
    const bool compensatie = m_inst.chkKampCompensatie && m_inst.rgPuntenaftrek == 0;
    using Puntenregel::kLidregel, Puntenregel::kWerkregel;
    namespace Lid = Puntenregel::Lidregel;
    namespace Werk = Puntenregel::Werkregel;

    QStringView lid;
    int lidMee = 0;
    int i = 0, j = 0, k = 0, r = 0;
    qint64 onaangewezen = 0, aangewezen = 0, alle = 0;
    float aantal = 0;
    int heel = 0, volgend = 0;
    double fractie = 0;

    auto sluitLid = [&]() {
        if (soort == Soort::EenOpN)
            onaangewezen = aantal == 0 ? 0 : qint64(std::floor(onaangewezen / double(aantal) + 0.5));
        if (m_inst.chkAangewGemiddeld && c != 0)
            aangewezen = qint64(std::floor(aangewezen / double(c) + 0.5));
        QString pt;
        pt.reserve(Puntenregel::Lengte(kLidregel));
        Puntenregel::VoegToe(pt, kLidregel[Lid::Sleutel], lid);
        const bool on = Puntenregel::VoegToe(pt, kLidregel[Lid::Onaangewezen], onaangewezen);
        const bool aa = Puntenregel::VoegToe(pt, kLidregel[Lid::Aangewezen], aangewezen);
        const bool som = Puntenregel::VoegToe(pt, kLidregel[Lid::Samen], onaangewezen + aangewezen);
        if (!on || !aa || !som) {
            if (!m_foutPT)
                m_fouten.append(
                    QStringLiteral(
                        "%1%2: de punten van %3 (%4 en %5) passen niet in %6 posities; het bestand is niet geschreven.")
                        .arg(FileNames::LidPuntenPrefix, m_vluchtcode, lid)
                        .arg(onaangewezen)
                        .arg(aangewezen)
                        .arg(Puntenregel::WaardeBreedte));
            m_foutPT = true;
        }
        m_lidPuntenRegels.append(pt);

        int deler = lidMee;
        if (m_inst.rgHokGemiddeldeMinimum == 0) {
            if (deler < 4)
                deler = 4;
            const QChar eerste = m_vluchtcode.isEmpty() ? QChar() : m_vluchtcode[0];
            if (eerste != QLatin1Char('E') && eerste != QLatin1Char('A') && eerste != QLatin1Char('Z') && deler < 8)
                deler = 8;
        }
        const qint64 gemiddelde = deler == 0 ? 0 : qint64(std::floor(alle / double(deler) + 0.5));
        QString ph;
        ph.reserve(Puntenregel::Lengte(kLidregel));
        Puntenregel::VoegToe(ph, kLidregel[Lid::Sleutel], lid);
        if (!Puntenregel::VoegToe(ph, Puntenregel::Waardeveld(Puntenregel::HokGemiddelde), gemiddelde)) {
            if (!m_foutPH)
                m_fouten.append(
                    QStringLiteral(
                        "%1%2: het hokgemiddelde %3 van %4 past niet in %5 posities; het bestand is niet geschreven.")
                        .arg(FileNames::HokPuntenPrefix, m_vluchtcode)
                        .arg(gemiddelde)
                        .arg(lid)
                        .arg(Puntenregel::WaardeBreedte));
            m_foutPH = true;
        }
        Puntenregel::VoegToe(ph, kLidregel[Lid::Aangewezen], 0);
        Puntenregel::VoegToe(ph, kLidregel[Lid::Samen], 0);
        m_hokPuntenRegels.append(ph);
    };

    for (const QString *tekst : puntenRegels) {
        const QStringView regel(*tekst);
        const QStringView sleutel = Puntenregel::Lees(regel, kWerkregel[Werk::Sleutel]);
        const int get = int(Puntengetal(Puntenregel::Lees(regel, kWerkregel[Werk::Getekende])));
        const int mee = int(Puntengetal(Puntenregel::Lees(regel, kWerkregel[Werk::Mee])));
        const qint64 pts = Puntengetal(Puntenregel::Lees(regel, kWerkregel[Werk::Punten]));
        const qint64 apts = Puntengetal(Puntenregel::Lees(regel, kWerkregel[Werk::PuntenAangewezen]));
        if (sleutel != lid) {
            if (!lid.isEmpty())
                sluitLid();
            i = j = k = r = 0;
            onaangewezen = aangewezen = alle = 0;
            lid = sleutel;
            lidMee = mee;
            if (soort == Soort::EenOpN) {
                aantal = float(double(mee) / q);
                if (m > 0 && m < mee)
                    aantal = float(double(m) / q);
                if (m_inst.rgExtraDuivenPlusMin == 1) {
                    aantal = float(double(aantal) - extra);
                    if (aantal < 1)
                        aantal = 1;
                } else {
                    aantal = float(double(aantal) + extra);
                }
                if (m_inst.rgKampAfronden == 1)
                    aantal = float(std::floor(double(aantal) + 0.99));
                if (minimum > aantal)
                    aantal = float(minimum);
                heel = int(std::floor(aantal));
                volgend = heel + 1;
                fractie = double(aantal) - heel;
            }
        }
        ++r;
        if (get <= m)
            ++j;
        alle += pts;
        switch (soort) {
        case Soort::Onaan1:
            if (r <= n)
                onaangewezen += pts;
            break;
        case Soort::Onaan2:
            if (i < n && get <= m) {
                onaangewezen += pts;
                ++i;
            }
            break;
        case Soort::EenOpN: {
            const double comp = compensatie ? (r - 1) * double(m_puntenStap) * 10 : 0;
            if (j <= heel && get <= m)
                onaangewezen += qint64(std::floor(pts + comp + 0.5));
            else if (j == volgend && get <= m)
                onaangewezen += qint64(std::floor((pts + comp) * fractie + 0.5));
            break;
        }
        }
        if (systeem5) {
            aangewezen += apts;
        } else if (get <= g && k < c) {
            ++k;
            aangewezen += pts;
        }
    }
    if (!lid.isEmpty())
        sluitLid();
}

QStringList PuntenTelling::Bestandsnamen(const QString &vluchtcode)
{
    QStringList namen;
    for (const QString &prefix : {FileNames::DuifPuntenPrefix, FileNames::LidPuntenPrefix, FileNames::HokPuntenPrefix,
                                  FileNames::GroepPlaatsenPrefix})
        namen << fileNameFrom({prefix, {StoredField::Vluchtcode, vluchtcode}});
    return namen;
}

QString PuntenTelling::Setnaam(const QString &vluchtcode)
{
    return fileNameFrom({FileNames::PuntenSetPrefix, {StoredField::Vluchtcode, vluchtcode}});
}

void PuntenTelling::SchrijfBestanden(const QString &map) const
{
    FileSet set(map, Setnaam(m_vluchtcode), Bestandsnamen(m_vluchtcode));
    auto schrijf = [&](const QString &prefix, const QByteArray &bytes, bool fout) {
        const QString naam = fileNameFrom({prefix, {StoredField::Vluchtcode, m_vluchtcode}});
        if (fout)
            set.remove(naam);
        else
            set.writeBytes(naam, bytes);
    };
    schrijf(FileNames::LidPuntenPrefix, encodeLines(m_lidPuntenRegels), m_foutPT);
    schrijf(FileNames::HokPuntenPrefix, encodeLines(m_hokPuntenRegels), m_foutPH);
    schrijf(FileNames::DuifPuntenPrefix, m_duifPunten, m_foutDK);
    if (m_groepsmodus)
        schrijf(FileNames::GroepPlaatsenPrefix, m_groepsPlaatsen, m_foutPL);
    set.commit();
}

void PuntenTelling::VerwijderBestanden(const QString &map, const QString &vluchtcode)
{
    const QStringList namen = Bestandsnamen(vluchtcode);
    FileSet set(map, Setnaam(vluchtcode), namen);
    for (const QString &naam : namen)
        set.remove(naam);
    set.commit();
}

void PuntenTelling::MaakBestandenHeel(const QString &map, const QString &vluchtcode)
{
    FileSet::complete(map, Setnaam(vluchtcode), Bestandsnamen(vluchtcode));
}
