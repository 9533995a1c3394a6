#include "calculator/afstand.h"

#include "calculator/getallen.h"
#include "calculator/herleistate.h"

#include <cmath>

namespace {

struct Bereik
{
    double laagste;
    double hoogste;
};

// The allowed coordinate as the number DDMMSS, per field index.
constexpr Bereik kBereik[4] = {
    {499900, 540000},   // loft latitude
    {24000, 100000},    // loft longitude
    {410000, 574000},   // site latitude
    {-43200, 170000},   // site longitude
};

constexpr double kHalveAs = 6378137;                      // a, metres
constexpr double kExcentriciteit2 = 0.0067394967422767;  // second eccentricity squared
constexpr double kAssenVerhouding = 0.99664718933525;    // b / a
constexpr double kGraad = 3.14159265358979 / 180;

bool isToegestaan(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-')
        || c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

} // namespace

void CheckGPS(HerleiState &state, const QString &coordinaat, int index)
{
    state.Foutcode = 0;
    if (coordinaat.trimmed().isEmpty())
        state.Foutcode = 29 + index;
    for (const QChar c : coordinaat)
        if (!isToegestaan(c))
            state.Foutcode = 29 + index;

    const double getal = voorloopGetal(coordinaat);
    if (getal < kBereik[index].laagste || getal > kBereik[index].hoogste) {
        state.Foutcode = 22 + index;
        return;
    }
    // Minutes and seconds of a text with its sign in front.
    if (voorloopGetal(QStringView(coordinaat).mid(3, 2)) > 59 || voorloopGetal(QStringView(coordinaat).mid(5, 2)) > 59)
        state.Foutcode = 34 + index;
}

double geodec(QString coordinaat)
{
    const qsizetype komma = coordinaat.indexOf(QLatin1Char(','));
    if (komma >= 0)
        coordinaat[komma] = QLatin1Char('.');
    const double getal = voorloopGetal(coordinaat.trimmed());

    // Signed, six integer digits and two decimals: +504800.00.
    QString tekst = vastFormaat(getal, 6, 2, QLatin1Char('.'));
    if (!tekst.startsWith(QLatin1Char('-')))
        tekst.prepend(QLatin1Char('+'));
    const bool negatief = tekst.startsWith(QLatin1Char('-'));
    tekst.remove(0, 1);

    const double graden = voorloopGetal(QStringView(tekst).mid(0, 2));
    const double minuten = voorloopGetal(QStringView(tekst).mid(2, 2));
    const double seconden = voorloopGetal(QStringView(tekst).mid(4));
    const double uitkomst = graden + minuten / 60 + seconden / 3600;
    return negatief ? -uitkomst : uitkomst;
}

double simpel_distance(double long1, double lat1, double long2, double lat2)
{
    const double middenLat = (lat1 + lat2) / 2;
    const double verschilLong = long2 - long1;
    const double v = std::sqrt(1 + kExcentriciteit2 * std::pow(std::cos(middenLat * kGraad), 2));
    const double beta1 = std::atan(kAssenVerhouding * std::tan(lat1 * kGraad));
    const double beta2 = std::atan(kAssenVerhouding * std::tan(lat2 * kGraad));
    const double c = std::sin(beta1) * std::sin(beta2)
        + std::cos(beta1) * std::cos(beta2) * std::cos(v * verschilLong * kGraad);
    // The arc cosine of c written with the arc tangent; it has no value where
    // 1 - c² is 0 (coinciding points) or negative.
    const double noemer = 1 - c * c;
    if (!(noemer > 0))
        throw RekenFout();
    const double hoek = std::atan(-c / std::sqrt(noemer)) + 2 * std::atan(1.0);
    return hoek * kHalveAs / v;
}

void BerekenAfstand(HerleiState &state)
{
    state.Foutcode = 27;
    const double losplaatsLong = geodec(state.TxtEin[7]);
    const double losplaatsLat = geodec(state.TxtEin[6]);
    const double liefhebberLong = geodec(state.TxtEin[1]);
    const double liefhebberLat = geodec(state.TxtEin[0]);
    const double km = simpel_distance(losplaatsLong, losplaatsLat, liefhebberLong, liefhebberLat) / 1000;
    if (!std::isfinite(km))
        throw RekenFout();
    state.TxtAfstand = vastFormaat(km, 3, 6);
    state.Foutcode = 0;
}
