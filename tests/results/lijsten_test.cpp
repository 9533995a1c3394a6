// The report list, the teletext list and the loft-list check of the result
// window, headless: on the fixture flight B01 computed as an arrival list
// with ratio 1 (every clocked bird placed), and on small hand-made results.
#include "results/hoklijstcontrole.h"
#include "results/meldingslijst.h"
#include "results/teletekst.h"
#include "results/uitslagberekening.h"
#include "results/uitslaglijst.h"

#include "base/textfile.h"
#include "frame/instellingen.h"

#include "vluchtfixture.h"

#include <QDir>

namespace {

struct LijstenTest : VluchtTest
{
    std::unique_ptr<UitslagBerekening> b;
    std::unique_ptr<Meldingslijst> lijst;
    int volgnummer = 0;

    void SetUp() override
    {
        VluchtTest::SetUp();
        b = std::make_unique<UitslagBerekening>(*ctx);
        lijst = std::make_unique<Meldingslijst>(*dm);
        b->SetVluchtcode("B01");
        legeUitslag();
    }

    // Places 1 to 8 in ranking order: Hendriks 1, Jansen 2, 3, 4 and 8,
    // Bakker 5 (his first bird as fast as Jansen's third) and 6 (neutralised,
    // no speed), Wolters 7.
    void bereken()
    {
        inst->rgUitslagDuifSelectie = 1;
        zetPrijsverhouding(1);
        b->InitUitslagModule();
        b->SetVluchtcode("B01");
        b->BerekenUitslag(true);
    }

    // A result made by hand: one bird, in ranking order.
    void vogel(const QString &vernr, const QString &naam, int plaats, int snelste = 1)
    {
        Table &t = dm->tbUitslag;
        t.insert();
        t.setValue("Sleutel", QStringLiteral("%1").arg(++volgnummer, 6, 10, QLatin1Char('0')));
        t.setValue("Plaatscijfer", plaats);
        t.setValue("Vernr", vernr);
        t.setValue("Lidnr", naam.left(4));
        t.setValue("Naam", naam);
        t.setValue("Plaats", "Aalten");
        t.setValue("Snelste", snelste);
        t.setValue("Snelheid", "1234,567");
        t.post();
    }

    void legeUitslag()
    {
        volgnummer = 0;
        dm->tbUitslag.close();
        dm->tbUitslag.create(true);
        dm->tbUitslag.open();
    }

    UitslagLijstInvoer kop()
    {
        UitslagLijstInvoer k = UitslagLijst::Kop(*ctx, *b);
        k.aantalDeelnemers = "5";
        k.aantalDuiven = "15";
        return k;
    }

    QStringList meldingslijst(int layout, MeldingenVoor voor = MeldingenVoor::Allen, const QString &nummer = {},
                              const QString &extraTekst = {})
    {
        return lijst->Maak(kop(), layout, voor, nummer, "Data", extraTekst);
    }

