#include "calculator/herleibatch.h"

#include "base/jaarwissel.h"
#include "base/plainfilenames.h"
#include "base/rekvelden.h"
#include "calculator/afstand.h"
#include "calculator/getallen.h"
#include "calculator/snelheid.h"
#include "calculator/zontijden.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace {

namespace Naam = PlainFileNames;

// The moments of a request and the fields they go to, in the order the batch
// converts them, each with the answer code of one that is no valid date and
// time.
constexpr struct
{
    int code;
    Ein::Index veld;
    RekIn::Veld bron;
} kMomenten[] = {{20, Ein::Lossing, RekIn::Lossing},
                 {6, Ein::MKAanslag, RekIn::MKAanslag},
                 {7, Ein::MKAfslag, RekIn::MKAfslag},
                 {21, Ein::LKAfslag, RekIn::LKAfslag},
                 {5, Ein::Aankomst, RekIn::Aankomst}};

// The coordinate fields as the window names them.
constexpr struct
{
    Ein::Index veld;
    const char *naam;
} kCoordinaten[] = {{Ein::LatLiefhebber, "Liefhebber, GPS noord (Latitude)"},
                    {Ein::LonLiefhebber, "Liefhebber, GPS west (longitude)"},
                    {Ein::LatLosplaats, "Losplaats, GPS noord (Latitude)"},
                    {Ein::LonLosplaats, "Losplaats, GPS west (Longitude)"}};

// The answer code that comes with computed speeds.
constexpr int kCodeExtreemVerloop = 16;

// A request file shorter than this holds not even an incomplete record.
constexpr std::int64_t kMinimumInvoer = 114;

const std::string kOnverwacht = "Onverwachte fout in rekenprocedure.";
const std::string kFouteInvoer = "FOUTE INVOER";

// The shortest distances (km) of the ZLU races that the prompt accepts.
constexpr int kZluAfstanden[] = {910, 795, 1065, 905, 860, 920};

// The first line of a file that is created empty when it is missing.
std::optional<std::string> eersteRegel(const std::string &naam)
{
    Bestand::maakAlsNietBestaat(naam);
    if (const auto inhoud = Bestand::lees(naam)) {
        std::vector<std::string> regels = Bestand::regels(*inhoud);
        if (!regels.empty())
            return std::move(regels.front());
    }
    return std::nullopt;
}

bool begintMet(std::string_view tekst, std::string_view begin)
{
    return tekst.substr(0, begin.size()) == begin;
}

std::string hoofdletters(std::string tekst)
{
    for (char &c : tekst)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return tekst;
}

// Two digits at p as a number, or -1 when either is no digit.
int tweeCijfersUit(const char *p)
{
    const unsigned a = unsigned(p[0] - '0'), b = unsigned(p[1] - '0');
    return a < 10 && b < 10 ? int(a * 10 + b) : -1;
}

// The year of a request: four digits, or -1.
int verzoekJaar(std::string_view jaar)
{
    if (jaar.size() < 4)
        return -1;
    const int eeuw = tweeCijfersUit(jaar.data()), rest = tweeCijfersUit(jaar.data() + 2);
    return eeuw < 0 || rest < 0 ? -1 : eeuw * 100 + rest;
}

} // namespace

// The day numbers of the dates met last: the moments of a batch lie on a
// few days.
class HerleiBatch::Dagen
{
public:
    std::optional<std::int64_t> dagnummer(int d, int m, int jaar)
    {
        Vak &v = m_vakken[std::size_t(d % 8)];
        if (v.dag != d || v.maand != m || v.jaar != jaar)
            v = {d, m, jaar, ::dagnummer(d, m, jaar)};
        return v.nummer;
    }

private:
    struct Vak
    {
        int dag = -1, maand = -1, jaar = -1;
        std::optional<std::int64_t> nummer;
    };
    std::array<Vak, 8> m_vakken;
};

