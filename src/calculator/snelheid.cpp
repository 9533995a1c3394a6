#include "calculator/snelheid.h"

#include "calculator/getallen.h"
#include "calculator/herleistate.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// Allowed clock deviation per second of running time: 3 seconds an hour for
// a mechanical clock, 3 seconds a day for the others, each cut to these digits.
constexpr double kToegestaanMechanisch = 0.00083333;
constexpr double kToegestaanElektronisch = 0.00003472;
constexpr std::int64_t kExtreemVerloop = 3600;

std::optional<Moment> rijMoment(const Veld &datum, const Veld &tijd)
{
    const auto d = datum.datum();
    const auto t = tijd.tijd();
    if (!d || !t)
        return std::nullopt;
    return *d * kSecPerDag + *t;
}

// The distance in millimetres: the whole kilometres of the distance text
// written with at least four digits, followed by the text's last six
// characters, read as one number. For a distance the calculator computed
// that is its millionths of a kilometre.
double afstandInMM(const Veld &afstand)
{
    if (const auto e = afstand.eenheden(); e && e->decimalen == 6 && e->eenheden >= 0)
        return double(e->eenheden);
    const std::string &tekst = afstand.tekst();
    std::string getal = vastFormaat(afstand.voorloopGetal(), 4, 0);
    getal += deel(tekst, tekst.size() < 6 ? 0 : tekst.size() - 6);
    return voorloopGetal(getal);
}

// The six decimals of the flight seconds: the last six digits of the
// seconds times a million, written as a whole number.
std::int64_t miljoenstenVan(double vliegSec)
{
    if (const auto e = afgerondeEenheden(std::fabs(vliegSec) * 1e6, 0))
        return *e % 1000000;
    const std::string tekst = vastFormaat(std::fabs(vliegSec) * 1e6, 6, 0);
    return std::int64_t(voorloopGetal(deel(tekst, tekst.size() - 6)));
}

} // namespace

