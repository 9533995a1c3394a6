#include "calculator/afstand.h"

#include "calculator/getallen.h"
#include "calculator/herleistate.h"

#include <cmath>
#include <string>

namespace {

struct Bereik
{
    double laagste;
    double hoogste;
};

// The allowed coordinate as the number DDMMSS, per field index.
constexpr Bereik kBereik[4] = {
    {499900, 540000}, // loft latitude
    {24000, 100000},  // loft longitude
    {410000, 574000}, // site latitude
    {-43200, 170000}, // site longitude
};

constexpr double kHalveAs = 6378137;                    // a, metres
constexpr double kExcentriciteit2 = 0.0067394967422767; // second eccentricity squared
constexpr double kAssenVerhouding = 0.99664718933525;   // b / a
constexpr double kGraad = 3.14159265358979 / 180;

bool isToegestaan(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == ' ' || c == '.' || c == ',';
}

// Degrees, minutes and seconds of the text that the coordinate's leading
// number gives with its sign, six integer digits and two decimals
// (+504800.00): the first two digits, the next two, and the rest.
double uitGradenTekst(std::string_view tekst)
{
    const bool negatief = !tekst.empty() && tekst.front() == '-';
    tekst.remove_prefix(1);
    const double graden = voorloopGetal(deel(tekst, 0, 2));
    const double minuten = voorloopGetal(deel(tekst, 2, 2));
    const double seconden = voorloopGetal(deel(tekst, 4));
    const double uitkomst = graden + minuten / 60 + seconden / 3600;
    return negatief ? -uitkomst : uitkomst;
}

} // namespace

void CheckGPS(HerleiState &state, std::string_view coordinaat, int index)
{
    state.Foutcode = 0;
    if (isLeegNaBijsnijden(coordinaat))
        state.Foutcode = 29 + index;
    for (const char c : coordinaat)
        if (!isToegestaan(c))
            state.Foutcode = 29 + index;

    const double getal = voorloopGetal(coordinaat);
    if (getal < kBereik[index].laagste || getal > kBereik[index].hoogste) {
        state.Foutcode = 22 + index;
        return;
    }
    // Minutes and seconds of a text with its sign in front.
    if (voorloopGetal(deel(coordinaat, 3, 2)) > 59 || voorloopGetal(deel(coordinaat, 5, 2)) > 59)
        state.Foutcode = 34 + index;
}

bool HeeftCoordinaatVorm(std::string_view coordinaat)
{
    std::string_view t = bijgesneden(coordinaat);
    if (!t.empty() && (t.front() == '+' || t.front() == '-'))
        t.remove_prefix(1);
    const auto cijfers = [&t] {
        std::size_t n = 0;
        while (n < t.size() && t[n] >= '0' && t[n] <= '9')
            ++n;
        t.remove_prefix(n);
        return n;
    };
    const std::size_t heel = cijfers();
    if (heel == 0 || heel > 6)
        return false;
    if (!t.empty() && (t.front() == ',' || t.front() == '.')) {
        t.remove_prefix(1);
        cijfers();
    }
    return t.empty();
}

double geodec(std::string_view coordinaat)
{
    std::string kopie(coordinaat);
    const std::size_t komma = kopie.find(',');
    if (komma != std::string::npos)
        kopie[komma] = '.';
    const double getal = voorloopGetal(bijgesneden(kopie));

    // Signed, six integer digits and two decimals: +504800.00. A number of
    // six digits or fewer is taken apart as numbers; a longer one as the
    // text it makes.
    if (const auto eenheden = afgerondeEenheden(getal, 2)) {
        const std::int64_t a = *eenheden < 0 ? -*eenheden : *eenheden;
        if (a < 100000000) {
            const std::int64_t heel = a / 100;
            const double uitkomst = double(heel / 10000) + double(heel / 100 % 100) / 60 +
                                    (double(heel % 100 * 100 + a % 100) / 100) / 3600;
            return *eenheden < 0 ? -uitkomst : uitkomst;
        }
    }
    std::string tekst = vastFormaat(getal, 6, 2, '.');
    if (tekst.front() != '-')
        tekst.insert(0, 1, '+');
    return uitGradenTekst(tekst);
}

double simpel_distance(double long1, double lat1, double long2, double lat2)
{
    const double middenLat = (lat1 + lat2) / 2;
    const double verschilLong = long2 - long1;
    const double v = std::sqrt(1 + kExcentriciteit2 * std::pow(std::cos(middenLat * kGraad), 2));
    const double beta1 = std::atan(kAssenVerhouding * std::tan(lat1 * kGraad));
    const double beta2 = std::atan(kAssenVerhouding * std::tan(lat2 * kGraad));
    const double c = std::sin(beta1) * std::sin(beta2) +
                     std::cos(beta1) * std::cos(beta2) * std::cos(v * verschilLong * kGraad);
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
    const double losplaatsLong = geodec(state.TxtEin[Ein::LonLosplaats].tekst());
    const double losplaatsLat = geodec(state.TxtEin[Ein::LatLosplaats].tekst());
    const double liefhebberLong = geodec(state.TxtEin[Ein::LonLiefhebber].tekst());
    const double liefhebberLat = geodec(state.TxtEin[Ein::LatLiefhebber].tekst());
    const double km = simpel_distance(losplaatsLong, losplaatsLat, liefhebberLong, liefhebberLat) / 1000;
    if (!std::isfinite(km))
        throw RekenFout();
    state.TxtAfstand.zetGetal(km, 3, 6);
    state.Foutcode = 0;
}
