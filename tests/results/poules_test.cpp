#include "results/poules.h"

#include "base/lidnummer.h"
#include "frame/instellingen.h"

#include "contextfixture.h"

#include <gtest/gtest.h>

namespace {

// A prize row: place, member, marking number, order among the member's
// birds and the speed it is ranked by. The shown speed is left blank, as
// for a neutralised bird, so that only the speed complement can give
// it.
UitslagRij rij(int plaats, const QString &lid, int getekende, int snelste, double snelheid)
{
    UitslagRij r;
    r.Plaatscijfer = plaats;
    const Lidnummer nummer = Lidnummer::Uit(lid);
    r.Vernr = nummer.vernr;
    r.Lidnr = nummer.lidnr;
    r.Getekende = getekende;
    r.Snelste = snelste;
    r.Snelheidscomplement = QString::number(9999 - snelheid, 'f', 6).replace('.', ',').rightJustified(11);
    return r;
}

struct PouleTest : ContextTest
{
    std::vector<UitslagRij> rijen;
    PouleInvoer invoer;

    void SetUp() override
    {
        ContextTest::SetUp();
        invoer.vluchtcode = "B01";
        invoer.losplaats = "Quievrain";
        invoer.losdatum = "14-06-2025";
        invoer.clubKop = " 1234   De Zwaluw Aalten";
    }

    void poule(int i, int soort, std::initializer_list<const char *> param, int inleg, int totaal,
               const QString &code = "A", const QString &waarborg = "")
    {
        Instellingen &s = *inst;
        s.UitkeringsSoort[std::size_t(i)] = soort;
        std::array<QString, 31> *velden[] = {&s.UitkeringParam1, &s.UitkeringParam2, &s.UitkeringParam3,
                                             &s.UitkeringParam4, &s.UitkeringParam5};
        int j = 0;
        for (const char *p : param)
            (*velden[j++])[std::size_t(i)] = QString::fromLatin1(p);
        s.UitkeringsCode[std::size_t(i)] = code;
        s.Waarborg[std::size_t(i)] = waarborg;
        invoer.inleg[std::size_t(i)] = inleg;
        invoer.heeftInlegRij[std::size_t(i)] = true;
        invoer.omschrijving[std::size_t(i)] = QStringLiteral("Poul%1").arg(i);
        invoer.pouleTotaal[std::size_t(i)] = totaal;
    }

    void inzet(const QString &lid, int i, int aantal) { invoer.deelnames[lid][std::size_t(i)] = aantal; }

    // n members with one prize bird each, the first the fastest, each
    // entered once in poule 1.
    void leden(int n)
    {
        for (int k = 1; k <= n; ++k) {
            const QString lid = QStringLiteral("1234%1").arg(k, 4, 10, QLatin1Char('0'));
            rijen.push_back(rij(k, lid, 1, 1, 1500 - k));
            inzet(lid, 1, 1);
        }
    }

