/*
 * Drives the upkeep of one member's rings through HoklijstOnderhoud, which works on the same table
 * as the fixture's hok. ToonLid chooses the member, DuifToevoegen starts a row, the tests type
 * into it with setValue, and the Verlaten calls do what happens when an edit is left. Bewaar or
 * Sluit then stores what is still pending. The last ring year and number are remembered between
 * rows, so the order of the calls in the quick entry test matters.
 */
#include "loftlists/hoklond.h"

#include "loftlists/ringselectiesonderhoud.h"

#include "base/textfile.h"
#include "frame/appcontext.h"

#include "hoklijstfixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(HoklijstDatumvelden, EachPartIsNormalisedAsTheEditIsLeft)
{
    // A value out of range or not wholly digits becomes empty and is not clipped: "13" stays as a
    // day but is no month, and "5a" does not count as 5.
    const struct
    {
        const char *getypt, *dag, *maand;
    } dagMaand[] = {{"", "", ""},     {"5", "05", "05"}, {"1", "01", "01"},  {"0", "", ""},  {"32", "", ""},
                    {"31", "31", ""}, {"13", "13", ""},  {"12", "12", "12"}, {"ab", "", ""}, {"5a", "", ""}};
    for (const auto &g : dagMaand) {
        SCOPED_TRACE(g.getypt);
        EXPECT_EQ(DagNaVerlaten(g.getypt), g.dag);
        EXPECT_EQ(MaandNaVerlaten(g.getypt), g.maand);
    }
    // Only two or four digits survive; two get "20" in front, so "24" becomes "2024".
    const std::pair<const char *, const char *> jaren[] = {
        {"", ""}, {"7", ""}, {"24", "2024"}, {"202", ""}, {"2024", "2024"}};
    for (const auto &[getypt, jaar] : jaren)
        EXPECT_EQ(JaarNaVerlaten(getypt), jaar) << getypt;
}

struct OnderhoudTest : HoklijstTest
{
    std::unique_ptr<HoklijstOnderhoud> onderhoud;

    void SetUp() override
    {
        // The register must be open and the members present before the upkeep object is made and
        // shows one of them.
        HoklijstTest::SetUp();
        // The fixed date keeps the expected years, such as "26" and "17", independent of the day
        // the tests run.
        onderhoud = std::make_unique<HoklijstOnderhoud>(*ctx, QDate(2026, 3, 1));
        onderhoud->ToonLid("1234", "0001");
    }
};

TEST_F(OnderhoudTest, QuickEntryCompletesYearsAndNumbersFromTheLastRing)
{
    EXPECT_EQ(onderhoud->HuidigJaar4, "2026");
    EXPECT_EQ(onderhoud->HuidigJaar2, "26");

    // A new row: the flags false, country NL, no year yet.
    onderhoud->DuifToevoegen("1234", "0001");
    EXPECT_EQ(hok->state(), Table::State::Insert);
    EXPECT_EQ(hok->str("Land"), "NL");
    EXPECT_FALSE(hok->boolean("Geent"));
    EXPECT_EQ(hok->str("RingJaar"), "");
    // The single digit 7 in 2026 is the year 2017.
    hok->setValue("RingJaar", "7");
    // With the date fixed in 2026, 2027 would still lie ahead, so the digit falls back to 2017.
    onderhoud->RingJaarVerlaten();
    EXPECT_EQ(hok->str("RingJaar"), "17");
    EXPECT_EQ(onderhoud->LaatsteRingjaar, "17");
    hok->setValue("RingNummer", "1234567");
    EXPECT_TRUE(onderhoud->RingNummerVol());
    onderhoud->RingNummerVerlaten();
    EXPECT_EQ(onderhoud->LaatsteRingnummer, "1234567");

    // The next row takes the year and completes a short number from the
    // front of the last one.
    onderhoud->DuifToevoegen("1234", "0001");
    EXPECT_EQ(hok->str("RingJaar"), "17");
    hok->setValue("RingNummer", "89");
    // The two digits typed replace the last two of 1234567: "12345" is kept and "89" follows,
    // giving 1234589.
    onderhoud->RingNummerVerlaten();
    // Browse shows that leaving a filled ring number also stores the row, without a call to
    // Bewaar.
    EXPECT_EQ(hok->state(), Table::State::Browse);
    EXPECT_EQ(onderhoud->LaatsteRingnummer, "1234589");

    // An empty year on a new row becomes this year.
    onderhoud->DuifToevoegen("1234", "0001");
    // The new row starts with the remembered year, so it has to be cleared to reach the empty
    // case.
    hok->setValue("RingJaar", "");
    onderhoud->RingJaarVerlaten();
    EXPECT_EQ(hok->str("RingJaar"), "26");
    // Left without a ring number: the last ring stays the one that
    // completes, and the row is gone when it is stored.
    onderhoud->RingNummerVerlaten();
    EXPECT_EQ(onderhoud->LaatsteRingnummer, "1234589");
    onderhoud->Bewaar();
    EXPECT_EQ(ringen(), QStringList({"1234.0001 17//1234567", "1234.0001 17//1234589"}));

    // Leaving the edits of a stored row changes nothing but what is
    // remembered.
    hok->first();
    // The first row is the older ring, so the remembered number goes back from 1234589 to 1234567
    // while the row itself is not put into edit.
    onderhoud->RingJaarVerlaten();
    onderhoud->RingNummerVerlaten();
    EXPECT_EQ(onderhoud->LaatsteRingnummer, "1234567");
    EXPECT_EQ(hok->state(), Table::State::Browse);
}

