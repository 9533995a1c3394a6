// The financial statements of a flight on a small hand-worked fixture
// (staatfixture.h): tariffs, level names, the four statements, the strips
// and their print layouts, and the loading of the stored flight file.
#include "overviews/totaalstaat.h"

#include "base/filenames.h"
#include "base/recordingpainter.h"
#include "frame/hoofd.h"
#include "udp/tudp.h"

#include "qtprint.h"
#include "staatfixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct TotaalStaatTest : StaatTest
{
    std::unique_ptr<TotaalStaat> staat;

    void SetUp() override
    {
        StaatTest::SetUp();
        staat = std::make_unique<TotaalStaat>(*ctx);
        staat->SetVluchtcode("A01");
    }

    // The statement engine as the form runs it before every statement.
    void lees()
    {
        staat->VulNiveaus();
        staat->LeesTarieven();
        staat->LeesVlucht();
    }
};

const QString kKop =
    " Lidnummer  Naam                 Mee Inv   Inleg Uitslag    Klok  Vracht Rek.gld. Onkost  Poules  "
    "Totaal";

TEST(Bedragen, MoneyTextsOfTheStatements)
{
    const struct
    {
        qint64 centen;
        const char *tekst;
    } gevallen[] = {{0, "       "}, {5, "   0.05"}, {99, "   0.99"}, {100, "   1.00"}, {1234567, "12345.67"}};
    for (const auto &g : gevallen)
        EXPECT_EQ(BedragTekst(g.centen), QString::fromLatin1(g.tekst)) << g.centen;
}

TEST_F(TotaalStaatTest, LevelNamesComeFromThePouleLevelsElseNiveauN)
{
    QStringList verwacht;
    for (int n = 1; n <= 14; ++n)
        verwacht << QString("Niveau %1").arg(n);
    verwacht[0] = "Vitesse";
    verwacht[10] = "ZLU";
    EXPECT_EQ(NiveauNamen(*dm), verwacht);

    dm->tbPoulNivs.emptyTable();
    verwacht[0] = "Niveau 1";
    verwacht[10] = "Niveau 11";
    EXPECT_EQ(NiveauNamen(*dm), verwacht);
}

TEST_F(TotaalStaatTest, TariffsOfAllFourteenLevelsAreZeroedFirst)
{
    lees();
    const Kosten &k = staat->Tarieven();
    EXPECT_EQ(k.vrachtNiveau, 1);
    // The release's freight, not the cost table's.
    EXPECT_EQ(k.Van(1).vracht, 15);
    EXPECT_EQ(k.Van(1).poule[28], 1000);
    EXPECT_EQ(k.Van(11).klok, 30);

    // Another flight whose settings lost level 11: nothing of it stays.
    ASSERT_TRUE(dm->tbStdKosten.findKey({11}));
    dm->tbStdKosten.del();
    inst->cbVrachtkostenNiveau.ItemIndex = -1; // no choice: level 1
    staat->LeesTarieven();
    EXPECT_EQ(staat->Tarieven().Van(11).klok, 0);
    EXPECT_EQ(staat->Tarieven().Van(11).poule[1], 0);
    EXPECT_EQ(staat->Tarieven().vrachtNiveau, 1);
}

TEST_F(TotaalStaatTest, PerLevelChargesEveryParticipant)
{
    vulVlucht();
    lees();
    const QStringList regels = staat->StaatPerNiveau(1, false);
    const QStringList verwacht{
        " Totaalstaat   spelsoort: Vitesse",
        " 1234   De Zwaluw Aalten",
        "",
        " A01 Quievrain 14-06-2025",
        "",
        kKop,
        "",
        " 1234.0001  Jansen                10   4    2.00    0.50    0.50    2.10    0.50    0.50    1.90    8.00",
        " 1234.0002  Bakker                     5                            0.75                            0.75",
        " 1234.0003  Smit                                                    0.45                            0.45",
        "",
        " Totaal       1 deelnemers        10   9    2.00    0.50    0.50    3.30    0.50    0.50    1.90    9.20"};
    EXPECT_EQ(regels, verwacht);
    EXPECT_EQ(kKop.size(), 104);
}

