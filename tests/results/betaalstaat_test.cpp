#include "results/betaalstaat.h"

#include <gtest/gtest.h>

namespace {

RapportKop kop()
{
    RapportKop k;
    k.groep = "V";
    k.clubKop = " 1234   De Zwaluw Aalten";
    k.vluchtcode = "B01";
    k.losplaats = "Quievrain";
    k.losdatum = "14-06-2025";
    return k;
}

PoulePrijs prijs(int poule, int plaats, const QString &lid, qint64 bedrag, const QString &soort = "P")
{
    PoulePrijs p;
    p.PouleNr = poule;
    p.Plaatscijfer = plaats;
    p.PrijsOver = soort;
    p.Lidnummer = lid;
    p.Bedrag = bedrag;
    return p;
}

TEST(Bedragen, StatementAmounts)
{
    const struct
    {
        qint64 centen;
        const char *tekst;
    } gevallen[] = {
        {5, "   0.05"},      {1250, "  12.50"},   {0, "       "},
        {-1250, "  12.50-"}, {999999, "9999.99"}, {1000000, "10000.00"},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(BedragTekst(g.centen), QString::fromLatin1(g.tekst)) << g.centen;
}

// Places ten to a line, the rest under blanks; the remainder on its own
// line; a poule that is not paid out shows only its remainder.
TEST(Prijsverdeling, PlacesTenToALineAndTheRemainder)
{
    PrijsverdelingInvoer in;
    in.kop = kop();
    in.aantalDeelnemers = "5";
    in.aantalDuiven = "15";
    in.pouleTotaal[1] = 24;
    in.heeftInlegRij[1] = true;
    in.omschrijving[1] = "Kop";
    in.pouleTotaal[4] = 6;
    std::vector<PoulePrijs> prijzen;
    prijzen.push_back(prijs(4, 9999, "", 1250, "O"));
    for (int p = 12; p >= 1; --p) // out of order: the list sorts by poule and place
        prijzen.push_back(prijs(1, p, "12340001", 100));
    prijzen.push_back(prijs(1, 9999, "", 5, "O"));
    const QString blanco(17, ' ');
    EXPECT_EQ(
        MaakPrijsverdeling(in, prijzen),
        (QStringList{" 1234   De Zwaluw Aalten", "", " Prijsverdeling voor vlucht: B01 Quievrain 14-06-2025", "",
                     " Aantal deelnemers:5   Aantal duiven:15", "", " Poule      Gezet  Gewonnen op plaatscijfers:", "",
                     " 01 Kop        24    1    2    3    4    5    6    7    8    9   10 ", blanco + "   11   12 ",
                     blanco + "      over:    0.05", " 04             6      over:   12.50"}));
}

struct BetaalstaatTest : ::testing::Test
{
    Kosten kosten;
    BetaalstaatInvoer in;
    std::vector<PoulePrijs> prijzen{prijs(1, 2, "12340001", 1500), prijs(2, 2, "12340001", 500),
                                    prijs(1, 9999, "", 150, "O")};

    void SetUp() override
    {
        Kosten::Niveau &n = kosten.niveaus[1];
        n.inlegDuif = 50;
        n.inlegLiefh = 100;
        n.uitslag = 25;
        n.klok = 30;
        n.rekenen = 10;
        n.onkostDuif = 5;
        n.onkostLiefh = 20;
        n.vracht = 15;
        n.poule[1] = 50;
        n.poule[2] = 100;
        kosten.vrachtNiveau = 1;
        in.kop = kop();
        in.niveau = 1;
        in.deelnemers = {deelnemer("12340001", "Jansen, H.", 5, false, 1, 5, 1, {3, 1}),
                         deelnemer("12340002", "Bakker, G.", 3, false, 2, 2, 0, {}),
                         deelnemer("12340003", "de Vries, J.", 2, true, 1, 2, 0, {}),
                         deelnemer("12340004", "Wolters, A.", 0, false, 0, 0, 0, {})};
    }

    static BetaalDeelnemer deelnemer(const QString &lid, const QString &naam, int mee, bool invlieg, int klokken,
                                     int niveauMee, int uitslagen, QList<int> p)
    {
        BetaalDeelnemer d;
        d.Lidnummer = lid;
        d.Naam = naam;
        d.Mee = mee;
        d.invliegduiven = invlieg;
        d.klokken = klokken;
        d.heeftNiveau = true;
        d.niveauMee = niveauMee;
        d.uitslagen = uitslagen;
        for (int j = 0; j < p.size(); ++j)
            d.p[std::size_t(j + 1)] = p[j];
        return d;
    }
};

// Worked out by hand: Jansen pays 3.50 stake (1.00 + 5 x 0.50), 0.25
// result, 0.30 clock, 0.75 freight (5 x 0.15), 0.50 computing, 0.45
// expenses, 2.50 poules (3 x 0.50 + 1.00) and won 20.00: he receives 11.75.
// Bakker sends 3 pigeons, 2 at the level: 1 fly-in pigeon, freight on 3.
// De Vries only sends fly-in pigeons: freight alone. Wolters pays nothing.
TEST_F(BetaalstaatTest, PerParticipantAndTotals)
{
    EXPECT_EQ(MaakBetaalstaat(in, kosten, prijzen),
              (QStringList{
                  " Betaalstaat   spelsoort: Vereniging",
                  " 1234   De Zwaluw Aalten",
                  "",
                  " B01 Quievrain 14-06-2025",
                  "",
                  " Lidnummer  Naam                 Mee Inv   Inleg Uitslag    Klok  Vracht Rek.gld. Onkost  Poules "
                  "Gewonnen Totaal",
                  "",
                  " 1234.0001  Jansen, H.             5        3.50    0.25    0.30    0.75    0.50    0.45    2.50   "
                  "20.00   11.75-",
                  " 1234.0002  Bakker, G.             2   1    2.00            0.60    0.45    0.20    0.30            "
                  "        3.55",
                  " 1234.0003  de Vries, J.               2                            0.30                           "
                  "         0.30",
                  " 1234.0004  Wolters, A.                                                                            "
                  "         0.00",
                  "",
                  " Totaal       2 deelnemers         7   3    5.50    0.25    0.90    1.50    0.70    0.75    2.50   "
                  "20.00    7.90-",
              }));
}

// A level above 12 has no costs and no freight; what was won still counts.
TEST_F(BetaalstaatTest, LevelAboveTwelveCostsNothing)
{
    in.niveau = 13;
    in.kop.groep = "S";
    in.kop.clubKop = " Samenspel Achterhoek";
    const QStringList regels = MaakBetaalstaat(in, kosten, prijzen);
    EXPECT_EQ(regels.value(0), " Betaalstaat   spelsoort: Samenspel");
    EXPECT_EQ(regels.value(7),
              " 1234.0001  Jansen, H.             5                                                            "
              "   20.00   20.00-");
    EXPECT_EQ(regels.value(9).right(7), "   0.00"); // de Vries: no freight off the freight level
}

// A name longer than its column and a count wider than its column stay
// whole and push the rest to the right; a short member number is shown as
// far as it goes.
TEST_F(BetaalstaatTest, LongNamesWideCountsAndShortNumbersAsTheyAre)
{
    in.deelnemers = {
        deelnemer("12340007", QString::fromUtf8("Van der Heijden-M\u00fcller, Zo\u00eb"), 1000, false, 0, 1000, 0, {}),
        deelnemer("1234", QString::fromUtf8("\u00d3mar"), 0, false, 0, 0, 0, {})};
    const QStringList regels = MaakBetaalstaat(in, kosten, {});
    const QString leeg(8, ' ');
    // 1.00 + 1000 x 0.50 stake, 1000 x 0.15 freight, 1000 x 0.10 computing,
    // 0.20 + 1000 x 0.05 expenses.
    EXPECT_EQ(regels.value(7), QString::fromUtf8(" 1234.0007  Van der Heijden-M\u00fcller, Zo\u00eb 1000    ") +
                                   "  501.00" + leeg + leeg + "  150.00" + "  100.00" + "   50.20" + leeg + leeg +
                                   "  801.20");
    EXPECT_EQ(regels.value(8), QString::fromUtf8(" 1234.  \u00d3mar") + QString(16, ' ') + "    " + "    " +
                                   leeg.repeated(8) + "    0.00");
    EXPECT_TRUE(regels.value(10).startsWith(QString(" Totaal       1 deelnemers") + QString(7, ' ') + "1000" + "    " +
                                            "  501.00"))
        << qPrintable(regels.value(10));
}

} // namespace
