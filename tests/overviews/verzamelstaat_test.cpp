// The collection statement: built from the flight tables into
// "~TmpVerz.DB", loaded from the stored flight file, and printed.
#include "overviews/verzamelstaat.h"

#include "base/recordingpainter.h"

#include "qtprint.h"
#include "staatfixture.h"
#include "tabelrijen.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct VerzamelstaatTest : StaatTest
{
    std::unique_ptr<Verzamelstaat> staat;

    void SetUp() override
    {
        StaatTest::SetUp();
        staat = std::make_unique<Verzamelstaat>(*ctx);
        staat->SetVluchtcode("A01");
    }

    // 0001 brings 6 and enters 4 at level 1; 0002 sends 5 fly-in pigeons
    // only; 0003 enters all 3 he brings; 0004 plays level 2 only.
    void vulVerzamelvlucht()
    {
        deelnemer("12340001", "Jansen", 6);
        niveau("12340001", 1, 4, 1, {{1, 1}, {25, 2}, {26, 5}});
        deelnemer("12340002", "Bakker", 5, true);
        niveau("12340002", 1, 5, 2, {{1, 1}});
        deelnemer("12340003", "Smit", 3);
        niveau("12340003", 1, 3, 0, {{1, 1}});
        deelnemer("12340004", "Wolters", 2);
        niveau("12340004", 2, 2, 1);
    }

    // Column by field name of every row, in table order; an empty field
    // reads as the empty text.
    QStringList kolom(const QString &veld)
    {
        QStringList waarden;
        Table &t = dm->tbVerzamelstaat;
        for (t.first(); !t.eof(); t.next())
            waarden << t.str(veld);
        return waarden;
    }
};

