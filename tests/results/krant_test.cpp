#include "results/krant.h"
#include "results/uitslaglijst.h"

#include "base/textfile.h"
#include "frame/instellingen.h"

#include "vluchtfixture.h"

namespace {

struct KrantTest : VluchtTest
{
    int volgnummer = 0;

    void SetUp() override
    {
        VluchtTest::SetUp();
        dm->tbUitslag.create(true);
        dm->tbUitslag.open();
    }

    // One bird of the result, in ranking order.
    void vogel(const QString &lidnr, const QString &naam, int mee, int snelste, int plaats)
    {
        Table &t = dm->tbUitslag;
        t.insert();
        t.setValue("Sleutel", QStringLiteral("%1").arg(++volgnummer, 6, 10, QLatin1Char('0')));
        t.setValue("Plaatscijfer", plaats);
        t.setValue("Vernr", "1234");
        t.setValue("Lidnr", lidnr);
        t.setValue("Naam", naam);
        t.setValue("Plaats", "Aalten");
        t.setValue("Mee", mee);
        t.setValue("Snelste", snelste);
        t.post();
    }

    // Bakker's only prize is place 1; Jansen wins the even places 2 to 46
    // (23 prizes); Smit's fastest bird has no place, his second has 47.
    void vulUitslag()
    {
        vogel("0002", "Bakker, G.", 4, 1, 1);
        for (int p = 2; p <= 46; p += 2)
            vogel("0001", "Jansen, H.", 30, p / 2, p);
        vogel("0006", "Smit, P.", 3, 1, 0);
        vogel("0006", "Smit, P.", 3, 2, 47);
    }

    // The title of the window's result list: the club, the release B01,
    // 5 participants with 40 pigeons.
    UitslagLijstInvoer titel()
    {
        UitslagLijstInvoer kop;
        kop.groep = "V";
        kop.vernr = "1234";
        kop.verenigingsnaam = "De Zwaluw";
        kop.verenigingsplaats = "Aalten";
        kop.vluchtcode = "B01";
        kop.losplaats = "Quievrain";
        kop.losdatum = "14-06-2025";
        kop.losUur = "08";
        kop.losMinuut = "00";
        kop.weer = "Zonnig";
        kop.aantalDeelnemers = "5";
        kop.aantalDuiven = "40";
        // Group counts of the result list are not in the newspaper's title.
        kop.groepDuiven = "A:12 ";
        return kop;
    }

    KrantUitslag krant(const QString &limiet, const QString &extraTekst = "Data/QXTXB01")
    {
        inst->edKranteUitslagMax = limiet;
        return MaakKrantUitslag(*ctx, titel(), extraTekst);
    }

    // Places as the list prints them, five characters each.
    static QString plaatsen(int van, int tot)
    {
        QString s;
        for (int p = van; p <= tot; p += 2)
            s += QString::number(p).rightJustified(5, ' ');
        return s;
    }

    const QStringList kop{" Uitslag Wedvlucht  ",
                          " 1234   De Zwaluw Aalten",
                          "",
                          " B01 Quievrain 14-06-2025   Los:08.00   Deelnemers:5   Duiven:40",
                          " Weer: Zonnig",
                          "",
                          " Naam                 ( AP/Mee)    Plaatscijfers   ",
                          ""};
    const QString bakker = " Bakker, G." + QString(10, ' ') + " (  1/  4) " + "    1";
    const QString jansen = " Jansen, H." + QString(10, ' ') + " ( 23/ 30) ";
    const QString vervolg = QString(32, ' ');
};

TEST_F(KrantTest, MembersByTheirBestPlaceTenPlacesToALine)
{
    vulUitslag();
    const KrantUitslag k = krant("99");
    EXPECT_TRUE(k.kopregels);
    EXPECT_EQ(k.regels, kop + QStringList({bakker, jansen + plaatsen(2, 20), vervolg + plaatsen(22, 40),
                                           vervolg + plaatsen(42, 46)}));
    EXPECT_EQ(dm->tbUitslag.str("Sleutel"), "000001");
}

TEST_F(KrantTest, TheLimitCutsThePlacesNotTheirCount)
{
    vulUitslag();
    EXPECT_EQ(krant("12").regels, kop + QStringList({bakker, jansen + plaatsen(2, 20), vervolg + plaatsen(22, 24)}));
    // Nothing but the title block when no place may be listed.
    const KrantUitslag geen = krant("0");
    EXPECT_EQ(geen.regels, kop);
    // A limit that is not a number lists up to 99 places and is set to 99.
    EXPECT_EQ(krant("x").regels.size(), kop.size() + 4);
    EXPECT_EQ(inst->edKranteUitslagMax, "99");
}

TEST_F(KrantTest, AFlightWithoutPrizesAndTheExtraText)
{
    vogel("0006", "Smit, P.", 3, 1, 0);
    writeLines("Data/QXTXB01", {"Prijsuitreiking zaterdag", "in het clubhuis"});
    const KrantUitslag k = krant("99");
    EXPECT_FALSE(k.kopregels);
    EXPECT_EQ(k.regels, kop + QStringList({"", "Prijsuitreiking zaterdag", "in het clubhuis"}));
    // Without the tick the window names no file and the text stays out.
    EXPECT_EQ(krant("99", QString()).regels, kop);
    // An empty text still adds its line.
    writeLines("Data/QXTXB01", {});
    EXPECT_EQ(krant("99").regels, kop + QStringList{""});
}

} // namespace