    static QStringList kopblok(const QString &kolommen)
    {
        return {" Meldingslijst Wedvlucht  ",
                " 1234   De Zwaluw Aalten",
                "",
                " B01 Quievrain 14-06-2025   Los:08.00   Deelnemers:5   Duiven:15",
                " Weer: ",
                "",
                kolommen,
                ""};
    }
};

// ----- the report list -------------------------------------------------------------------------

TEST_F(LijstenTest, ReportListInItsFiveLayouts)
{
    writeLines("Data/VerAfd.cfg", {"1234 05"});
    bereken();
    const struct
    {
        int layout;
        QString kolommen;
        QStringList regels;
    } gevallen[] = {
        {0,
         "  plc naam                 plaats                afs  mpm  tijd",
         {"    1 Hendriks, M.         Bredevoort            250 1500 08.55 ",
          "    2 Jansen, H.           Aalten                254 1456 10.30 ",
          "    3 Jansen, H.           Aalten                254 1420 10.35 ",
          "    4 Jansen, H.           Aalten                254 1400 10.40 ",
          "    5 Bakker, G.           Aalten                255 1400 10.30 ",
          "    6 Bakker, G.           Aalten                255      10.45 ",
          "    7 Wolters, A.          Groenlo               262 1350 10.55 ",
          "    8 Jansen, H.           Aalten                254 1300 10.45 "}},
        {1,
         "  plc lidnr     naam                 plaats                  afs       mpm     ringnr       tijd  get inko",
         {"    1 1234.0005 Hendriks, M.         Bredevoort            250,000  1500,000   5-9000001  08.55.00  1 1234 ",
          "    2 1234.0001 Jansen, H.           Aalten                254,123  1456,789   5-1234567  10.30.15  1 1234 ",
          "    3 1234.0001 Jansen, H.           Aalten                254,123  1420,500   4-2345678  10.35.20  2 1234 ",
          "    4 1234.0001 Jansen, H.           Aalten                254,123  1400,000   5-3456789  10.40.00  3 1234 ",
          "    5 1234.0002 Bakker, G.           Aalten                255,877  1400,000   5-2304567  10.30.15  1 1234 ",
          "    6 1234.0002 Bakker, G.           Aalten                255,877             5-5555555  10.45.12  2 1234 ",
          "    7 1234.0004 Wolters, A.          Groenlo               262,000  1350,001   5-7000002  10.55.00  2 1234 ",
          "    8 1234.0001 Jansen, H.           Aalten                254,123  1300,000   5-6666666  10.45.00  6 "
          "1234 "}},
        // The distance of a fancier's later birds is their order number.
        {2,
         "  plc\tnaam\tplaats\tafs\tmpm\ttijd",
         {"    1\tHendriks, M.\tBredevoort\t 250 \t1500 \t08.55 ", "    2\tJansen, H.\tAalten\t 254 \t1456 \t10.30 ",
          "    3\tJansen, H.\tAalten\t   2 \t1420 \t10.35 ", "    4\tJansen, H.\tAalten\t   3 \t1400 \t10.40 ",
          "    5\tBakker, G.\tAalten\t 255 \t1400 \t10.30 ", "    6\tBakker, G.\tAalten\t   2 \t     \t10.45 ",
          "    7\tWolters, A.\tGroenlo\t 262 \t1350 \t10.55 ", "    8\tJansen, H.\tAalten\t   4 \t1300 \t10.45 "}},
        {3,
         "pc naam               plaats       mpm",
         {" 1 Hendriks, M.       Bredevoort  1500 ", " 2 Jansen, H.         Aalten      1456 ",
          " 3 Jansen, H.         Aalten      1420 ", " 4 Jansen, H.         Aalten      1400 ",
          " 5 Bakker, G.         Aalten      1400 ", " 6 Bakker, G.         Aalten           ",
          " 7 Wolters, A.        Groenlo     1350 ", " 8 Jansen, H.         Aalten      1300 "}},
        {4,
         "  plc lidnr     naam                 plaats               afs       mpm     tijd get inko",
         {"    1 1234.0005 Hendriks, M.         Bredevoort         250,000  1500,000  08.55   1 1234 ",
          "    2 1234.0001 Jansen, H.           Aalten             254,123  1456,789  10.30   1 1234 ",
          "    3 1234.0001 Jansen, H.           Aalten             254,123  1420,500  10.35   2 1234 ",
          "    4 1234.0001 Jansen, H.           Aalten             254,123  1400,000  10.40   3 1234 ",
          "    5 1234.0002 Bakker, G.           Aalten             255,877  1400,000  10.30   1 1234 ",
          "    6 1234.0002 Bakker, G.           Aalten             255,877            10.45   2 1234 ",
          "    7 1234.0004 Wolters, A.          Groenlo            262,000  1350,001  10.55   2 1234 ",
          "    8 1234.0001 Jansen, H.           Aalten             254,123  1300,000  10.45   6 1234 "}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.layout);
        EXPECT_EQ(meldingslijst(g.layout), kopblok(g.kolommen) + g.regels);
    }
    // A layout the settings never chose lists as the first.
    EXPECT_EQ(meldingslijst(-1), meldingslijst(0));
    EXPECT_EQ(dm->tbUitslag.integer("Plaatscijfer"), 1);

    // The extra text under it, when its file exists; an empty one still
    // adds its empty line.
    const QStringList lijst0 = meldingslijst(0);
    EXPECT_EQ(meldingslijst(0, MeldingenVoor::Allen, {}, "Data/QXTXB01"), lijst0);
    writeLines("Data/QXTXB01", {"Prijsuitreiking zaterdag"});
    EXPECT_EQ(meldingslijst(0, MeldingenVoor::Allen, {}, "Data/QXTXB01"),
              lijst0 + QStringList({"", "Prijsuitreiking zaterdag"}));
    writeLines("Data/QXTXB01", {});
    EXPECT_EQ(meldingslijst(0, MeldingenVoor::Allen, {}, "Data/QXTXB01"), lijst0 + QStringList{""});
}

// Club 1234 in division 05 (sector 12, rayon 03; its second line names
// division 09), 2222 in division 07 that "AfdSec.cfg" lacks, 3333 only in
// rayon 03, 4444 nowhere.
TEST_F(LijstenTest, ClubsByDivisionSectorAndRayon)
{
    writeLines("Data/VerAfd.cfg", {"1234 05", "2222 07", "1234 09"});
    writeLines("Data/AfdSec.cfg", {"03 11", "05 12", "05 13"});
    writeLines("Data/VerRay.cfg", {"1234 03", "3333 03"});
    for (const char *club : {"1234", "2222", "3333", "4444"})
        vogel(QString::fromLatin1(club), "Lid " + QString::fromLatin1(club), volgnummer + 1);

    const struct
    {
        const char *naam;
        MeldingenVoor voor;
        QString getypt;
        QStringList namen;
    } gevallen[] = {
        {"all clubs that a file names", MeldingenVoor::Allen, "", {"Lid 1234", "Lid 2222", "Lid 3333"}},
        {"a division typed as one digit", MeldingenVoor::Afdeling, "5", {"Lid 1234"}},
        {"the first line of a club counts", MeldingenVoor::Afdeling, "09", {}},
        {"a division without sector", MeldingenVoor::Afdeling, "07", {"Lid 2222"}},
        {"the sector of the first line of the division", MeldingenVoor::Sector, "12", {"Lid 1234"}},
        {"no sector is none of them", MeldingenVoor::Sector, "", {}},
        {"a quote selects nothing", MeldingenVoor::Afdeling, "'", {}},
        {"a club only in the rayon file", MeldingenVoor::Rayon, "3", {"Lid 1234", "Lid 3333"}},
    };
    QStringList kopVanAllen;
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        const QStringList regels = meldingslijst(3, g.voor, Meldingslijst::Nummer(g.getypt));
        // The heading never names the choice.
        if (kopVanAllen.isEmpty())
            kopVanAllen = regels.mid(0, 8);
        EXPECT_EQ(regels.mid(0, 8), kopVanAllen);
        QStringList namen;
        for (const QString &r : regels.mid(8))
            namen << r.mid(3, 18).trimmed();
        EXPECT_EQ(namen, g.namen);
    }
    EXPECT_EQ(kopVanAllen, kopblok("pc naam               plaats       mpm"));
    for (const auto &[getypt, nummer] : {std::pair{"", "00"}, {"5", "05"}, {"12", "12"}})
        EXPECT_EQ(Meldingslijst::Nummer(QString::fromLatin1(getypt)), QString::fromLatin1(nummer));

