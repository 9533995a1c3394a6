// The level grid of the basketing list: its labels, its checks and how it
// is written into the level rows.
#include "inkorf_fixture.h"

#include "entry/niveauraster.h"

#include <gtest/gtest.h>

namespace {

// Cel and SetCel take the row first and the column second. Row 0 and column 0 hold the labels, so
// level n sits in column n.
constexpr int G = NiveauRaster::RijGezet;
constexpr int U = NiveauRaster::RijUitsl;
int P(int poule)
{
    return NiveauRaster::RijPoule(poule);
}

TEST(NiveauRasterTest, LabelsFollowTheOldGrid)
{
    NiveauRaster r;
    EXPECT_EQ(r.Cel(0, 1), "Niv 1");
    EXPECT_EQ(r.Cel(0, 18), "Niv 18");
    EXPECT_EQ(r.Cel(G, 0), " Gezet");
    EXPECT_EQ(r.Cel(U, 0), " Uitsl.");
    EXPECT_EQ(r.Cel(P(1), 0), " P 01");
    EXPECT_EQ(r.Cel(P(27), 0), " P 27");
    EXPECT_EQ(r.rowCount(), 29);
    EXPECT_EQ(r.columnCount(), 18);
    // The item model leaves out the label row and the label column. Its 29 rows are Gezet, Uitsl.
    // and 27 poules, and its 18 columns are the levels. Sections count from 0, so section 2 is the
    // third row, P 01.
    EXPECT_EQ(r.headerData(2, Qt::Vertical).toString(), " P 01");
}

struct Cel
{
    int rij, kolom;
    const char *tekst;
};

// One run of Controleer: the cells typed beforehand, the number basketed to check against, the
// messages it must raise and the cells to look at afterwards. A cell that has to stay untouched
// must be listed in daarna as well, since only the cells listed there are compared.
struct ControleGeval
{
    const char *naam;
    int mee;
    std::vector<Cel> invoer;
    std::vector<const char *> meldingen;
    std::vector<Cel> daarna;
};

class NiveauControle : public ::testing::TestWithParam<ControleGeval>
{
};

// The expected messages are queued before Controleer runs, because it raises them while it is
// correcting cells.
TEST_P(NiveauControle, CorrectsCellsWithItsMessages)
{
    const ControleGeval &g = GetParam();
    RecordingMessages msg;
    for (const char *m : g.meldingen)
        msg.expect(m);
    NiveauRaster r;
    for (const Cel &c : g.invoer)
        r.SetCel(c.rij, c.kolom, c.tekst);
    r.Controleer(g.mee, msg);
    for (const Cel &c : g.daarna)
        EXPECT_EQ(r.Cel(c.rij, c.kolom), c.tekst) << "row " << c.rij << " column " << c.kolom;
}

const char *const kUitsl = "Aantal uitslagen is groter dan 2!";
const char *const kHoger = "Poule is hoger dan aantal duiven!";
// Raised when a poule is higher than the one directly above it in the same column: 6 under 4 in
// column 3 is emptied.
const char *const kAaneen = "Aaneengesloten poule hoger dan bovenliggende poule!";

// With 10 basketed, a Uitsl. of 3 falls back to 1 and a Gezet of 12 on level 2 is cut to 10, while
// a poule that is too high is emptied. A cell can fail two checks: in beideMeldingen the 11 is
// above 10 and also above the 4 over it, so both messages come. In naLeegGemaakteBoven the 12 is
// emptied first, and the 3 below it then counts as higher than the empty cell above. Poule texts
// that are not plain numbers of a fitting length vanish without a message.
INSTANTIATE_TEST_SUITE_P(
    Gevallen, NiveauControle,
    ::testing::Values(
        ControleGeval{"uitsl3", 10, {{U, 1, "3"}, {U, 2, "2"}}, {kUitsl}, {{U, 1, "1"}, {U, 2, "2"}}},
        ControleGeval{"gezetBovenMee",
                      10,
                      {{G, 1, "12"}, {G, 2, "12"}},
                      {"Aantal duiven gezet voor niveau 2 is groter dan aantal ingekorfd!"},
                      {{G, 1, "12"}, {G, 2, "10"}}},
        ControleGeval{"pouleBovenMee",
                      10,
                      {{P(1), 12, "11"}, {P(1), 13, "11"}, {P(1), 14, "11"}},
                      {kHoger},
                      {{P(1), 12, ""}, {P(1), 13, "11"}, {P(1), 14, "11"}}},
        ControleGeval{"aaneengesloten",
                      10,
                      {{P(1), 3, "4"},
                       {P(2), 3, "6"},
                       {P(1), 11, "4"},
                       {P(2), 11, "6"},
                       {P(1), 8, "9"},
                       {P(2), 8, "9"},
                       {P(3), 8, "9"},
                       {P(4), 8, "9"},
                       {P(5), 8, "9"},
                       {P(6), 8, "9"},
                       {P(7), 8, "5"},
                       {P(8), 8, "9"}},
                      {kAaneen},
                      {{P(2), 3, ""}, {P(2), 11, "6"}, {P(8), 8, "9"}}},
        ControleGeval{
            "beideMeldingen", 10, {{P(1), 3, "4"}, {P(2), 3, "11"}}, {kHoger, kAaneen}, {{P(1), 3, "4"}, {P(2), 3, ""}}},
        ControleGeval{
            "naLeegGemaakteBoven", 10, {{P(1), 3, "12"}, {P(2), 3, "3"}}, {kHoger, kAaneen}, {{P(1), 3, ""}, {P(2), 3, ""}}},
        ControleGeval{"stilGeleegd",
                      10,
                      {{P(3), 12, "1234"}, {P(4), 12, "1a"}, {P(5), 12, " 5"}},
                      {},
                      {{P(3), 12, ""}, {P(4), 12, ""}, {P(5), 12, ""}}},
        ControleGeval{"hugeNumbersFailTheBounds",
                      10,
                      {{U, 4, "99999999999"}, {G, 5, "99999999999"}},
                      {kUitsl, "Aantal duiven gezet voor niveau 5 is groter dan aantal ingekorfd!"},
                      {{U, 4, "1"}, {G, 5, "10"}}},
        // Level 1 is not held to the number basketed, but the file has
        // room for three digits only.
        ControleGeval{"levelOneBeyondThreeDigits", 10, {{G, 1, "40000"}, {G, 2, "1a"}}, {}, {{G, 1, ""}, {G, 2, "1a"}}},
        ControleGeval{"levelOneThreeDigits", 10, {{G, 1, "999"}}, {}, {{G, 1, "999"}}},
        ControleGeval{"levelOneNotANumber", 10, {{G, 1, "1a"}}, {}, {{G, 1, ""}}}),
    [](const ::testing::TestParamInfo<ControleGeval> &info) { return std::string(info.param.naam); });

// ---- Writing the grid into the level rows -----------------------------------------------

struct NiveauBewaarTest : InkorfTest
{
    // Each test starts with flight data open and one participant, 12340001, who has 10 pigeons
    // basketed. The grid is saved for this participant.
    void SetUp() override
    {
        InkorfTest::SetUp();
        open();
        voegToe("12340001", "10");
    }
    // Returns the list's own grid by reference, so cells set through it are the ones
    // BewaarNiveauRaster writes.
    NiveauRaster &r() { return lijst->Raster(); }
};

// Level 1 may exceed the number basketed. Saving 12 where 10 was stored raises Mee in the
// participant row too, so both tables agree afterwards.
TEST_F(NiveauBewaarTest, LevelOneRaisesTheNumberBasketed)
{
    r().SetCel(G, 1, "12");
    r().SetCel(P(1), 1, "10");
    r().SetCel(P(2), 1, "5");
    lijst->BewaarNiveauRaster();
    // Only column 1 was filled, so the other 17 levels must not get a row.
    ASSERT_EQ(rijen(dm->tbUDP2).size(), 1);
    const QVariantMap niveau = rijen(dm->tbUDP2)[0];
    EXPECT_EQ(niveau["Mee"].toInt(), 12);
    EXPECT_EQ(niveau["P2"].toInt(), 5);
    EXPECT_EQ(niveau["P3"].toInt(), 0);
    EXPECT_EQ(rijen(dm->tbUDP1)[0]["Mee"].toInt(), 12);
}

// The number 40000 is dropped, but the save goes on: the participant keeps 10, and the level row
// is still made for the poule, with Mee 0.
TEST_F(NiveauBewaarTest, ANumberTooLargeForTheFileLeavesTheNumbersAsTheyWere)
{
    r().SetCel(G, 1, "40000");
    r().SetCel(P(1), 1, "5");
    EXPECT_NO_THROW(lijst->BewaarNiveauRaster());
    EXPECT_EQ(rijen(dm->tbUDP1)[0]["Mee"].toInt(), 10);
    ASSERT_EQ(rijen(dm->tbUDP2).size(), 1);
    EXPECT_EQ(rijen(dm->tbUDP2)[0]["Mee"].toInt(), 0);
    EXPECT_EQ(rijen(dm->tbUDP2)[0]["P1"].toInt(), 5);
}

// An empty Gezet and a typed 0 mean different things: the 0 is a stored value and keeps the level
// alive.
TEST_F(NiveauBewaarTest, EmptyLevelsLoseTheirRowAZeroSetKeepsIt)
{
    r().SetCel(G, 1, "10");
    r().SetCel(G, 2, "0");
    r().SetCel(G, 3, "4");
    r().SetCel(P(2), 4, "0");
    lijst->BewaarNiveauRaster();
    // Levels 1, 2 and 3 have a row. Level 4 holds nothing but a poule of 0, which is not enough to
    // make one.
    ASSERT_EQ(rijen(dm->tbUDP2).size(), 3);
    EXPECT_EQ(rijen(dm->tbUDP2)[1]["Niveau"].toInt(), 2);
    EXPECT_EQ(rijen(dm->tbUDP2)[1]["Mee"].toInt(), 0);

    // Emptying the only filled cell of level 3 makes the next save delete the row that the first
    // save had written. Level 2 stays because of its 0.
    r().SetCel(G, 3, "");
    lijst->BewaarNiveauRaster();
    const QList<QVariantMap> over = rijen(dm->tbUDP2);
    ASSERT_EQ(over.size(), 2);
    EXPECT_EQ(over[1]["Niveau"].toInt(), 2);

    // Shown again from the table, a stored 0 reads "0" and a poule 0 empty.
    lijst->ToonDeelnemer();
    EXPECT_EQ(r().Cel(G, 2), "0");
    EXPECT_EQ(r().Cel(P(1), 2), "");
    EXPECT_EQ(r().Cel(U, 1), "");
}

} // namespace
