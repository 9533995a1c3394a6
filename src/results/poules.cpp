/*
 * Works out the side bets (poules) of a flight: it groups the birds into series, shares out each
 * poule's pot and marks the winning birds in the result. Bereken runs these steps in a fixed
 * order, since each reads what the one before left in the members m_series and m_prijzen. Settings
 * decide per poule how series are formed and how the pot is paid. The free functions at the end
 * connect this to the database: two read stakes and names, and one writes the finished series and
 * prizes. Amounts are whole cents until they reach the result rows.
 */
#include "results/poules.h"

#include "base/messages.h"
#include "base/numberformat.h"
#include "base/verutil2.h"
#include "frame/datmod.h"
#include "frame/instellingen.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A payout parameter, guarantee or day: all digits, else 0.
qint64 getal(const QString &tekst)
{
    // A row of digits too long for a qint64 gives 0 as well, because toLongLong returns 0 when it
    // fails.
    return IsNumeriek(tekst) ? tekst.toLongLong() : 0;
}

// The bars keep the parts apart: without them poule 1 with member "23" and poule 12 with member
// "3" would share a key.
QString sleutel(int poule, const QString &lid, int serie)
{
    return QString::number(poule) + QLatin1Char('|') + lid + QLatin1Char('|') + QString::number(serie);
}

// Fixed notation with three decimals and the decimal comma.
QString vast3(double waarde)
{
    // The sign is put in front here, taken from the value itself.
    QString tekst = roundedDigits(waarde, 3).replace(QLatin1Char('.'), QLatin1Char(','));
    return waarde < 0 ? QLatin1Char('-') + tekst : tekst;
}

// Slots 2 to 4 count as empty while their speed is 0.
bool leeg(const PouleSerie &s, int slot)
{
    // Slots count from 0, so slot 1 holds the second bird. The speed alone decides whether a slot
    // is taken, not the place or the marking number.
    return s.Snelheid[std::size_t(slot)] == 0;
}

// Place, marking number and speed of one bird share the same index in three arrays, so they are
// written together here.
void zetInSlot(PouleSerie &s, int slot, const UitslagRij &rij, float snelheid)
{
    s.Plaatscijfer[std::size_t(slot)] = rij.Plaatscijfer;
    s.Getekende[std::size_t(slot)] = rij.Getekende;
    s.Snelheid[std::size_t(slot)] = snelheid;
}

} // namespace

// Adds in double to limit rounding errors; empty slots hold 0 and change nothing.
double PouleSerie::TotaleSnelheid() const
{
    double som = 0;
    for (float s : Snelheid)
        som += double(s);
    return som;
}

PouleBerekening::PouleBerekening(const Instellingen &instellingen, MessageService &messages)
    : m_inst(instellingen), m_messages(messages)
{}

// Turns the stored complement back into a speed: 8766.544 gives 9999 - 8766.544 = 1232.456,
// rounded to three decimals so that noise from the subtraction can't decide a ranking. A text that
// can't be read as a number gives 0.
float PouleBerekening::Rangsnelheid(const UitslagRij &rij)
{
    double complement = 0;
    try {
        complement = TekstNaarDouble(rij.Snelheidscomplement);
    } catch (const KorvelError &) {
        return 0;
    }
    const double snelheid = 9999.0 - complement;
    return float(std::floor(snelheid * 1000 + 0.5) / 1000);
}

// Works on the digits, without floating point. Padding to three digits makes sure one stands
// before the point: 5 becomes "005" and then "0.05", 12345 becomes "123.45", and -5 becomes
// "-0.05".
QString PouleBerekening::CentenTekst(qint64 centen)
{
    QString cijfers = QString::number(centen < 0 ? -centen : centen).rightJustified(3, QLatin1Char('0'));
    cijfers.insert(cijfers.size() - 2, QLatin1Char('.'));
    if (centen < 0)
        cijfers.prepend(QLatin1Char('-'));
    return RechtsUitgelijndOngeknipt(cijfers, 7);
}

