#include "calculator/getallen.h"
#include "calculator/herleistate.h"
#include "calculator/snelheid.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// The building blocks of the rule sets.
enum class Blok {
    P,               // plain speed: the nights of NeutSom taken out
    F,               // midday factor
    EVolgende,       // to the end of the night window of day Dag + 1
    EVolgendeOmlaag, //   the same, rounded down to whole seconds
    EDag,            // to the end of the night window of day Dag
    EDagOmlaag,      //   the same, rounded down
    W,               // NFO18 weighting of the night of arrival
    A,               // NFO18 after the first night
    Z,               // reduction to the shortest distance (rule set "ZLU" only)
    HV,              // highest speed before the neutralisation
    HI,              // highest speed inside it
};

enum class Als { Altijd, Ja, Nee };

struct Regel
{
    int dagVan;
    int dagTot;
    int fase;
    Als avond;
    Als middag;
    std::vector<Blok> blokken;
};

// The rows run on days up to 7: an arrival on the seventh day after the
// release has its own window row.
const std::vector<Regel> kNpoTabel = {
    {0, 0, 1, Als::Altijd, Als::Ja, {Blok::F}},
    {0, 0, 1, Als::Altijd, Als::Nee, {Blok::P, Blok::HV}},
    {0, 0, 2, Als::Altijd, Als::Ja, {Blok::F}},
    {0, 0, 2, Als::Altijd, Als::Nee, {Blok::EVolgendeOmlaag, Blok::P, Blok::HI}},
    {1, 1, 2, Als::Ja, Als::Altijd, {Blok::EVolgende, Blok::P}},
    {1, 1, 2, Als::Nee, Als::Ja, {Blok::F}},
    {1, 1, 2, Als::Nee, Als::Nee, {Blok::EDagOmlaag, Blok::P, Blok::Z, Blok::HI}},
    {1, 1, 3, Als::Altijd, Als::Altijd, {Blok::P, Blok::Z}},
    {2, 7, 2, Als::Ja, Als::Altijd, {Blok::EVolgende, Blok::P, Blok::Z}},
    {2, 7, 2, Als::Nee, Als::Altijd, {Blok::EDag, Blok::P, Blok::Z}},
    {2, 7, 3, Als::Altijd, Als::Altijd, {Blok::P, Blok::Z}},
};

const std::vector<Regel> kNfo18Tabel = {
    {0, 0, 1, Als::Altijd, Als::Ja, {Blok::F}},
    {0, 0, 1, Als::Altijd, Als::Nee, {Blok::P}},
    {0, 0, 2, Als::Altijd, Als::Ja, {Blok::F}},
    {0, 0, 2, Als::Altijd, Als::Nee, {Blok::W}},
    {1, 1, 2, Als::Ja, Als::Altijd, {Blok::EVolgende, Blok::P}},
    {1, 1, 2, Als::Nee, Als::Ja, {Blok::F}},
    {1, 1, 2, Als::Nee, Als::Nee, {Blok::W}},
    {1, 1, 3, Als::Altijd, Als::Ja, {Blok::P}},
    {1, 1, 3, Als::Altijd, Als::Nee, {Blok::A}},
    {2, 7, 2, Als::Ja, Als::Altijd, {Blok::EVolgende, Blok::P}},
    {2, 7, 2, Als::Nee, Als::Altijd, {Blok::EDag, Blok::P}},
    {2, 7, 3, Als::Altijd, Als::Altijd, {Blok::P}},
};

// The midday box is not consulted.
const std::vector<Regel> kIntZluTabel = {
    {0, 0, 1, Als::Altijd, Als::Altijd, {Blok::P}},
    {0, 0, 2, Als::Altijd, Als::Altijd, {Blok::EVolgende, Blok::P}},
    {1, 7, 2, Als::Ja, Als::Altijd, {Blok::EVolgende, Blok::P}},
    {1, 7, 2, Als::Nee, Als::Altijd, {Blok::EDag, Blok::P}},
    {1, 7, 3, Als::Altijd, Als::Altijd, {Blok::P}},
};

bool past(Als als, bool waarde)
{
    return als == Als::Altijd || (als == Als::Ja) == waarde;
}

const Regel *zoekRegel(const std::vector<Regel> &tabel, const SnelheidGegevens &g, bool middag)
{
    for (const Regel &r : tabel)
        if (g.Dag >= r.dagVan && g.Dag <= r.dagTot && g.Fase == r.fase && past(r.avond, g.Avond) && past(r.middag, middag))
            return &r;
    return nullptr;
}

// Metres per minute from millimetres and seconds; nothing when the seconds
// are 0, so the speed keeps what it held.
std::optional<double> mmPerSec(double afstandMM, double seconden)
{
    if (seconden == 0)
        return std::nullopt;
    return afstandMM / seconden * 60 / 1000;
}

// The seconds that count for a bird in the night of arrival under NFO18:
// the weight falls from 100 % at the start of the night towards 20 %, and
// the night counts for no more than its first 6 hours.
double gewicht(double uren)
{
    return 20 + 80 * std::exp(-0.75 * uren);
}

class Regelset
{
public:
    Regelset(HerleiState &s, SnelheidGegevens &g) : s(s), g(g) {}