    // The files are read at the first list of the run only.
    writeLines("Data/VerAfd.cfg", {"4444 05"});
    EXPECT_EQ(meldingslijst(3, MeldingenVoor::Afdeling, "05").size(), 9);
    EXPECT_EQ(meldingslijst(3, MeldingenVoor::Afdeling, "05").value(8).mid(3, 8), "Lid 1234");
}

// A list of the heading alone says why when the own club is in no club
// file; an empty result, or a choice without clubs, needs no word.
TEST_F(LijstenTest, WithoutTheOwnClubInAClubFileTheListSaysWhy)
{
    const QStringList kop = kopblok("  plc naam                 plaats                afs  mpm  tijd");
    const QString waarom = " Vereniging 1234 staat niet in VerAfd.cfg of VerRay.cfg in de map Data: daarom staan er "
                           "geen duiven op deze lijst.";
    const struct
    {
        const char *naam;
        QStringList verAfd;
        QStringList verRay;
        bool vogels;
        MeldingenVoor voor;
        QStringList regels;
    } gevallen[] = {
        {"no club files", {}, {}, true, MeldingenVoor::Allen, kop + QStringList{waarom}},
        {"only another club", {"2222 05"}, {"3333 03"}, true, MeldingenVoor::Afdeling, kop + QStringList{waarom}},
        {"no bird in the result", {}, {}, false, MeldingenVoor::Allen, kop},
        {"the own club in another division", {"1234 07"}, {}, true, MeldingenVoor::Afdeling, kop},
        {"the own club in the rayon file only", {}, {"1234 03"}, true, MeldingenVoor::Afdeling, kop},
    };
    writeLines("Data/AfdSec.cfg", {"05 12"});
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        writeLines("Data/VerAfd.cfg", g.verAfd);
        writeLines("Data/VerRay.cfg", g.verRay);
        // The files are read at the first list of a run.
        lijst = std::make_unique<Meldingslijst>(*dm);
        legeUitslag();
        if (g.vogels)
            vogel("1234", "Jansen, H.", 1);
        EXPECT_EQ(meldingslijst(0, g.voor, "05"), g.regels);
    }
}