// Everything from an earlier run is cleared first, so the same object can calculate again. The
// rows are read for the series and only changed in the last step.
void PouleBerekening::Bereken(std::vector<UitslagRij> &rijen, const PouleInvoer &invoer)
{
    m_series.clear();
    m_serieIndex.clear();
    m_prijzen.clear();
    m_serieRegels.clear();
    m_gewonnenSerie = false;
    MaakSeries(rijen, invoer);
    BerekenPrijzen(invoer);
    PrijzenInUitslag(rijen);
}

// Returns null when the series doesn't exist. The pointer leads into the vector m_series, so it is
// no longer valid once NieuweSerie adds an element; the callers return straight after doing that.
PouleSerie *PouleBerekening::zoekSerie(int poule, const QString &lid, int serie)
{
    const auto it = m_serieIndex.constFind(sleutel(poule, lid, serie));
    return it == m_serieIndex.cend() ? nullptr : &m_series[*it];
}

// Starts a series with its first bird in slot 0. The index entry is made before the push, when the
// size of the vector is still the position the new element will get.
void PouleBerekening::NieuweSerie(int poule, int serie, const UitslagRij &rij, float snelheid)
{
    PouleSerie s;
    s.PouleNr = poule;
    s.Lidnummer = rij.Lidnummer();
    s.SerieNr = serie;
    zetInSlot(s, 0, rij, snelheid);
    m_serieIndex.insert(sleutel(poule, s.Lidnummer, serie), m_series.size());
    m_series.push_back(std::move(s));
}

// Hands each bird to every poule it plays in, in the order of the rows. That order matters: it
// decides which birds share an unassigned series and which bird sits in slot 0, whose place later
// stands for the whole series.
void PouleBerekening::MaakSeries(const std::vector<UitslagRij> &rijen, const PouleInvoer &invoer)
{
    // Each poule's series kind, series size and whether a stake counts per
    // series, looked up once.
    struct Soort
    {
        int soort = 0;
        int grootte = 0;
        int factor = 1;
    };
    // Poules are numbered from 1, so element 0 is unused here and in the arrays of the input.
    std::array<Soort, kAantalPoules + 1> soorten{};
    for (int i = 1; i <= kAantalPoules; ++i) {
        Soort &s = soorten[std::size_t(i)];
        s.soort = m_inst.GetSerieSoort(i);
        if (s.soort == 1 || s.soort == 4)
            s.grootte = 2;
        else if (s.soort == 2 || s.soort == 5)
            s.grootte = 3;
        else if (s.soort == 3 || s.soort == 6)
            s.grootte = 4;
        // With a stake per series, one stake covers as many birds as the series holds: 2 stakes on
        // series of 3 let marking numbers 1 to 6 play.
        s.factor = m_inst.GetSerieInlegPer(i) == 1 ? s.grootte : 1;
    }
    // The highest marking number that plays in any poule of any member: a
    // bird above it needs no lookup of its member.
    int hoogste = 0;
    for (const std::array<int, kAantalPoules + 1> &deelname : invoer.deelnames)
        for (int i = 1; i <= kAantalPoules; ++i)
            hoogste = std::max(hoogste, deelname[std::size_t(i)] * soorten[std::size_t(i)].factor);
    QString lid; // the lookup key, made in one room for every row
    for (const UitslagRij &rij : rijen) {
        // A bird without a place plays in no poule.
        if (rij.Plaatscijfer <= 0 || rij.Getekende > hoogste)
            continue;
        // Club number followed by member number, the form in which the entries are keyed.
        // std::copy returns where the first part ended, and the second starts there.
        lid.resize(rij.Vernr.size() + rij.Lidnr.size());
        std::copy(rij.Lidnr.cbegin(), rij.Lidnr.cend(), std::copy(rij.Vernr.cbegin(), rij.Vernr.cend(), lid.begin()));
        const auto deelname = invoer.deelnames.constFind(lid);
        if (deelname == invoer.deelnames.cend())
            continue;
        // The ranking speed, so that a neutralised bird (shown without a
        // speed) takes its place in a series like any other; read once the
        // bird plays.
        std::optional<float> snelheid;
        for (int i = 1; i <= kAantalPoules; ++i) {
            const Soort &s = soorten[std::size_t(i)];
            // The member's first entries-many marked pigeons play.
            if ((*deelname)[std::size_t(i)] * s.factor < rij.Getekende)
                continue;
            if (!snelheid)
                snelheid = Rangsnelheid(rij);
            if (s.soort == 0) {
                // Without series each bird is an entry of its own, with the row's Snelste as its
                // series number.
                NieuweSerie(i, rij.Snelste, rij, *snelheid);
            } else if (s.soort >= 1 && s.soort <= 3) {
                VoegOnaangewezenSerieToe(i, s.grootte, rij, *snelheid);
            } else if (s.soort >= 4 && s.soort <= 6) {
                VoegAangewezenSerieToe(i, s.grootte, rij, *snelheid);
            }
        }
    }
    // Done after all birds are placed, since each one changes its series' total. The subtraction
    // turns the order round, so an ascending sort puts the fastest first: a total of 3000 gives
    // 6999.999, one of 2500 gives 7499.999.
    for (PouleSerie &s : m_series)
        s.TotSnelheidInv = 9999.999 - s.TotaleSnelheid();
}

