/*
 * Tests adding a series of consecutive rings to a member's loft list from a first and a last ring
 * number. The first number has to pass its own check, which also fixes the prefix, the digit count
 * and the start number, before the series is added on the same HoklijstSerie object. The fixture
 * wraps those two calls, and the tests read the result back from the table.
 */
#include "loftlists/hoklseri.h"

#include "hoklijstfixture.h"

#include <gtest/gtest.h>

namespace {

struct SerieTest : HoklijstTest
{
    // Adds the series for member 1234.0001, year 24, country NL, as the
    // dialog does after its checks: the number added, or -1 when refused.
    int serie(const QString &begin, const QString &eind)
    {
        HoklijstSerie s(*hok, msg);
        if (!s.ControleerBeginRing(begin))
            return -1;
        return s.VoegSerieToe("1234", "0001", "24", eind, "NL");
    }

    QStringList nummers()
    {
        QStringList uit;
        // A ring reads as "1234.0001 24//1000001", so section 2 at the slashes is the number
        // alone.
        for (const QString &r : ringen())
            uit << r.section('/', 2);
        return uit;
    }
};

} // namespace

TEST_F(SerieTest, TheRingsFromStartToEndAreAddedWithTheirPrefixAndZeros)
{
    EXPECT_EQ(serie("0012345", "0012350"), 6);
    EXPECT_EQ(nummers(), QStringList({"0012345", "0012346", "0012347", "0012348", "0012349", "0012350"}));
    EXPECT_EQ(veld({"1234", "0001", "24", "", "0012345"}, "Land"), "NL");
    EXPECT_EQ(veld({"1234", "0001", "24", "", "0012345"}, "Geent"), "False");

    hok->emptyTable();
    EXPECT_EQ(serie("AB12345", "AB12399"), 55);
    EXPECT_EQ(nummers().first(), "AB12345");
    EXPECT_EQ(nummers().last(), "AB12399");

    hok->emptyTable();
    HoklijstSerie tail(*hok, msg);
    // Only the digits after the last letter count: 12A4567 splits into 12A, kept as it is, and
    // 4567, which runs up to 4569.
    ASSERT_TRUE(tail.ControleerBeginRing("12A4567"));
    EXPECT_EQ(tail.VoorloopLengte(), 3);
    EXPECT_EQ(tail.AantalCijfers(), 4);
    EXPECT_EQ(tail.BeginNummer(), 4567);
    EXPECT_EQ(tail.VoegSerieToe("1234", "0001", "24", "12A4569", "NL"), 3);
    EXPECT_EQ(nummers(), QStringList({"12A4567", "12A4568", "12A4569"}));
}

TEST_F(SerieTest, AtMost201RingsAndOnlyTheMissingOnes)
{
    // Both ends count, so 1000000 to 1000200 is 201 rings.
    EXPECT_EQ(serie("1000000", "1000200"), 201);
    hok->emptyTable();
    msg.expect("Serie is te groot");
    EXPECT_EQ(serie("1000000", "1000201"), -1);
    EXPECT_TRUE(ringen().isEmpty());

    ring("1234", "0001", "24", "", "1000002", {{"Kleur", "Blauw"}});
    // Five numbers less the one present gives 4 added; the blue row stays untouched.
    EXPECT_EQ(serie("1000000", "1000004"), 4);
    EXPECT_EQ(nummers().size(), 5);
    EXPECT_EQ(veld({"1234", "0001", "24", "", "1000002"}, "Kleur"), "Blauw");
}

TEST_F(SerieTest, BadRingsAreToldOrRaisedAndAddNothing)
{
    // The first two rows fail on the start ring, the others on the end ring: another prefix or
    // length raises an error, while a letter among the digits or an end below the start gives a
    // message.
    const struct
    {
        const char *begin, *eind, *melding;
        bool fout; // raised as an error instead of a message
    } gevallen[] = {
        {"123456A", "123456A", "Ongeldig startringnummer", false},
        {"12345A7", "12345A7", "Ongeldig startringnummer", false},
        {"AB12345", "AC12399", "Ongeldig eindringnummer", true},
        {"AB12345", "AB1239", "Ongeldig eindringnummer", true},
        {"AB12345", "AB123X9", " Eind ringnummer is niet numeriek! ", false},
        {"AB12345", "AB12344", " Het tweede ringnummer is kleiner dan het eerste!", false},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.eind);
        if (g.fout) {
            try {
                serie(g.begin, g.eind);
                ADD_FAILURE() << "no error";
            } catch (const KorvelError &e) {
                EXPECT_EQ(e.message(), g.melding);
            }
        } else {
            msg.expect(g.melding);
            EXPECT_EQ(serie(g.begin, g.eind), -1);
        }
        EXPECT_TRUE(ringen().isEmpty());
    }
}