namespace {

// A moment of a request: DDMMHHMMSS and the year, every character a digit
// and every part in range.
std::optional<Moment> verzoekMoment(HerleiBatch::Dagen &dagen, std::string_view tekst, int jaar, bool alleenDatum)
{
    if (tekst.size() < 10 || jaar < 0)
        return std::nullopt;
    const char *p = tekst.data();
    const int d = tweeCijfersUit(p), m = tweeCijfersUit(p + 2);
    if (d < 0 || m < 0)
        return std::nullopt;
    const auto dag = dagen.dagnummer(d, m, jaar);
    if (!dag)
        return std::nullopt;
    if (alleenDatum)
        return *dag * kSecPerDag;
    const int u = tweeCijfersUit(p + 4), mi = tweeCijfersUit(p + 6), sec = tweeCijfersUit(p + 8);
    if (u < 0 || mi < 0 || sec < 0 || u > 23 || mi > 59 || sec > 59)
        return std::nullopt;
    return *dag * kSecPerDag + u * 3600 + mi * 60 + sec;
}

// The speed results that an answer is built from.
void wisSnelheidsantwoord(HerleiState &s)
{
    s.TxtSnelheid.leeg();
    s.TxtZuivTijd.leeg();
    s.TxtSnelheid2.leeg();
    s.TxtZuivTijd2.leeg();
    s.TxtZuivereTijd.leeg();
    s.ChkNF = false;
}

// A distance or speed as an answer field: empty is 0, above 9999 is 9999,
// four integer digits and six decimals (a minus sign makes it longer; the
// field cuts it). A number the calculator computed is taken from its digits,
// which are those of its text.
struct AntwoordGetal
{
    char tekst[64];
    std::size_t lengte;
    operator std::string_view() const { return {tekst, lengte}; }
};

AntwoordGetal antwoordGetal(const Veld &veld)
{
    AntwoordGetal uit;
    if (const auto e = veld.eenheden(); e && e->decimalen >= 6 && e->decimalen <= 15) {
        const std::int64_t a = e->eenheden < 0 ? -e->eenheden : e->eenheden;
        if (a < machtVanTien(15)) {
            if (e->eenheden > 9999 * machtVanTien(e->decimalen)) {
                uit.lengte = eenhedenTekst(uit.tekst, 9999 * machtVanTien(6), 4, 6);
            } else {
                const std::int64_t deler = machtVanTien(e->decimalen - 6);
                std::int64_t q = a / deler;
                if (deler > 1 && a % deler >= deler / 2)
                    ++q;
                uit.lengte = eenhedenTekst(uit.tekst, e->eenheden < 0 ? -q : q, 4, 6);
            }
            return uit;
        }
    }
    const std::string tekst = vastFormaat(std::min(veld.getalOf0(), 9999.0), 4, 6);
    uit.lengte = std::min(tekst.size(), sizeof uit.tekst);
    std::copy_n(tekst.data(), uit.lengte, uit.tekst);
    return uit;
}

// The last n characters of a text, or all of it.
std::string_view rechts(std::string_view tekst, std::size_t n)
{
    return tekst.size() <= n ? tekst : tekst.substr(tekst.size() - n);
}

// A whole number text with blanks around it and an optional sign; 0 for any
// other text.
std::int64_t geheelOf0(std::string_view tekst)
{
    const auto isSpatie = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!tekst.empty() && isSpatie(tekst.front()))
        tekst.remove_prefix(1);
    while (!tekst.empty() && isSpatie(tekst.back()))
        tekst.remove_suffix(1);
    bool negatief = false;
    if (!tekst.empty() && (tekst.front() == '-' || tekst.front() == '+')) {
        negatief = tekst.front() == '-';
        tekst.remove_prefix(1);
    }
    if (tekst.empty() || tekst.size() > 10)
        return 0;
    std::int64_t n = 0;
    for (const char c : tekst) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return negatief ? -n : n;
}

// Day, month, hour, minute and second of a moment's digits DDMMYYYYHHMMSS.
void tienCijfers(char *uit, const char *cijfers)
{
    std::copy_n(cijfers, 4, uit);
    std::copy_n(cijfers + 8, 6, uit + 4);
}

// ".ffffff": a point and six digits.
void fractie(char *uit, std::int64_t miljoensten)
{
    uit[0] = '.';
    for (int i = 6; i >= 1; --i, miljoensten /= 10)
        uit[i] = char('0' + miljoensten % 10);
}

} // namespace

// ---------------------------------------------------------------------------

void HerleiVenster::toon(HerleiBatch &, bool)
{}

void HerleiVenster::verwerkGebeurtenissen()
{}

void HerleiVenster::wachtOpGebruiker(HerleiBatch &batch)
{
    batch.VolgendVerzoek();
}

HerleiBatch::HerleiBatch(HerleiMeldingen &meldingen, HerleiVenster *venster)
    : m_meldingen(meldingen), m_venster(venster ? venster : &m_zonderVenster), m_dagen(std::make_unique<Dagen>())
{}

HerleiBatch::~HerleiBatch() = default;