TEST_F(TotaalStaatTest, PerLevelOfAnEmptyFlightShowsItsHeaderAndZeroParticipants)
{
    lees();
    const QStringList regels = staat->StaatPerNiveau(1, false);
    ASSERT_EQ(regels.size(), 9);
    EXPECT_EQ(regels[7], "");
    EXPECT_EQ(regels[8], QString(" Totaal       0 deelnemers       ").leftJustified(104));
}

TEST_F(TotaalStaatTest, PerLevelInJointPlaySplitsPerClub)
{
    hoofd.SetVereniging("1234", "De Zwaluw", "Aalten", "Samen Sterk");
    hoofd.SetGroep("S");
    deelnemer("11110001", "Eerste", 2);
    niveau("11110001", 1, 2, 0);
    deelnemer("22220001", "Tweede", 3);
    niveau("22220001", 1, 3, 0);
    deelnemer("22220002", "Derde", 1, true);
    deelnemer("33330001", "Vierde", 4);
    lees();
    const QStringList regels = staat->StaatPerNiveau(1, true);
    const QString marker = "+" + QString(105, '-');
    ASSERT_EQ(regels.count(marker), 3);
    EXPECT_EQ(regels[1], " Samenspel Samen Sterk");
    // Each club: its lines, an empty line, its subtotal, an empty line, the
    // marker and a fresh header block.
    const qsizetype eerste = regels.indexOf(marker);
    EXPECT_TRUE(regels[eerste - 4].startsWith(" 1111.0001  Eerste"));
    EXPECT_EQ(regels[eerste - 3], "");
    EXPECT_EQ(regels[eerste - 2], " 1111         1 deelnemers         2        1.20                    0.30    0.10    "
                                  "0.34            1.94");
    EXPECT_EQ(regels[eerste - 1], "");
    EXPECT_EQ(regels.mid(eerste + 1, 7), regels.mid(0, 7));
    const qsizetype tweede = regels.indexOf(marker, eerste + 1);
    EXPECT_EQ(regels[tweede - 2], " 2222         1 deelnemers         3   1    1.30                    0.60    0.15    "
                                  "0.36            2.41");
    const qsizetype derde = regels.indexOf(marker, tweede + 1);
    EXPECT_EQ(regels[derde - 2],
              QString(" 3333         0 deelnemers").leftJustified(65) + "   0.60" + QString(25, ' ') + "   0.60");
    // The grand total follows the last header block.
    ASSERT_EQ(regels.size(), derde + 9);
    EXPECT_TRUE(regels.last().startsWith(" Totaal       2 deelnemers         5   1"));

    // Without the split: no subtotals and no markers.
    EXPECT_EQ(staat->StaatPerNiveau(1, false).count(marker), 0);
}

// On a level row without pigeons the strip charges no clock and no poules;
// the statements per level, of all levels and ZLU do. Kept as the club has
// it; this pins the difference.
TEST_F(TotaalStaatTest, ALevelRowWithoutPigeonsIsChargedDifferentlyOnTheStrip)
{
    vulVlucht();
    lees();
    EXPECT_EQ(
        staat->StaatPerNiveau(11, false)[7],
        " 1234.0001  Jansen                                  0.80    0.60                            0.10    1.50");
    EXPECT_EQ(
        staat->StaatAlleNiveaus()[7],
        "1234.0001  Jansen                 8.00                                                                  1.50 "
        "                       9.50");
    EXPECT_EQ(staat->StaatZLU()[7],
              "   ZLU      0   0   5              0.80     0.60                                0.10 "
              "    1.50");
    const QList<QStringList> stroken = staat->Afrekenstroken("1234", "0001");
    ASSERT_EQ(stroken.size(), 1);
    EXPECT_EQ(stroken[0][20], " ZLU                           0.80                                            0.80");
}

