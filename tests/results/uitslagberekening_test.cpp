#include "results/uitslagberekening.h"

#include "base/filenames.h"
#include "base/textfile.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "results/krant.h"

#include "standin.h"
#include "vluchtfixture.h"
#include "weigerkind.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The rows of "TmpUitsl.db": place, member, marking number, Mee, ring,
// distance column, order, hen, group, group place, group points, points,
// designated points, pigeon points, next place.
QStringList rijen(Table &t)
{
    auto getal = [&t](const char *veld) {
        return t.value(QString::fromLatin1(veld)).isNull()
                   ? QString()
                   : QString::number(t.number(QString::fromLatin1(veld)), 'f', 1);
    };
    QStringList uit;
    for (t.first(); !t.eof(); t.next())
        uit << QStringList{t.str("Plaatscijfer"),
                           t.str("Vernr") + t.str("Lidnr"),
                           t.str("Getekende"),
                           t.str("Mee"),
                           t.str("Ringnummer"),
                           t.str("Afstand"),
                           t.str("Snelste"),
                           t.str("Geslacht"),
                           t.str("Groep"),
                           t.str("PlaatscijferGroep"),
                           getal("PuntenGroep"),
                           getal("Punten"),
                           getal("PuntenAang"),
                           getal("PuntenDuif"),
                           t.str("VolgendePlaatscijfer")}
                   .join('|');
    return uit;
}

struct UitslagTest : VluchtTest
{
    std::unique_ptr<UitslagBerekening> b;

    void SetUp() override
    {
        VluchtTest::SetUp();
        Instellingen &i = *inst;
        i.rgPuntenaftrek = 0;
        i.edStartpunten = "1000";
        i.edEindpunten = "100";
        i.OnaangewKeuze = Instellingen::Onaangewezen::Onaan1;
        i.edOnaan1Aant = "1";
        i.edAangewAant = "2";
        i.edAangewMax = "2";
        i.rgHokGemiddeldeMinimum = 0;
        i.chkPortievliegen = true;
        i.edPortiePercentage = "25";
        i.edPortieExtraDuiven = "0";
        i.edPortieMinimum = "1";
        b = std::make_unique<UitslagBerekening>(*ctx);
    }

    // As the result window computes: a stop is shown once.
    void bereken(const QString &code = "B01")
    {
        b->InitUitslagModule();
        b->SetVluchtcode(code);
        Probeer(msg, [&] { b->BerekenUitslag(true); });
    }
};

#define EXPECT_FILE(pad, verwacht) EXPECT_EQ(readBytes(pad), readBytes(data + verwacht)) << QString(pad).toStdString()