    PouleBerekening bereken()
    {
        PouleBerekening b(*inst, msg);
        b.Bereken(rijen, invoer);
        return b;
    }
};

// Each prize as "poule/place/kind/member/amount".
QStringList prijzen(const PouleBerekening &b)
{
    QStringList uit;
    for (const PoulePrijs &p : b.Prijzen())
        uit << QStringLiteral("%1/%2/%3/%4/%5").arg(p.PouleNr).arg(p.Plaatscijfer).arg(p.PrijsOver, p.Lidnummer).arg(p.Bedrag);
    return uit;
}

// Each entry as "poule/member/series: places".
QStringList series(const PouleBerekening &b)
{
    QStringList uit;
    for (const PouleSerie &s : b.Series())
        uit << QStringLiteral("%1/%2/%3: %4 %5 %6 %7")
                   .arg(s.PouleNr)
                   .arg(s.Lidnummer)
                   .arg(s.SerieNr)
                   .arg(s.Plaatscijfer[0])
                   .arg(s.Plaatscijfer[1])
                   .arg(s.Plaatscijfer[2])
                   .arg(s.Plaatscijfer[3]);
    return uit;
}

// Which birds play and how they form series, by the series kind and the
// way the stake counts; one member's prize birds in order of place.
TEST_F(PouleTest, EntriesAndSeries)
{
    const struct
    {
        const char *naam;
        int soort, inlegPer, inzet;
        QList<int> getekend; // marking number of the bird at place 1, 2, ...
        QStringList verwacht;
    } gevallen[] = {
        {"no series, two entries: the birds marked 1 and 2",
         0,
         0,
         2,
         {1, 3, 2},
         {"3/12340001/1: 1 0 0 0", "3/12340001/3: 3 0 0 0"}},
        {"undesignated 3, stake per series, 2 series: marks 1..6 in threes by place",
         2,
         1,
         2,
         {1, 2, 7, 3, 4, 5, 9, 6},
         {"3/12340001/1: 1 2 4 0", "3/12340001/2: 5 6 8 0"}},
        {"designated 2: marks 1-2 series 1, 3-4 series 2; series 1 has one bird",
         4,
         0,
         4,
         {3, 1, 5, 4},
         {"3/12340001/2: 1 4 0 0", "3/12340001/1: 2 0 0 0"}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        rijen.clear();
        for (int k = 0; k < g.getekend.size(); ++k)
            rijen.push_back(rij(k + 1, "12340001", g.getekend[k], k + 1, 1500 - k));
        invoer.deelnames.clear();
        inzet("12340001", 3, g.inzet);
        inst->SerieSoort[3] = g.soort;
        inst->SerieInlegPer[3] = g.inlegPer;
        poule(3, 0, {}, 0, 0);
        const PouleBerekening b = bereken();
        EXPECT_EQ(series(b), g.verwacht);
        if (g.soort == 4) { // the lone bird's speed is the series' total
            EXPECT_NEAR(b.Series()[1].TotSnelheidInv, 9999.999 - 1499, 1e-3);
        }
    }
}

// Series found in a state the entry rules exclude say so and the filling
// goes on: a first slot without a speed, a bird beyond the series' size, a
// full series (whose bird is left out).
TEST_F(PouleTest, SeriesStatesThatCannotBe)
{
    const struct
    {
        const char *naam;
        int soort;
        QList<int> getekend;
        QList<double> snelheden;
        QStringList meldingen;
        QString serie; // places of the member's first series
    } gevallen[] = {
        {"first slot without a speed", 1, {1, 2}, {0, 1400}, {"Fout 1 bij schrijven serie-bestand"}, "1 2 0 0"},
        {"a third bird in a designated series of two",
         4,
         {1, 2, 2},
         {1500, 1400, 1300},
         {"Fout 2 bij schrijven serie-bestand"},
         "1 2 3 0"},
        {"a fourth bird in a designated series of three",
         5,
         {1, 2, 3, 3},
         {1500, 1400, 1300, 1200},
         {"Fout 3 bij schrijven serie-bestand"},
         "1 2 3 4"},
        {"a fifth bird in a full series of four",
         6,
         {1, 2, 3, 4, 4},
         {1500, 1400, 1300, 1200, 1100},
         {"Fout 3 bij schrijven serie-bestand"},
         "1 2 3 4"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        rijen.clear();
        for (int k = 0; k < g.getekend.size(); ++k)
            rijen.push_back(rij(k + 1, "12340001", g.getekend[k], k + 1, g.snelheden[k]));
        inzet("12340001", 1, 9);
        inst->SerieSoort[1] = g.soort;
        poule(1, 0, {}, 0, 0);
        for (const QString &m : g.meldingen)
            msg.expect(m);
        const PouleBerekening b = bereken();
        EXPECT_EQ(series(b).value(0), "1/12340001/1: " + g.serie);
    }
}

// A neutralised bird has no shown speed; it still fills its slot with the
// speed it is ranked by, and its series ranks by the true total.
TEST_F(PouleTest, NeutralisedBirdCountsInItsSeriesByItsRankingSpeed)
{
    inst->SerieSoort[2] = 1; // undesignated 2
    inst->SerieInlegPer[2] = 1;
    poule(2, 2, {"60", "40"}, 100, 2, "B");
    rijen = {rij(1, "12340001", 1, 1, 1456.789), rij(2, "12340002", 1, 1, 1450), rij(3, "12340001", 2, 2, 1420.5),
             rij(4, "12340002", 2, 2, 1380.25)};
    rijen[3].NeutralisatieFaktor = u"N";
    inzet("12340001", 2, 1);
    inzet("12340002", 2, 1);
    const PouleBerekening b = bereken(); // no "Fout" message: no slot is taken for empty
    ASSERT_EQ(b.Series().size(), 2u);
    EXPECT_FLOAT_EQ(b.Series()[1].Snelheid[1], 1380.25f);
    EXPECT_NEAR(b.Series()[1].TotSnelheidInv, 9999.999 - 2830.25, 1e-3);
    EXPECT_EQ(prijzen(b), (QStringList{"2/1/P/12340001/120", "2/2/P/12340002/80"}));
    EXPECT_EQ(b.SerieRegels().mid(6),
              (QStringList{" 02 Poul2  " + QString(20, ' ') + "   1    1    1 1456,789    3    2 1420,500" +
                               QString(3 * 2 + 2 * 8 + 2 * 4 + 2 * 3 + 2, ' ') + " 2877,289   1.20",
                           " 02 Poul2  " + QString(20, ' ') + "   1    2    1 1450,000    4    2 1380,250" +
                               QString(3 * 2 + 2 * 8 + 2 * 4 + 2 * 3 + 2, ' ') + " 2830,250   0.80"}));
    EXPECT_TRUE(b.HeeftSerieRegels());
}

// The payout kinds, each on a pot made of stakes and entries or a guarantee.
TEST_F(PouleTest, PotsAndPayouts)
{
    const struct
    {
        const char *naam;
        int soort;
        std::initializer_list<const char *> param;
        int inleg, totaal, leden;
        const char *waarborg;
        QStringList verwacht;
    } gevallen[] = {
        {"1 op 4, 20 entries",
         1,
         {"4"},
         50,
         20,
         20,
         "",
         {"1/1/P/12340001/200", "1/2/P/12340002/200", "1/3/P/12340003/200", "1/4/P/12340004/200", "1/5/P/12340005/200"}},
        {"1 op 4, 21 entries: the sixth gets what is left",
         1,
         {"4"},
         50,
         21,
         21,
         "",
         {"1/1/P/12340001/200", "1/2/P/12340002/200", "1/3/P/12340003/200", "1/4/P/12340004/200", "1/5/P/12340005/200",
          "1/6/P/12340006/50"}},
        {"1 op 4, fewer prize birds than prizes: the rest remains",
         1,
         {"4"},
         50,
         20,
         3,
         "",
         {"1/1/P/12340001/200", "1/2/P/12340002/200", "1/3/P/12340003/200", "1/9999/O//400"}},
        {"50/30/20 of 999: the third prize is cut to what is left",
         2,
         {"50", "30", "20"},
         999,
         1,
         5,
         "",
         {"1/1/P/12340001/500", "1/2/P/12340002/300", "1/3/P/12340003/199"}},
        {"percentages with no rest percentage: prizes of 0 after the fourth",
         2,
         {"40", "20", "10", "10", "0"},
         100,
         10,
         6,
         "",
         {"1/1/P/12340001/400", "1/2/P/12340002/200", "1/3/P/12340003/100", "1/4/P/12340004/100", "1/5/P/12340005/0",
          "1/6/P/12340006/0", "1/9999/O//200"}},
        {"fixed amounts, the fifth for the rest",
         3,
         {"300", "200", "100", "0", "50"},
         100,
         10,
         7,
         "",
         {"1/1/P/12340001/300", "1/2/P/12340002/200", "1/3/P/12340003/100", "1/4/P/12340004/0", "1/5/P/12340005/50",
          "1/6/P/12340006/50", "1/7/P/12340007/50", "1/9999/O//250"}},
        {"date poule on the 14th: the first entry placed 14 or later", 4, {}, 100, 20, 20, "", {"1/14/P/12340014/2000"}},
        {"date poule without such an entry", 4, {}, 100, 20, 13, "", {"1/9999/O//2000"}},
        {"natura 3", 5, {"3"}, 100, 10, 5, "", {"1/1/P/12340001/0", "1/2/P/12340002/0", "1/3/P/12340003/0", "1/9999/O//1000"}},
        {"natura without a pot: nothing in kind", 5, {"3"}, 0, 10, 5, "", {}},
        {"not paid out", 0, {"3"}, 100, 10, 5, "", {"1/9999/O//1000"}},
        {"a guarantee above the pot raises it",
         1,
         {"4"},
         50,
         2,
         5,
         "1000",
         {"1/1/P/12340001/200", "1/2/P/12340002/200", "1/3/P/12340003/200", "1/4/P/12340004/200", "1/5/P/12340005/200"}},
        {"a guarantee and no entries: only the remainder", 1, {"4"}, 50, 0, 0, "700", {"1/9999/O//700"}},
        {"a parameter that is not a number counts as 0",
         1,
         {"4x"},
         50,
         4,
         2,
         "",
         {"1/1/P/12340001/0", "1/2/P/12340002/0", "1/9999/O//200"}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        rijen.clear();
        invoer.deelnames.clear();
        for (int i = 1; i <= 30; ++i) {
            inst->UitkeringsSoort[std::size_t(i)] = 0;
            inst->UitkeringParam1[std::size_t(i)].clear();
        }
        leden(g.leden);
        poule(1, g.soort, g.param, g.inleg, g.totaal, "A", QString::fromLatin1(g.waarborg));
        EXPECT_EQ(prijzen(bereken()), g.verwacht);
    }
}

// The won amounts and poule codes reach the rows; an empty code leaves a
// blank, so that the later codes stay at their poule's position.
TEST_F(PouleTest, WinningsAndCodesOnTheRows)
{
    leden(3);
    rijen.push_back(rij(0, "12340009", 1, 1, 1000)); // no place: no entry
    inzet("12340009", 1, 1);
    for (const QString lid : {"12340001", "12340002", "12340003"}) {
        inzet(lid, 2, 1);
        inzet(lid, 3, 1);
    }
    poule(1, 1, {"2"}, 50, 3, "A");               // 150: 100 and 50
    poule(2, 5, {"1"}, 100, 3, "");               // in kind to the fastest, no code
    poule(3, 3, {"25", "25", "25"}, 100, 3, "C"); // 25 to each
    const PouleBerekening b = bereken();
    EXPECT_EQ(rijen[0].Poules, "A C" + QString(22, '-'));
    EXPECT_DOUBLE_EQ(rijen[0].Bedrag, 1.25);
    EXPECT_EQ(rijen[1].Poules, "A-C" + QString(22, '-'));
    EXPECT_DOUBLE_EQ(rijen[1].Bedrag, 0.75);
    EXPECT_EQ(rijen[2].Poules, "--C" + QString(22, '-'));
    EXPECT_TRUE(rijen[2].MetPoules);
    EXPECT_FALSE(rijen[3].MetPoules);
    EXPECT_TRUE(rijen[3].Poules.isEmpty());
    // The series tab lists prizes of poules with series only: its headings
    // stand alone.
    EXPECT_EQ(b.SerieRegels().size(), 6);
    EXPECT_FALSE(b.HeeftSerieRegels());
}

TEST(PouleBedrag, CentsNeverCut)
{
    EXPECT_EQ(PouleBerekening::CentenTekst(5), "   0.05");
    EXPECT_EQ(PouleBerekening::CentenTekst(1250), "  12.50");
    EXPECT_EQ(PouleBerekening::CentenTekst(0), "   0.00");
    EXPECT_EQ(PouleBerekening::CentenTekst(999999), "9999.99");
    EXPECT_EQ(PouleBerekening::CentenTekst(1000000), "10000.00");
}

} // namespace