TEST_F(TotaalStaatTest, AllLevelsPutsTheAmountsSideBySide)
{
    vulVlucht();
    lees();
    const QStringList regels = staat->StaatAlleNiveaus();
    ASSERT_EQ(regels.size(), 12);
    EXPECT_EQ(regels[0], "Totaalstaat alle niveau's   ");
    EXPECT_EQ(regels[1], "1234   De Zwaluw Aalten");
    EXPECT_EQ(regels[3], "A01 Quievrain 14-06-2025");
    // Names cut to 6 ("Niveau 12" gives "Niveau"), a shorter one right-aligned.
    EXPECT_EQ(regels[5], "Lidnummer  Naam                 Vitess Niveau Niveau Niveau Niveau Niveau Niveau Niveau "
                         "Niveau Niveau    ZLU Niveau Niveau Niveau Totaal");
    // The fly-in participant and the one without level rows pay their
    // freight on the freight level only.
    EXPECT_EQ(regels[8], QString("1234.0002  Bakker                 0.75").leftJustified(129) + "   0.75");
    EXPECT_EQ(regels[9], QString("1234.0003  Smit                   0.45").leftJustified(129) + "   0.45");
    EXPECT_EQ(regels[10], "");
    EXPECT_EQ(regels[11],
              "Totaal                            9.20                                                                  "
              "1.50                       10.70");
}

TEST_F(TotaalStaatTest, ZluShowsLevelsElevenThirteenAndFourteen)
{
    vulVlucht();
    // A level with more than 999 pigeons keeps all its digits.
    deelnemer("12340004", "Groot", 1234);
    niveau("12340004", 13, 1234, 0);
    lees();
    const QStringList regels = staat->StaatZLU();
    ASSERT_EQ(regels.size(), 12);
    EXPECT_EQ(regels[0], "Totaalstaat ZLU  ");
    EXPECT_EQ(regels[1], "Inkorfcentrum 1234   De Zwaluw Aalten");
    EXPECT_EQ(regels[5], "Verband   Dln Mee Inv    Inleg  Uitslag     Klok   Vracht  Rek.gld.  Onkost   Poules   "
                         "Totaal");
    // The fly-in participant's 5 pigeons on all three lines; no freight, as
    // the freight lies on level 1.
    EXPECT_EQ(regels[8], QString("Niveau 13   1 1234   5").leftJustified(94));
    EXPECT_EQ(regels[9], QString("Niveau 14   0   0   5").leftJustified(93));
    EXPECT_EQ(regels[11], "Totaal" + QString(79, ' ') + "    1.50");

    // With the freight on level 13 its line shows the freight of all 1256
    // pigeons, fly-in pigeons included.
    tarief(13, {});
    inst->cbVrachtkostenNiveau.ItemIndex = 12;
    staat->LeesTarieven();
    const QStringList vracht = staat->StaatZLU();
    EXPECT_EQ(vracht[8].mid(50, 8), "  188.40") << vracht[8].toStdString();
    EXPECT_EQ(vracht[7].mid(49, 8), QString(8, ' '));
}

TEST_F(TotaalStaatTest, SettlementStripOfAParticipant)
{
    vulVlucht();
    lees();
    const QList<QStringList> stroken = staat->Afrekenstroken("1234", "0001");
    ASSERT_EQ(stroken.size(), 1);
    const QStringList &s = stroken[0];
    ASSERT_EQ(s.size(), 26);
    EXPECT_EQ(s.mid(0, 10), (QStringList{"", " Totaalstaat    ", " 1234   De Zwaluw Aalten", "",
                                         " A01 Quievrain 14-06-2025", "", " 1234.0001  Jansen              ", "",
                                         " Niveau     Mee Inv   Inleg Uitslag    Klok  Vracht Rek.gld. Onkost  Poules  "
                                         "Totaal",
                                         ""}));
    // The freight level: Mee 10 of the 14 brought, so 4 fly-in pigeons.
    EXPECT_EQ(s[10], " Vitesse     10   4    2.00    0.50    0.50    2.10    0.50    0.50    1.90    8.00");
    EXPECT_EQ(s[10].size(), 83);
    EXPECT_EQ(s[11], QString(" Niveau 2").leftJustified(83));
    EXPECT_EQ(s[24], "");
    EXPECT_EQ(s[25], " Totaal                2.00    1.30    0.50    2.10    0.50    0.50    1.90    8.80");
}

