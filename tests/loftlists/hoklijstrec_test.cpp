/*
 * Checks two layers of the ring register: THoklijstRec, which holds one ring as a line of fixed
 * columns, and the table itself, reached through the fixture's hok. The record test builds lines
 * with the setters and takes one apart again, while the table tests post rows and look at what
 * remains and what is calculated.
 */
#include "loftlists/hoklijstrec.h"

#include "hoklijstfixture.h"

#include <gtest/gtest.h>

TEST(HoklijstRec, FieldsArePaddedToTheirColumnsAndReadBackWithTheirBlanks)
{
    // Country takes 4 columns, year 2 and number 7, so a colour set alone stands behind 13 blanks;
    // its own 10 columns bring the line to 23.
    THoklijstRec kleur;
    kleur.SetKleur("Blauw");
    EXPECT_EQ(kleur.GetRecord(), QString(13, ' ') + "Blauw     ");
    EXPECT_EQ(kleur.GetRecord().size(), 23);

    THoklijstRec r;
    r.SetLand("NL");
    r.SetRingJaar("24");
    r.SetRingNummer("12345");
    r.SetKleur("Rood");
    EXPECT_EQ(r.GetRecord(), "NL  2412345  Rood      ");
    // The getters cut by column and do not trim, so a caller comparing with "NL" must strip the
    // blanks first.
    const THoklijstRec terug(r.GetRecord());
    EXPECT_EQ(terug.GetLand(), "NL  ");
    EXPECT_EQ(terug.GetRingJaar(), "24");
    EXPECT_EQ(terug.GetRingNummer(), "12345  ");
    EXPECT_EQ(terug.GetKleur(), "Rood      ");
    // A shorter line reads short.
    EXPECT_EQ(THoklijstRec("NL  24").GetRingNummer(), "");
}

// The register's own rules, as every user of it meets them.
TEST_F(HoklijstTest, RowsWithoutKeyVanishAndDuplicatesAreDroppedWithoutAWord)
{
    ring("1234", "0001", "24", "", "1234567");
    // The same ring for another member is another row.
    ring("1234", "0002", "24", "", "1234567");
    // Posted without a ring number: gone after the post.
    hok->insert();
    hok->setValue("Vernr", "1234");
    hok->setValue("Lidnr", "0001");
    hok->setValue("RingJaar", "24");
    hok->post();
    // The member's own ring again: refused, cancelled, no message.
    EXPECT_THROW(ring("1234", "0001", "24", "", "1234567", {{"Kleur", "Rood"}}), DuplicateKeyError);
    EXPECT_EQ(hok->state(), Table::State::Browse);
    EXPECT_EQ(ringen(), QStringList({"1234.0001 24//1234567", "1234.0002 24//1234567"}));
    // The empty colour shows that the first row was kept and not overwritten by the refused
    // "Rood".
    EXPECT_EQ(veld({"1234", "0001", "24", "", "1234567"}, "Kleur"), "");
    EXPECT_TRUE(msg.shown().isEmpty());
}

TEST_F(HoklijstTest, VaccinationDateIsShownOnlyWhenAllThreePartsAreThere)
{
    const struct
    {
        const char *dag, *maand, *jaar, *entdatum;
    } gevallen[] = {{"5", "6", "2024", "5-6-2024"},
                    {"05", "06", "2024", "05-06-2024"},
                    {"", "06", "2024", ""},
                    {"05", "", "2024", ""},
                    {"05", "06", "", ""}};
    int n = 0;
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.entdatum);
        // Each case needs its own number, 1000001 onwards, because the rest of the key is the
        // same.
        const QString nummer = QString::number(1000000 + ++n);
        ring("1234", "0001", "24", "", nummer,
             {{"Entdatum_DD", g.dag}, {"Entdatum_MM", g.maand}, {"Entdatum_JJJJ", g.jaar}});
        // The parts are joined as stored, without adding or removing zeros: "5" and "6" give
        // "5-6-2024".
        EXPECT_EQ(hok->str("Entdatum"), g.entdatum);
    }
}