void HerleiBatch::Draai()
{
    try {
        Opstarten();
    } catch (const HerleiEinde &) {
        // Ends at once: the answers written so far stay.
    }
    std::string reden;
    m_uitvoer.sluit(reden);
    m_beeindigd = true;
}

void HerleiBatch::Opstarten()
{
    if (const auto regel = eersteRegel(Naam::HerleiCfg))
        m_isRekenafdeling = *regel == "ORGANISATIE=REKENAFDELING";

    HerleiState &s = m_state;
    s.OptMethode = Methode::ImssNf14;
    s.TxtEin[Ein::MinutenNaZonOnder] = "30";
    s.TxtEin[Ein::MinutenVoorZonOp] = "30";
    s.SnelhInNeut = 0;
    s.SnelhVoorNeut = 0;

    if (const auto gelezen = eersteRegel(Naam::RekInCfg)) {
        const std::string regel = hoofdletters(*gelezen);
        s.ChkMiddagLossing = begintMet(regel, "ML");
        if (begintMet(regel, "NVT")) {
            s.ChkMiddagLossing = false;
            s.OptMethode = Methode::NvtTm2017;
        }
        if (begintMet(regel, "OL")) {
            s.ChkMiddagLossing = false;
            s.OptMethode = Methode::ImssNf14;
        }
        if (begintMet(regel, "NFO18")) {
            s.ChkMiddagLossing = false;
            s.OptMethode = Methode::Nfo18;
        }
        if (begintMet(regel, "INT")) {
            s.ChkMiddagLossing = false;
            s.OptMethode = Methode::IntZlu2017;
            s.TxtEin[Ein::MinutenNaZonOnder] = "00";
            s.TxtEin[Ein::MinutenVoorZonOp] = "00";
        }
        if (begintMet(regel, "ZLU")) {
            s.ChkMiddagLossing = false;
            s.ChkZLUvlucht = true;
            s.OptMethode = Methode::Zlu;
            s.TxtEin[Ein::MinutenNaZonOnder] = "60";
            s.TxtEin[Ein::MinutenVoorZonOp] = "30";
        }
        if (begintMet(regel, "NAT"))
            s.ChkMiddagLossing = true;
    }

    m_startVlag = true;
    StartBatch();
}

void HerleiBatch::StartBatch()
{
    if (!m_startVlag)
        return;
    m_startVlag = false;
    Bestand::maakAlsNietBestaat(Naam::RekIn);
    if (Bestand::grootte(Naam::RekIn).value_or(0) >= kMinimumInvoer) {
        BeantwoordVerzoeken();
    } else {
        m_meldingen.toon("Invoerbestand is onvolledig of niet gevonden.", "Fout met laden bestand.",
                         HerleiMeldingen::Soort::Fout);
        Bestand::maakAlsNietBestaat(Naam::RekUit);
    }
    m_beeindigd = true;
}

void HerleiBatch::kanNietSchrijven(const std::string &naam, const std::string &reden)
{
    m_meldingen.toon("Kan bestand \"" + naam + "\" niet schrijven: " + reden + ".", "Fout met schrijven bestand.",
                     HerleiMeldingen::Soort::Fout);
}

// A half-written answer file would pass for a whole one.
void HerleiBatch::uitvoerMislukt(const std::string &reden)
{
    std::string weg;
    m_uitvoer.sluit(weg);
    Bestand::verwijder(Naam::RekUit);
    kanNietSchrijven(Naam::RekUit, reden);
    throw HerleiEinde();
}

