/*
 * Works out and lays out two text reports of a flight: the prize distribution by poule and the
 * payment statement by participant. LaadKosten and LeesDeelnemers read the database tables into
 * plain structures; MaakPrijsverdeling and MaakBetaalstaat work on such structures without
 * touching a table and return the finished lines. Amounts are whole cents in 64 bits. The columns
 * line up by fixed widths, so a changed width has to be carried through the heading, the rows and
 * the sum line alike.
 */
#include "results/betaalstaat.h"

#include "base/cijfers.h"
#include "base/lidnummer.h"
#include "base/verutil2.h"
#include "frame/datmod.h"
#include "frame/instellingen.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

QString BedragTekst(qint64 centen)
{
    QString tekst;
    VoegBedragToe(tekst, centen);
    return tekst;
}

// Writes at uit and returns the position after the last character, without a closing zero; the
// caller provides the room. The amount fills at least 7 positions and a minus follows it: 1234
// gives "  12.34" and -1234 gives "  12.34-", so the digits stay in line and only the sign sticks
// out.
char *SchrijfBedrag(char *uit, qint64 centen, int breedte)
{
    // The digits of the absolute value, at least three, the point before
    // the last two; written from the right.
    char buffer[32];
    char *einde = buffer + sizeof buffer;
    char *p = einde;
    const bool negatief = centen < 0;
    // Negated as an unsigned number, because the lowest qint64 has no positive counterpart.
    const quint64 waarde = negatief ? quint64(0) - quint64(centen) : quint64(centen);
    // Zero writes no digits at all, so the amount comes out as blanks only.
    if (centen != 0) {
        p = CijfersVoor(p, waarde % 100, 2);
        *--p = '.';
        p = CijfersVoor(p, waarde / 100);
    }
    const qsizetype lengte = einde - p;
    const qsizetype kern = qMax<qsizetype>(7, lengte) + (negatief ? 1 : 0);
    // First the blanks up to 7, then those up to breedte. For 1234 at width 10 that is 2 + 3, for
    // -1234 it is 2 + 2 because the minus takes a position; both end up 10 long.
    const qsizetype blanco = qMax<qsizetype>(0, 7 - lengte) + qMax<qsizetype>(0, breedte - kern);
    std::memset(uit, ' ', std::size_t(blanco));
    uit += blanco;
    std::memcpy(uit, p, std::size_t(lengte));
    uit += lengte;
    if (negatief)
        *uit++ = '-';
    return uit;
}

void VoegBedragToe(QString &regel, qint64 centen, int breedte)
{
    // A negative width counts as 0, and kBedragRuimte adds the room for the amount itself, since a
    // long amount may exceed breedte.
    QVarLengthArray<char, 64> tekst(qMax(breedte, 0) + kBedragRuimte);
    regel.append(QLatin1StringView(tekst.data(), SchrijfBedrag(tekst.data(), centen, breedte) - tekst.data()));
}