// The fixture flight loaded, written back and ranked, with a portion of 25 %
// (Jansen's third and Bakker's second bird fall outside it), 15 pigeons
// basketed and ratio 3 (5 prizes), points by prize deduction.
TEST_F(UitslagTest, FixtureFlightComputedWhole)
{
    bereken();
    EXPECT_EQ(b->GetVluchtTekst(), "B01 Quievrain 14-06-2025");
    EXPECT_EQ(b->GetAantalDuiven(), 15);
    EXPECT_EQ(b->GetAantalDeelnemers(), 5);
    EXPECT_EQ(b->GetAantalPrijzen(), 5);
    EXPECT_EQ(b->GetSnelheidLaatstePrijs(), "1350,001");
    EXPECT_EQ(readLines(FileNames::RekInCfg), QStringList{"OL"});
    EXPECT_EQ(readLines(FileNames::Vroegste), QStringList{"0614090000"});
    EXPECT_FILE(FileNames::Uitslag, "verwacht_uitslag");
    EXPECT_FILE(FileNames::Fouten, "verwacht_pijplijn_fouten");
    EXPECT_FILE(FileNames::GemAfst, "verwacht_gemafst");
    EXPECT_FILE(FileNames::Duivinnen, "verwacht_duivinnen");
    EXPECT_FILE("Data/QXDKB01", "verwacht_QXDKB01");
    EXPECT_FILE("Data/QXPTB01", "verwacht_QXPTB01");
    EXPECT_FILE("Data/QXPHB01", "verwacht_QXPHB01");
    EXPECT_FALSE(QFileInfo::exists("Data/QXPLB01"));
    EXPECT_EQ(b->GetFoutrapport(), readLines(data + "verwacht_pijplijn_fouten"));
    EXPECT_TRUE(b->IsFoutenTabActief());
    EXPECT_EQ(rijen(dm->tbUitslag), (QStringList{
                                        "1|12340005|1|4|5-9000001| 250,000|1|||||1000.0|0.0|1000.0|0",
                                        "2|12340001|1|5|5-1234567| 254,123|1|||||775.0|0.0|999.0|3",
                                        "3|12340001|2|5|4-2345678|  2|2|V||||550.0|0.0|998.0|0",
                                        "0|12340001|3|5|5-3456789|  3|3||||||||",
                                        "4|12340002|1|3|5-2304567| 255,877|1|||||325.0|0.0|997.0|0",
                                        "0|12340002|2|3|5-5555555|  2|2||||||||",
                                        "5|12340004|2|2|5-7000002| 262,000|1|||||100.0|0.0|996.0|0",
                                    }));
    // The place of a fancier's next bird, as the lists read it.
    dm->tbUitslag.first();
    dm->tbUitslag.next();
    EXPECT_EQ(b->GetVolgendePlaatscijfer(), 3);
    dm->tbUitslag.next();
    EXPECT_EQ(b->GetVolgendePlaatscijfer(), 0);
}

// No poule is played on the fixture flight: the series and the prize
// distribution are their headings alone, while the payment statement has a
// line per participant. A computation that stops before the poules has
// none of them, whatever the one before had.
TEST_F(UitslagTest, ThePouleListsTellWhetherAnythingStandsUnderTheirHeadings)
{
    bereken();
    EXPECT_FALSE(b->GetSerieRegels().isEmpty());
    EXPECT_FALSE(b->HeeftSerieRegels());
    EXPECT_FALSE(b->GetPrijsverdelingRegels().isEmpty());
    EXPECT_FALSE(b->HeeftPrijsverdelingRegels());
    EXPECT_TRUE(b->HeeftBetaalstaatRegels());

    QFile::remove("Data/QXDNB01");
    msg.expect("Bestand Data/QXDNB01 niet gevonden!");
    bereken();
    EXPECT_TRUE(b->GetBetaalstaatRegels().isEmpty());
    EXPECT_FALSE(b->HeeftBetaalstaatRegels());
}

