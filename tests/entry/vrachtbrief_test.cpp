/*
 * Checks the collection note of a flight: how typed box numbers are cleaned and totalled, how
 * participants are counted, and how the note is stored, read back and printed. Values enter either
 * through the note's velden, as if typed, or through the participant and level tables. Herbereken
 * and TelDeelnemers turn them into the totals from which Fout builds its message. The flight code
 * must be set before the note is written, read or activated, because it is part of the file name.
 * Activeer joins both routes: typed numbers come from the file, counts from the flight.
 */
#include "entry/vrachtbr.h"

#include "base/errors.h"
#include "base/paths.h"
#include "base/recordingpainter.h"
#include "base/textfile.h"

#include "inkorf_fixture.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

using V = Vrachtbrief;

struct VrachtbriefTest : InkorfTest
{
    std::unique_ptr<Vrachtbrief> brief;

    void SetUp() override
    {
        InkorfTest::SetUp();
        // Built after the base SetUp, because the note works on the fixture's context and tables.
        brief = std::make_unique<Vrachtbrief>(*ctx);
    }

    // Writes the participant row directly, without the basketing list, so a test can store
    // combinations such as a level 1 above the number basketed.
    void deelnemer(const QString &lidnummer, int mee, bool invlieg = false)
    {
        Table &t = dm->tbUDP1;
        t.ensureOpen();
        t.insert();
        t.setValue("Lidnummer", lidnummer);
        t.setValue("Mee", mee);
        t.setValue("Invliegduiven", invlieg ? "1" : "0");
        t.post();
    }

    void niveau(const QString &lidnummer, int niveau, int mee)
    {
        Table &t = dm->tbUDP2;
        t.ensureOpen();
        t.insert();
        t.setValue("Lidnummer", lidnummer);
        t.setValue("Niveau", niveau);
        t.setValue("Mee", mee);
        t.post();
    }

    // Gives a reference into the note, so an assignment acts like typing. Nothing is recalculated
    // until Herbereken or another method of the note runs.
    QString &veld(V::Veld v) { return brief->velden[v]; }
};

TEST_F(VrachtbriefTest, TypedNumbersAreShownAsWholeNumbersWithoutZeros)
{
    // Zero is shown as an empty field, and so is text that is not a whole number. 99999999999 is
    // empty as well, because it does not fit a 32-bit integer.
    const std::pair<const char *, const char *> gevallen[] = {
        {"08", "8"}, {"0", ""}, {"000", ""}, {"abc", ""}, {"1a", ""}, {"  12", "12"}, {"", ""}, {"99999999999", ""}};
    for (const auto &[invoer, getoond] : gevallen)
        EXPECT_EQ(V::Normaliseer(invoer), getoond) << invoer;
}

