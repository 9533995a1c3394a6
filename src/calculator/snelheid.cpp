#include "calculator/snelheid.h"

#include "calculator/getallen.h"
#include "calculator/herleistate.h"

#include <cmath>
#include <optional>

namespace {

// Allowed clock deviation per second of running time: 3 seconds an hour for
// a mechanical clock, 3 seconds a day for the others, each cut to these digits.
constexpr double kToegestaanMechanisch = 0.00083333;
constexpr double kToegestaanElektronisch = 0.00003472;
constexpr qint64 kExtreemVerloop = 3600;

std::optional<Moment> rijMoment(const QString &datum, const QString &tijd)
{
    const auto d = leesDatum(datum);
    const auto t = leesTijd(tijd);
    if (!d || !t)
        return std::nullopt;
    return *d * kSecPerDag + *t;
}

QString snelheidTekst(double snelheid)
{
    return vastFormaat(snelheid, 3, 7);
}

// DDMMYYYYHHMMSS of a moment.
QString cijfersVan(Moment m)
{
    const QString t = momentTekst(m);
    return t.mid(0, 2) + t.mid(3, 2) + t.mid(6, 4) + t.mid(11, 2) + t.mid(14, 2) + t.mid(17, 2);
}

} // namespace

void RekenSnelheid(HerleiState &s)
{
    s.Foutcode = 28;
    if (voorloopGetal(s.TxtAfstand) == 0) {
        s.Foutcode = 33;
        return;
    }
    if (s.TxtEin[5].trimmed().isEmpty()) {
        s.Foutcode = 20;
        return;
    }
    if (s.TxtEin[8].trimmed().isEmpty()) {
        s.Foutcode = 6;
        return;
    }
    // A moment that does not read stays at the zero moment.
    const Moment losMoment = leesMoment(s.TxtEin[5]).value_or(0);
    const Moment aanslagMK = leesMoment(s.TxtEin[8]).value_or(0);
    const Moment afslagLK = leesMoment(s.TxtEin[10]).value_or(0);
    const Moment constatering = leesMoment(s.TxtEin[11]).value_or(0);
    const Moment afslagMK = leesMoment(s.TxtEin[9]).value_or(0);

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
    const qint64 looptijdMK = afslagMK - aanslagMK;
    if (looptijdMK < 0) {
        s.Foutcode = 10;
        return;
    }
    const qint64 looptijdLK = afslagLK - aanslagMK;
    const qint64 looptijdAankomst = constatering - aanslagMK;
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
    qint64 verloop = looptijdLK - looptijdMK;
    s.TxtEin[26] = QString::number(verloop);
    s.TxtEin[28] = s.TxtEin[26];
    const double factor = s.OptKlok == Kloktype::Computer || s.OptKlok == Kloktype::Elektronisch
        ? kToegestaanElektronisch
        : kToegestaanMechanisch;
    const qint64 maxVerloop = qint64(std::floor(double(looptijdMK) * factor + 0.5));
    s.TxtEin[27] = QString::number(maxVerloop);
    if (verloop > maxVerloop || verloop < -maxVerloop) {
        // A fast clock is corrected by no more than the allowance, a slow
        // one by the allowance once and the excess twice.
        verloop = verloop > 0 ? maxVerloop : 2 * verloop + maxVerloop;
        s.TxtEin[28] = QString::number(verloop);
    }
    const double verloopPerSec = looptijdMK == 0
        ? 0.0
        : std::floor(double(verloop) / double(looptijdMK) * 1e12 + 0.5) / 1e12;
    g.Correctie = rondAf(-(verloopPerSec * double(looptijdAankomst)), 6, Afronding::VanNulAf);

    // Whole kilometres and the six decimals of the distance text.
    g.AfstandMM = voorloopGetal(vastFormaat(voorloopGetal(s.TxtAfstand), 4, 0) + s.TxtAfstand.right(6));

    g.VliegSec = rondAf(g.VliegSec + g.Correctie, 6, Afronding::VanNulAf);
    const Moment zuiver = losMoment + qint64(std::trunc(g.VliegSec));

    // The arrival's day among all eight rows; one that matches none lies
    // beyond the windows (or the yearly table lacks its days) and gets a
    // code rather than a speed.
    const qint64 aankomstDag = dagVan(zuiver);
    g.Dag = -1;
    for (int i = 0; i < kAantalDagen && g.Dag < 0; ++i)
        if (leesDatum(s.TxtDatumNeut[i]) == aankomstDag)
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
        s.Foutcode = 17;   // the night after the seventh day has no window
        return;
    }
    for (int k = 0; k < telDag; ++k)
        g.NeutSom += voorloopGetal(s.TxtNeutVerschil[k]);
    const int j = telDag == 0 ? 1 : telDag;
    if (const auto einde = rijMoment(s.TxtDatumNeut[j], s.TxtEindeNeut[j]))
        g.SecTotEindeNeut = double(*einde - losMoment);
    if (telDag <= 1)
        if (const auto start = rijMoment(s.TxtDatumNeut[0], s.TxtStartNeut[0]))
            g.SecTotStartNeut = double(*start - losMoment);

    s.TxtZuivTijd = momentTekst(zuiver);
    s.TxtZuivereTijd = cijfersVan(zuiver) + QLatin1Char('.')
        + vastFormaat(std::fabs(g.VliegSec) * 1e6, 6, 0).right(6);

    g.VliegSecBasis = g.VliegSec;
    g.NeutDuur = g.SecTotEindeNeut - g.SecTotStartNeut;
    g.SecNaStartNeut = g.VliegSec - g.SecTotStartNeut;
    g.UrenNaStartNeut = g.SecNaStartNeut / 3600;

    RekenRegelset(s, g);

    s.Foutcode = 0;
    s.TxtSnelheid = snelheidTekst(g.Snelheid);
    s.TxtSnelheidMetNeut = snelheidTekst(g.SnelheidMetNeut);
    s.TxtSnelheidZonderNeut = snelheidTekst(g.SnelheidZonderNeut);
    if (voorloopGetal(s.TxtEin[26]) > kExtreemVerloop)
        s.Foutcode = 16;   // the speeds stay written
    s.TxtSnelheid2 = snelheidTekst(g.Snelheid);
    s.TxtZuivTijd2 = s.TxtZuivTijd;
}