TEST_F(VerzamelstaatTest, ParticipantsOfTheLevelWithTheirFlyInsAndATotalsRow)
{
    vulVerzamelvlucht();
    staat->MaakVerzamelstaat(1, true);
    EXPECT_EQ(kolom("Lidnummer"), (QStringList{"12340001", "12340002", "12340003", "12340004", "99999999"}));
    // The table trims trailing blanks, as the old tables did.
    EXPECT_EQ(kolom("Naam"), (QStringList{"Jansen", "Bakker", "Smit", "Wolters", "Totaal:   2"}));
    EXPECT_EQ(kolom("Mee"), (QStringList{"4", "", "3", "", "7"}));
    EXPECT_EQ(kolom("Invliegduiven"), (QStringList{"2", "5", "0", "", "7"}));
    EXPECT_EQ(kolom("Uitslagen"), (QStringList{"1", "", "0", "", "1"}));
    EXPECT_EQ(kolom("P1"), (QStringList{"1", "", "1", "", "2"}));
    EXPECT_EQ(kolom("P25"), (QStringList{"2", "", "0", "", "2"}));
    // The grid shows a zero as nothing.
    Table &t = dm->tbVerzamelstaat;
    ASSERT_TRUE(t.findKey({"12340003"}));
    EXPECT_EQ(t.field("Invliegduiven").displayText(), "");
    EXPECT_EQ(t.field("Mee").displayText(), "3");

    // Without the check box the fly-in column stays empty, its total too.
    staat->MaakVerzamelstaat(1, false);
    EXPECT_EQ(kolom("Invliegduiven"), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(kolom("Mee").last(), "7");

    // Level 2: only 0004 plays; the fly-in participant is never a player.
    staat->MaakVerzamelstaat(2, false);
    EXPECT_EQ(kolom("Naam").last(), "Totaal:   1");
    EXPECT_EQ(kolom("Mee"), (QStringList{"", "", "", "2", "2"}));
}

TEST_F(VerzamelstaatTest, TotalsOfANationalCentreFitTheirRow)
{
    for (const char *lid : {"12340001", "12340002"}) {
        deelnemer(lid, "Groot", 20000);
        niveau(lid, 1, 20000, 0, {{1, 20000}});
    }
    staat->MaakVerzamelstaat(1, true);
    EXPECT_EQ(kolom("Mee").last(), "40000");
    EXPECT_EQ(kolom("P1").last(), "40000");
}

TEST_F(VerzamelstaatTest, DataFolderPerModeAndAMissingFlightFile)
{
    const struct
    {
        const char *groep;
        const char *map;
    } gevallen[] = {{"V", "Data"},     {"C", "Data/GroepC"},  {"N", "Data/Inkorf"},
                    {"Z", "Data/ZLU"}, {"S", "Data/Samensp"}, {"X", "Data/Samensp"}};
    for (const auto &g : gevallen) {
        staat->SetGroep(g.groep);
        EXPECT_EQ(staat->GetDatamap(), g.map) << g.groep;
    }

    staat->SetGroep("V");
    vulVerzamelvlucht();
    msg.expect("Bestand " + QDir::toNativeSeparators("Data/QXDNA01") + " niet gevonden!");
    staat->LaadVlucht(nullptr);
    msg.verify();
    staat->MaakVerzamelstaat(1, true);
    EXPECT_EQ(kolom("Lidnummer"), QStringList{"99999999"});
    EXPECT_EQ(kolom("Naam"), QStringList{"Totaal:   0"});
    EXPECT_EQ(kolom("Mee"), QStringList{"0"});
}

TEST_F(VerzamelstaatTest, ClubLineOfThePrintoutPerMode)
{
    hoofd.SetVereniging("1234", "De Zwaluw", "Aalten", "Samen Sterk");
    inst->edGroepsNaam = "Noord";
    const struct
    {
        const char *groep;
        const char *regel;
    } gevallen[] = {{"V", "1234   De Zwaluw Aalten"},
                    {"Z", "1234   De Zwaluw Aalten"},
                    {"A", "1234   De Zwaluw AaltenNoord"},
                    {"N", "Inkorfcentrum 1234   De Zwaluw Aalten"},
                    {"S", "Samenspel Samen Sterk"}};
    for (const auto &g : gevallen) {
        staat->SetGroep(g.groep);
        EXPECT_EQ(staat->Clubregel(), g.regel) << g.groep;
    }
}

// The texts of a recorded job drawn at one height, left to right.
QStringList rijTeksten(const RecordingPainter::Job &job, int y)
{
    QList<RecordingPainter::Text> rij;
    for (const RecordingPainter::Text &t : job.texts)
        if (t.y == y)
            rij << t;
    std::sort(rij.begin(), rij.end(), [](const auto &a, const auto &b) { return a.x < b.x; });
    QStringList teksten;
    for (const auto &t : rij)
        teksten << t.text;
    return teksten;
}

const RecordingPainter::Text *zoek(const RecordingPainter::Job &job, const QString &tekst)
{
    for (const RecordingPainter::Text &t : job.texts)
        if (t.text == tekst)
            return &t;
    return nullptr;
}

TEST_F(VerzamelstaatTest, PrintoutSetsTheTotalsApartAndWidensWhatDoesNotFit)
{
    vulVerzamelvlucht();
    // A hundred result lists and a thousand pigeons do not fit their columns.
    deelnemer("12340005", "Veel", 1000);
    niveau("12340005", 1, 1000, 100);
    staat->MaakVerzamelstaat(1, true);

    RecordingPainter rec;
    Verzamelstaat::Afdruk afdruk;
    afdruk.niveauTekst = "Vitesse";
    afdruk.vandaag = QDate(2025, 6, 20);
    ASSERT_TRUE(staat->DrukVerzamelstaat(rec, afdruk));
    ASSERT_EQ(rec.jobs().size(), 1);
    const RecordingPainter::Job &job = rec.jobs()[0];
    EXPECT_EQ(job.orientation, PagePainter::Orientation::Landscape);
    EXPECT_EQ(job.title, "Tordel verenigingsprogramma");

    // The title lines: two large and centred, the third with the date.
    const RecordingPainter::Text *titel = zoek(job, "Verzamelstaat  ");
    ASSERT_NE(titel, nullptr);
    EXPECT_EQ(titel->font, "Arial");
    EXPECT_EQ(titel->size, 18);
    ASSERT_NE(zoek(job, "1234   De Zwaluw Aalten"), nullptr);
    EXPECT_EQ(zoek(job, "1234   De Zwaluw Aalten")->size, 18);
    // Printed on 20 June 2025, in Dutch whatever the system's locale.
    EXPECT_NE(zoek(job, "A01 Quievrain 14-06-2025     Vitesse     (afgedrukt op: 20-06-2025)"), nullptr);

    const QStringList koppen = rijTeksten(job, zoek(job, "Lidnr")->y);
    ASSERT_EQ(koppen.size(), 30);
    EXPECT_EQ(koppen.mid(0, 6), (QStringList{"Lidnr", "Naam", "  AD", "Invl", "Us", "P1"}));
    EXPECT_EQ(koppen.last(), "P25");

    // Zeros are empty cells; numbers right-aligned; the widened columns
    // keep every digit.
    const RecordingPainter::Text *jansen = zoek(job, "1234.0001");
    ASSERT_NE(jansen, nullptr);
    const QStringList rij = rijTeksten(job, jansen->y);
    EXPECT_EQ(rij.mid(0, 7), (QStringList{"1234.0001", "Jansen", "   4", "   2", "  1", "  1", "   "}));
    EXPECT_EQ(rij.last(), "  2");
    const QStringList veel = rijTeksten(job, zoek(job, "1234.0005")->y);
    EXPECT_EQ(veel.mid(2, 3), (QStringList{"1000", "    ", "100"}));

    // One empty row, then the totals row.
    const RecordingPainter::Text *totaal = zoek(job, "9999.9999");
    ASSERT_NE(totaal, nullptr);
    EXPECT_EQ(totaal->y - zoek(job, "1234.0005")->y, 2 * 45);
    EXPECT_EQ(rijTeksten(job, totaal->y).mid(1, 5), (QStringList{"Totaal:   3", "1007", "   7", "101", "  2"}));
    // No rules between the columns unless asked for.
    const auto verticaal = [](const RecordingPainter::Job &j) {
        return std::count_if(j.lines.cbegin(), j.lines.cend(), [](const auto &l) { return l.x1 == l.x2; });
    };
    EXPECT_EQ(verticaal(job), 0);

    afdruk.lijnen = true;
    RecordingPainter lijnen;
    ASSERT_TRUE(staat->DrukVerzamelstaat(lijnen, afdruk));
    EXPECT_EQ(verticaal(lijnen.jobs()[0]), 29);
}

TEST_F(VerzamelstaatTest, AFontTooLargeStopsTheCopies)
{
    staat->MaakVerzamelstaat(1, true);
    RecordingPainter rec;
    Verzamelstaat::Afdruk afdruk;
    afdruk.lettergrootte = 14;
    msg.expect("De gekozen lettergrootte is te groot voor deze lijst");
    EXPECT_FALSE(staat->DrukVerzamelstaat(rec, afdruk));
    msg.verify();
    EXPECT_TRUE(rec.printedJobs().isEmpty());
}

} // namespace