// The prizes are taken by value because they are sorted here; the caller keeps his own order.
QStringList MaakPrijsverdeling(const PrijsverdelingInvoer &invoer, std::vector<PoulePrijs> prijzen)
{
    const RapportKop &kop = invoer.kop;
    QStringList regels{kop.clubKop,
                       QString(),
                       QStringLiteral(" Prijsverdeling voor vlucht: ") + kop.vluchtcode + QLatin1Char(' ') +
                           kop.losplaats + QLatin1Char(' ') + kop.losdatum,
                       QString(),
                       QStringLiteral(" Aantal deelnemers:") + invoer.aantalDeelnemers +
                           QStringLiteral("   Aantal duiven:") + invoer.aantalDuiven,
                       QString(),
                       QStringLiteral(" Poule      Gezet  Gewonnen op plaatscijfers:"),
                       QString()};

    // The prize table's key order: poule, then place (the remainder, 9999, last).
    std::stable_sort(prijzen.begin(), prijzen.end(), [](const PoulePrijs &a, const PoulePrijs &b) {
        // Equal poule and place keep the order in which they came in, as the sort is stable.
        return a.PouleNr != b.PouleNr ? a.PouleNr < b.PouleNr : a.Plaatscijfer < b.Plaatscijfer;
    });
    // 17 blanks, as wide as the poule number, description and stake count with their separators,
    // so that continuation lines stay under the first one.
    const QString blanco = QLatin1Char(' ') + QString(2, QLatin1Char(' ')) + QLatin1Char(' ') +
                           QString(8, QLatin1Char(' ')) + QLatin1Char(' ') + QString(4, QLatin1Char(' '));
    QString kolommen;
    QString plaatsen;
    // No poule has been started yet, so the first prize has nothing to write out.
    int huidig = -1;
    int telling = 0;
    // Writes nothing without places, so a poule with only a remainder gets no empty line before
    // it.
    auto schrijfPlaatsen = [&]() {
        if (!plaatsen.isEmpty())
            regels << kolommen + QLatin1Char(' ') + plaatsen;
        plaatsen.clear();
    };
    for (const PoulePrijs &p : prijzen) {
        if (p.PouleNr != huidig) {
            if (huidig >= 0)
                schrijfPlaatsen();
            plaatsen.clear();
            telling = 0;
            huidig = p.PouleNr;
            // Only the index is kept within the arrays; the number printed is the poule's own.
            const std::size_t i = std::size_t(qBound(0, huidig, kAantalPoules));
            const QString omschrijving = invoer.heeftInlegRij[i] ? invoer.omschrijving[i] : QString();
            kolommen = QLatin1Char(' ') + QString::number(huidig).rightJustified(2, QLatin1Char('0')) +
                       QLatin1Char(' ') + omschrijving.leftJustified(8, QLatin1Char(' ')) + QLatin1Char(' ') +
                       RechtsUitgelijndOngeknipt(QString::number(invoer.pouleTotaal[i]), 4);
        }
        // Ten places fit on a line: 23 places give lines of 10, 10 and 3. The eleventh first
        // writes out the full line and then counts as number 1 of the next, which starts with
        // blanks instead of the poule's data.
        if (++telling > 10) {
            schrijfPlaatsen();
            kolommen = blanco;
            telling = 1;
        }
        if (p.PrijsOver == QLatin1String("O")) {
            // A remainder after places gets a line of its own under them. Without waiting places
            // it uses the prefix as it stands, so a poule with only a remainder still shows its
            // number and description.
            if (!plaatsen.isEmpty()) {
                schrijfPlaatsen();
                kolommen = blanco;
            }
            regels << kolommen + QLatin1Char(' ') + QLatin1Char(' ') + QStringLiteral("    over: ") +
                          PouleBerekening::CentenTekst(p.Bedrag);
            telling = 0;
        } else {
            plaatsen += RechtsUitgelijndOngeknipt(QString::number(p.Plaatscijfer), 4) + QLatin1Char(' ');
        }
    }
    // The loop writes a line only when something follows it, so the last one is written here.
    schrijfPlaatsen();
    return regels;
}

const Kosten::Niveau &Kosten::Van(int niveau) const
{
    // Static, because a reference to it is returned and must outlive the call.
    static const Niveau geen;
    // The smaller bound keeps the index within the array even if aantalNiveaus was set higher than
    // MaxNiveaus.
    return niveau >= 1 && niveau <= qMin(aantalNiveaus, MaxNiveaus) ? niveaus[std::size_t(niveau)] : geen;
}