// An empty line before every eleventh listed line; the teletext layout has
// no room for three digits.
TEST_F(LijstenTest, BlocksOfTenAndNumbersFromAHundred)
{
    writeLines("Data/VerAfd.cfg", {"1234 05"});
    for (int i = 1; i <= 100; ++i) {
        // A bird of a club in no file is not counted.
        if (i == 3)
            vogel("4444", "Ander", 0);
        // The last name is longer than its column.
        vogel("1234", i < 100 ? QStringLiteral("Lid") : QStringLiteral("Abcdefghijklmnopqrstuvwxyz"), i);
    }
    const QStringList regels = meldingslijst(3).mid(8);
    ASSERT_EQ(regels.size(), 100 + 9);
    for (int i = 0; i < regels.size(); ++i) {
        SCOPED_TRACE(i);
        if (i % 11 == 10) {
            EXPECT_EQ(regels[i], "");
            continue;
        }
        const int n = i - i / 11 + 1;
        EXPECT_EQ(regels[i].left(3), n < 100 ? QString::number(n).rightJustified(2) + ' ' : QString("   "));
    }
    EXPECT_EQ(regels.last(), "   Abcdefghijklmnopqr Aalten      1234 ");
}

// ----- the teletext list -----------------------------------------------------------------------

TEST_F(LijstenTest, TeletextOfTheComputedFlightWithEqualSpeeds)
{
    bereken();
    // Bakker's first bird ties with Jansen's third and still has a place of
    // its own, so he is listed.
    EXPECT_EQ(MaakTeletekstUitslag(*dm, kop()),
              (QStringList{"De Zwaluw Quievrain", "Hendriks, M.  1", "Jansen, H.  2 3 4 8", "Bakker, G.  5 6",
                           "Wolters, A.  7"}));
}