// How the selection, the portion and the prizes decide which lines become
// rows, and with which place.
TEST_F(UitslagTest, RowsByPortionPrizesAndSelection)
{
    const struct
    {
        const char *naam;
        bool onderdrukken;
        int selectie;
        int verhouding;
        QStringList plaatsen; // place and member of each row
    } gevallen[] = {
        {"birds outside the portion not shown",
         true,
         0,
         3,
         {"1|12340005", "2|12340001", "3|12340001", "4|12340002", "5|12340004"}},
        {"three prizes", false, 0, 5, {"1|12340005", "2|12340001", "3|12340001"}},
        {"arrival list: every bird, no prize limit",
         false,
         1,
         5,
         {"1|12340005", "2|12340001", "3|12340001", "0|12340001", "4|12340002", "0|12340002", "5|12340004", "0|12340001"}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        inst->chkBuitenPortieOnderdrukken = g.onderdrukken;
        inst->rgUitslagDuifSelectie = g.selectie;
        zetPrijsverhouding(g.verhouding);
        bereken();
        QStringList plaatsen;
        for (const QString &rij : rijen(dm->tbUitslag))
            plaatsen << rij.section('|', 0, 1);
        EXPECT_EQ(plaatsen, g.plaatsen);
    }
}

// Every stop says so once in a message and in the report, and the silent
// check, which shows nothing itself, refuses the flight for it.
struct StopTest : UitslagTest
{
    void verwachtStop(const QString &melding, const QString &rapportregel)
    {
        msg.expect(melding);
        bereken();
        msg.verify();
        EXPECT_EQ(msg.shown().size(), 1);
        EXPECT_EQ(b->GetFoutrapport(), QStringList{rapportregel});

        writeLines(FileNames::Uitslag, {"van een vorige berekening"});
        const QStringList rapport = ControleerUitslag(*ctx, "B01");
        EXPECT_EQ(msg.shown().size(), 1);
        EXPECT_EQ(rapport, QStringList{rapportregel});
        EXPECT_EQ(readLines(FileNames::Fouten), rapport);
        EXPECT_FALSE(QFileInfo::exists(FileNames::Uitslag));
    }
};

TEST_F(StopTest, NoReleaseTime)
{
    dm->tbLossingen.findKey({"B01"});
    dm->tbLossingen.edit();
    dm->tbLossingen.setValue("LosUur", QString());
    dm->tbLossingen.post();
    verwachtStop("Er is geen lossingsdatum of tijd ingegeven voor deze vlucht!",
                 "Er is geen lossingsdatum of tijd ingegeven voor deze vlucht!");
}

TEST_F(StopTest, NoFlightFile)
{
    QFile::remove("Data/QXDNB01");
    verwachtStop("Bestand Data/QXDNB01 niet gevonden!", "Bestand Data/QXDNB01 niet gevonden!");
}

TEST_F(StopTest, GroupModeWithoutTheGroupsCopy)
{
    hoofd.SetGroep("A");
    QDir().mkpath("Data/GroepA");
    verwachtStop(
        "Voer eerst de groepselectie van deze groep uit voor deze vlucht!",
        "Bestand Data/GroepA/QXDNB01 niet gevonden! Voer eerst de groepselectie van deze groep uit voor deze vlucht!");
}

TEST_F(StopTest, FlightFileThatCannotBeReadIsNotOverwritten)
{
    // A clock type that is no number abandons the read of an old version.
    QStringList regels = readLines("Data/QXDNB01");
    regels.insert(3, "30312341234000102" + QString(60, 'x'));
    writeLines("Data/QXDNB01", regels);
    const QByteArray voor = readBytes("Data/QXDNB01");
    msg.allowAll();
    const QStringList rapport = ControleerUitslag(*ctx, "B01");
    ASSERT_FALSE(rapport.isEmpty());
    EXPECT_EQ(rapport.first(),
              "Het vluchtbestand Data/QXDNB01 kon niet worden ingelezen; de uitslag is niet berekend.");
    EXPECT_EQ(readBytes("Data/QXDNB01"), voor);
}

// ~uitslag is written while its lines become rows: a write that fails
// stops the computation before anything else of it is stored.
TEST_F(UitslagTest, AResultFileThatCannotBeWrittenStopsBeforeAnythingIsStored)
{
    bereken();
    ASSERT_EQ(dm->tbUitslag.recordCount(), 7);
    QFile::remove(FileNames::Uitslag);
    ASSERT_TRUE(QDir().mkdir(FileNames::Uitslag));
    for (const char *punten : {"Data/QXDKB01", "Data/QXPTB01", "Data/QXPHB01"})
        QFile::remove(punten);
    msg.allowAll();
    bereken();
    ASSERT_FALSE(b->GetFoutrapport().isEmpty());
    const QString stop = b->GetFoutrapport().last();
    EXPECT_TRUE(stop.startsWith("Berekenen uitslag is afgebroken: Kan bestand ")) << stop.toStdString();
    EXPECT_TRUE(stop.contains(FileNames::Uitslag)) << stop.toStdString();
    EXPECT_EQ(msg.shown().size(), 1);
    EXPECT_TRUE(QFileInfo(FileNames::Uitslag).isDir());
    EXPECT_FALSE(QFileInfo::exists(FileNames::GemAfst));
    for (const char *punten : {"Data/QXDKB01", "Data/QXPTB01", "Data/QXPHB01"})
        EXPECT_FALSE(QFileInfo::exists(punten)) << punten;
    EXPECT_TRUE(dm->tbUitslag.isEmpty());
}

#ifdef KORVEL_WEIGERING
// A system that starts no new thread: the computation stops with the Dutch
// words for it in its box and its report, stores nothing of itself and
// leaves no file of an earlier one; with threads again the next one is whole.
TEST_F(UitslagTest, AComputationTheSystemStartsNoThreadForSaysSoAndStoresNothing)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    bereken();
    ASSERT_EQ(dm->tbUitslag.recordCount(), 7);
    const QByteArray vlucht = readBytes("Data/QXDNB01");
    const QString stop = "Berekenen uitslag is afgebroken: Het systeem kon geen nieuwe taak starten: er lopen al te "
                         "veel programma's of taken. De bewerking is afgebroken; sluit andere programma's en probeer "
                         "het opnieuw.";

    msg.expect("Het systeem kon geen nieuwe taak starten: er lopen al te veel programma's of taken.");
    qputenv("KORVEL_WEIGER_TAKEN", "1");
    bereken();
    qunsetenv("KORVEL_WEIGER_TAKEN");
    msg.verify();
    EXPECT_EQ(msg.shown().last().title, "Fout!");
    ASSERT_FALSE(b->GetFoutrapport().isEmpty());
    EXPECT_EQ(b->GetFoutrapport().last(), stop);
    EXPECT_EQ(readLines(FileNames::Fouten), QStringList{stop});
    EXPECT_EQ(readBytes("Data/QXDNB01"), vlucht);
    for (const QString &naam : {FileNames::Uitslag, FileNames::GemAfst, FileNames::Duivinnen, QString("Data/QXDKB01"),
                                QString("Data/QXPTB01"), QString("Data/QXPHB01")})
        EXPECT_FALSE(QFileInfo::exists(naam)) << naam.toStdString();
    EXPECT_TRUE(dm->tbUitslag.isEmpty());

    bereken();
    EXPECT_FILE(FileNames::Uitslag, "verwacht_uitslag");
    EXPECT_FILE(FileNames::Fouten, "verwacht_pijplijn_fouten");
    EXPECT_FILE("Data/QXPTB01", "verwacht_QXPTB01");
    EXPECT_EQ(dm->tbUitslag.recordCount(), 7);
}
#endif