// Puts the bird in the member's first series that still has room, whatever its marking number.
// With series of 2, the first two birds fill series 1 and the third opens series 2. If all 899
// numbers are full, the bird is left out without a message.
void PouleBerekening::VoegOnaangewezenSerieToe(int poule, int grootte, const UitslagRij &rij, float snelheid)
{
    for (int s = 1; s <= 899; ++s) {
        PouleSerie *serie = zoekSerie(poule, rij.Lidnummer(), s);
        if (!serie) {
            NieuweSerie(poule, s, rij, snelheid);
            return;
        }
        // Only reported; the bird is still placed by the checks that follow.
        if (leeg(*serie, 0))
            m_messages.showMessage(QStringLiteral("Fout 1 bij schrijven serie-bestand"));
        if (leeg(*serie, 1)) {
            zetInSlot(*serie, 1, rij, snelheid);
            return;
        }
        if (leeg(*serie, 2)) {
            if (grootte >= 3) {
                zetInSlot(*serie, 2, rij, snelheid);
                return;
            }
            // A series of two is full here, so the search goes on with the next number.
            continue;
        }
        // For series of three this is false, and the loop moves on by itself to the next number.
        if (leeg(*serie, 3) && grootte == 4) {
            zetInSlot(*serie, 3, rij, snelheid);
            return;
        }
    }
}

// Here the marking number fixes the series, so birds marked next to each other belong together
// even when others arrive in between. Within the series the slots fill in row order.
void PouleBerekening::VoegAangewezenSerieToe(int poule, int grootte, const UitslagRij &rij, float snelheid)
{
    // Division rounded up: with series of 3, marking numbers 1 to 3 give series 1 and number 4
    // gives (3 + 4 - 1) / 3 = 2.
    const int s = (grootte + rij.Getekende - 1) / grootte;
    PouleSerie *serie = zoekSerie(poule, rij.Lidnummer(), s);
    if (!serie) {
        NieuweSerie(poule, s, rij, snelheid);
        return;
    }
    if (leeg(*serie, 0))
        m_messages.showMessage(QStringLiteral("Fout 1 bij schrijven serie-bestand"));
    if (leeg(*serie, 1)) {
        zetInSlot(*serie, 1, rij, snelheid);
    } else if (leeg(*serie, 2)) {
        // More birds than the series holds are reported, yet the bird is still written to the
        // slot.
        if (grootte < 3)
            m_messages.showMessage(QStringLiteral("Fout 2 bij schrijven serie-bestand"));
        zetInSlot(*serie, 2, rij, snelheid);
    } else if (leeg(*serie, 3)) {
        if (grootte < 4)
            m_messages.showMessage(QStringLiteral("Fout 3 bij schrijven serie-bestand"));
        zetInSlot(*serie, 3, rij, snelheid);
    } else {
        m_messages.showMessage(QStringLiteral("Fout 3 bij schrijven serie-bestand"));
    }
}