Kosten LaadKosten(TDM &dm, const Instellingen &instellingen, qint64 vrachtgeld, int aantalNiveaus)
{
    Kosten kosten;
    kosten.aantalNiveaus = qBound(0, aantalNiveaus, Kosten::MaxNiveaus);
    // The list counts from 0 and the levels from 1: index 2 is level 3, and both index 0 and -1,
    // nothing chosen, give level 1.
    kosten.vrachtNiveau = qMax(1, instellingen.cbVrachtkostenNiveau.ItemIndex + 1);

    // The stakes of every level and poule, in one walk.
    QHash<int, std::array<qint64, Kosten::AantalPoules + 1>> inleg;
    Table &poulInleg = dm.tbPoulInleg;
    // Without this table the stakes stay zero and the other costs are still loaded.
    if (poulInleg.exists()) {
        poulInleg.ensureOpen();
        const bool aan = dm.dsPoulNivs.isEnabled();
        dm.dsPoulNivs.setEnabled(false);
        const int fNiveau = poulInleg.fieldIndex(QStringLiteral("Niveau"));
        const int fPoule = poulInleg.fieldIndex(QStringLiteral("Poule"));
        const int fInleg = poulInleg.fieldIndex(QStringLiteral("Inleg"));
        for (poulInleg.first(); !poulInleg.eof(); poulInleg.next()) {
            const int poule = poulInleg.fieldAt(fPoule).asInteger();
            // Poules outside the range are skipped, since the number is used as an index. The
            // first stake of a level creates its array with zeros.
            if (poule >= 1 && poule <= Kosten::AantalPoules)
                inleg[poulInleg.fieldAt(fNiveau).asInteger()][std::size_t(poule)] = poulInleg.fieldAt(fInleg).asInteger();
        }
        dm.dsPoulNivs.setEnabled(aan);
    }

    Table &tabel = dm.tbStdKosten;
    // Without standard costs the levels stay empty, stakes included, as these are copied only in
    // the walk below.
    if (!tabel.exists())
        return kosten;
    tabel.ensureOpen();
    for (tabel.first(); !tabel.eof(); tabel.next()) {
        const int n = tabel.integer(QStringLiteral("Niveau"));
        // aantalNiveaus was limited above, so this check also keeps the index within the array.
        if (n < 1 || n > kosten.aantalNiveaus)
            continue;
        Kosten::Niveau &k = kosten.niveaus[std::size_t(n)];
        k.inlegDuif = tabel.integer(QStringLiteral("InlegDuif"));
        k.inlegLiefh = tabel.integer(QStringLiteral("InlegLiefh"));
        k.uitslag = tabel.integer(QStringLiteral("Uitslag"));
        k.klok = tabel.integer(QStringLiteral("Klok"));
        k.rekenen = tabel.integer(QStringLiteral("Rekenen"));
        k.onkostDuif = tabel.integer(QStringLiteral("OnkostDuif"));
        k.onkostLiefh = tabel.integer(QStringLiteral("OnkostLiefh"));
        // Freight is put on one level only, so that a pigeon entered at several levels is not
        // charged for it more than once.
        k.vracht = n == kosten.vrachtNiveau ? vrachtgeld : 0;
        k.poule = inleg.value(n);
    }
    return kosten;
}