// A flight without a prize ratio is ranked but gives no prizes: nobody
// scored in it, and its points files say so, empty, in place of an earlier
// computation's.
TEST_F(UitslagTest, NoPrizeRatioGivesEmptyPointsFiles)
{
    zetPrijsverhouding(0);
    for (const char *naam : {"Data/QXDKB01", "Data/QXPTB01", "Data/QXPHB01"})
        writeLines(naam, {"van een vorige berekening"});
    msg.expect("Geen prijsverhouding ingegeven voor deze vlucht in de lossingsgevens");
    bereken();
    EXPECT_EQ(b->GetFoutrapport().last(), "Geen prijsverhouding ingegeven voor deze vlucht in de lossingsgevens");
    EXPECT_TRUE(dm->tbUitslag.isEmpty());
    for (const char *naam : {"Data/QXDKB01", "Data/QXPTB01", "Data/QXPHB01"}) {
        EXPECT_TRUE(QFileInfo::exists(naam)) << naam;
        EXPECT_EQ(readBytes(naam), QByteArray()) << naam;
    }
}

TEST_F(UitslagTest, SilentCheckOfACleanFlightHasNoLines)
{
    // Bakker alone: two birds, both computed without remark.
    QStringList regels;
    for (const QString &r : readLines("Data/QXDNB01"))
        if (r.startsWith('0') || r.mid(7, 8) == "12340002")
            regels << r;
    writeLines("Data/QXDNB01", regels);
    EXPECT_EQ(ControleerUitslag(*ctx, "B01"), QStringList());
    EXPECT_EQ(readLines(FileNames::Uitslag).size(), 2);
    // A flight that is not in the releases is refused.
    EXPECT_EQ(ControleerUitslag(*ctx, "Q99"), QStringList{"Geen lossingsgegevens gevonden"});
}