void HerleiBatch::BeantwoordVerzoeken()
{
    HerleiState &s = m_state;
    m_zonTijdenBerekend = false;

    if (s.OptMethode == Methode::IntZlu2017)
        kortsteAfstandUitMethode();
    if (s.ChkZLUvlucht) {
        const double kortste = s.TxtKorsteAfstand.voorloopGetal();
        if (kortste == 0 || kortste >= 9999)
            kortsteAfstandUitMethode();
    }

    // Nobody reads this file; a folder where it cannot be written fails
    // below on the answer file, with a message.
    Bestand::schrijfHeel(Naam::KortsteAfst, s.TxtKorsteAfstand.tekst() + "\r\n");

    s.Command6Enabled = true;
    s.Command5Enabled = false;

    std::string reden;
    const std::optional<std::string> invoer = Bestand::lees(Naam::RekIn, &reden);
    if (!invoer) {
        m_meldingen.toon(std::string("Kan bestand \"") + Naam::RekIn + "\" niet lezen: " + reden + ".",
                         "Fout met laden bestand.", HerleiMeldingen::Soort::Fout);
        throw HerleiEinde();
    }
    Bestand::verwijder(Naam::RekUit);
    if (!m_uitvoer.open(Naam::RekUit, reden)) {
        kanNietSchrijven(Naam::RekUit, reden);
        throw HerleiEinde();
    }

    const std::size_t aantal = invoer->size() / RekInRecord::kRecordBytes;
    s.Command6Enabled = false;
    for (std::size_t n = 0; n < aantal; ++n)
        verwerkVerzoek(std::string_view(*invoer).substr(n * RekInRecord::kRecordBytes, RekInRecord::kLengte));

    s.Command6Enabled = true;
    s.Command5Enabled = false;
    if (!m_uitvoer.sluit(reden)) {
        Bestand::verwijder(Naam::RekUit);
        kanNietSchrijven(Naam::RekUit, reden);
        throw HerleiEinde();
    }

    // A bird inside the neutralisation faster than every bird before it:
    // the whole batch once more under "NFO18", which keeps no highest
    // speeds and so never asks for a third pass.
    if (!s.ChkMiddagLossing && s.SnelhInNeut > s.SnelhVoorNeut && !m_tweedeRunGedaan) {
        m_tweedeRunGedaan = true;
        if (!Bestand::schrijfHeel(Naam::RekInCfg, "NFO18\r\n", &reden)) {
            // Without the method line the start-up would pick the first
            // rule set again: the first pass's answers stand.
            kanNietSchrijven(Naam::RekInCfg, reden);
            return;
        }
        s.SnelhInNeut = 0;
        s.SnelhVoorNeut = 0;
        Opstarten();
        return;
    }

    if (m_isRekenafdeling)
        m_meldingen.toon("Klaar met rekenen!!", "Klaar", HerleiMeldingen::Soort::Informatie);
}

void HerleiBatch::kortsteAfstandUitMethode()
{
    const std::string regel = eersteRegel(Naam::RekInCfg).value_or(std::string());
    // A distance of 0 km would reduce every slow bird to nothing: it is
    // asked for like a missing one. A line that ends inside the kilometres
    // has none.
    const RecordVeld &km = kRekInCfgVelden[RekInCfg::KortsteKilometers];
    const std::string_view kilometers = deel(regel, km);
    if (regel.size() >= std::size_t(km.einde()) && voorloopGetal(kilometers) > 0)
        m_state.TxtKorsteAfstand = std::string(kilometers) + ",000000";
    else
        vraagKortsteAfstand();
}

void HerleiBatch::vraagKortsteAfstand()
{
    const std::string titel = "Kortste Afstand ZLU invoeren!";
    const std::string tekst = "VUL HIER DE KORSTE AFSTAND IN VOOR DEZE ZLU VLUCHT IN KM.\n"
                              "\n"
                              "PAU         910  KM\n"
                              "BARCELONA   1065 KM\n"
                              "ST. VINCENT 905  KM\n"
                              "MARSEILLE   860  KM\n"
                              "NARBONNE    860  KM\n"
                              "PERPIGNAN   920  KM";
    for (;;) {
        std::string antwoord;
        switch (m_meldingen.vraag(titel, tekst, antwoord)) {
        case HerleiMeldingen::Invoer::Gegeven:
            break;
        case HerleiMeldingen::Invoer::Geannuleerd:
            antwoord.clear();
            break;
        case HerleiMeldingen::Invoer::Onmogelijk:
            // Nobody can answer the prompt (no display): no answers, and no
            // answers of an earlier call either.
            Bestand::verwijder(Naam::RekUit);
            Bestand::maakAlsNietBestaat(Naam::RekUit);
            throw HerleiEinde();
        }
        if (antwoord.empty()) {
            m_meldingen.toon("FOUTIEVE INVOER OF GEEN INVOER (MAX 4 POS. EN MIN 3 POS!!) . PROBEER OPNIEUW",
                             kFouteInvoer, HerleiMeldingen::Soort::Fout);
            continue;
        }
        if (antwoord.size() < 3 || antwoord.size() > 4) {
            m_meldingen.toon("FOUTIEVE INVOER (MAX 4 POS. EN MIN 3 POS!!) . PROBEER OPNIEUW", kFouteInvoer,
                             HerleiMeldingen::Soort::Fout);
            continue;
        }
        const double km = voorloopGetal(antwoord);
        if (std::find(std::begin(kZluAfstanden), std::end(kZluAfstanden), km) == std::end(kZluAfstanden)) {
            m_meldingen.toon(
                "ONGELDIGE AFSTAND VOOR ZLU (910, 795, 1065, 905, 860, EN 920 ZIJN GELDIG). PROBEER OPNIEUW",
                "FOUTE AFSTAND.", HerleiMeldingen::Soort::Fout);
            continue;
        }
        m_state.TxtKorsteAfstand = antwoord + ",000000";
        return;
    }
}

