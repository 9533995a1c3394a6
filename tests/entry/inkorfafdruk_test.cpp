// The printed basketing and arrival list of one participant, compared line
// by line on the recording painter (10 pixels to a unit: row r at y = 45 r +
// 50, every line at x = 50; a Courier character 22 pixels wide).
#include "duif_fixture.h"

#include "base/recordingpainter.h"
#include "entry/inkorfafdruk.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Prepares one participant whose sheet shows filled, blank and zero columns. SetUp lays down the
// data, druk() prints it and hands back the recorded job, and rijen() turns one page of that job
// into a map from row number to text for the tests to compare.
struct AfdrukTest : DuifTest
{
    RecordingPainter painter;

    void SetUp() override
    {
        DuifTest::SetUp();
        // No key is looked up here, so the address lands on the row that DuifTest::SetUp left
        // current.
        Table &d = dm->tbUDP1;
        d.edit();
        d.setValue("Adres", "Dorpsstraat 1");
        d.setValue("Postcode", "7121AB");
        d.setValue("Woonplaats", "Aalten");
        d.setValue("Latitude", "+515527,40");
        d.setValue("Longitude", "+006341,10");
        d.post();
        // Levels 1 and 3 without level 2 give the Gezet line a blank column between 10 and 5.
        niveau(1, 10, 1);
        niveau(3, 5, 0);

        opDuif(1);
        // Pigeon 1 gets its printed columns filled. Day and time go in as bare digits and are
        // expected with separators: 0205 as 02-05 and 121530 as 12.15.30.
        for (const auto &[veld, waarde] : {std::pair{"Landcode", "NL"},
                                           {"RingJaar", "23"},
                                           {"RingNummer", "1234567"},
                                           {"Geslacht", "M"},
                                           {"Chipring", "A1B2C3D4"},
                                           {"Aankomstdag", "0205"},
                                           {"Aankomsttijd", "121530"},
                                           {"Kloknummer", "1"},
                                           {"Vaknummer", "12"}})
            typ(veld, waarde);
        dm->tbUDP4.post();
        // Pigeon 3 has zeros where pigeon 2 has nothing, because the two columns treat them
        // differently: Kloknummer 0 prints blank, Vaknummer 0 prints as 0.
        opDuif(3);
        typ("Kloknummer", "0");
        typ("Vaknummer", "0");
        dm->tbUDP4.post();
    }

    // Adds a level row for participant 12340001. With poule 0 no poule field is set; otherwise the
    // field name is built from the number, so poule 7 with aantal 3 sets P7 to 3.
    void niveau(int nummer, int mee, int uitslagen, int poule = 0, int aantal = 0)
    {
        Table &t = dm->tbUDP2;
        t.insert();
        t.setValue("Lidnummer", "12340001");
        t.setValue("Niveau", nummer);
        t.setValue("Mee", mee);
        t.setValue("Uitslagen", uitslagen);
        if (poule)
            t.setValue(QString("P%1").arg(poule), aantal);
        t.post();
    }

    // Fills up to a total of tot pigeons. Counting starts at 4 because SetUp already leaves
    // numbers 1 to 3, so duiven(45) adds 42 rows.
    void duiven(int tot)
    {
        for (int g = 4; g <= tot; ++g)
            duif(g);
    }

    // Prints flight A01 and returns the last recorded job, which belongs to the painter. The
    // checks are EXPECT because the fatal ASSERT macros do not compile in a function that returns
    // a value.
    const RecordingPainter::Job &druk()
    {
        EXPECT_TRUE(DrukInkorfLijst(painter, *dm, "A01", "25.06"));
        EXPECT_EQ(painter.strayCalls(), 0);
        return painter.jobs().last();
    }

    // The texts of a page by row.
    static QMap<int, QString> rijen(const RecordingPainter::Job &job, int blad)
    {
        QMap<int, QString> uit;
        for (const RecordingPainter::Text &t : job.textsOn(blad)) {
            EXPECT_EQ(t.x, 50) << t.text.toStdString();
            // The remainder has to be 0 for the division below to give a true row: y 995 lies 945
            // past the top margin, which is row 21.
            EXPECT_EQ((t.y - 50) % 45, 0) << t.text.toStdString();
            EXPECT_EQ(t.font, "Courier New");
            EXPECT_EQ(t.size, 11);
            // Two texts on one row would overwrite each other in the map, so a double row is
            // reported before it is stored.
            EXPECT_FALSE(uit.contains((t.y - 50) / 45));
            uit[(t.y - 50) / 45] = t.text;
        }
        return uit;
    }

    QString voet(int blad) const
    {
        return QString(15, ' ') + "A01 Quievrain 02-05-" + jaar + " 1234.0001 Inko:1234   blad: " + QString::number(blad);
    }
};