TEST_F(UitslagTest, MissingAverageDistanceRemovesThePointsFiles)
{
    inst->chkPlusAfstand = true;
    // No arrivals: no request, so no average distance.
    zonderDuiven("Data/QXDNB01");
    writeLines("Data/QXPTB01", {"van een vorige berekening"});
    writeLines(FileNames::GemAfst, {"250"});
    msg.expect("Geen gegevens voor berekening vlucht B01").expect("Bestand ~GemAfst niet gevonden");
    bereken();
    EXPECT_EQ(b->GetFoutrapport(), QStringList{"Bestand ~GemAfst niet gevonden"});
    EXPECT_FALSE(QFileInfo::exists("Data/QXPTB01"));
}

// A computation that the calculator's answers do not carry to its end leaves
// no points files that could pass for its own: neither empty ones, nor
// those of an earlier run, nor those of the part ranked before a fatal
// answer. Answers that are no answers are not ranked at all.
TEST_F(UitslagTest, FailedComputationRemovesThePointsFiles)
{
    const struct
    {
        const char *naam;
        std::function<void()> rekenaar;
        QStringList meldingen;
        QString rapportregel;
        int rijen;
    } gevallen[] = {
        {"no answers",
         [&] { maakStandIn(folder.path(), "Herlei", standInZonderAntwoorden()); },
         {"Het rekenprogramma gaf 0 antwoorden op 9 verzoeken; de berekening is niet voltooid.",
          "Het berekenen van de uitslag kon niet worden voltooid!"},
         "Het berekenen van de uitslag kon niet worden voltooid!",
         0},
        {"answers of nothing but garbage",
         [&] { maakStandIn(folder.path(), "Herlei", standInBeantwoordtAlles() + "\nsed -i 'y/0/x/' '~RekUit'"); },
         {"Antwoord 1 van het rekenprogramma heeft de onbekende antwoordcode \"xxx\"; geen enkel antwoord is gebruikt.",
          "Het berekenen van de uitslag kon niet worden voltooid!"},
         "Antwoord 1 van het rekenprogramma heeft de onbekende antwoordcode \"xxx\"; geen enkel antwoord is gebruikt.",
         0},
        {"a fatal answer stops the computation",
         [&] {
             QStringList tabel = readLines(data + "antwoorden");
             for (QString &regel : tabel)
                 if (regel.startsWith("12340002002"))
                     regel = regel.left(11) + gestoptAntwoord("024");
             writeLines("antwoorden", tabel, "\n");
             standInRekenaar(folder.path(), folder.file("antwoorden"));
         },
         {},
         "***  Berekenen uitslag is afgebroken  ***",
         3},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        for (const char *naam : {"Data/QXDKB01", "Data/QXPTB01", "Data/QXPHB01", "Data/QXPLB01"})
            writeLines(naam, {"van een vorige berekening"});
        g.rekenaar();
        for (const QString &m : g.meldingen)
            msg.expect(m);
        bereken();
        msg.verify();
        for (const char *naam : {"Data/QXDKB01", "Data/QXPTB01", "Data/QXPHB01", "Data/QXPLB01"})
            EXPECT_FALSE(QFileInfo::exists(naam)) << naam;
        EXPECT_TRUE(b->GetFoutrapport().contains(g.rapportregel));
        EXPECT_EQ(rijen(dm->tbUitslag).size(), g.rijen);
    }
}