void HerleiBatch::verwerkVerzoek(std::string_view verzoek)
{
    m_state.Foutcode = 0;
    m_stapCodes.fill(0);
    m_state.Verzoek.zetTekst(verzoek);
    Afloop afloop;
    try {
        afloop = verzoekStappen();
    } catch (const RekenFout &) {
        afloop = Afloop::Gestopt;
    } catch (const HerleiEinde &) {
        throw;
    } catch (const std::exception &) {
        afloop = Afloop::Gestopt;
    }
    if (afloop == Afloop::Gestopt)
        meldingsregel();
    schrijfAntwoord();
}

void HerleiBatch::toon(bool zichtbaar)
{
    m_state.Zichtbaar = zichtbaar;
    m_venster->toon(*this, zichtbaar);
}

void HerleiBatch::verwerkGebeurtenissen()
{
    m_venster->verwerkGebeurtenissen();
    if (m_gesloten)
        throw HerleiEinde();
}

void HerleiBatch::VensterGesloten()
{
    m_gesloten = true;
    std::string reden;
    m_uitvoer.sluit(reden);
}

HerleiBatch::Afloop HerleiBatch::verzoekStappen()
{
    HerleiState &s = m_state;
    wisSnelheidsantwoord(s);

    // A distance request, or another member than the request before: the
    // coordinates are checked and the distance computed anew; otherwise the
    // member's distance stays in TxtAfstand.
    const char eigen = soort();
    const double soortGetal = eigen >= '0' && eigen <= '9' ? eigen - '0' : voorloopGetal(std::string_view(&eigen, 1));
    const bool nieuweAfstand = soortGetal > 1 || !s.HeeftAntwoord ||
                               s.Verzoek.stuk(RekIn::Lidnummer) != s.Antwoord.lidnummer();
    if (nieuweAfstand)
        s.TxtAfstand.leeg();

    if (soort() == '0' || soort() == '2') {
        toon(false);
        s.Command5Enabled = false;
    } else if (soort() == '1' || soort() == '3') {
        s.Command5Enabled = true;
        toon(true);
    } else {
        s.Command5Enabled = true;
    }

    s.TxtEin[Ein::LatLiefhebber] = s.Verzoek.stuk(RekIn::LatLiefhebber);
    s.TxtEin[Ein::LonLiefhebber] = s.Verzoek.stuk(RekIn::LonLiefhebber);
    s.TxtEin[Ein::LatLosplaats] = s.Verzoek.stuk(RekIn::LatLosplaats);
    s.TxtEin[Ein::LonLosplaats] = s.Verzoek.stuk(RekIn::LonLosplaats);

    if (soort() != '2' && soort() != '3') {
        if (!zetMomenten())
            return Afloop::Gestopt;
        if (soort() == '0' && !m_zonTijdenBerekend) {
            RekenZonTijden(s, m_meldingen);
            m_zonTijdenBerekend = true;
            if (s.Foutcode != 0)
                return Afloop::Gestopt;
        }
    }

    bool naarWachten = false;
    if (nieuweAfstand) {
        static constexpr struct
        {
            RekIn::Veld veld;
            Coordinaat::Index index;
        } kControles[] = {{RekIn::LatLosplaats, Coordinaat::LatLosplaats},
                          {RekIn::LonLosplaats, Coordinaat::LonLosplaats},
                          {RekIn::LatLiefhebber, Coordinaat::LatLiefhebber},
                          {RekIn::LonLiefhebber, Coordinaat::LonLiefhebber}};
        for (const auto &c : kControles) {
            CheckGPS(s, s.Verzoek.stuk(c.veld), c.index);
            if (s.Foutcode != 0)
                return Afloop::Klaar; // no message in any kind
        }
        BerekenAfstand(s);
        if (s.Foutcode != 0)
            return Afloop::Gestopt;
        verwerkGebeurtenissen();
        if (soort() == '2')
            return Afloop::Klaar;
        if (soort() == '3') {
            naarWachten = true;
        } else if (voorloopGetal(s.Antwoord.lidnummer()) == 0) {
            // The first request of the run (the window's rule set "06/07",
            // which would skip this, can never be selected).
            RekenZonTijden(s, m_meldingen);
            m_zonTijdenBerekend = true;
            if (s.Foutcode != 0)
                return Afloop::Gestopt;
        }
    }

    if (!naarWachten) {
        RekenSnelheid(s);
        if (s.Foutcode != 0)
            return Afloop::Gestopt;
        verwerkGebeurtenissen();
    }

    if (soort() == '1' || soort() == '3') {
        // The answers so far are in the file while the user looks.
        std::string reden;
        if (!m_uitvoer.schrijfUit(reden))
            uitvoerMislukt(reden);
    }
    while (soort() == '1' || soort() == '3') {
        m_venster->wachtOpGebruiker(*this);
        if (m_gesloten)
            throw HerleiEinde();
    }
    return Afloop::Klaar;
}