const QString kNiveau = "Niveau   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16  17  18";
const QString kKolomkop = "Get    Ringnummer     El.Contr    Aankomsttijd   Klok Vak";

TEST_F(AfdrukTest, TwoClocksWithoutPoulesPutThirtyNinePigeonsOnPageOne)
{
    // Page 1 takes 39 of these pigeons, which leaves 6 for page 2.
    duiven(45);
    const RecordingPainter::Job &job = druk();
    EXPECT_EQ(job.title, "Korvel");
    EXPECT_EQ(job.orientation, PagePainter::Orientation::Portrait);
    ASSERT_EQ(job.pages, 2);
    EXPECT_TRUE(job.ended);

    const QMap<int, QString> blad1 = rijen(job, 1);
    const QMap<int, QString> verwacht{
        {1, QString(21, ' ') + "Inkorf-/aankomstlijst  Korvel[25.06]"},
        {3, "Vlucht: A01   Quievrain  02-05-" + jaar},
        {5, "NPO Lidnummer: 1234.0001        Inkorfcentrum: 1234"},
        {6, "Jansen, H.                      Latitude:  +515527,40   Aantal ingekorfd:  10"},
        {7, "Dorpsstraat 1                   Longitude: +006341,10   Invliegduiven: Nee"},
        {8, "7121AB   Aalten                 Speelt op zondag: Ja    Gepould      : Nee"},
        {10, "Klok Type  Aanslag Moederklok     Afslag Moederklok     Afslag Liefhebberklok"},
        {11, "  1   C      01-05 06.30.00         04-05 18.00.00          04-05 18.00.05"},
        {12, "  2   M      01-05 06.30.00         05-05 18.00.00          05-05 09.00.00"},
        {14, kNiveau},
        {15, "Gezet   10       5" + QString(60, ' ')},
        {16, "Uitsl    1" + QString(68, ' ')},
        {17, "Poules                   Niet gepould op niveau 1 t/m 18"},
        {19, kKolomkop},
        {21, "  1  NL 23-1234567 M  A1B2C3D4   02-05  12.15.30   1   12"},
        {22, "  2" + QString(7, ' ') + "-" + QString(22, ' ') + "  -    " + "  .  .  " + QString(9, ' ')},
        {23, "  3" + QString(7, ' ') + "-" + QString(22, ' ') + "  -    " + "  .  .  " + "   " + " " + "  " + "  0"},
        {59, " 39" + QString(7, ' ') + "-" + QString(22, ' ') + "  -    " + "  .  .  " + QString(9, ' ')},
        {61, voet(1)},
    };
    // A row that was not printed gives an empty string here and so fails the comparison. The width
    // check ties 78 characters, a label of 6 and 18 columns of 4, to rows 14 to 16 and to no other
    // listed row.
    for (auto it = verwacht.begin(); it != verwacht.end(); ++it) {
        SCOPED_TRACE(it.key());
        EXPECT_EQ(blad1.value(it.key()), it.value());
        EXPECT_EQ(it.value().size() == 78, it.key() >= 14 && it.key() <= 16);
    }
    EXPECT_EQ(blad1.value(21).size(), 57);
    // Rows 21 to 59 hold pigeons 1 to 39, nothing else is printed.
    EXPECT_EQ(blad1.size(), 14 + 39 + 1);
    // Covers the pigeon rows that the expected texts leave out: row 30 has to start with number
    // 10.
    for (int r = 21; r <= 59; ++r)
        EXPECT_EQ(blad1.value(r).left(3).trimmed().toInt(), r - 20);

    const QMap<int, QString> blad2 = rijen(job, 2);
    // QMap keeps its keys sorted, so this one comparison also proves that nothing else is on the
    // page.
    EXPECT_EQ(blad2.keys(), (QList<int>{1, 3, 4, 5, 6, 7, 8, 61}));
    EXPECT_EQ(blad2.value(1), kKolomkop);
    EXPECT_EQ(blad2.value(3).left(3), " 40");
    EXPECT_EQ(blad2.value(8).left(3), " 45");
    EXPECT_EQ(blad2.value(61), voet(2));

    // The grid: 5 rules across from x 40 to 1778, 20 down; the inner
    // level columns stop after the three count rows, so that the
    // "Niet gepould" text runs through them.
    QList<RecordingPainter::Line> rasterlijnen = job.lines;
    ASSERT_EQ(rasterlijnen.size(), 25);
    for (int i = 0; i < 5; ++i) {
        const RecordingPainter::Line &l = rasterlijnen[i];
        EXPECT_EQ(l.page, 1);
        EXPECT_EQ(std::tuple(l.x1, l.y1, l.x2, l.y2), std::tuple(40, 675 + 45 * i, 1778, 675 + 45 * i));
    }
    const auto neer = [&](int i) {
        const RecordingPainter::Line &l = rasterlijnen[i];
        EXPECT_EQ(l.x1, l.x2);
        EXPECT_EQ(l.y1, 675);
        return std::pair(l.x1, l.y2);
    };
    EXPECT_EQ(neer(5), std::pair(40, 855));
    EXPECT_EQ(neer(6), std::pair(194, 855));
    EXPECT_EQ(neer(7), std::pair(282, 810));
    EXPECT_EQ(neer(23), std::pair(1690, 810));
    EXPECT_EQ(neer(24), std::pair(1778, 855));

    // The detail tables stand on their first rows again.
    EXPECT_EQ(dm->tbUDP4.integer("Getekende"), 1);
    EXPECT_EQ(dm->tbUDP3.integer("Kloknummer"), 1);
}