TEST_F(LijstenTest, TeletextEighteenFanciersFifteenPlacesThirtyEightCharacters)
{
    // Fancier "A" wins the places 1 to 16 (his 16th is never shown); 18
    // others one place each from 17 on; one more has a place with his
    // second bird only.
    for (int p = 1; p <= 16; ++p)
        vogel("1234", "A", p, p);
    for (int i = 0; i < 18; ++i)
        vogel("1234", QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')), 17 + i);
    vogel("1234", "Zonder", 0, 1);
    vogel("1234", "Zonder", 40, 2);
    const QStringList tekst = MaakTeletekstUitslag(*dm, kop());
    ASSERT_EQ(tekst.size(), 19);
    EXPECT_EQ(tekst[1], "A  1 2 3 4 5 6 7 8 9 10 11 12 13 14 15");
    EXPECT_EQ(tekst[2], "L00  17");
    EXPECT_EQ(tekst[18], "L16  33");

    // A name of 20 characters: 102 ends the line at 38 characters, 103
    // would pass it and is left out, and so is 104.
    legeUitslag();
    const QString naam = "Abcdefghijklmnopqrst";
    int volgorde = 0;
    for (int p : {9, 10, 100, 101, 102, 103, 104})
        vogel("1234", naam, p, ++volgorde);
    EXPECT_EQ(MaakTeletekstUitslag(*dm, kop()).value(1), naam + "  9 10 100 101 102");
}

TEST_F(LijstenTest, TeletextHeadingByMode)
{
    inst->edGroepsNaam = "Achterhoek";
    hoofd.SetVereniging("1234", "De Zwaluw", "Aalten", "Samenspel Oost");
    const struct
    {
        const char *groep;
        const char *kop;
    } gevallen[] = {
        {"V", "De Zwaluw Quievrain"},
        {"B", "De Zwaluw Quievrain Achterhoek"},
        {"N", " Inkorfcentrum De Zwaluw Quievrain"},
        {"Z", " Inkorfcentrum De Zwaluw Quievrain"},
        {"S", " Samenspel Samenspel Oost"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.groep);
        UitslagLijstInvoer k = kop();
        k.groep = QString::fromLatin1(g.groep);
        // No placed bird: the heading alone.
        EXPECT_EQ(MaakTeletekstUitslag(*dm, k), QStringList{QString::fromLatin1(g.kop)});
    }
}

// ----- the loft-list check ---------------------------------------------------------------------

struct HoklijstTest : LijstenTest
{
    void duif(const QString &lidnummer, int getekende, const QString &jaar, const QString &ring)
    {
        Table &t = dm->tbUDP4;
        t.insert();
        t.setValue("Lidnummer", lidnummer);
        t.setValue("Getekende", getekende);
        t.setValue("RingJaar", jaar);
        t.setValue("RingNummer", ring);
        t.post();
    }

    void ring(const QString &lid, const QString &jaar, const QString &voorloop, const QString &nummer)
    {
        Table &h = dm->tbHoklijsten;
        h.insert();
        h.setValue("Vernr", lid.left(4));
        h.setValue("Lidnr", lid.mid(4));
        h.setValue("RingJaar", jaar);
        h.setValue("RingVoorloop", voorloop);
        h.setValue("RingNummer", nummer);
        h.post();
    }

    void SetUp() override
    {
        LijstenTest::SetUp();
        for (Table *t : {&dm->tbUDP1, &dm->tbUDP4}) {
            t->create(true);
            t->open();
        }
        for (const char *lid : {"12340001", "12340002"}) {
            dm->tbUDP1.insert();
            dm->tbUDP1.setValue("Lidnummer", QString::fromLatin1(lid));
            dm->tbUDP1.post();
        }
    }
};

TEST_F(HoklijstTest, MissingPigeonsAboveTheReport)
{
    dm->dsUDP1.setEnabled(false);
    duif("12340001", 1, "24", "1111111");
    duif("12340001", 7, "24", "1234567");
    duif("12340002", 2, "23", "7654321");
    duif("12340002", 3, "25", "0000042");
    dm->dsUDP1.setEnabled(true);
    ring("12340001", "24", "", "1111111");
    ring("12340002", "23", "B", "7654321"); // a prefix: not his ring
    ring("12340002", "25", "", "0000042");
    ring("12340001", "24", "", "7654321"); // the ring of another member
    writeLines(FileNames::Fouten, {"12340006     geen geldige coördinaten"});

    // The participant on which the flight tables stand does not limit it.
    ASSERT_TRUE(dm->tbUDP1.findKey({"12340002"}));
    const QStringList regels = HoklijstRapport(*dm, QDir::currentPath());
    EXPECT_EQ(regels, (QStringList{"12340001.007  24-1234567  staat niet op hoklijst",
                                   "12340002.002  23-7654321  staat niet op hoklijst",
                                   "12340006     geen geldige coördinaten"}));
    // Afterwards the pigeons are those of that participant again.
    QStringList getekend;
    for (dm->tbUDP4.first(); !dm->tbUDP4.eof(); dm->tbUDP4.next())
        getekend << dm->tbUDP4.str("Getekende");
    EXPECT_EQ(getekend, (QStringList{"2", "3"}));
    EXPECT_TRUE(dm->dsUDP4.isEnabled());
}

TEST_F(HoklijstTest, EveryPigeonOnTheLoftList)
{
    // No pigeons at all, and no report file.
    EXPECT_EQ(HoklijstRapport(*dm, QDir::currentPath()), QStringList{"*** Alle duiven staan op de hoklijst ***"});
    duif("12340001", 1, "24", "1111111");
    ring("12340001", "24", "", "1111111");
    writeLines(FileNames::Fouten, {});
    EXPECT_EQ(ControleerHoklijst(*dm), QStringList{"*** Alle duiven staan op de hoklijst ***"});
}

} // namespace