// Fills the moment fields from the request; false with the code of the
// first moment that is no valid date and time.
bool HerleiBatch::zetMomenten()
{
    HerleiState &s = m_state;
    const int jaar = verzoekJaar(s.Verzoek.stuk(RekIn::Jaar));

    s.Foutcode = 19;
    const std::string_view lossing = s.Verzoek.stuk(RekIn::Lossing);
    const auto losdatum = verzoekMoment(*m_dagen, lossing, jaar, true);
    if (!losdatum)
        return false;
    s.TxtEin[Ein::Losdatum].zetDatum(dagVan(*losdatum));
    // The request's year is the release's; a moment across 31 December from
    // it lies in the year before or after.
    const int losmaand = tweeCijfersUit(lossing.data() + 2);
    const auto jaarVan = [&](std::string_view moment) {
        return moment.size() < 4 ? jaar : jaar + JaarVerschuiving(tweeCijfersUit(moment.data() + 2), losmaand);
    };

    for (const auto &m : kMomenten) {
        s.Foutcode = m.code;
        const std::string_view tekst = s.Verzoek.stuk(m.bron);
        const auto moment = verzoekMoment(*m_dagen, tekst, jaarVan(tekst), false);
        if (!moment)
            return false;
        s.TxtEin[m.veld].zetMoment(*moment);
    }

    const char klok = s.Verzoek.stuk(RekIn::Kloktype)[0];
    s.OptKlok = klok == '1' ? Kloktype::Computer : klok == '2' ? Kloktype::Elektronisch : Kloktype::Mechanisch;
    return true;
}

void HerleiBatch::meldingsregel()
{
    if (soort() != '1')
        return;
    const std::string tekst = HerleiFoutTekst(m_state.Foutcode);
    if (!tekst.empty())
        m_meldingen.melding(tekst);
}

void HerleiBatch::VolgendVerzoek()
{
    m_state.Verzoek.zetVeld(RekIn::Soort, soort() == '3' ? "2" : "0");
}

bool HerleiBatch::VensterStappen(std::initializer_list<Stap> stappen)
{
    HerleiState &s = m_state;
    int melden = 0; // the code whose text is shown
    bool goed = true;
    bool snelheid = false;
    for (const Stap stap : stappen) {
        // A refused distance has had its own message.
        goed = stap != Stap::Afstand || coordinatenVoorAfstand();
        if (!goed)
            break;
        snelheid = snelheid || stap == Stap::Snelheid;
        goed = vensterStap(stap);
        if (!goed) {
            melden = s.Foutcode;
            break;
        }
    }
    s.Foutcode = 0;
    for (const int code : m_stapCodes)
        if (code != 0) {
            s.Foutcode = code;
            break;
        }
    if (s.Foutcode != 0 && s.Foutcode != kCodeExtreemVerloop) {
        // Speeds just computed go again while another step's failure
        // stands: its text says why.
        const int eigen = m_stapCodes[std::size_t(Stap::Snelheid)];
        if (snelheid && (eigen == 0 || eigen == kCodeExtreemVerloop))
            melden = s.Foutcode;
        wisSnelheid();
    }
    if (melden != 0) {
        const std::string tekst = HerleiFoutTekst(melden);
        if (!tekst.empty())
            m_meldingen.melding(tekst);
    }
    return goed;
}

bool HerleiBatch::vensterStap(Stap stap)
{
    HerleiState &s = m_state;
    try {
        switch (stap) {
        case Stap::ZonTijden:
            RekenZonTijden(s, m_meldingen);
            break;
        case Stap::Afstand:
            BerekenAfstand(s);
            break;
        case Stap::Snelheid: {
            // A moment the speed step cannot read would count as the zero
            // moment there and give some other code, or none.
            bool leesbaar = true;
            for (const auto &m : kMomenten)
                if (leesbaar && !s.TxtEin[m.veld].moment()) {
                    s.Foutcode = m.code;
                    leesbaar = false;
                }
            if (leesbaar)
                RekenSnelheid(s);
            break;
        }
        case Stap::Aantal:
            break;
        }
    } catch (const HerleiEinde &) {
        throw;
    } catch (const std::exception &) {
        // The step stopped with the code it set last.
    }
    m_stapCodes[std::size_t(stap)] = s.Foutcode;
    return s.Foutcode == 0;
}

