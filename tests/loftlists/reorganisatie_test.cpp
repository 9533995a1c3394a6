#include "loftlists/reorganisatie.h"

#include "base/filenames.h"
#include "loftlists/hoklijst.h"

#include "hoklijstfixture.h"

#include <gtest/gtest.h>

namespace {

struct ReorganisatieTest : HoklijstTest
{
    Table tmp{QString(), FileNames::TmpHok, TmpHokDefinitie()};

    void reorganiseer() { ReorganiseerHoklijsten(*hok, tmp); }

    QStringList tmpRingen()
    {
        QStringList uit;
        for (tmp.first(); !tmp.eof(); tmp.next())
            uit << tmp.str("Lidnr") + " " + tmp.str("RingNummer") + " " + tmp.str("Kleur");
        return uit;
    }
};

} // namespace

TEST_F(ReorganisatieTest, PrefixesGoAndOneRowPerRingStays)
{
    // A row with prefix ABC alone keeps all its fields.
    ring("1234", "0001", "24", "ABC", "1000001",
         {{"Kleur", "Blauw"}, {"Chipring", "CHIP1"}, {"Geent", true}, {"Selectie3", true}, {"Entdatum_DD", "05"}});
    // ABC and XYZ of one ring: the data of XYZ.
    ring("1234", "0001", "24", "ABC", "1000002", {{"Kleur", "Abc"}});
    ring("1234", "0001", "24", "XYZ", "1000002", {{"Kleur", "Xyz"}});
    // A twin without prefix keeps its data.
    ring("1234", "0001", "24", "", "1000003", {{"Kleur", "Zonder"}});
    ring("1234", "0001", "24", "ABC", "1000003", {{"Kleur", "Met"}});
    // Another member's ring of the same number is never merged.
    ring("1234", "0002", "24", "ABC", "1000002", {{"Kleur", "Ander"}});
    Hoklijst::ZetLidWeergave(*hok, "1234", "0001");

    reorganiseer();
    EXPECT_EQ(ringen(), QStringList({"1234.0001 24//1000001", "1234.0001 24//1000002", "1234.0001 24//1000003",
                                     "1234.0002 24//1000002"}));
    const QVariantList een{"1234", "0001", "24", "", "1000001"};
    EXPECT_EQ(veld(een, "Kleur"), "Blauw");
    EXPECT_EQ(veld(een, "Chipring"), "CHIP1");
    EXPECT_EQ(veld(een, "Geent"), "True");
    EXPECT_EQ(veld(een, "Selectie3"), "True");
    EXPECT_EQ(veld(een, "Entdatum_DD"), "05");
    EXPECT_EQ(veld({"1234", "0001", "24", "", "1000002"}, "Kleur"), "Xyz");
    EXPECT_EQ(veld({"1234", "0001", "24", "", "1000003"}, "Kleur"), "Zonder");
    EXPECT_EQ(veld({"1234", "0002", "24", "", "1000002"}, "Kleur"), "Ander");
    // The scratch table keeps what was moved; the register is unfiltered.
    EXPECT_EQ(tmpRingen(),
              QStringList({"0001 1000001 Blauw", "0001 1000002 Xyz", "0001 1000003 Met", "0002 1000002 Ander"}));
    EXPECT_EQ(hok->recordCount(), 4);

    // Without any prefix nothing changes.
    reorganiseer();
    EXPECT_EQ(ringen().size(), 4);
    EXPECT_TRUE(tmpRingen().isEmpty());
}

TEST_F(ReorganisatieTest, AFailureLeavesTheRegisterAsItWas)
{
    ring("1234", "0001", "24", "ABC", "1000001");
    ring("1234", "0001", "24", "ABC", "1000002");
    const QStringList voor = ringen();
    // The register refuses the second row put back; the stand-in rule
    // looks at every row, filled or not.
    hok->setAfterPostOnlyWhenEmpty({});
    int posts = 0;
    hok->afterPost = [&posts](Table &) {
        if (++posts == 2)
            throw TableError("De schijf is vol.");
    };
    EXPECT_THROW(reorganiseer(), TableError);
    hok->afterPost = nullptr;
    EXPECT_EQ(ringen(), voor);
}