TEST_F(TotaalStaatTest, StripsOfTheFlyInAndTheParticipantWithoutLevels)
{
    vulVlucht();
    lees();
    const QList<QStringList> stroken = staat->Afrekenstroken("", "");
    ASSERT_EQ(stroken.size(), 3);
    // Fly-in: his pigeons as Inv on the freight level, only the freight.
    EXPECT_EQ(stroken[1][10], " Vitesse          5                            0.75                            0.75");
    EXPECT_EQ(stroken[1][20], QString(" ZLU").leftJustified(83));
    EXPECT_EQ(stroken[1][25], " Totaal                                        0.75                            0.75");
    // Without level rows: the freight on the freight level, no Inv.
    EXPECT_EQ(stroken[2][10], " Vitesse                                       0.45                            0.45");
    EXPECT_EQ(stroken[2][25], " Totaal                                        0.45                            0.45");
    // A member number that is not in the flight gives no strip.
    EXPECT_TRUE(staat->Afrekenstroken("1234", "0009").isEmpty());
}

TEST_F(TotaalStaatTest, StripsOnScreenAndAsPrintJobs)
{
    QList<QStringList> stroken;
    for (int i = 0; i < 7; ++i) {
        QStringList s{""};
        for (int r = 2; r <= 26; ++r)
            s << QString("strook %1 regel %2").arg(i).arg(r);
        stroken << s;
    }
    const QStringList scherm = TotaalStaat::StrokenOpScherm(stroken.mid(0, 2));
    ASSERT_EQ(scherm.size(), 52);
    EXPECT_EQ(scherm[0], QString(90, '='));
    EXPECT_EQ(scherm[26], QString(90, '='));
    EXPECT_EQ(scherm[27], "strook 1 regel 2");

    const QList<QStringList> liggend = TotaalStaat::StrookAfdrukken(stroken, TotaalStaat::Liggend1PerBlad);
    ASSERT_EQ(liggend.size(), 7);
    EXPECT_EQ(liggend[3], stroken[3]);
    const QList<QStringList> staand = TotaalStaat::StrookAfdrukken(stroken, TotaalStaat::Staand3PerBlad);
    ASSERT_EQ(staand.size(), 3);
    EXPECT_EQ(staand[0].size(), 78);
    EXPECT_EQ(staand[1].size(), 78);
    EXPECT_EQ(staand[2].size(), 26);
}

TEST(StaatAfdruk, LandscapePrintBreaksAtFortyLinesAndAtTheMarker)
{
    QStringList regels;
    for (int i = 0; i < 100; ++i)
        regels << QString("regel %1").arg(i);
    RecordingPainter rec;
    ASSERT_TRUE(DrukRegelsAf(rec, regels, LiggendeStaatOpmaak(), "Tordel verenigingsprogramma"));
    ASSERT_EQ(rec.jobs().size(), 1);
    const RecordingPainter::Job &job = rec.jobs()[0];
    EXPECT_EQ(job.orientation, PagePainter::Orientation::Landscape);
    EXPECT_EQ(job.title, "Tordel verenigingsprogramma");
    ASSERT_EQ(job.pages, 3);
    EXPECT_EQ(job.textsOn(1).size(), 40);
    EXPECT_EQ(job.textsOn(2).size(), 40);
    EXPECT_EQ(job.textsOn(3).size(), 20);
    // Line p of a page at 10 units in and p * 4.5 + 10 units down; the first
    // four lines of the text in size 10, every later one in 9.
    const RecordingPainter::Text eerste = job.textsOn(1)[0];
    EXPECT_EQ(eerste.x, 100);
    EXPECT_EQ(eerste.y, 145);
    for (const RecordingPainter::Text &t : job.texts)
        EXPECT_EQ(t.size, t.text == "regel 0" || t.text == "regel 1" || t.text == "regel 2" || t.text == "regel 3" ? 10 : 9)
            << t.text.toStdString();
    EXPECT_EQ(job.textsOn(2)[0].text, "regel 40");
    EXPECT_EQ(job.textsOn(2)[0].y, 145);

    // A marker starts a page and is not printed; the next line takes the
    // top position.
    RecordingPainter split;
    ASSERT_TRUE(DrukRegelsAf(split, {"a", "b", "+" + QString(105, '-'), "c"}, LiggendeStaatOpmaak(), "t"));
    const RecordingPainter::Job &j = split.jobs()[0];
    ASSERT_EQ(j.pages, 2);
    ASSERT_EQ(j.textsOn(2).size(), 1);
    EXPECT_EQ(j.textsOn(2)[0].text, "c");
    EXPECT_EQ(j.textsOn(2)[0].y, 145);
    for (const RecordingPainter::Text &t : j.texts)
        EXPECT_FALSE(t.text.startsWith("+"));
}