bool HerleiBatch::coordinatenVoorAfstand()
{
    for (const auto &c : kCoordinaten) {
        const std::string &tekst = m_state.TxtEin[c.veld].tekst();
        if (HeeftCoordinaatVorm(tekst))
            continue;
        const std::string wat = isLeegNaBijsnijden(tekst)
                                    ? std::string("Geen co\xF6rdinaat bij ") + c.naam + "."
                                    : "\"" + tekst + "\" bij " + c.naam + " is geen co\xF6rdinaat.";
        m_meldingen.toon(wat + "\n\nEen co\xF6rdinaat is een teken + of -, graden, minuten en seconden (elk twee "
                               "cijfers), een komma en de tienden, zoals +520000,0.",
                         "Ongeldig co\xF6rdinaat", HerleiMeldingen::Soort::Fout);
        return false;
    }
    return true;
}

// Every result of the speed step, also those only shown.
void HerleiBatch::wisSnelheid()
{
    HerleiState &s = m_state;
    wisSnelheidsantwoord(s);
    for (Veld *v : {&s.TxtSnelheidMetNeut, &s.TxtSnelheidZonderNeut, &s.TxtEin[Ein::Verloop],
                    &s.TxtEin[Ein::MaxVerloop], &s.TxtEin[Ein::VerloopNaStraf]})
        v->leeg();
}

void HerleiBatch::BouwAntwoord()
{
    HerleiState &s = m_state;
    RekUitRecord &a = s.Antwoord;
    a.zetVeld(RekUit::Verzoek, s.Verzoek.tekst());
    // One member's requests share a distance; a speed's two copies are one
    // number: their fields are written once.
    const auto afstand = s.TxtAfstand.eenheden();
    if (!afstand || !m_vorigeAfstand || afstand->eenheden != m_vorigeAfstand->eenheden ||
        afstand->decimalen != m_vorigeAfstand->decimalen) {
        a.zetVeld(RekUit::Afstand, antwoordGetal(s.TxtAfstand));
        m_vorigeAfstand = afstand;
        m_vorigAfstandVeld = a.stuk(RekUit::Afstand);
    } else {
        a.zetVeld(RekUit::Afstand, m_vorigAfstandVeld);
    }
    a.zetVeld(RekUit::Snelheid1, antwoordGetal(s.TxtSnelheid));

    const auto moment = s.TxtZuivTijd.gezetMoment();
    const auto netto = s.TxtZuivereTijd.nettoTijd();
    const bool positief = voorloopGetal(a.stuk(RekUit::Snelheid1)) >= 0;
    char cijfersNetto[14]; // the digits of the net arrival, once
    bool nettoGeschreven = false;
    if (s.TxtZuivTijd.isLeeg() || s.TxtZuivereTijd.isLeeg()) {
        // No net arrival: the field stays blank.
        a.zetVeld(RekUit::ZuivereTijd1, {});
    } else if (netto && moment) {
        char tijd[17];
        momentCijfers(cijfersNetto, *moment);
        nettoGeschreven = netto->moment == *moment;
        tienCijfers(tijd, cijfersNetto);
        fractie(tijd + 10, positief ? netto->miljoensten : 999999 - netto->miljoensten);
        a.zetVeld(RekUit::ZuivereTijd1, {tijd, sizeof tijd});
    } else {
        const std::string &zuiver = s.TxtZuivTijd.tekst();   // DD-MM-YYYY HH:MM:SS
        const std::string &tekst = s.TxtZuivereTijd.tekst(); // DDMMYYYYHHMMSS.ffffff
        std::string tijd;
        tijd.append(deel(zuiver, 0, 2)).append(deel(zuiver, 3, 2)).append(deel(zuiver, 11, 2));
        tijd.append(deel(zuiver, 14, 2)).append(deel(zuiver, 17, 2));
        if (positief) {
            tijd += rechts(tekst, 7);
        } else {
            tijd += '.';
            cijfersErbij(tijd, 999999 - geheelOf0(rechts(tekst, 6)), 6);
        }
        a.zetVeld(RekUit::ZuivereTijd1, tijd);
    }

    const char code[3] = {char('0' + s.Foutcode / 100 % 10), char('0' + s.Foutcode / 10 % 10),
                          char('0' + s.Foutcode % 10)};
    a.zetVeld(RekUit::Foutcode, {code, 3});
    const auto snelheid = s.TxtSnelheid.eenheden(), snelheid2 = s.TxtSnelheid2.eenheden();
    if (snelheid && snelheid2 && snelheid->eenheden == snelheid2->eenheden && snelheid->decimalen == snelheid2->decimalen)
        a.zetVeld(RekUit::Snelheid2, a.stuk(RekUit::Snelheid1));
    else
        a.zetVeld(RekUit::Snelheid2, antwoordGetal(s.TxtSnelheid2));
    if (s.TxtZuivereTijd.isLeeg()) {
        a.zetVeld(RekUit::ZuivereTijd2, {});
    } else if (netto) {
        char tijd[17];
        if (!nettoGeschreven)
            momentCijfers(cijfersNetto, netto->moment);
        tienCijfers(tijd, cijfersNetto);
        fractie(tijd + 10, netto->miljoensten);
        a.zetVeld(RekUit::ZuivereTijd2, {tijd, sizeof tijd});
    } else {
        const std::string &tekst = s.TxtZuivereTijd.tekst();
        std::string tijd(deel(tekst, 0, 4));
        tijd += rechts(tekst, 13);
        a.zetVeld(RekUit::ZuivereTijd2, tijd);
    }
    a.zetVeld(RekUit::NFVlag, s.ChkNF ? "N" : "");
    s.HeeftAntwoord = true;
}