// Goes through the poules one by one. For each it sets the pot, works out the amounts for its
// payout kind, pays the entries from the fastest down while money is left, and records what
// remains. The report heading is added even when nobody wins.
void PouleBerekening::BerekenPrijzen(const PouleInvoer &invoer)
{
    m_serieRegels << invoer.clubKop << QString()
                  << QStringLiteral(" Specificatie gewonnen series op vlucht: ") + invoer.vluchtcode +
                         QLatin1Char(' ') + invoer.losplaats + QLatin1Char(' ') + invoer.losdatum
                  << QString()
                  << QStringLiteral(
                         " Poule     Naam                Spel   PC  Get Snelheid   PC  Get Snelheid   PC  Get "
                         "Snelheid   PC  Get Snelheid Tot.Snlh Bedrag ")
                  << QString();

    // The entries in the order of the index "OpSnelheid": poule, then the
    // highest total speed first; equal totals by member and series number.
    std::vector<const PouleSerie *> volgorde;
    volgorde.reserve(m_series.size());
    for (const PouleSerie &s : m_series)
        volgorde.push_back(&s);
    // Member and series number settle equal totals, so that the outcome doesn't depend on how
    // std::sort treats equal elements.
    std::sort(volgorde.begin(), volgorde.end(), [](const PouleSerie *a, const PouleSerie *b) {
        if (a->PouleNr != b->PouleNr)
            return a->PouleNr < b->PouleNr;
        if (a->TotSnelheidInv != b->TotSnelheidInv)
            return a->TotSnelheidInv < b->TotSnelheidInv;
        if (a->Lidnummer != b->Lidnummer)
            return a->Lidnummer < b->Lidnummer;
        return a->SerieNr < b->SerieNr;
    });

    // The first two characters of the release date, used as a number by payout kind 4.
    const qint64 dag = getal(invoer.losdatum.left(2));
    auto begin = volgorde.cbegin();
    for (int i = 1; i <= kAantalPoules; ++i) {
        const qint64 inleg = invoer.inleg[std::size_t(i)];
        // The pot is the stake times the number of stakes, raised to the guarantee when it falls
        // short: 25 times 40 gives 1000, and a guarantee of 1500 makes it 1500.
        qint64 pot = inleg * invoer.pouleTotaal[std::size_t(i)];
        const qint64 waarborg = getal(m_inst.GetWaarborg(i));
        if (pot < waarborg)
            pot = waarborg;

        const int soort = m_inst.GetUitkeringsSoort(i);
        const std::array<qint64, 5> p{getal(m_inst.GetUitkeringParam1(i)), getal(m_inst.GetUitkeringParam2(i)),
                                      getal(m_inst.GetUitkeringParam3(i)), getal(m_inst.GetUitkeringParam4(i)),
                                      getal(m_inst.GetUitkeringParam5(i))};
        qint64 bedrag = 0;
        std::array<qint64, 5> a{};
        if (soort == 1) {
            // Kind 1 pays the same multiple of the stake to each winner.
            bedrag = inleg * p[0];
        } else if (soort == 2) {
            for (std::size_t j = 0; j < 5; ++j)
                a[j] = (pot * p[j] + 50) / 100;
        } else if (soort == 3) {
            // Kind 3 takes the parameters as amounts, where kind 2 above takes them as percentages
            // of the pot, rounded half up: 33 percent of 1050 is 346.5 and pays 347.
            a = p;
        } else if (soort == 4) {
            bedrag = pot;
        }
        const qint64 aantal = p[0]; // prizes in kind

        // The sort placed a poule's entries next to each other, so they form one range that starts
        // where the previous poule's ended.
        auto eind = begin;
        while (eind != volgorde.cend() && (*eind)->PouleNr == i)
            ++eind;
        int t = 0;
        for (auto it = begin; it != eind && pot > 0; ++it) {
            const PouleSerie &entry = **it;
            if (soort == 1 || soort == 2 || soort == 3) {
                if (soort != 1) {
                    ++t;
                    // From the sixth winner on, the fifth amount is repeated until the pot is
                    // empty.
                    bedrag = a[std::size_t(std::min(t, 5) - 1)];
                }
                // The last winner gets what is left: a pot of 1000 with prizes of 300 pays 300,
                // 300, 300 and 100.
                const qint64 prijs = pot < bedrag ? pot : bedrag;
                pot -= prijs;
                SchrijfPrijs(invoer, i, &entry, prijs, QStringLiteral("P"));
            } else if (soort == 4) {
                // Passes over entries whose first bird has a place below the day of the month. On
                // the 12th the fastest entry with place 12 or higher takes the whole pot, and
                // emptying it ends the loop.
                if (entry.Plaatscijfer[0] >= dag) {
                    const qint64 prijs = pot;
                    pot = 0;
                    SchrijfPrijs(invoer, i, &entry, prijs, QStringLiteral("P"));
                }
            } else if (soort == 5) {
                ++t;
                // A number of 0 means no limit. The pot is not touched, so it is recorded below as
                // left over in full.
                if (aantal == 0 || t <= aantal)
                    SchrijfPrijs(invoer, i, &entry, 0, QStringLiteral("P"));
            }
        }
        begin = eind;
        // Money nobody won is kept as a row without a winner, so that the poule's rows still add
        // up to its pot.
        if (pot > 0)
            SchrijfPrijs(invoer, i, nullptr, pot, QStringLiteral("O"));
    }
}

