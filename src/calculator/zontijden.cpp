#include "calculator/zontijden.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "calculator/afstand.h"
#include "calculator/getallen.h"
#include "calculator/herleistate.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kGradenPerRadiaal = 57.2957795130786;
constexpr double kZenit = 90 + 50.0 / 60;
constexpr double kTijdverschil = 2;   // hours after universal time, all year

double sinG(double x) { return std::sin(x / kGradenPerRadiaal); }
double cosG(double x) { return std::cos(x / kGradenPerRadiaal); }
double tanG(double x) { return std::tan(x / kGradenPerRadiaal); }
double atanG(double x) { return std::atan(x) * kGradenPerRadiaal; }
double asinG(double x) { return std::asin(x) * kGradenPerRadiaal; }
double acosG(double x) { return std::acos(x) * kGradenPerRadiaal; }

struct Plaats
{
    double lat;
    double lon;
};

// The fixed reference place of a rule set; none for the table and the rest.
std::optional<Plaats> referentieplaats(int methode)
{
    switch (methode) {
    case Methode::ImssNf14:
    case Methode::NvtTm2017:
        return Plaats{geodec(QStringLiteral("520000")), geodec(QStringLiteral("050000"))};
    case Methode::Zlu:
        return Plaats{geodec(QStringLiteral("504800")), geodec(QStringLiteral("042100"))};
    default:
        return std::nullopt;
    }
}

qint64 opMinuut(const QString &tijd)
{
    const auto s = leesTijd(tijd);
    if (!s)
        throw RekenFout();
    const int rest = *s % 60;
    return rest >= 30 ? *s + 60 - rest : *s - rest;
}

struct Minuten
{
    qint64 avond;    // seconds after sunset
    qint64 ochtend;  // seconds before sunrise
};

void vulRij(HerleiState &s, int i, const QString &datum, qint64 op, qint64 onder, const Minuten &m)
{
    s.TxtDatumNeut[i] = datum;
    s.TxtZonOp[i] = tijdTekst(op);
    s.TxtZonOnder[i] = tijdTekst(onder);
    s.TxtStartNeut[i] = tijdTekst(onder + m.avond);
    s.TxtEindeNeut[i] = tijdTekst(op - m.ochtend);
}

void rijenUitAlmanak(HerleiState &s, const Plaats &plaats, const Minuten &m)
{
    const auto begin = leesDatum(s.TxtEin[2]);
    if (!begin)
        throw RekenFout();
    for (int i = 0; i < kAantalDagen; ++i) {
        const qint64 datum = *begin + i;
        const qint64 op = opMinuut(ZonOpOnder(plaats.lat, plaats.lon, datum, 0));
        const qint64 onder = opMinuut(ZonOpOnder(plaats.lat, plaats.lon, datum, 1));
        vulRij(s, i, datumTekst(datum), op, onder, m);
    }
}

// One table line DDMMYYYYhhmmHHMM into row i.
void rijUitTabel(HerleiState &s, int i, const QString &regel, const Minuten &m)
{
    const auto op = leesTijd(regel.mid(8, 2) + QLatin1Char(':') + regel.mid(10, 2));
    const auto onder = leesTijd(regel.mid(12, 2) + QLatin1Char(':') + regel.mid(14, 2));
    if (regel.size() < 16 || !op || !onder)
        throw RekenFout();
    const QString datum = regel.mid(0, 2) + QLatin1Char('-') + regel.mid(2, 2) + QLatin1Char('-') + regel.mid(4, 4);
    vulRij(s, i, datum, *op, *onder, m);
}

// Rows 0 to 7 from the lines from index eerste on, the first of them given
// as eersteRegel; rows past the end of the table keep what they hold.
void rijenUitTabel(HerleiState &s, const QStringList &regels, qsizetype eerste, const QString &eersteRegel,
                   const Minuten &m)
{
    for (int i = 0; i < kAantalDagen && eerste + i < regels.size(); ++i)
        rijUitTabel(s, i, i == 0 ? eersteRegel : regels[eerste + i], m);
}