void HerleiBatch::schrijfAntwoord()
{
    if (!m_uitvoer.isOpen())
        throw HerleiEinde();
    BouwAntwoord();
    std::string reden;
    if (!m_uitvoer.schrijfRegel(m_state.Antwoord.tekst(), reden))
        uitvoerMislukt(reden);
}

std::string HerleiFoutTekst(int code)
{
    struct Tekst
    {
        int code;
        const char *tekst;
        std::size_t breedte; // filled with blanks to this width
    };
    static constexpr Tekst kTeksten[] = {
        {5, "Ongeldige kloktijd", 47},
        {6, "ongeldige aanslagtijd moederklok", 47},
        {7, "ongeldige afslagtijdtijd moederklok", 47},
        {10, "afslagtijd valt voor aanslagtijd", 46},
        {11, "afslagtijd valt voor lossingstijd", 46},
        {12, "constateringstijd valt voor aanslagtijd", 46},
        {13, "constateringstijd valt na afslagtijd", 46},
        {14, "constateringstijd valt voor lossingstijd", 46},
        {15, "snelheid groter dan 2500 meter/min", 46},
        {16, "extreem verloop   > 3600 sec", 46},
        {17, "er zijn meer dan 7 dagen tussen lossingsdag en constateringsdag ", 0},
        {19, "Ongeldige losdatum", 46},
        {20, "Ongeldige lostijd", 46},
        {21, "Ongeldige afslagtijd liefhebber", 46},
        {22, "Ongeldige Latitude liefhebber", 46},
        {23, "Ongeldige Longitude liefhebber", 46},
        {24, "Ongeldige Latitude losplaats", 46},
        {25, "Ongeldige Longitude losplaats", 46},
        {26, "fout in berekenen zon op/onder", 46},
        {27, "fout in berekenen afstand", 46},
        {28, "fout in berekenen snelheid", 46},
        {29, "ongeldig teken in Liefhebber Latitude", 46},
        {30, "ongeldig teken in Liefhebber Longitude", 46},
        {31, "ongeldig teken in Losplaats Latitude", 46},
        {32, "ongeldig teken in Losplaats Longitude", 46},
        {33, "ongeldige afstand", 46},
        {34, "minuten of seconde groter dan 59 in veld LH Latitude ", 0},
        {35, "minuten of seconde groter dan 59 in veld LH Longitude", 0},
        {36, "minuten of seconde groter dan 59 in veld LP Latitude ", 0},
        {37, "minuten of seconde groter dan 59 in veld LP Longitude", 0},
    };
    const auto opBreedte = [](std::string t, std::size_t breedte) {
        if (t.size() < breedte)
            t.append(breedte - t.size(), ' ');
        return t;
    };
    if (code == 0 || code > 37)
        return opBreedte(kOnverwacht, 45);
    for (const Tekst &t : kTeksten)
        if (t.code == code)
            return opBreedte(t.tekst, t.breedte);
    return {};
}