QStringList MaakBetaalstaat(const BetaalstaatInvoer &invoer, const Kosten &kosten, const std::vector<PoulePrijs> &prijzen)
{
    const RapportKop &kop = invoer.kop;
    const bool samenspel = kop.groep == QLatin1String("S");
    QStringList regels{
        QLatin1Char(' ') + (samenspel ? QStringLiteral("Betaalstaat   spelsoort: Samenspel")
                                      : QStringLiteral("Betaalstaat   spelsoort: Vereniging")),
        kop.clubKop,
        QString(),
        QLatin1Char(' ') + kop.vluchtcode + QLatin1Char(' ') + kop.losplaats + QLatin1Char(' ') + kop.losdatum,
        QString(),
        QStringLiteral(" Lidnummer  Naam                 Mee Inv   Inleg Uitslag    Klok  Vracht Rek.gld. Onkost  "
                       "Poules Gewonnen Totaal"),
        QString()};

    // A member's prizes from all poules are added up beforehand; prizes without a member number
    // are credited to nobody.
    QHash<QString, qint64> gewonnen; // by member
    for (const PoulePrijs &p : prijzen)
        if (!p.Lidnummer.isEmpty())
            gewonnen[p.Lidnummer] += p.Bedrag;

    const int l = invoer.niveau;
    const Kosten::Niveau &k = kosten.Van(l);
    const bool vrachtNiveau = l == kosten.vrachtNiveau;
    // Taken from the freight level by way of Van, which gives an empty level if that number lies
    // beyond the loaded ones.
    const qint64 vrachtPerDuif = kosten.Van(kosten.vrachtNiveau).vracht;

    enum { Inleg, Uitslag, Klok, Vracht, Rekengeld, Onkost, Poules, Gewonnen, Totaal, Kolommen };
    std::array<qint64, Kolommen> totaal{};
    int deelnemers = 0;
    int meeTotaal = 0;
    int invTotaal = 0;
    for (const BetaalDeelnemer &d : invoer.deelnemers) {
        std::array<qint64, Kolommen> b{};
        int inv = 0;
        int mee = 0;
        // Freight goes by all pigeons of the participant, fly-ins included, and is also charged
        // without a row at the level: 12 pigeons at 150 cents make 1800.
        if (vrachtNiveau)
            b[Vracht] = d.Mee * vrachtPerDuif;
        // Apart from freight, a fly-in participant has only his pigeon count; other costs and
        // prizes stay zero.
        if (d.invliegduiven) {
            inv = d.Mee;
        } else if (d.heeftNiveau) {
            mee = d.niveauMee;
            // The fixed amounts per participant are due only with pigeons at the level. With 100
            // fixed and 25 a pigeon, 8 pigeons cost 300. The same condition decides who is counted
            // in the sum line.
            if (mee > 0) {
                b[Inleg] = k.inlegLiefh + mee * k.inlegDuif;
                b[Onkost] = k.onkostLiefh + mee * k.onkostDuif;
                ++deelnemers;
            }
            // Pigeons beyond the level count as fly-ins on the freight level only, the one
            // statement where freight is charged for them.
            if (vrachtNiveau && d.Mee > mee)
                inv = d.Mee - mee;
            b[Klok] = k.klok * d.klokken;
            b[Uitslag] = k.uitslag * d.uitslagen;
            b[Rekengeld] = k.rekenen * mee;
            // Entries times the stake of the poule: 3 entries at 50 and 2 at 100 add 350.
            for (int j = 1; j <= kAantalPoules; ++j)
                b[Poules] += d.p[std::size_t(j)] * k.poule[std::size_t(j)];
            b[Gewonnen] = gewonnen.value(d.Lidnummer);
            meeTotaal += mee;
        }
        invTotaal += inv;
        // What he owes less what he won. Costs of 1500 against 2000 won give -500, printed as
        // "5.00-", an amount in the participant's favour.
        b[Totaal] = b[Inleg] + b[Uitslag] + b[Klok] + b[Vracht] + b[Rekengeld] + b[Onkost] + b[Poules] - b[Gewonnen];
        // The Totaal column is added up like the others, so the sum line balances in the same way
        // as each row.
        for (int c = 0; c < Kolommen; ++c)
            totaal[std::size_t(c)] += b[std::size_t(c)];

        // The line made in one room: " NNNN.NNNN  name", the counts and
        // the amounts.
        QString regel;
        regel.reserve(128);
        const QStringView lid(d.Lidnummer);
        regel += QLatin1Char(' ');
        regel += Lidnummer::VernrVan(lid);
        regel += QLatin1Char('.');
        regel += Lidnummer::LidnrVan(lid);
        regel += QLatin1String("  ");
        regel += d.Naam;
        // The name's blanks and the figures gathered as bytes and appended
        // at once: a piece appended to the line costs more than the piece
        // itself.
        char cijfers[20 + 2 * (kAantalRuimte + 4) + Kolommen * (kBedragRuimte + 8)];
        // The name is filled up to 20 positions; a longer one gets no blanks and is not cut, which
        // shifts the rest of its line.
        char *c = std::fill_n(cijfers, std::max<qsizetype>(20 - d.Naam.size(), 0), ' ');
        for (int aantal : {mee, inv}) {
            *c++ = ' ';
            c = SchrijfAantalOfLeeg(c, aantal, 3);
        }
        for (int kolom = Inleg; kolom <= Totaal; ++kolom) {
            *c++ = ' ';
            const qint64 bedrag = b[std::size_t(kolom)];
            // A zero is left blank in the other amount columns, but Totaal always shows a figure,
            // in the same 7 positions.
            c = kolom == Totaal && bedrag == 0 ? std::copy_n("   0.00", 7, c) : SchrijfBedrag(c, bedrag);
        }
        regel.append(QLatin1StringView(cijfers, c - cijfers));
        regels << regel;
    }

    QString som = QLatin1Char(' ') + QStringLiteral("Totaal     ") +
                  RechtsUitgelijndOngeknipt(QString::number(deelnemers), 3) + QStringLiteral(" deelnemers       ") +
                  AantalOfLeeg(meeTotaal, 3) + QLatin1Char(' ') + AantalOfLeeg(invTotaal, 3);
    // Goes by the order of the enum, which therefore has to match the order of the headings.
    for (int c = Inleg; c <= Totaal; ++c)
        som += QLatin1Char(' ') + BedragTekst(totaal[std::size_t(c)]);
    regels << QString() << som;
    return regels;
}