void RekenSnelheid(HerleiState &s)
{
    s.Foutcode = 28;
    if (s.TxtAfstand.voorloopGetal() == 0) {
        s.Foutcode = 33;
        return;
    }
    if (s.TxtEin[Ein::Lossing].isLeeg()) {
        s.Foutcode = 20;
        return;
    }
    if (s.TxtEin[Ein::MKAanslag].isLeeg()) {
        s.Foutcode = 6;
        return;
    }
    // A moment that does not read stays at the zero moment.
    const Moment losMoment = s.TxtEin[Ein::Lossing].moment().value_or(0);
    const Moment aanslagMK = s.TxtEin[Ein::MKAanslag].moment().value_or(0);
    const Moment afslagLK = s.TxtEin[Ein::LKAfslag].moment().value_or(0);
    const Moment constatering = s.TxtEin[Ein::Aankomst].moment().value_or(0);
    const Moment afslagMK = s.TxtEin[Ein::MKAfslag].moment().value_or(0);

    if (dagVan(constatering) - dagVan(losMoment) > 7) {
        s.Foutcode = 17;
        return;
    }
    if (afslagMK - losMoment <= 0) {
        s.Foutcode = 11;
        return;
    }
    if (afslagMK - constatering < 0) {
        s.Foutcode = 13;
        return;
    }
    const std::int64_t looptijdMK = afslagMK - aanslagMK;
    if (looptijdMK < 0) {
        s.Foutcode = 10;
        return;
    }
    const std::int64_t looptijdLK = afslagLK - aanslagMK;
    const std::int64_t looptijdAankomst = constatering - aanslagMK;
    if (looptijdAankomst < 0) {
        s.Foutcode = 12;
        return;
    }
    if (constatering - losMoment < 0) {
        s.Foutcode = 14;
        return;
    }
    SnelheidGegevens g;
    g.VliegSec = double(constatering - losMoment);

    // Clock correction.
    std::int64_t verloop = looptijdLK - looptijdMK;
    s.TxtEin[Ein::Verloop].zetGeheel(verloop);
    s.TxtEin[Ein::VerloopNaStraf].zetGeheel(verloop);
    const double factor = s.OptKlok == Kloktype::Computer || s.OptKlok == Kloktype::Elektronisch
                              ? kToegestaanElektronisch
                              : kToegestaanMechanisch;
    const std::int64_t maxVerloop = std::int64_t(std::floor(double(looptijdMK) * factor + 0.5));
    s.TxtEin[Ein::MaxVerloop].zetGeheel(maxVerloop);
    if (verloop > maxVerloop || verloop < -maxVerloop) {
        // A fast clock is corrected by no more than the allowance, a slow
        // one by the allowance once and the excess twice.
        verloop = verloop > 0 ? maxVerloop : 2 * verloop + maxVerloop;
        s.TxtEin[Ein::VerloopNaStraf].zetGeheel(verloop);
    }
    const double verloopPerSec = looptijdMK == 0 ? 0.0
                                                 : std::floor(double(verloop) / double(looptijdMK) * 1e12 + 0.5) / 1e12;
    g.Correctie = rondAf(-(verloopPerSec * double(looptijdAankomst)), 6, Afronding::VanNulAf);

    g.AfstandMM = afstandInMM(s.TxtAfstand);

    g.VliegSec = rondAf(g.VliegSec + g.Correctie, 6, Afronding::VanNulAf);
    const Moment zuiver = losMoment + std::int64_t(std::trunc(g.VliegSec));

    // The arrival's day among all eight rows; one that matches none lies
    // beyond the windows (or the yearly table lacks its days) and gets a
    // code rather than a speed.
    const std::int64_t aankomstDag = dagVan(zuiver);
    g.Dag = -1;
    for (int i = 0; i < kAantalDagen && g.Dag < 0; ++i)
        if (s.TxtDatumNeut[i].datum() == aankomstDag)
            g.Dag = i;
    if (g.Dag < 0) {
        s.Foutcode = s.OptMethode == Methode::IntZlu2017 ? 26 : 17;
        return;
    }

    const Moment startNacht = rijMoment(s.TxtDatumNeut[g.Dag], s.TxtStartNeut[g.Dag]).value_or(0);
    const Moment eindeNacht = rijMoment(s.TxtDatumNeut[g.Dag], s.TxtEindeNeut[g.Dag]).value_or(0);
    if (eindeNacht <= zuiver && zuiver <= startNacht) {
        g.Fase = g.Dag == 0 ? 1 : 3;
        g.Avond = false;
    } else {
        g.Fase = 2;
        g.Avond = (zuiver - aankomstDag * kSecPerDag) / 3600 > 19;
    }
    // An arrival in the evening part of a night counts with the next morning.
    const int telDag = g.Fase == 2 && g.Avond ? g.Dag + 1 : g.Dag;
    if (telDag >= kAantalDagen) {
        s.Foutcode = 17; // the night after the seventh day has no window
        return;
    }
    for (int k = 0; k < telDag; ++k)
        g.NeutSom += s.TxtNeutVerschil[k].voorloopGetal();
    const int j = telDag == 0 ? 1 : telDag;
    if (const auto einde = rijMoment(s.TxtDatumNeut[j], s.TxtEindeNeut[j]))
        g.SecTotEindeNeut = double(*einde - losMoment);
    if (telDag <= 1)
        if (const auto start = rijMoment(s.TxtDatumNeut[0], s.TxtStartNeut[0]))
            g.SecTotStartNeut = double(*start - losMoment);

    s.TxtZuivTijd.zetMoment(zuiver);
    s.TxtZuivereTijd.zetNettoTijd(zuiver, miljoenstenVan(g.VliegSec));

    g.VliegSecBasis = g.VliegSec;
    g.NeutDuur = g.SecTotEindeNeut - g.SecTotStartNeut;
    g.SecNaStartNeut = g.VliegSec - g.SecTotStartNeut;
    g.UrenNaStartNeut = g.SecNaStartNeut / 3600;

    RekenRegelset(s, g);

    s.Foutcode = 0;
    s.TxtSnelheid.zetGetal(g.Snelheid, 3, 7);
    s.TxtSnelheid.eenheden(); // rounded once, for both copies
    s.TxtSnelheidMetNeut.zetGetal(g.SnelheidMetNeut, 3, 7);
    s.TxtSnelheidZonderNeut.zetGetal(g.SnelheidZonderNeut, 3, 7);
    if (s.TxtEin[Ein::Verloop].voorloopGetal() > kExtreemVerloop)
        s.Foutcode = 16; // the speeds stay written
    s.TxtSnelheid2 = s.TxtSnelheid;
    s.TxtZuivTijd2.zetMoment(zuiver);
}