TEST_F(OnderhoudTest, AddingTheMembersOwnRingAgainKeepsOneRowAndSaysNothing)
{
    ring("1234", "0001", "24", "", "1234567", {{"Kleur", "Blauw"}});
    onderhoud->ToonLid("1234", "0001");
    onderhoud->DuifToevoegen("1234", "0001");
    hok->setValue("RingJaar", "24");
    hok->setValue("RingNummer", "1234567");
    // The duplicate key does not reach the caller as an exception here; false is the sign that
    // nothing was stored.
    EXPECT_FALSE(onderhoud->Bewaar());
    EXPECT_EQ(ringen(), QStringList{"1234.0001 24//1234567"});
    EXPECT_EQ(veld({"1234", "0001", "24", "", "1234567"}, "Kleur"), "Blauw");
}

TEST_F(OnderhoudTest, TotalsCountTheMembersRingsOnly)
{
    ring("1234", "0001", "24", "", "1000001", {{"Geent", true}, {"Selectie2", true}});
    ring("1234", "0001", "24", "", "1000002", {{"Selectie2", true}, {"Selectie10", true}});
    ring("1234", "0002", "24", "", "1000003", {{"Geent", true}, {"Selectie1", true}});
    onderhoud->ToonLid("1234", "0001");
    EXPECT_EQ(onderhoud->AantalDuiven(), 2);
    const HoklijstTotalen t = onderhoud->TelAantallen();
    EXPECT_EQ(t.geent, 1);
    // Slot 0 is Selectie1 and slot 9 is Selectie10. Had the other member's ring been counted, slot
    // 0 would be 1 and geent 2.
    EXPECT_EQ(t.selecties, (std::array<int, 10>{0, 2, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(OnderhoudTest, SelectionsAreSetOnTheTickedFlagsOfTheMembersRingsOnly)
{
    ring("1234", "0001", "24", "", "1000001", {{"Selectie1", true}, {"Selectie3", true}});
    ring("1234", "0001", "24", "", "1000002");
    ring("1234", "0002", "24", "", "1000003");
    onderhoud->ToonLid("1234", "0001");
    std::array<bool, 10> s2s5{};
    // Indexes run one behind the field names: 1 and 4 tick Selectie2 and Selectie5.
    s2s5[1] = s2s5[4] = true;
    // The array says which flags to write and the last argument what to write. Flags left unticked
    // keep their value, so Selectie1 and Selectie3 still count 1 afterwards. No member is passed:
    // the rows reached are those hok shows after ToonLid.
    ZetRingSelecties(*hok, s2s5, true);
    HoklijstTotalen t = onderhoud->TelAantallen();
    EXPECT_EQ(t.selecties, (std::array<int, 10>{1, 2, 1, 0, 2, 0, 0, 0, 0, 0}));
    std::array<bool, 10> s1{};
    s1[0] = true;
    ZetRingSelecties(*hok, s1, false);
    t = onderhoud->TelAantallen();
    EXPECT_EQ(t.selecties, (std::array<int, 10>{0, 2, 1, 0, 2, 0, 0, 0, 0, 0}));
    // The other member's ring is untouched.
    EXPECT_EQ(veld({"1234", "0002", "24", "", "1000003"}, "Selectie2"), "False");
}

TEST_F(OnderhoudTest, DeletingTakesTheMembersListOrEveryList)
{
    ring("1234", "0001", "24", "", "1000001");
    ring("1234", "0001", "24", "", "1000002");
    ring("1234", "0001", "24", "", "1000003");
    ring("1234", "0002", "24", "", "1000004");
    // An empty list of bookmarks means the current row, which after ToonLid is 1000001.
    onderhoud->ToonLid("1234", "0001");
    // The current row, then chosen rows.
    onderhoud->VerwijderRingen({});
    EXPECT_EQ(onderhoud->AantalDuiven(), 2);
    // The view holds just this member's rings, so the last row is 1000003 and not 1000004 of the
    // other member.
    hok->last();
    onderhoud->VerwijderRingen({hok->bookmark()});
    EXPECT_EQ(ringen(), QStringList({"1234.0001 24//1000002", "1234.0002 24//1000004"}));

    // A member number of three characters is refused; the check is static and looks at the two
    // numbers given, not at a shown member.
    EXPECT_FALSE(HoklijstOnderhoud::KanHoklijstLidVerwijderen("1234", "001"));
    EXPECT_TRUE(HoklijstOnderhoud::KanHoklijstLidVerwijderen("1234", "0001"));
    onderhoud->VerwijderHoklijstLid();
    EXPECT_EQ(ringen(), QStringList{"1234.0002 24//1000004"});
    onderhoud->VerwijderAlleHoklijsten();
    EXPECT_TRUE(ringen().isEmpty());
}

TEST_F(OnderhoudTest, ClosingStoresTheRowShowsEveryMemberAndRemovesTheUploadFiles)
{
    // This ring makes the count of 2 below meaningful: it is counted only if closing lifts the
    // limit to member 0001.
    ring("1234", "0002", "24", "", "1000004");
    const QStringList bestanden{"TMPHOKUPLRES", "UploadHoklijsten.log", "_UplStatus.log", "TstHokl", "tmphoklst"};
    // TstUdp is written along with the others to show that closing removes the listed names and
    // leaves other files alone.
    for (const QString &naam : bestanden + QStringList{"TstUdp"})
        writeLines(naam, {"x"});
    onderhoud->DuifToevoegen("1234", "0001");
    hok->setValue("RingNummer", "1000001");
    // The new row is still pending here, since neither Bewaar nor RingNummerVerlaten was called,
    // so Sluit itself has to post it.
    onderhoud->Sluit();
    EXPECT_EQ(hok->recordCount(), 2);
    for (const QString &naam : bestanden)
        EXPECT_FALSE(QFile::exists(naam)) << naam.toStdString();
    EXPECT_TRUE(QFile::exists("TstUdp"));
}
