/*
 * Checks how the club list is read from and written to a text file with fixed columns. The fixture
 * sets mode N and its participating clubs, then makes the table; the tests write a file, load it
 * and compare the rows.
 */
#include "masterdata/verenig.h"

#include "base/textfile.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"

#include "recordingmessages.h"
#include "tempfolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Builds one line of 4 + 1 + 24 + 19 + 20 = 68 characters, so the name starts at position 5, the
// place at 29 and org at 48, counted from 0. leftJustified pads but does not cut, so a longer
// value would shift what follows.
QString regel(const QString &nr, const QString &naam, const QString &plaats = {}, const QString &org = {})
{
    return nr.leftJustified(4) + " " + naam.leftJustified(24) + plaats.leftJustified(19) + org.leftJustified(20);
}

struct VerenigingenTest : ::testing::Test
{
    TempProgramFolder folder;
    RecordingMessages msg;
    Hoofd hoofd;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<Verenigingen> ver;

    void SetUp() override
    {
        QDir().mkpath("Data/Inkorf");
        dm = std::make_unique<TDM>(msg);
        ver = std::make_unique<Verenigingen>(*dm, hoofd);
        hoofd.SetGroep("N");
        hoofd.SetInkorfVerenigingen({"1111", "2222"});
        ver->MaakVerenigingenTabel();
    }

    QStringList nummers()
    {
        QStringList out;
        Table &t = dm->tbVerenigingen;
        for (t.first(); !t.eof(); t.next())
            out << t.str("Verenigingsnummer") + ":" + t.str("Verenigingsnaam");
        return out;
    }
};

TEST_F(VerenigingenTest, OnlyParticipatingClubsAreLoadedAndTheLastLineWins)
{
    writeLines("Data/Inkorf/Veren.cfg",
               {regel("2222", "Eerst"), regel("9999", "Doet niet mee"), regel("1111", "Een"), regel("2222", "Later")});
    ver->LeesVerenigingen("Data/Inkorf/Veren.cfg", 1);
    // Checked before nummers(), which walks to the end of the table and so loses the current row.
    EXPECT_EQ(dm->tbVerenigingen.str("Verenigingsnummer"), "1111"); // on the first row
    EXPECT_EQ(nummers(), (QStringList{"1111:Een", "2222:Later"}));
}

TEST_F(VerenigingenTest, WithoutOverwriteTheFirstValuesStay)
{
    writeLines("imp.cfg", {regel("1111", "Nieuw"), regel("2222", "Twee")});
    writeLines("Data/Inkorf/Veren.cfg", {regel("1111", "Oud")});
    ver->LeesVerenigingen("Data/Inkorf/Veren.cfg", 1);
    // With 0 a club already present keeps its values, so 1111 stays Oud, while the absent 2222 is
    // added.
    ver->LeesVerenigingen("imp.cfg", 0);
    EXPECT_EQ(nummers(), (QStringList{"1111:Oud", "2222:Twee"}));
}

TEST_F(VerenigingenTest, PositionsAloneDecideAndWrittenLinesAreAlways68Long)
{
    // The name runs on past position 29 into the place.
    writeLines("Data/Inkorf/Veren.cfg", {"1111 " + QString(24, 'n') + "PLAATS"});
    ver->LeesVerenigingen("Data/Inkorf/Veren.cfg", 1);
    EXPECT_EQ(dm->tbVerenigingen.str("Verenigingsplaats"), "PLAATS");
    // Only the number is filled; the empty fields must still be written as spaces up to the full
    // width.
    dm->tbVerenigingen.insert();
    dm->tbVerenigingen["Verenigingsnummer"].setAsString("2222");
    dm->tbVerenigingen.post();
    ver->SchrijfVerenigingen();
    const QStringList lines = readLines("Data/Inkorf/Veren.cfg");
    ASSERT_EQ(lines.size(), 2);
    for (const QString &l : lines)
        EXPECT_EQ(l.size(), 68);
    EXPECT_EQ(lines[1], regel("2222", ""));
}

TEST_F(VerenigingenTest, MissingFileGivesAnEmptyListAndOtherModesWriteNothing)
{
    ver->LeesVerenigingen("Data/Inkorf/Veren.cfg", 1);
    EXPECT_TRUE(dm->tbVerenigingen.isEmpty());
    hoofd.SetGroep("V");
    ver->SchrijfVerenigingen();
    // Only files count here, as the Inkorf folder made in SetUp is still there.
    EXPECT_TRUE(QDir("Data").entryList(QDir::Files).isEmpty());
}

} // namespace