// Records one prize and, for a winner in a poule with series, adds a line to the series report. A
// null winner means money left over, which gets place 9999 and no member. A series is known by its
// first bird, so the prize carries that bird's place and marking number.
void PouleBerekening::SchrijfPrijs(const PouleInvoer &invoer, int poule, const PouleSerie *winnaar, qint64 bedrag,
                                   const QString &soort)
{
    PoulePrijs prijs;
    prijs.PouleNr = poule;
    prijs.Plaatscijfer = winnaar ? winnaar->Plaatscijfer[0] : 9999;
    prijs.PrijsOver = soort;
    prijs.Lidnummer = winnaar ? winnaar->Lidnummer : QString();
    prijs.Getekende = winnaar ? winnaar->Getekende[0] : 0;
    prijs.Bedrag = bedrag;
    m_prijzen.push_back(prijs);

    // Poules without series and money left over do not appear in the series report.
    if (!winnaar || m_inst.GetSerieSoort(poule) <= 0)
        return;
    QString regel = QLatin1Char(' ') + QString::number(poule).rightJustified(2, QLatin1Char('0')) + QLatin1Char(' ');
    if (invoer.heeftInlegRij[std::size_t(poule)])
        regel += invoer.omschrijving[std::size_t(poule)].leftJustified(6, QLatin1Char(' '));
    regel += QLatin1Char(' ') + invoer.namen.value(winnaar->Lidnummer).leftJustified(20, QLatin1Char(' '));
    regel += QLatin1Char(' ') + RechtsUitgelijndOngeknipt(QString::number(winnaar->SerieNr), 3);
    // Goes over all four slots whatever the series size, to keep the columns after them aligned; a
    // speed of 0 prints as blanks.
    for (std::size_t k = 0; k < 4; ++k) {
        const int plaats = winnaar->Plaatscijfer[k];
        const int get = winnaar->Getekende[k];
        const float snelheid = winnaar->Snelheid[k];
        regel += QLatin1Char(' ') + AantalOfLeeg(plaats, 4);
        regel += QLatin1Char(' ') + AantalOfLeeg(get, 4);
        regel += QLatin1Char(' ') + RechtsUitgelijndOngeknipt(snelheid == 0 ? QString() : vast3(double(snelheid)), 8);
    }
    regel += QLatin1Char(' ') + RechtsUitgelijndOngeknipt(vast3(winnaar->TotaleSnelheid()), 8);
    regel += CentenTekst(bedrag);
    m_serieRegels << regel;
    m_gewonnenSerie = true;
}