TEST_F(UitslagTest, DistanceBonusAddsToTheStartPoints)
{
    inst->chkPlusAfstand = true;
    bereken();
    // 1000 + floor(0.1 * 253 + 0.5) = 1025 for the first prize.
    EXPECT_EQ(readLines("Data/QXDKB01").first(), "123400055-90000010010250 ");
}

// The club's result takes the group places over: the first group read wins,
// birds with a group place stay in after the club's prizes.
TEST_F(UitslagTest, GroupPlacesTakenOverAndPrizesPerFancier)
{
    inst->chkPortievliegen = false;
    inst->chkPlaatscijfersGroepenOvernemen = true;
    zetPrijsverhouding(5); // 3 prizes
    QDir().mkpath("Data/GroepA");
    QDir().mkpath("Data/GroepB");
    QDir().mkpath("Data/GroepC");
    writeLines("Data/GroepA/QXPLB01", {"#0000300012", "5-1234567A0000200500", "5-2304567A00001"});
    writeLines("Data/GroepB/QXPLB01", {"#0000200000", "5-1234567B0000100990", "5-7000002B0000300700"});
    writeLines("Data/GroepC/QXPLB01", {"#00001000x7", "#0000100007"});
    bereken();
    EXPECT_EQ(b->GetGroepDuiven(), "A:12 C:7 ");
    EXPECT_EQ(rijen(dm->tbUitslag), (QStringList{
                                        "1|12340005|1|4|5-9000001| 250,000|1|||||1000.0|0.0|1000.0|0",
                                        "2|12340001|1|5|5-1234567| 254,123|1||A|2|50.0|550.0|0.0|999.0|3",
                                        "3|12340001|2|5|4-2345678|  2|2|V||||100.0|0.0|998.0|0",
                                        "0|12340002|1|3|5-2304567| 255,877|1||A|1|||||",
                                        "0|12340004|2|2|5-7000002| 262,000|1||B|3|70.0||||",
                                    }));
    Table &g = dm->tbGroepsPlaatsen;
    QStringList groep;
    for (g.first(); !g.eof(); g.next())
        groep << g.str("Ringnummer") + "|" + g.str("Groep") + "|" + g.str("Plaatscijfer") + "|" + g.str("Punten");
    EXPECT_EQ(groep, (QStringList{"5-1234567|A|00002|00500", "5-2304567|A|00001|00000", "5-7000002|B|00003|00700"}));

    // Prizes per fancier on his fastest bird; twice gives the same.
    for (int keer = 0; keer < 2; ++keer) {
        b->TelPrijzenPerLiefhebber();
        QStringList aantallen;
        Table &t = dm->tbUitslag;
        for (t.first(); !t.eof(); t.next())
            aantallen << t.str("AantalPrijs");
        EXPECT_EQ(aantallen, (QStringList{"1", "2", "", "0", "0"}));
    }
    EXPECT_EQ(b->GetAantalPrijzen("1234", "0001"), 2);
    EXPECT_EQ(b->GetAantalPrijzen("1234", "0002"), 0);
}

TEST_F(UitslagTest, GroupModeWritesItsPlacesFile)
{
    hoofd.SetGroep("A");
    QDir().mkpath("Data/GroepA");
    QFile::copy("Data/QXDNB01", "Data/GroepA/QXDNB01");
    bereken();
    EXPECT_EQ(readLines("Data/GroepA/QXPLB01"),
              (QStringList{"#0000500015", "5-9000001A0000110000", "5-1234567A0000207750", "4-2345678A0000305500",
                           "5-2304567A0000403250", "5-7000002A0000501000"}));
    EXPECT_TRUE(QFileInfo::exists("Data/GroepA/QXPTB01"));
    EXPECT_FALSE(QFileInfo::exists("Data/QXPTB01"));
}

