/*
 * Fills the day rows with sunrise, sunset and the start and end of the night window, then works
 * out how many seconds each night lasts. RekenZonTijden picks the source by rule set: an almanac
 * calculation at a fixed place, or the lines of a yearly table file. Both write their rows through
 * vulTijden, and neutralisatieSeconden reads those rows back, so it has to run last. Trouble on
 * the way leaves by exception, with the answer code still at 26.
 */
#include "calculator/zontijden.h"

#include "base/plainfilenames.h"
#include "calculator/afstand.h"
#include "calculator/bestanden.h"
#include "calculator/getallen.h"
#include "calculator/herleimeldingen.h"
#include "calculator/herleistate.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr double kGradenPerRadiaal = 57.2957795130786;
// 90 degrees and 50 minutes of arc: the sun's centre is then a little below the horizon.
constexpr double kZenit = 90 + 50.0 / 60;
constexpr double kTijdverschil = 2; // hours after universal time, all year

// The almanac formulas count in degrees, the standard functions in radians; these helpers convert
// on the way in or out.
double sinG(double x)
{
    return std::sin(x / kGradenPerRadiaal);
}
double cosG(double x)
{
    return std::cos(x / kGradenPerRadiaal);
}
double tanG(double x)
{
    return std::tan(x / kGradenPerRadiaal);
}
double atanG(double x)
{
    return std::atan(x) * kGradenPerRadiaal;
}
double asinG(double x)
{
    return std::asin(x) * kGradenPerRadiaal;
}
double acosG(double x)
{
    return std::acos(x) * kGradenPerRadiaal;
}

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
        return Plaats{geodec("520000"), geodec("050000")};
    case Methode::Zlu:
        return Plaats{geodec("504800"), geodec("042100")};
    default:
        return std::nullopt;
    }
}

// A time of day rounded to the minute. The sun time is a text "HH:MM:SS"
// whose hours may pass 23; such a text is no time.
std::int64_t opMinuut(std::int64_t seconden)
{
    // A sun time may run past midnight because of the fixed two hours; 24:00:00 and later stop the
    // calculation here.
    if (seconden < 0 || seconden >= kSecPerDag)
        throw RekenFout();
    const std::int64_t rest = seconden % 60;
    // 05:43:30 is 20610 seconds, rest 30, and becomes 20640, or 05:44:00. From 23:59:30 on the
    // result is a full day, which zetTijd shows as 00:00:00.
    return rest >= 30 ? seconden + 60 - rest : seconden - rest;
}

// Both members hold seconds, converted from the minutes of the request in RekenZonTijden.
struct Minuten
{
    std::int64_t avond;   // seconds after sunset
    std::int64_t ochtend; // seconds before sunrise
};

// With 15 minutes on both sides, a sunset at 22:03 starts the window at 22:18 and a sunrise at
// 05:20 ends it at 05:05. The end in row i belongs to the night that began in row i - 1.
void vulTijden(HerleiState &s, int i, std::int64_t op, std::int64_t onder, const Minuten &m)
{
    s.TxtZonOp[i].zetTijd(op);
    s.TxtZonOnder[i].zetTijd(onder);
    s.TxtStartNeut[i].zetTijd(onder + m.avond);
    s.TxtEindeNeut[i].zetTijd(op - m.ochtend);
}

void rijenUitAlmanak(HerleiState &s, const Plaats &plaats, const Minuten &m)
{
    const auto begin = s.TxtEin[Ein::Losdatum].datum();
    if (!begin)
        throw RekenFout();
    for (int i = 0; i < kAantalDagen; ++i) {
        const std::int64_t datum = *begin + i;
        // Both times are worked out before row i is touched, so a day without sunrise or sunset
        // leaves that row as it was; the rows before it are already filled.
        const std::int64_t op = opMinuut(ZonSeconden(plaats.lat, plaats.lon, datum, 0));
        const std::int64_t onder = opMinuut(ZonSeconden(plaats.lat, plaats.lon, datum, 1));
        s.TxtDatumNeut[i].zetDatum(datum);
        vulTijden(s, i, op, onder, m);
    }
}

std::string_view tabelveld(std::string_view regel, Neutralisatieregel::Veld v)
{
    return deel(regel, kNeutralisatieregel[v]);
}

// Joins the two fields with a colon, "05" and "43" to "05:43", and gives nothing when that is no
// time.
std::optional<int> uurMinuut(std::string_view regel, Neutralisatieregel::Veld uur, Neutralisatieregel::Veld minuut)
{
    std::string tijd(tabelveld(regel, uur));
    tijd += ':';
    tijd += tabelveld(regel, minuut);
    return leesTijd(tijd);
}