std::vector<BetaalDeelnemer> LeesDeelnemers(TDM &dm, int niveau)
{
    Table &udp1 = dm.tbUDP1;
    Table &udp2 = dm.tbUDP2;
    Table &udp3 = dm.tbUDP3;
    for (Table *t : {&udp1, &udp2, &udp3})
        t->ensureOpen();
    // The state of each source is kept, so that one that was already off is not switched on at the
    // end.
    std::array<bool, 4> aan{};
    DataSource *bronnen[] = {&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4};
    for (std::size_t i = 0; i < 4; ++i) {
        aan[i] = bronnen[i]->isEnabled();
        bronnen[i]->setEnabled(false);
    }

    // Fields by position, found once: every row of the three tables is
    // read, only the fields used fetched.
    const auto velden = [](std::initializer_list<int> posities) {
        quint64 bits = 0;
        // A position outside 0 to 63 has no bit in the mask, and shifting by it would be
        // undefined.
        for (int p : posities)
            if (p >= 0 && p < 64)
                bits |= quint64(1) << p;
        return bits;
    };
    const int klokLid = udp3.fieldIndex(QStringLiteral("Lidnummer"));
    QHash<QString, int> klokken;
    // Each row of this table counts as one clock of its member.
    for (RowReader rij(udp3, velden({klokLid})); rij.next();)
        ++klokken[rij.text(klokLid).toString()];

    QHash<QString, BetaalDeelnemer> niveaus;
    std::array<int, kAantalPoules + 1> pVeld{};
    for (int j = 1; j <= kAantalPoules; ++j)
        pVeld[std::size_t(j)] = udp2.fieldIndex(QStringLiteral("P") + QString::number(j));
    const int niveauLid = udp2.fieldIndex(QStringLiteral("Lidnummer"));
    const int niveauNiveau = udp2.fieldIndex(QStringLiteral("Niveau"));
    const int niveauMee = udp2.fieldIndex(QStringLiteral("Mee"));
    const int niveauUitslagen = udp2.fieldIndex(QStringLiteral("Uitslagen"));
    quint64 niveauVelden = velden({niveauLid, niveauNiveau, niveauMee, niveauUitslagen});
    for (int j = 1; j <= kAantalPoules; ++j)
        niveauVelden |= velden({pVeld[std::size_t(j)]});
    for (RowReader rij(udp2, niveauVelden); rij.next();) {
        // Rows of all levels are read and the others dropped here, so a member has at most one
        // entry in the hash.
        if (rij.integer(niveauNiveau) != niveau)
            continue;
        BetaalDeelnemer n;
        n.heeftNiveau = true;
        n.niveauMee = rij.integer(niveauMee);
        n.uitslagen = rij.integer(niveauUitslagen);
        for (int j = 1; j <= kAantalPoules; ++j)
            n.p[std::size_t(j)] = rij.integer(pVeld[std::size_t(j)]);
        // The number is copied into a string because the text read is valid only until the next
        // row. A second row of the same member and level would replace the first.
        niveaus.insert(rij.text(niveauLid).toString(), n);
    }

    const int lidLid = udp1.fieldIndex(QStringLiteral("Lidnummer"));
    const int lidNaam = udp1.fieldIndex(QStringLiteral("Naam"));
    const int lidMee = udp1.fieldIndex(QStringLiteral("Mee"));
    const int lidInvlieg = udp1.fieldIndex(QStringLiteral("Invliegduiven"));
    std::vector<BetaalDeelnemer> deelnemers;
    for (RowReader rij(udp1, velden({lidLid, lidNaam, lidMee, lidInvlieg})); rij.next();) {
        const QString lid = rij.text(lidLid).toString();
        // Starts from the member's level data, or from a default entry if he has none, and then
        // adds his own fields. The participants keep the order of this walk.
        BetaalDeelnemer d = niveaus.value(lid);
        d.Lidnummer = lid;
        d.Naam = rij.text(lidNaam).toString();
        d.Mee = rij.integer(lidMee);
        d.invliegduiven = rij.text(lidInvlieg) == QLatin1String("1");
        d.klokken = klokken.value(lid);
        deelnemers.push_back(std::move(d));
    }
    for (std::size_t i = 0; i < 4; ++i)
        bronnen[i]->setEnabled(aan[i]);
    udp1.first();
    return deelnemers;
}