TEST(Prijsaantal, SinglePrecisionRoundingTerm)
{
    const struct
    {
        int duiven, verhouding, afronding, prijzen;
    } gevallen[] = {
        {41, 4, 0, 11},   {41, 4, 1, 10}, {101, 10, 0, 10}, {101, 10, 1, 10},
        {102, 10, 0, 11}, {15, 3, 0, 5},  {15, 3, 1, 5},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(UitslagBerekening::BerekenAantalPrijzen(g.duiven, g.verhouding, g.afronding), g.prijzen)
            << g.duiven << "/" << g.verhouding << " item " << g.afronding;
}

// A ranked line with the member's name and the marking number and number
// basketed in their columns (88 and 130).
QString gerangschikt(const QString &naam, const QString &get, const QString &mee)
{
    QString regel(152, QLatin1Char(' '));
    regel.replace(43, naam.size(), naam);
    regel.replace(87, get.size(), get);
    regel.replace(129, mee.size(), mee);
    return regel;
}

TEST(Getekendselectie, KeepsMarkedWithinTheBasketedAndNamesTheLastLineInError)
{
    const QStringList regels{gerangschikt("Zoë Müller €", "001", "003"), gerangschikt("", "004", "003"),
                             gerangschikt("Jansen", "003", "003"), gerangschikt("Œuvre", "010", "012"),
                             gerangschikt("", "000", "000")};
    std::vector<qsizetype> gekozen;
    EXPECT_EQ(UitslagBerekening::KiesMeeVoorGetekend(Regelbuffer(regels).reeks(), gekozen), -1);
    EXPECT_EQ(gekozen, (std::vector<qsizetype>{0, 2, 3, 4}));

    // Get or Mee that is no number (a letter, blanks, a line cut short
    // before it): the last such line is named, nothing is kept.
    QStringList fout = regels;
    fout[1] = gerangschikt("", "0x1", "003");
    fout[3] = gerangschikt("", "002", "   ");
    gekozen.clear();
    EXPECT_EQ(UitslagBerekening::KiesMeeVoorGetekend(Regelbuffer(fout).reeks(), gekozen), 3);
    EXPECT_TRUE(gekozen.empty());
    fout.append(gerangschikt("", "001", "001").left(120));
    fout.append(gerangschikt("", "001", "001"));
    EXPECT_EQ(UitslagBerekening::KiesMeeVoorGetekend(Regelbuffer(fout).reeks(), gekozen), 5);
    EXPECT_TRUE(gekozen.empty());

    EXPECT_EQ(UitslagBerekening::KiesMeeVoorGetekend(Regelreeks(), gekozen), -1);
    EXPECT_TRUE(gekozen.empty());
}

TEST_F(UitslagTest, PortionRule)
{
    const struct
    {
        const char *percentage, *extra, *minimum;
        int volgorde, mee;
        bool binnen;
    } gevallen[] = {
        {"25", "0", "1", 2, 5, true},                                // floor(1.25 + 0.9) = 2
        {"25", "0", "1", 3, 5, false}, {"x", "0", "1", 1, 5, true},  // "x" counts 0: the minimum 1 holds
        {"x", "0", "1", 2, 5, false},  {"25", "1", "0", 3, 5, true}, // 2 + 1 extra
        {"10", "0", "4", 4, 2, true},                                // floor(0.2 + 0.9) = 1, below the minimum 4
    };
    for (const auto &g : gevallen) {
        inst->edPortiePercentage = g.percentage;
        inst->edPortieExtraDuiven = g.extra;
        inst->edPortieMinimum = g.minimum;
        EXPECT_EQ(b->BinnenPortie(g.volgorde, g.mee), g.binnen) << g.percentage << " " << g.volgorde << "/" << g.mee;
    }
    EXPECT_TRUE(UitslagBerekening::PortieGeldtVoor("1234", "12340001"));
    EXPECT_TRUE(UitslagBerekening::PortieGeldtVoor("1714", "17140263"));
    EXPECT_FALSE(UitslagBerekening::PortieGeldtVoor("1714", "17140001"));
    EXPECT_FALSE(UitslagBerekening::PortieGeldtVoor("0685", "06850013"));
}

// A national centre's flight with more places than a small integer holds:
// 34 fanciers, each with 999 birds basketed and ranked one after the other,
// ratio 1, so that every one of the 33,966 birds has a prize. Fancier k's
// bird n has place (k - 1) x 999 + n and the place after it as his next.
TEST_F(VluchtTest, PlacesPastThirtyTwoThousandAreKept)
{
    constexpr int kLiefhebbers = 34;
    constexpr int kDuiven = 999;
    zetPrijsverhouding(1);
    TDM &d = *dm;
    d.tbUDP1.ensureOpen();
    d.tbUDP2.ensureOpen();
    d.dsUDP1.setEnabled(false);
    TableTransaction deelnemers{&d.tbUDP1, &d.tbUDP2};
    for (int k = 1; k <= kLiefhebbers; ++k) {
        const QString lid = QStringLiteral("1234%1").arg(k, 4, 10, QLatin1Char('0'));
        d.tbUDP1.insert();
        d.tbUDP1.setValue("Lidnummer", lid);
        d.tbUDP1.setValue("Invliegduiven", "0");
        d.tbUDP1.post();
        d.tbUDP2.insert();
        d.tbUDP2.setValue("Lidnummer", lid);
        d.tbUDP2.setValue("Niveau", 1);
        d.tbUDP2.setValue("Mee", kDuiven);
        d.tbUDP2.post();
    }
    deelnemers.commit();
    d.dsUDP1.setEnabled(true);

    QStringList regels;
    for (int k = 1; k <= kLiefhebbers; ++k) {
        for (int n = 1; n <= kDuiven; ++n) {
            QString r(152, QLatin1Char(' '));
            const auto zet = [&r](int kolom, const QString &tekst) { r.replace(kolom - 1, tekst.size(), tekst); };
            zet(1, "<" + QString::number(regels.size()).rightJustified(30, '0') + ">");
            zet(34, "1234." + QString::number(k).rightJustified(4, '0'));
            zet(44, "Liefhebber");
            zet(88, QString::number(n).rightJustified(3, '0'));
            zet(92, "25-" + QString::number(k * 1000 + n).rightJustified(7, '0'));
            zet(103, "10.00.00 1400,000  250,000 999");
            zet(141, "1400,000 " + QString::number(n).rightJustified(3));
            regels << r;
        }
    }

    UitslagBerekening b(*ctx);
    b.InitUitslagModule();
    b.SetVluchtcode("B01");
    b.GetUdp().BerekenTotalen(1);
    d.tbPlaatsCijfers.openAsDefined();
    b.LaadUitslag(regels, true, false, {});
    EXPECT_EQ(b.GetAantalPrijzen(), 33966);

    Table &t = d.tbUitslag;
    EXPECT_EQ(t.recordCount(), 33966);
    const auto plaats = [&t](int k, int n) {
        const QString ring = "5-" + QString::number(k * 1000 + n).rightJustified(7, '0');
        EXPECT_TRUE(t.locate("Ringnummer", ring)) << ring.toStdString();
        return std::pair{t.integer("Plaatscijfer"), t.integer("VolgendePlaatscijfer")};
    };
    EXPECT_EQ(plaats(33, 800), std::pair(32768, 32769));
    EXPECT_EQ(plaats(34, 998), std::pair(33965, 33966));
    EXPECT_EQ(plaats(34, 999), std::pair(33966, 0));

    // The newspaper list's tables: the first place of each fancier and all
    // his places.
    VulKrantTabellen(d);
    ASSERT_TRUE(d.tbKrantLeden.findKey({32968}));
    EXPECT_EQ(d.tbKrantLeden.str("Lidnr"), "0034");
    EXPECT_TRUE(d.tbKrantPlaatsen.findKey({"1234", "0034", 33966}));
}

} // namespace