TEST(StaatAfdruk, PortraitStripsFillNinetyLinesAPage)
{
    QStringList regels;
    for (int i = 0; i < 100; ++i)
        regels << QString("r%1").arg(i);
    RecordingPainter rec;
    ASSERT_TRUE(DrukRegelsAf(rec, regels, StaandeStrookOpmaak(), "Tordel verenigingsprogramma"));
    const RecordingPainter::Job &job = rec.jobs()[0];
    EXPECT_EQ(job.orientation, PagePainter::Orientation::Portrait);
    ASSERT_EQ(job.pages, 2);
    EXPECT_EQ(job.textsOn(1).size(), 90);
    // 1 * 3.3 + 6 units down, Courier New 8.
    EXPECT_EQ(job.textsOn(1)[0].y, 93);
    EXPECT_EQ(job.textsOn(1)[1].y, 126);
    EXPECT_EQ(job.textsOn(1)[0].size, 8);
    EXPECT_EQ(job.textsOn(1)[0].font, "Courier New");
}

TEST_F(TotaalStaatTest, TheStoredFlightIsLoadedByModeAndWrittenBack)
{
    EXPECT_EQ(TotaalStaat::VluchtBestand("V", "A01"), "Data/QXDNA01");
    EXPECT_EQ(TotaalStaat::VluchtBestand("B", "A01"), "Data/QXDNA01");
    EXPECT_EQ(TotaalStaat::VluchtBestand("N", "A01"), "Data/Inkorf/QXDNA01");
    EXPECT_EQ(TotaalStaat::VluchtBestand("Z", "A01"), "Data/ZLU/QXDNA01");
    EXPECT_EQ(TotaalStaat::VluchtBestand("S", "A01"), "Data/Samensp/QXDNA01");

    // A missing file: the message and empty flight tables.
    vulVlucht();
    msg.expect("Bestand " + QDir::toNativeSeparators("Data/QXDNA01") + " niet gevonden!");
    staat->LaadVlucht(nullptr);
    msg.verify();
    lees();
    EXPECT_TRUE(staat->Vlucht().empty());

    // The flight written as its stored file is read back whole.
    vulVlucht();
    bewaarVlucht({"0001", "0002", "0003"});
    staat->LaadVlucht(nullptr);
    lees();
    ASSERT_EQ(staat->Vlucht().size(), 3u);
    const StaatDeelnemer &jansen = staat->Vlucht()[0];
    EXPECT_EQ(jansen.lidnummer, "12340001");
    EXPECT_EQ(jansen.klokken, 2);
    EXPECT_EQ(jansen.niveaus[1].mee, 10);
    EXPECT_EQ(jansen.niveaus[1].p[27], 1);
    EXPECT_TRUE(staat->Vlucht()[1].invlieg);
}

TEST_F(TotaalStaatTest, NoFlightChosenGivesAnEmptyStatementWhateverTheTablesHold)
{
    vulVlucht();
    staat->GeenVlucht();
    lees();
    EXPECT_TRUE(staat->Vlucht().empty());
    EXPECT_TRUE(staat->Afrekenstroken("", "").isEmpty());
    EXPECT_EQ(staat->StaatPerNiveau(1, false).size(), 9);
}

TEST_F(TotaalStaatTest, TheStripLayoutIsKeptInTheUserSettings)
{
    EXPECT_FALSE(TotaalStaat::LeesStrookLayout());
    TotaalStaat::SchrijfStrookLayout(1);
    EXPECT_EQ(TotaalStaat::LeesStrookLayout(), 1);
}

} // namespace