TEST_F(VrachtbriefTest, RestBoxesTotalsAndTheDifference)
{
    veld(V::VolBox1Aantal) = "3";
    veld(V::VolBox1PerBox) = "20";
    veld(V::VolBox1Totaal) = "58"; // typed by hand: counts as typed
    veld(V::RBoxWedTotaal) = "15";
    // The typed 7 does not survive: rest pigeons of one kind always count as one box, so 15
    // pigeons become 1 box of 15.
    veld(V::RBoxWedAantal) = "7";
    // A total of 0 clears the whole rest box row, including the 9 typed per box.
    veld(V::RBoxNestTotaal) = "0";
    veld(V::RBoxNestPerBox) = "9";
    veld(V::RBoxJngTotaal) = "025";
    veld(V::Concoursduiven) = "90";
    veld(V::Invliegduiven) = "10";
    brief->Herbereken();
    EXPECT_EQ(veld(V::RBoxWedAantal), "1");
    EXPECT_EQ(veld(V::RBoxWedPerBox), "15");
    EXPECT_EQ(veld(V::RBoxNestAantal), "");
    EXPECT_EQ(veld(V::RBoxNestPerBox), "");
    EXPECT_EQ(veld(V::RBoxNestTotaal), "");
    EXPECT_EQ(veld(V::RBoxJngTotaal), "25");
    EXPECT_EQ(veld(V::BoxenTotaal), "5"); // 3 full boxes and 2 rest boxes
    // 58 typed + 15 + 25 = 98. The full boxes count with the typed 58, not with 3 x 20.
    EXPECT_EQ(veld(V::DuivenTotaal), "98");
    EXPECT_EQ(brief->TotaalIngekorfd, "100");
    // 90 race pigeons + 10 training pigeons - 98 in the boxes = 2.
    EXPECT_EQ(brief->Verschil, "2");
    EXPECT_FALSE(brief->VerschilNul);
    EXPECT_TRUE(brief->Fout("eind", "leeg").startsWith("Het aantal duiven in de boxen komt niet overeen"));

    // Now the boxes hold 60 + 15 + 25 = 100, equal to the number basketed, and Fout returns an
    // empty text.
    veld(V::VolBox1Totaal) = "60";
    brief->Herbereken();
    EXPECT_EQ(brief->Verschil, "0");
    EXPECT_TRUE(brief->VerschilNul);
    EXPECT_EQ(brief->Fout("eind", "leeg"), "");
    // Unlike Herbereken, this fills in the product of number and size: 3 x 20 = 60.
    brief->BerekenVolBox(1);
    EXPECT_EQ(veld(V::VolBox1Totaal), "60");

    // Nothing basketed and nothing in the boxes: no difference, but no note either.
    brief->velden.fill(QString());
    brief->Herbereken();
    EXPECT_EQ(brief->Verschil, "0");
    EXPECT_TRUE(brief->GeenDuiven);
    // A difference of 0 is not enough for a valid note: GeenDuiven makes Fout report the empty
    // form and end with its second argument.
    EXPECT_EQ(brief->Fout("eind", "leeg"),
              "Er zijn geen gegevens ingevoerd!\n\nHet veld \"Verschil\" moet nul zijn.\n\nleeg");
}

// Level 1 gives the race pigeons: 7 + 0 + 12 = 19. What is basketed beyond level 1 is training: 3
// + 5, plus the 4 of the training-only participant, makes 12.
TEST_F(VrachtbriefTest, TheFlightCountsRaceAndTrainingPigeonsPerLevelOne)
{
    deelnemer("12340001", 10);
    niveau("12340001", 1, 7);
    niveau("12340001", 2, 10);
    deelnemer("12340002", 0);
    deelnemer("12340003", 5); // no level-1 row: all training, still a race participant
    niveau("12340003", 2, 5);
    deelnemer("12340004", 4, true);
    deelnemer("56780001", 10);
    // Level 1 is higher than the 10 basketed. The shortage of 2 must not lower the training total,
    // so it counts as 0.
    niveau("56780001", 1, 12);
    brief->TelDeelnemers();
    // Participant 12340002 has no pigeons but is still counted. Only the one marked as
    // training-only is left out of the four.
    EXPECT_EQ(veld(V::DeelnemersConcours), "4");
    EXPECT_EQ(veld(V::DeelnemersInvlieg), "1");
    EXPECT_EQ(veld(V::Concoursduiven), "19");
    EXPECT_EQ(veld(V::Invliegduiven), "12");
    EXPECT_EQ(brief->TotaalIngekorfd, "31");
    // The counts per club add up the numbers basketed, not level 1: 10 + 0 + 5 + 4 = 19 for 1234,
    // and 10 for 5678. Their sum of 29 therefore differs from the total of 31 above.
    EXPECT_EQ(brief->VerenigingsTellingen, QStringList({"1234:  19;       ", "5678:  10;       "}));
}

TEST_F(VrachtbriefTest, TheNoteGoesToItsFileAndComesBack)
{
    brief->SetVluchtcode("A01");
    // The name is made of the flight code followed by the club number, here A01 and 1234.
    EXPECT_EQ(brief->Bestand(), "Data/VrachtA011234.CSV");
    veld(V::BoxenVoorInmanden) = "12";
    veld(V::VolBox1Aantal) = "2";
    veld(V::VolBox1PerBox) = "25";
    veld(V::VolBox1Totaal) = "50";
    veld(V::RBoxTotaal) = "3";
    veld(V::Concoursduiven) = "53";
    veld(V::BoxenDefect) = "12";
    // Writing also calculates, since no Herbereken came before it. The rest box becomes 1;3;3,
    // followed by 2 + 1 = 3 boxes and 50 + 3 = 53 pigeons.
    brief->SchrijfVrachtbrief();
    const QByteArray bytes = readBytes("Data/VrachtA011234.CSV");
    // Fields 8 to 25 are empty: nineteen separators between 50 and the rest box's 1.
    EXPECT_EQ(bytes, "A011234;12;;;2;25;50" + QByteArray(19, ';') + "1;3;3;3;53;53;;12\\n\r\n");

    Vrachtbrief terug(*ctx);
    terug.SetVluchtcode("A01");
    terug.LeesVrachtbrief();
    // The calculated numbers are in the file, so this equality also needs them in the fields of
    // the note that wrote it.
    EXPECT_EQ(terug.velden, brief->velden);

    // Without the backslash and "n" the line's last character is lost.
    writeLines("Data/VrachtA011234.CSV", {QString::fromLatin1(bytes).section("\\n", 0, 0)});
    terug.LeesVrachtbrief();
    EXPECT_EQ(terug.velden[V::BoxenDefect], "1");
}