// Matches prizes to birds by place. In a series only the first bird has its place in the prize, so
// the others get no mark for it.
void PouleBerekening::PrijzenInUitslag(std::vector<UitslagRij> &rijen) const
{
    QHash<int, std::vector<const PoulePrijs *>> perPlaats;
    for (const PoulePrijs &p : m_prijzen)
        perPlaats[p.Plaatscijfer].push_back(&p);
    for (UitslagRij &rij : rijen) {
        // Cleared for every row first. A bird without a prize keeps its amount and codes as they
        // were, so MetPoules tells whether they count.
        rij.MetPoules = false;
        const auto it = perPlaats.constFind(rij.Plaatscijfer);
        if (rij.Plaatscijfer <= 0 || it == perPlaats.cend())
            continue;
        QString codes(kAantalPoules, QLatin1Char('-'));
        qint64 som = 0;
        for (const PoulePrijs *p : *it) {
            // An empty code leaves a blank, so position i stays poule i.
            const QString code = m_inst.GetUitkeringsCode(p->PouleNr);
            codes[p->PouleNr - 1] = code.isEmpty() ? QLatin1Char(' ') : code.at(0);
            som += p->Bedrag;
        }
        rij.MetPoules = true;
        // Here the cents become whole units: 1250 gives 12.5.
        rij.Bedrag = double(som) * 0.01;
        rij.Poules = codes;
    }
}

// ----- the data module's side --------------------------------------------------------------

void LeesPouleInleg(TDM &dm, int niveau, PouleInvoer &invoer)
{
    Table &t = dm.tbPoulInleg;
    if (!t.exists())
        return;
    t.ensureOpen();
    // Read on its own, not as the detail of the poule levels.
    const bool aan = dm.dsPoulNivs.isEnabled();
    // Switched off together with the index so that the loop meets the rows of all levels; both are
    // put back at the end, since other users of the table rely on them.
    dm.dsPoulNivs.setEnabled(false);
    const QString index = t.indexName();
    t.setIndexName(QString());
    const int fNiveau = t.fieldIndex(QStringLiteral("Niveau"));
    const int fPoule = t.fieldIndex(QStringLiteral("Poule"));
    const int fInleg = t.fieldIndex(QStringLiteral("Inleg"));
    const int fOmschrijving = t.fieldIndex(QStringLiteral("Omschrijving"));
    for (t.first(); !t.eof(); t.next()) {
        if (t.fieldAt(fNiveau).asInteger() != niveau)
            continue;
        const int poule = t.fieldAt(fPoule).asInteger();
        // The number is used as an array index below, so a row outside 1 to kAantalPoules has to
        // be dropped.
        if (poule < 1 || poule > kAantalPoules)
            continue;
        // Only poules with a row at this level are written; the others keep what the caller put
        // in. If a poule has two such rows, the later one wins.
        invoer.inleg[std::size_t(poule)] = t.fieldAt(fInleg).asInteger();
        invoer.omschrijving[std::size_t(poule)] = t.fieldAt(fOmschrijving).asString();
        invoer.heeftInlegRij[std::size_t(poule)] = true;
    }
    t.setIndexName(index);
    dm.dsPoulNivs.setEnabled(aan);
}

// Keyed by club number followed by member number, the same form as the member number of a series,
// which is how the report finds its names. Without a member table the result is empty and the
// names print as blanks.
QHash<QString, QString> LeesLedennamen(TDM &dm)
{
    QHash<QString, QString> namen;
    Table &t = dm.tbLeden;
    if (!t.exists())
        return namen;
    t.ensureOpen();
    const int vernr = t.fieldIndex(QStringLiteral("Vernr"));
    const int lidnr = t.fieldIndex(QStringLiteral("Lidnr"));
    const int naam = t.fieldIndex(QStringLiteral("Naam"));
    // Read apart from the cursor, which stays where it stands; only these
    // three fields fetched.
    quint64 velden = 0;
    for (int veld : {vernr, lidnr, naam})
        if (veld >= 0 && veld < 64)
            velden |= quint64(1) << veld;
    for (RowReader rij(t, velden); rij.next();) {
        QString lid = rij.text(vernr).toString();
        lid += rij.text(lidnr);
        namen.insert(lid, rij.text(naam).toString());
    }
    return namen;
}