// The day and month of a table line: the characters it is found by.
constexpr std::size_t kDagMaandBegin = std::size_t(kNeutralisatieregel[Neutralisatieregel::Dag].begin());
constexpr std::size_t kDagMaandBreedte = std::size_t(kNeutralisatieregel[Neutralisatieregel::Maand].einde()) -
                                         kDagMaandBegin;
// The search compares day and month as one run of four characters, which holds as long as the two
// fields adjoin.
static_assert(kNeutralisatieregel[Neutralisatieregel::Maand].positie ==
                  kNeutralisatieregel[Neutralisatieregel::Dag].einde() + 1,
              "the month follows the day");
// The last field starts at position 15 and is two wide, so a full line has at least 16 characters.
constexpr std::size_t kRegelLengte = std::size_t(kNeutralisatieregel[Neutralisatieregel::ZonOnderMinuut].einde());

// One table line into row i.
void rijUitTabel(HerleiState &s, int i, std::string_view regel, const Minuten &m)
{
    using namespace Neutralisatieregel;
    const auto op = uurMinuut(regel, ZonOpUur, ZonOpMinuut);
    const auto onder = uurMinuut(regel, ZonOnderUur, ZonOnderMinuut);
    // Checked before the row is written, so a bad line leaves row i as it was.
    if (regel.size() < kRegelLengte || !op || !onder)
        throw RekenFout();
    // The date goes in as text, DD-MM-YYYY; a day that does not exist comes to light when
    // neutralisatieSeconden reads it back.
    std::string datum(tabelveld(regel, Dag));
    datum += '-';
    datum += tabelveld(regel, Maand);
    datum += '-';
    datum += tabelveld(regel, Jaar);
    s.TxtDatumNeut[i] = datum;
    vulTijden(s, i, *op, *onder, m);
}

// Rows 0 to 7 from the lines from index eerste on, the first of them given
// as eersteRegel; rows past the end of the table keep what they hold.
void rijenUitTabel(HerleiState &s, const std::vector<std::string> &regels, std::size_t eerste,
                   std::string_view eersteRegel, const Minuten &m)
{
    for (std::size_t i = 0; i < std::size_t(kAantalDagen) && eerste + i < regels.size(); ++i)
        rijUitTabel(s, int(i), i == 0 ? eersteRegel : std::string_view(regels[eerste + i]), m);
}