// The club number comes from the installation file, which a backup brings
// back as it was packed: one that is not four digits writes nothing and
// reads nothing, and the message names the file it came from.
TEST_F(VrachtbriefTest, AClubNumberThatLeavesTheDataFolderWritesNothing)
{
    brief->SetVluchtcode("A01");
    // The folder makes the first club number a real way out: Data/VrachtA01/../../buiten.CSV would
    // end up as buiten.CSV beside Data.
    QDir().mkpath("Data/VrachtA01");
    veld(V::BoxenVoorInmanden) = "12";
    // A path that climbs, bare dots, a device name reserved on Windows and a name too long for a
    // file.
    for (const QString &club : {QString("/../../buiten"), QString(".."), QString("CON"), QString(300, '7')}) {
        SCOPED_TRACE(club.left(20).toStdString());
        writeLines("Data/Installatie.cfg", {"Verenigingsnummer=" + club, "Verenigingsnaam=De Zwaluw"});
        // Loading the installation file accepts the bad number. The refusal comes when the note
        // needs it for a file name.
        ASSERT_TRUE(hoofd.LeesInstallatie());
        for (const auto &werk : {std::function<void()>([&] { brief->SchrijfVrachtbrief(); }),
                                 std::function<void()>([&] { brief->LeesVrachtbrief(); })}) {
            try {
                werk();
                ADD_FAILURE() << "not refused";
            } catch (const InvalidStoredValue &e) {
                // The message quotes no more than the first 40 characters, which matters for the
                // number of 300 digits.
                EXPECT_TRUE(e.message().startsWith("Het verenigingsnummer \"" + club.left(40)));
                EXPECT_TRUE(e.message().contains("\" in Installatie.cfg is ongeldig: een verenigingsnummer bestaat "
                                                 "uit 4 cijfers."));
            }
        }
    }
    EXPECT_FALSE(QFile::exists("buiten.CSV"));
    // Only files are listed, because the folder VrachtA01 made above matches the pattern too.
    EXPECT_EQ(QDir("Data").entryList({"Vracht*"}, QDir::Files), QStringList());
}

TEST_F(VrachtbriefTest, ShowingLoadsTheFlightAndTakesItsCounts)
{
    // The flight is saved and closed first, so that Activeer has to load it from disk.
    open("A01");
    voegToe("12340001", "9", {1});
    lijst->BewaarVlucht();
    lijst->Sluit();
    writeLines("Data/VrachtA011234.CSV", {"A011234;4;7;7;1;9;9;;;;;;;;;;;;;;;;;;;;;;;;;;;;;\\n"});

    brief->SetVluchtcode("A01");
    brief->Activeer();
    EXPECT_EQ(veld(V::BoxenVoorInmanden), "4");  // typed numbers from the file
    // The file says 7 participants in both fields. The flight has one race participant and no
    // training-only one, so the counts replace the file's numbers.
    EXPECT_EQ(veld(V::DeelnemersConcours), "1"); // counts from the flight
    EXPECT_EQ(veld(V::DeelnemersInvlieg), "");
    EXPECT_EQ(veld(V::Concoursduiven), "9");
    EXPECT_TRUE(brief->VerschilNul);
    EXPECT_FALSE(brief->GeenDuiven);

    // Without the flight's data file the counts are emptied, while the 9 pigeons in the boxes
    // stay: 0 - 9 = -9.
    QFile::remove("Data/QXDNA01");
    msg.expect("Bestand Data/QXDNA01 niet gevonden!");
    EXPECT_FALSE(Probeer(msg, [&] { brief->Activeer(); })); // as the dialog shows it
    EXPECT_EQ(veld(V::Concoursduiven), "");
    EXPECT_EQ(brief->Verschil, "-9");

    brief->SetVluchtcode("X99");
    EXPECT_EQ(brief->VluchtTekst(), "Géén geldige vlucht");
}