void rijenUitJaartabel(HerleiState &s, MessageService &messages, const Minuten &m)
{
    const QString los = s.TxtEin[5];
    const QString jaar = los.mid(6, 4);
    // The year becomes part of a file name: only four digits may.
    if (jaar.size() != 4 || !std::all_of(jaar.begin(), jaar.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        throw RekenFout();
    const QString naam = FileNames::ZLUNeutPrefix + jaar;
    QString pad = findIgnoringCase(QString(), naam);
    if (pad.isEmpty()) {
        pad = QDir(QStringLiteral(".")).filePath(naam);
        QFile leeg(pad);
        leeg.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    QByteArray inhoud;
    try {
        inhoud = readBytes(pad);
    } catch (const FileError &) {
        throw RekenFout();
    }
    if (inhoud.size() < 16) {
        messages.inform(geenTabelTekst(), QStringLiteral("Geen Neutralisatietabel aanwezig"),
                        MessageService::Kind::Information);
        throw HerleiEinde();
    }

    QStringList regels;
    for (const QString &regel : splitLines(inhoud))
        if (!regel.trimmed().isEmpty())
            regels << regel;

    const QString dagMaand = los.mid(0, 2) + los.mid(3, 2);
    for (qsizetype k = 0; k < regels.size(); ++k) {
        if (regels[k].left(4) == dagMaand) {
            rijenUitTabel(s, regels, k, regels[k], m);
            break;
        }
    }
    // No line for the release day: the first line stands in for it.
    if (s.TxtDatumNeut[0].trimmed().isEmpty() && !regels.isEmpty()) {
        QString eerste = regels[0];
        eerste.replace(0, 4, dagMaand);
        rijenUitTabel(s, regels, 0, eerste, m);
    }
}

void neutralisatieSeconden(HerleiState &s)
{
    for (int i = 0; i + 1 < kAantalDagen; ++i) {
        const auto dag0 = leesDatum(s.TxtDatumNeut[i]);
        const auto start = leesTijd(s.TxtStartNeut[i]);
        const auto dag1 = leesDatum(s.TxtDatumNeut[i + 1]);
        const auto einde = leesTijd(s.TxtEindeNeut[i + 1]);
        if (!dag0 || !start || !dag1 || !einde)
            throw RekenFout();
        qint64 d = (*dag1 * kSecPerDag + *einde) - (*dag0 * kSecPerDag + *start);
        if (d < 0) {
            s.TxtNeutVerschil[i] = QStringLiteral("0000");
            continue;
        }
        if (d == 1)
            d = 0;
        s.TxtNeutVerschil[i] = d == 0 ? QString() : QString::number(d);
    }
}

} // namespace

QString ZonOpOnder(double lat, double lon, qint64 datum, int soort)
{
    int dag, maand, jaar;
    kalenderdatum(datum, dag, maand, jaar);
    const double n1 = std::floor(275.0 * maand / 9);
    const double n2 = std::floor((maand + 9) / 12.0);
    const double n3 = 1 + std::floor((jaar - 4 * std::floor(jaar / 4.0) + 2) / 3);
    const double n = n1 - n2 * n3 + dag - 30;

    const double lngUur = lon / 15;
    const double t = n + ((soort == 0 ? 6 : 18) - lngUur) / 24;
    const double anomalie = 0.9856 * t - 3.289;
    double lengte = anomalie + 1.916 * sinG(anomalie) + 0.02 * sinG(2 * anomalie) + 282.634;
    if (lengte > 360)
        lengte -= 360;
    if (lengte < 0)
        lengte += 360;
    double ra = atanG(0.91764 * tanG(lengte));
    if (ra > 360)
        ra -= 360;
    if (ra < 0)
        ra += 360;
    ra = ra + 90 * std::floor(lengte / 90) - 90 * std::floor(ra / 90);
    ra /= 15;

    const double sinDec = 0.39782 * sinG(lengte);
    const double cosDec = cosG(asinG(sinDec));
    const double cosH = (cosG(kZenit) - sinDec * sinG(lat)) / (cosDec * cosG(lat));
    if (!(cosH >= -1 && cosH <= 1))
        throw RekenFout();
    double h = acosG(cosH);
    if (soort == 0)
        h = 360 - h;
    h /= 15;

    const double tijd = h + ra - 0.06571 * t - 6.622;
    double ut = tijd - lngUur;
    if (ut > 24)
        ut -= 24;
    if (ut < 0)
        ut += 24;
    const double lokaal = ut + kTijdverschil;

    const qint64 s = qint64(std::nearbyint(lokaal * 3600));   // halves to the even second
    const qint64 uren = s / 3600;
    const qint64 minuten = (s - 3600 * uren) / 60;
    const qint64 seconden = s - 3600 * uren - 60 * minuten;
    return QStringLiteral("%1:%2:%3")
        .arg(uren, 2, 10, QLatin1Char('0'))
        .arg(minuten, 2, 10, QLatin1Char('0'))
        .arg(seconden, 2, 10, QLatin1Char('0'));
}

QString ZonTijdOpMinuut(const QString &tijd)
{
    return tijdTekst(opMinuut(tijd));
}

void RekenZonTijden(HerleiState &state, MessageService &messages)
{
    state.Foutcode = 26;
    const Minuten minuten{std::llround(voorloopGetal(state.TxtEin[3]) * 60),
                          std::llround(voorloopGetal(state.TxtEin[4]) * 60)};
    if (const auto plaats = referentieplaats(state.OptMethode))
        rijenUitAlmanak(state, *plaats, minuten);
    else if (state.OptMethode == Methode::IntZlu2017)
        rijenUitJaartabel(state, messages, minuten);
    neutralisatieSeconden(state);
    state.Foutcode = 0;
}

QString geenTabelTekst()
{
    QString adres = QStringLiteral("de website van de leverancier");
    const QString pad = findIgnoringCase(FileNames::DataFolder, FileNames::Installatie);
    if (!pad.isEmpty()) {
        try {
            for (const QString &regel : readLines(pad))
                if (regel.startsWith(QLatin1String("Webadres=")) && regel.size() > 9)
                    adres = regel.mid(9).trimmed();
        } catch (const FileError &) {
        }
    }
    return QStringLiteral("geen geldige ZLU Neutralisatie tabel aanwezig. Download de laatste update van korvel op ")
        + adres;
}