// Takes the rows from the table of the release year in the working directory. The lines are taken
// as consecutive days: the release day is looked up and the following rows come from the lines
// after it.
void rijenUitJaartabel(HerleiState &s, HerleiMeldingen &meldingen, const Minuten &m)
{
    const std::string los = s.TxtEin[Ein::Lossing].tekst();
    const std::string_view jaar = deel(los, 6, 4);
    // The year becomes part of a file name: only four digits may.
    if (jaar.size() != 4 || !std::all_of(jaar.begin(), jaar.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw RekenFout();
    const std::string naam = std::string(PlainFileNames::ZLUNeutPrefix) + std::string(jaar);
    std::string pad = Bestand::zoekZonderHoofdletters(".", naam);
    // A missing table is created empty and then meets the same message as a table without a full
    // line.
    if (pad.empty()) {
        pad = "./" + naam;
        Bestand::maakAlsNietBestaat(pad);
    }
    const std::optional<std::string> inhoud = Bestand::lees(pad);
    if (!inhoud)
        throw RekenFout();
    // Not even one line.
    if (inhoud->size() < kRegelLengte) {
        // The message comes first, since the exception ends the work here.
        meldingen.geenNeutralisatietabel();
        throw HerleiEinde();
    }

    // Blank lines go, because rijenUitTabel counts one line as one day.
    std::vector<std::string> regels;
    for (std::string &regel : Bestand::regels(*inhoud))
        if (!isLeegNaBijsnijden(regel))
            regels.push_back(std::move(regel));

    // A release on 01-07-2017 is looked for as "0107".
    std::string dagMaand(deel(los, 0, 2));
    dagMaand += deel(los, 3, 2);
    for (std::size_t k = 0; k < regels.size(); ++k) {
        if (deel(regels[k], kDagMaandBegin, kDagMaandBreedte) == dagMaand) {
            rijenUitTabel(s, regels, k, regels[k], m);
            break;
        }
    }
    // No line for the release day: the first line stands in for it.
    if (s.TxtDatumNeut[0].isLeeg() && !regels.empty()) {
        // The change is made in a copy: day and month become those of the release, while the year
        // and the sun times stay those of the first line. The test above counts on row 0 having no
        // date before the search.
        std::string eerste = regels[0];
        eerste.replace(kDagMaandBegin, kDagMaandBreedte, dagMaand);
        rijenUitTabel(s, regels, 0, eerste, m);
    }
}

// Night i runs from the start in row i to the end in row i + 1, so the last row has no night of
// its own. From 22:18 to 05:06 the next day is 86400 + 18360 - 80280 = 24480 seconds.
void neutralisatieSeconden(HerleiState &s)
{
    for (int i = 0; i + 1 < kAantalDagen; ++i) {
        const auto dag0 = s.TxtDatumNeut[i].datum();
        const auto start = s.TxtStartNeut[i].tijd();
        const auto dag1 = s.TxtDatumNeut[i + 1].datum();
        const auto einde = s.TxtEindeNeut[i + 1].tijd();
        if (!dag0 || !start || !dag1 || !einde)
            throw RekenFout();
        std::int64_t d = (*dag1 * kSecPerDag + *einde) - (*dag0 * kSecPerDag + *start);
        // A window that ends before it starts gets the text "0000", unlike an empty window, whose
        // field is cleared below.
        if (d < 0) {
            s.TxtNeutVerschil[i] = "0000";
            continue;
        }
        // A single second counts as no night at all.
        if (d == 1)
            d = 0;
        if (d == 0)
            s.TxtNeutVerschil[i].leeg();
        else
            s.TxtNeutVerschil[i].zetGeheel(d);
    }
}

} // namespace

std::int64_t ZonSeconden(double lat, double lon, std::int64_t datum, int soort)
{
    int dag, maand, jaar;
    kalenderdatum(datum, dag, maand, jaar);
    // The next lines give the day of the year. For 1 March 2017 n1 is 91, n2 is 1 and n3 is 2, so
    // n is 91 - 2 + 1 - 30 = 60; in a leap year n3 is 1 and the day is 61.
    const double n1 = std::floor(275.0 * maand / 9);
    const double n2 = std::floor((maand + 9) / 12.0);
    const double n3 = 1 + std::floor((jaar - 4 * std::floor(jaar / 4.0) + 2) / 3);
    const double n = n1 - n2 * n3 + dag - 30;

    // The earth turns 15 degrees an hour, so this is the longitude in hours.
    const double lngUur = lon / 15;
    // First estimate of the event in days: 6 hours local time for sunrise, 18 for sunset.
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
    // The arctangent knows half a circle only, so the result is moved to the quadrant of lengte.
    // With lengte at 100 it is about -79.1, becomes 280.9 above, and ends as 280.9 + 90 - 270 =
    // 100.9.
    ra = ra + 90 * std::floor(lengte / 90) - 90 * std::floor(ra / 90);
    ra /= 15;

    const double sinDec = 0.39782 * sinG(lengte);
    const double cosDec = cosG(asinG(sinDec));
    const double cosH = (cosG(kZenit) - sinDec * sinG(lat)) / (cosDec * cosG(lat));
    // Outside this range the sun stays above or below the horizon all day. The negated form
    // refuses a NaN as well.
    if (!(cosH >= -1 && cosH <= 1))
        throw RekenFout();
    // The arccosine gives the angle after noon, which is the sunset; sunrise lies as far before
    // noon, so 120 degrees becomes 240, or 16 hours.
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
    // Added after the wrap to one day and not wrapped again: 22.5 hours becomes 24.5.
    const double lokaal = ut + kTijdverschil;
    return std::int64_t(std::nearbyint(lokaal * 3600)); // halves to the even second
}

std::string ZonOpOnder(double lat, double lon, std::int64_t datum, int soort)
{
    const std::int64_t s = ZonSeconden(lat, lon, datum, soort);
    std::string out;
    // The hours are not reduced to a day, so 88200 seconds reads "24:30:00".
    cijfersErbij(out, s / 3600, 2);
    out += ':';
    cijfersErbij(out, s / 60 % 60, 2);
    out += ':';
    cijfersErbij(out, s % 60, 2);
    return out;
}

std::string ZonTijdOpMinuut(const std::string &tijd)
{
    const auto s = leesTijd(tijd);
    if (!s)
        throw RekenFout();
    return tijdTekst(opMinuut(*s));
}

void RekenZonTijden(HerleiState &state, HerleiMeldingen &meldingen)
{
    // Set before the first step that can throw, so that a failure leaves this code behind.
    state.Foutcode = 26;
    // Minutes become whole seconds: 15 gives 900.
    const Minuten minuten{std::llround(state.TxtEin[Ein::MinutenNaZonOnder].voorloopGetal() * 60),
                          std::llround(state.TxtEin[Ein::MinutenVoorZonOp].voorloopGetal() * 60)};
    if (const auto plaats = referentieplaats(state.OptMethode))
        rijenUitAlmanak(state, *plaats, minuten);
    else if (state.OptMethode == Methode::IntZlu2017)
        rijenUitJaartabel(state, meldingen, minuten);
    // Runs for the other rule sets too, on whatever their rows already hold.
    neutralisatieSeconden(state);
    state.Foutcode = 0;
}