TEST_F(AfdrukTest, APouleOnLevelTwentyMovesThePigeonsToPageTwo)
{
    // Level 20 has no printed column, yet its poule count makes the participant Gepould and brings
    // out 32 poule rows. They fill rows 17 to 48, so the pigeons start on the next page.
    niveau(20, 4, 0, 7, 3);
    duiven(60);
    const RecordingPainter::Job &job = druk();
    ASSERT_EQ(job.pages, 3);

    const QMap<int, QString> blad1 = rijen(job, 1);
    EXPECT_EQ(blad1.value(8), "7121AB   Aalten                 Speelt op zondag: Ja    Gepould      : Ja ");
    EXPECT_EQ(blad1.value(14), kNiveau);
    // The level above 18 is not printed, so neither is its poule count.
    for (int p = 1; p <= 32; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(blad1.value(16 + p), QString(" P%1  ").arg(p, 3) + QString(72, ' '));
    }
    EXPECT_FALSE(blad1.contains(49));
    EXPECT_EQ(blad1.value(61), voet(1));
    EXPECT_EQ(blad1.size(), 12 + 32 + 1);

    // 36 rules across, 20 down over all 35 rows.
    int dwars = 0;
    // Horizontal rules have to come in order from the top, 45 apart; vertical ones may come in
    // between but have to run from 675 to 2250.
    for (const RecordingPainter::Line &l : job.lines) {
        EXPECT_EQ(l.page, 1);
        if (l.y1 == l.y2) {
            EXPECT_EQ(l.y1, 675 + 45 * dwars);
            ++dwars;
        } else {
            EXPECT_EQ(std::pair(l.y1, l.y2), std::pair(675, 675 + 35 * 45));
        }
    }
    EXPECT_EQ(dwars, 36);
    EXPECT_EQ(job.lines.size(), 36 + 20);

    const QMap<int, QString> blad2 = rijen(job, 2);
    EXPECT_EQ(blad2.value(1), kKolomkop);
    EXPECT_FALSE(blad2.contains(2));
    EXPECT_EQ(blad2.value(3), "  1  NL 23-1234567 M  A1B2C3D4   02-05  12.15.30   1   12");
    // A page without the heading block holds 57 pigeons, on rows 3 to 59, so 58 to 60 are left for
    // page 3.
    EXPECT_EQ(blad2.value(59).left(3), " 57");
    EXPECT_EQ(blad2.value(61), voet(2));
    const QMap<int, QString> blad3 = rijen(job, 3);
    EXPECT_EQ(blad3.keys(), (QList<int>{1, 3, 4, 5, 61}));
    EXPECT_EQ(blad3.value(5).left(3), " 60");
    EXPECT_EQ(blad3.value(61), voet(3));
}

TEST_F(AfdrukTest, AParticipantWithoutLevelsOrClockTimes)
{
    Table &t = dm->tbUDP2;
    // The loop has no step of its own: it ends because del() leaves the table on another row or on
    // none.
    for (t.first(); t.hasRow();)
        t.del();
    Table &k = dm->tbUDP3;
    opKlok(2);
    k.edit();
    // Blank clock days and times have to print as zeros of the same width, not as gaps. Kloktype 3
    // still prints as M.
    for (const char *veld :
         {"MKAanslagdag", "MKAanslagtijd", "MKAfslagdag", "MKAfslagtijd", "LKAfslagdag", "LKAfslagtijd"})
        k.setValue(veld, "");
    k.setValue("Kloktype", 3);
    k.post();

    const QMap<int, QString> blad1 = rijen(druk(), 1);
    EXPECT_EQ(blad1.value(12), "  2   M      00-00 00.00.00         00-00 00.00.00          00-00 00.00.00");
    EXPECT_EQ(blad1.value(14), kNiveau);
    EXPECT_EQ(blad1.value(15), "Gezet " + QString(72, ' '));
    EXPECT_EQ(blad1.value(16), "Uitsl " + QString(72, ' '));
    EXPECT_EQ(blad1.value(17), "Poules                   Niet gepould op niveau 1 t/m 18");
}

} // namespace
