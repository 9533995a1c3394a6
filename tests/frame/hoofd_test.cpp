/*
 * Runs Hoofd against config files that each test writes under Data in a temporary program folder.
 * A test writes the lines, calls the matching reader and then queries the object, so the reader
 * has to come before the queries. Only the folder mapping is static and needs no file. A file that
 * is not there is a case of its own: LeesInstallatie returns false, and BouwZLULijst leaves an
 * empty list.
 */
#include "base/gebruikersinstellingen.h"
#include "base/textfile.h"
#include "frame/hoofd.h"

#include "tempfolder.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

struct HoofdTest : ::testing::Test
{
    // Declared before hoofd, so the folder exists when hoofd is constructed and outlives it.
    TempProgramFolder folder;
    Hoofd hoofd;
    void SetUp() override
    {
        QDir().mkpath("Data");
        ZetInstellingenmap(folder.file("settings"));
    }
};

TEST_F(HoofdTest, ModeFoldersAndMembersFolders)
{
    const struct
    {
        const char *letter, *data, *leden;
    } cases[] = {{"V", "Data", "Data"},         {"A", "Data/GroepA", "Data"},
                 {"D", "Data/GroepD", "Data"},  {"N", "Data/Inkorf", "Data/Inkorf"},
                 {"Z", "Data/ZLU", "Data/ZLU"}, {"S", "Data/Samensp", "Data/Samensp"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.letter);
        EXPECT_EQ(Hoofd::Datamap(c.letter), c.data);
        EXPECT_EQ(Hoofd::Ledenmap(c.letter), c.leden);
    }
}

TEST_F(HoofdTest, InstallationDataGivesIdentityAndExactClubLists)
{
    writeLines("Data/Installatie.cfg",
               {"Verenigingsnummer=1234", "Verenigingsnaam=De Zwaluw", "Verenigingsplaats=Aalten", "ZLUClub=J",
                "InkorfVereniging=0123", "InkorfVereniging=2345", "SamenspelVereniging=1234"});
    ASSERT_TRUE(hoofd.LeesInstallatie());
    EXPECT_EQ(hoofd.GetVerenigingsnummer(), "1234");
    EXPECT_TRUE(hoofd.IsZLUClub());
    EXPECT_EQ(hoofd.GetAfdruknaam(), "De Zwaluw"); // no print name: the club name
    EXPECT_TRUE(hoofd.IsInkorfVereniging("0123"));
    EXPECT_FALSE(hoofd.IsInkorfVereniging("123")); // no numeric comparison
    EXPECT_FALSE(hoofd.IsInkorfVereniging("0123 "));
    EXPECT_EQ(hoofd.GetInkorfVerenigingen(), "0123\r\n2345\r\n");
    EXPECT_EQ(hoofd.GetZLUVerenigingen(), "");

    // In group S the SamenspelVereniging lines decide: 2345 is listed only as an InkorfVereniging
    // and is refused.
    hoofd.SetGroep("S");
    EXPECT_TRUE(hoofd.IsVerenigingVanGroep("1234"));
    EXPECT_FALSE(hoofd.IsVerenigingVanGroep("2345"));
    hoofd.SetGroep("A");
    EXPECT_TRUE(hoofd.IsVerenigingVanGroep("1234"));
}

TEST_F(HoofdTest, MissingInstallationDataIsReported)
{
    EXPECT_FALSE(hoofd.LeesInstallatie());
    EXPECT_EQ(hoofd.GetVerenigingsnummer(), "");
}

TEST_F(HoofdTest, ZluListLeavesOutTheExcludedClubs)
{
    writeLines("Data/VerAfd.cfg", {"2301 Een", "1540 Twee", "", "1540 Nog eens", "12"});
    hoofd.BouwZLULijst();
    // Each line is cut to its club number. The empty line, the repeated 1540 and the short 12
    // stay; only 2301 drops out, while VerAfdRegels still holds all five lines.
    EXPECT_EQ(hoofd.ZLUVerenigingen(), (QStringList{"1540", "", "1540", "12"}));
    EXPECT_FALSE(hoofd.IsZLUVereniging("2301"));
    EXPECT_EQ(hoofd.VerAfdRegels().size(), 5);
    QFile::remove("Data/VerAfd.cfg");
    hoofd.BouwZLULijst();
    EXPECT_TRUE(hoofd.ZLUVerenigingen().isEmpty());
}

TEST_F(HoofdTest, CurrentFlightIsKeptBetweenRuns)
{
    hoofd.SetVluchtcode("A07");
    hoofd.SchrijfActieveVlucht();
    Hoofd later;
    later.LeesActieveVlucht();
    EXPECT_EQ(later.GetVluchtcode(), "A07");
}

} // namespace