    void voerUit(Blok blok)
    {
        switch (blok) {
        case Blok::P:
            plain();
            break;
        case Blok::F:
            middagFactor();
            break;
        case Blok::EVolgende:
            naarEindeNacht(g.Dag + 1, false);
            break;
        case Blok::EVolgendeOmlaag:
            naarEindeNacht(g.Dag + 1, true);
            break;
        case Blok::EDag:
            naarEindeNacht(g.Dag, false);
            break;
        case Blok::EDagOmlaag:
            naarEindeNacht(g.Dag, true);
            break;
        case Blok::W:
            weging();
            break;
        case Blok::A:
            naEersteNacht();
            break;
        case Blok::Z:
            kortsteAfstand();
            break;
        case Blok::HV:
            if (g.Snelheid > s.SnelhVoorNeut)
                s.SnelhVoorNeut = g.Snelheid;
            break;
        case Blok::HI:
            if (g.Snelheid > s.SnelhInNeut)
                s.SnelhInNeut = g.Snelheid;
            break;
        }
    }

private:
    void plain()
    {
        if (const auto v = mmPerSec(g.AfstandMM, g.VliegSec - g.NeutSom)) {
            g.SnelheidMetNeut = *v;
            g.Snelheid = *v;
        }
    }

    // The speed without neutralisation times the time from the release to
    // the end of the first night over the time to its start.
    void middagFactor()
    {
        if (g.SecTotEindeNeut != 0) {
            const double noemer = (g.VliegSecBasis / 60) * (g.SecTotStartNeut / g.SecTotEindeNeut);
            if (noemer != 0)
                g.Snelheid = g.AfstandMM / noemer / 1000;
        }
        s.ChkNF = true;
    }

    // The bird counts as arriving at the end of the night window of day j.
    void naarEindeNacht(int j, bool omlaag)
    {
        if (j < 0 || j >= kAantalDagen)
            return;
        const auto aankomst = s.TxtZuivTijd.moment();
        const auto datum = s.TxtDatumNeut[j].datum();
        const auto einde = s.TxtEindeNeut[j].tijd();
        if (!aankomst || !datum || !einde)
            return;
        const double som = g.VliegSec + double(*datum * kSecPerDag + *einde - *aankomst);
        g.VliegSec = omlaag ? std::floor(som) : som;
    }

    void weging()
    {
        s.ChkNF = true;
        const double geteld = g.UrenNaStartNeut < 6
                                  ? g.SecTotStartNeut + g.SecNaStartNeut * gewicht(g.UrenNaStartNeut) / 100
                                  : g.SecTotStartNeut + 21600 * gewicht(6) / 100;
        if (const auto v = mmPerSec(g.AfstandMM, geteld)) {
            g.SnelheidMetNeut = *v;
            g.Snelheid = *v;
        }
    }

    void naEersteNacht()
    {
        const double geteld = (g.VliegSecBasis - g.NeutDuur) + 21600 * gewicht(6) / 100;
        if (const auto v = mmPerSec(g.AfstandMM, geteld)) {
            g.SnelheidMetNeut = *v;
            g.Snelheid = *v;
        }
    }

    // A bird slower than 800 m/min is timed over the race's shortest
    // distance, less the seconds that 800 m/min needs for the rest of its own.
    void kortsteAfstand()
    {
        if (!(g.Snelheid < 800 && s.TxtSnelheid.voorloopGetal() < 800))
            return;
        const double afstandM = s.TxtAfstand.getalOf0() * 1000;
        const double kortsteM = s.TxtKorsteAfstand.getalOf0() * 1000;
        double toeslag = 0;
        if (afstandM != 0)
            toeslag = g.Correctie * (kortsteM / (afstandM / 100)) / 100;
        const double aftrek = rondAf((rondAf(afstandM, 2, Afronding::NaarEven) - kortsteM) / (800.0 / 60), 1,
                                     Afronding::NaarEven);
        const double noemer = ((g.VliegSec - g.NeutSom) + toeslag - aftrek) / 60;
        if (noemer != 0)
            g.Snelheid = kortsteM / noemer;
    }

    HerleiState &s;
    SnelheidGegevens &g;
};

} // namespace

void RekenRegelset(HerleiState &s, SnelheidGegevens &g)
{
    s.ChkNF = false;
    const std::vector<Regel> *tabel = nullptr;
    bool middag = s.ChkMiddagLossing;
    switch (s.OptMethode) {
    case Methode::ImssNf14:
    case Methode::NvtTm2017:
    case Methode::Zlu:
        tabel = &kNpoTabel;
        break;
    case Methode::Nfo18:
        tabel = &kNfo18Tabel;
        break;
    case Methode::IntZlu2017:
        tabel = &kIntZluTabel;
        g.VliegSec = std::floor(g.VliegSec);
        middag = false;
        break;
    default:
        return;
    }
    const Regel *regel = zoekRegel(*tabel, g, middag);
    if (!regel)
        return;
    Regelset regelset(s, g);
    for (const Blok blok : regel->blokken) {
        if (blok == Blok::Z && s.OptMethode != Methode::Zlu)
            continue;
        if ((blok == Blok::HV || blok == Blok::HI) && s.OptMethode == Methode::NvtTm2017)
            continue;
        regelset.voerUit(blok);
    }
}