// Replaces the contents of both tables with the outcome of the calculation, in one transaction, so
// that series and prizes always belong to the same run. Call it after Bereken.
void SchrijfPouletabellen(TDM &dm, const PouleBerekening &berekening)
{
    Table &series = dm.tbSeries;
    Table &prijzen = dm.tbPrijzen;
    for (Table *t : {&series, &prijzen})
        t->openAsDefined();
    // A table that is empty and stays so is left alone: emptying it would
    // still cost a commit with its syncs.
    QList<Table *> teSchrijven;
    if (!berekening.Series().empty() || !series.isEmpty())
        teSchrijven << &series;
    if (!berekening.Prijzen().empty() || !prijzen.isEmpty())
        teSchrijven << &prijzen;
    if (teSchrijven.isEmpty())
        return;
    TableTransaction transactie(teSchrijven);
    // A table missing from this list is empty and has nothing to store, so its loop below inserts
    // nothing outside the transaction.
    for (Table *t : std::as_const(teSchrijven))
        t->emptyTable();

    // Rows by field position, the fields found once.
    const auto index = [](Table &tabel, const QString &naam) { return std::size_t(tabel.fieldIndex(naam)); };
    // One row is reused for all inserts, so each pass has to set every field it uses, or the
    // previous entry's value would remain. The positions are used unchecked, so the field names
    // must exist in the table.
    std::vector<RowValue> rij(std::size_t(series.fieldCount()));
    const std::size_t sPoule = index(series, QStringLiteral("PouleNr"));
    const std::size_t sLid = index(series, QStringLiteral("Lidnummer"));
    const std::size_t sSerie = index(series, QStringLiteral("SerieNr"));
    const std::size_t sTotaal = index(series, QStringLiteral("TotSnelheidInv"));
    std::array<std::size_t, 4> sPlaats{}, sGetekende{}, sSnelheid{};
    for (std::size_t k = 0; k < 4; ++k) {
        // The fields are numbered 1 to 4, the slots 0 to 3.
        const QString n = QString::number(k + 1);
        sPlaats[k] = index(series, QStringLiteral("Plaatscijfer") + n);
        sGetekende[k] = index(series, QStringLiteral("Getekende") + n);
        sSnelheid[k] = index(series, QStringLiteral("Snelheid") + n);
    }
    for (const PouleSerie &s : berekening.Series()) {
        rij[sPoule] = RowValue::number(s.PouleNr);
        rij[sLid] = RowValue::of(s.Lidnummer);
        rij[sSerie] = RowValue::number(s.SerieNr);
        rij[sTotaal] = RowValue::ofReal(s.TotSnelheidInv);
        for (std::size_t k = 0; k < 4; ++k) {
            rij[sPlaats[k]] = RowValue::number(s.Plaatscijfer[k]);
            rij[sGetekende[k]] = RowValue::number(s.Getekende[k]);
            rij[sSnelheid[k]] = RowValue::ofReal(double(s.Snelheid[k]));
        }
        series.insertRow(rij);
    }

    // The row is sized for the other table and reset, so no value of the last series ends up in a
    // prize.
    rij.assign(std::size_t(prijzen.fieldCount()), RowValue());
    const std::size_t pPoule = index(prijzen, QStringLiteral("PouleNr"));
    const std::size_t pPlaats = index(prijzen, QStringLiteral("Plaatscijfer"));
    const std::size_t pSoort = index(prijzen, QStringLiteral("PrijsOver"));
    const std::size_t pLid = index(prijzen, QStringLiteral("Lidnummer"));
    const std::size_t pGetekende = index(prijzen, QStringLiteral("Getekende"));
    const std::size_t pBedrag = index(prijzen, QStringLiteral("Bedrag"));
    for (const PoulePrijs &p : berekening.Prijzen()) {
        rij[pPoule] = RowValue::number(p.PouleNr);
        rij[pPlaats] = RowValue::number(p.Plaatscijfer);
        rij[pSoort] = RowValue::of(p.PrijsOver);
        rij[pLid] = RowValue::of(p.Lidnummer);
        rij[pGetekende] = RowValue::number(p.Getekende);
        // Stored in whole cents, unlike the amount in the result rows.
        rij[pBedrag] = RowValue::number(p.Bedrag);
        prijzen.insertRow(rij);
    }
    transactie.commit();
}