TEST_F(VrachtbriefTest, TheCollectionNoteOnOnePage)
{
    brief->SetVluchtcode("A01");
    veld(V::BoxenVoorInmanden) = "12";
    veld(V::VolBox1Aantal) = "2";
    veld(V::VolBox1PerBox) = "25";
    veld(V::VolBox1Totaal) = "50";
    veld(V::VolBox3Totaal) = "6";
    veld(V::RBoxWedTotaal) = "3";
    veld(V::Concoursduiven) = "59";
    // Gives the weduwnaars row its single box of 3 and the totals: 2 + 1 = 3 boxes and 50 + 6 + 3
    // = 59 pigeons. Size 3 has pigeons but no box count, so it adds no box.
    brief->Herbereken();
    // Six clubs are one more than fits on a printed line, so the last one has to wrap.
    for (int i = 1; i <= 6; ++i)
        brief->VerenigingsTellingen << QStringLiteral("%1:   1;       ").arg(1000 + i);
    RecordingPainter rec;
    ASSERT_TRUE(brief->DrukOphaalgeleidebrief(rec, "15-06-2024  20:15:30"));
    ASSERT_EQ(rec.printedJobs().size(), 1);
    const auto job = rec.printedJobs().first();
    EXPECT_EQ(job.title, "Vrachtbrief_1234_A01");
    EXPECT_EQ(job.pages, 1);
    QStringList regels;
    for (const auto &t : job.texts) {
        EXPECT_EQ(t.x, 100);
        regels << QStringLiteral("%1|").arg((t.y - 100) / 60) + t.text;
    }
    EXPECT_EQ(job.texts.first().font, "Arial");
    EXPECT_TRUE(job.texts.first().bold);
    // The body is set in a fixed-width font, because its columns are lined up with spaces.
    EXPECT_EQ(job.texts[1].font, "Courier New");
    EXPECT_EQ(job.texts[1].size, 11);
    const QString spaties37(37, ' ');
    EXPECT_EQ(regels, QStringList({
                          "1|" + spaties37 + "Ophaalgeleidebrief",
                          "4|Wedvlucht:          A01 Quievrain 02-05-" + jaar,
                          "5|Verenigingsnummer:  1234                      Datum/tijd:  15-06-2024  20:15:30",
                          "6|Naam vereniging:    De Zwaluw      Plaats: Aalten",
                          "7|Totaal aantal boxen in de vereniging voor aanvang van het inmanden: 12",
                          "8|Aantal deelnemers met wedstrijdduiven:          0",
                          "9|Aantal deelnemers met alleen invliegduiven:     0",
                          "11|Aantal volle boxen:            2    à    25 stuks =     50 duiven",
                          // Size 2 holds no pigeons and is left out; size 3 is there.
                          "12|Aantal volle boxen:            0    à     0 stuks =      6 duiven",
                          "13|Aantal restboxen weduwnaars:   1    à     3 stuks =      3 duiven",
                          "14|Aantal restboxen nestdoffers:  0    à     0 stuks =      0 duiven",
                          "15|Aantal restboxen duivinnen:    0    à     0 stuks =      0 duiven",
                          "16|Aantal restboxen jongen:       0    à     0 stuks =      0 duiven",
                          "17|Aantal restboxen:              0    à     0 stuks =      0 duiven",
                          "18|" + QString(65, '='),
                          "19|Totaal boxen                   3           Totaal       59 duiven",
                          "21|Totaal aantal wedstrijdduiven:    59    Totaal aantal invliegduiven:     0",
                          "23|Aantal defecte boxen retour met vervoerder:   0",
                          "27|" + spaties37 + "Handtekening: _______________________",
                          "30|Aantal ingekorfde duiven gesplitst per vereniging: ",
                          "31|1001:   1;       1002:   1;       1003:   1;       1004:   1;       1005:   1;       ",
                          "32|1006:   1;       ",
                      }));
}

} // namespace
