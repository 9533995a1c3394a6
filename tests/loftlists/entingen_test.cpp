/*
 * Checks the vaccination date in two stages: first the turning of a typed day, month and year into
 * a normalised date, then the setting and clearing of that date on the rings in the register's
 * view. The fixture stores two rings of member 0001 and one of member 0002, then narrows the view
 * to 0001. The ring of 0002 is the control, which the bulk calls must leave as it was.
 */
#include "loftlists/entingenzetten.h"

#include "hoklijstfixture.h"
#include "loftlists/hoklijst.h"

#include <gtest/gtest.h>

TEST(Entdatum, OnlyRealCalendarDatesPassAndAreStoredNormalised)
{
    // 2024 is a leap year and 2023 is not, so 29-2 passes only in the first. A year of two digits
    // is completed, 24 to 2024; three digits are refused.
    const struct
    {
        const char *dag, *maand, *jaar;
        bool geldig;
        const char *opgeslagen;
    } gevallen[] = {
        {"29", "2", "2024", true, "29-02-2024"}, {"29", "2", "2023", false, ""},
        {"31", "4", "2024", false, ""},          {"", "6", "2024", false, ""},
        {"5", "6", "24", true, "05-06-2024"},    {"5", "6", "202", false, ""},
        {"32", "1", "2024", false, ""},          {"x", "1", "2024", false, ""},
        {"1", "1", "0000", false, ""},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(std::string(g.dag) + "-" + g.maand + "-" + g.jaar);
        const Entdatum e = ControleerEntdatum(g.dag, g.maand, g.jaar);
        EXPECT_EQ(e.datum.has_value(), g.geldig);
        if (g.geldig) {
            EXPECT_EQ(e.dag + "-" + e.maand + "-" + e.jaar, g.opgeslagen);
        }
    }
}

struct EntingenTest : HoklijstTest
{
    void SetUp() override
    {
        HoklijstTest::SetUp();
        ring("1234", "0001", "24", "", "1000001",
             {{"Entdatum_DD", "01"}, {"Entdatum_MM", "03"}, {"Entdatum_JJJJ", "2023"}, {"Geent", false}});
        ring("1234", "0001", "24", "", "1000002");
        ring("1234", "0002", "24", "", "1000003");
        // The bulk calls are given no member, so this view is what limits them to 0001.
        Hoklijst::ZetLidWeergave(*hok, "1234", "0001");
    }

    // The ring's date and vaccination mark, as "DD/MM/JJJJ geent".
    QString enting(const QString &nummer)
    {
        // Only 1000003 is looked up under 0002, any other number under 0001; ring 1000004 is
        // therefore read through datum with its full key.
        const QVariantList sleutel{"1234", nummer == "1000003" ? "0002" : "0001", "24", "", nummer};
        return datum(sleutel) + (veld(sleutel, "Geent") == "True" ? " geent" : "");
    }
};

TEST_F(EntingenTest, WithoutOverwritingOnlyRingsWithoutADayGetTheDate)
{
    ZetEntingen(*hok, ControleerEntdatum("5", "6", "24"), false);
    EXPECT_EQ(enting("1000001"), "01/03/2023");
    EXPECT_EQ(enting("1000002"), "05/06/2024 geent");
    EXPECT_EQ(enting("1000003"), "//");

    ZetEntingen(*hok, ControleerEntdatum("7", "7", "2025"), true);
    EXPECT_EQ(enting("1000001"), "07/07/2025 geent");
    EXPECT_EQ(enting("1000002"), "07/07/2025 geent");
    EXPECT_EQ(enting("1000003"), "//");
}

TEST_F(EntingenTest, ClearingTakesTheMembersRingsOnly)
{
    ring("1234", "0002", "24", "", "1000004",
         {{"Entdatum_DD", "01"}, {"Entdatum_MM", "03"}, {"Entdatum_JJJJ", "2023"}, {"Geent", true}});
    Hoklijst::ZetLidWeergave(*hok, "1234", "0001");
    VerwijderEntingen(*hok);
    EXPECT_EQ(enting("1000001"), "//");
    EXPECT_EQ(enting("1000002"), "//");
    EXPECT_EQ(datum({"1234", "0002", "24", "", "1000004"}), "01/03/2023");
}
