#include "overviews/hoofdcommandos.h"

#include "base/messages.h"
#include "frame/datmod.h"

#include "contextfixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The statement dialog's preparation per item, as the main window's table
// of the financial statements gives it; the per-club box only in mode S.
TEST(TotaalStaat, PreparationPerItemAndMode)
{
    const struct
    {
        const char *item, *titel;
        int soort;
        bool afrekenstrookUit, niveau, lid, wisLidnummer, perVerenigingInS;
    } cases[] = {
        {"mnTotaalstaatPerNiveau", "Totaalstaat per niveau", 1, false, true, false, false, true},
        {"mnTotaalstaatAlleNiveaus", "Totaalstaat alle niveau's", 2, false, false, false, false, false},
        {"mnTotaalstaatPerLid", "Totaalstaat per lid", 3, true, false, true, true, false},
        {"mnTotaalstaatZLU", "Totaalstaat ZLU", 4, false, false, false, false, false},
    };
    for (const auto &c : cases) {
        for (const char *modus : {"V", "A", "D", "N", "Z", "S"}) {
            SCOPED_TRACE(std::string(c.item) + " " + modus);
            const auto v = BereidTotaalStaatVoor(c.item, modus, "B07");
            ASSERT_TRUE(v);
            EXPECT_EQ(v->titel, c.titel);
            EXPECT_EQ(v->soort, c.soort);
            EXPECT_EQ(v->afrekenstrookUit, c.afrekenstrookUit);
            EXPECT_EQ(v->niveauZichtbaar, c.niveau);
            EXPECT_EQ(v->lidZichtbaar, c.lid);
            EXPECT_EQ(v->wisLidnummer, c.wisLidnummer);
            EXPECT_EQ(v->perVerenigingZichtbaar, c.perVerenigingInS && QString(modus) == "S");
            EXPECT_EQ(v->vluchtcode, "B07");
        }
    }
    // The flight code goes over unchanged, also when there is none.
    EXPECT_EQ(BereidTotaalStaatVoor("mnTotaalstaatPerLid", "V", "")->vluchtcode, "");
    EXPECT_FALSE(BereidTotaalStaatVoor("mnVerzamelstaat", "V", "B07"));
}

TEST_F(ContextTest, PerformanceOverviewsNeedMergedDataInTheModesFolder)
{
    hoofd.SetInkorfVerenigingen({"0123", "2345"});
    // As the main window's command: a refusal is shown once.
    const auto open = [&] {
        std::optional<Prestatiebron> bron;
        Probeer(msg, [&] { bron = OpenPrestaties(*ctx); });
        return bron;
    };
    // Merged data of the club itself does not count for the national
    // basketing centre, and the other way round.
    dm->tbPrestaties.setFolder("Data");
    dm->tbPrestaties.create();
    hoofd.SetGroep("N");
    msg.expect("Er zijn nog geen gegevens samengevoegd voor prestatie-overzichten!");
    EXPECT_FALSE(open());

    QDir().mkpath("Data/Inkorf");
    dm->tbPrestaties.create();
    auto bron = open();
    ASSERT_TRUE(bron);
    EXPECT_EQ(bron->datamap, "Data/Inkorf");
    EXPECT_EQ(bron->verenigingen, (QStringList{"0123", "2345"}));
    EXPECT_EQ(dm->tbPrestaties.folder(), "Data/Inkorf");

    for (const char *groep : {"V", "B"}) {
        SCOPED_TRACE(groep);
        hoofd.SetGroep(groep);
        if (QString(groep) == "B")
            msg.expect("Er zijn nog geen gegevens samengevoegd voor prestatie-overzichten!");
        bron = open();
        ASSERT_EQ(bool(bron), QString(groep) == "V");
        if (bron) {
            EXPECT_EQ(bron->verenigingen, QStringList{"1234"});
        }
    }
}

} // namespace
