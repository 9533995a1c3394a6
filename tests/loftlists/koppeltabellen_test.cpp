/*
 * Tests the import of link files, one per member, that fill the ring register. The tests write
 * fixed-column lines to a file in the club's folder, run KoppeltabelImport on it and check the
 * counters and the rows. A ring not yet present is added, a known one gets its chip ring and date
 * renewed, so importing it again adds nothing. The counters belong to one import object, hence a
 * fresh object for a second run.
 */
#include "loftlists/koppeltabellen.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/textfile.h"

#include "hoklijstfixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// A link-file line by its columns: country 1-2, year 3-4, prefix 5-7, number
// 9-15, sex 16, chip ring 21-30; with a date the line runs to column 218.
QString koppelregel(const QString &land, const QString &jaar, const QString &voorloop, const QString &nummer,
                    const QString &geslacht, const QString &chip, const QString &datum = {})
{
    // The date starts at column 213 and has six characters, so the line ends at 218. Without a
    // date, zet(213) writes an empty text and the line stays at 30 characters.
    QString r(datum.isEmpty() ? 30 : 218, ' ');
    // Columns count from 1, string positions from 0. As many characters are replaced as are
    // written, so later columns keep their place.
    const auto zet = [&r](int kolom, const QString &w) { r.replace(kolom - 1, w.size(), w); };
    zet(1, land);
    zet(3, jaar);
    zet(5, voorloop);
    zet(9, nummer);
    zet(16, geslacht);
    zet(21, chip);
    zet(213, datum);
    return r;
}

struct KoppelTest : HoklijstTest
{
    QString stamm;

    void SetUp() override
    {
        HoklijstTest::SetUp();
        stamm = folder.file("Tramon/Stamm");
        // The files are written straight into the club's folder, named 1234 padded to five digits,
        // so it has to exist first.
        QDir().mkpath(stamm + "/01234");
    }

    void bestand(const QString &naam, const QStringList &regels) { writeLines(stamm + "/01234/" + naam, regels); }
};

} // namespace

TEST_F(KoppelTest, TheLinkFileOfAMemberIsFoundWithoutRegardToCase)
{
    EXPECT_EQ(KoppeltabelPad(stamm, "1234", "0567"), stamm + "/01234/S0123400.567");
    // Once a file exists its own spelling is returned; before that the path has the default one
    // with a capital S.
    bestand("s0123400.567", {"x"});
    EXPECT_EQ(KoppeltabelPad(stamm, "1234", "0567"), stamm + "/01234/s0123400.567");
    // Nothing but four digits makes a path.
    for (const char *lid : {"567", "05/7", "..12", ""})
        EXPECT_EQ(KoppeltabelPad(stamm, "1234", lid), "") << lid;
    EXPECT_EQ(KoppeltabelPad(stamm, "12345", "0567"), "");
    EXPECT_EQ(KoppeltabelPad("", "1234", "0567"), "");
}

TEST_F(KoppelTest, LinesAddRingsOnceAndRefreshChipAndDate)
{
    QString regel30 = koppelregel("NL", "24", "   ", "1000001", "M", "CHIP000001");
    ASSERT_EQ(regel30.size(), 30);
    bestand("S0123400.001",
            {regel30, regel30.left(29).replace(9 - 1, 7, "1000009"), // 29 characters: not used
             koppelregel("NL", "24", "", "1000002", "V", "CHIP000002", "010521"),
             koppelregel("NL", "24", "", "1000002", "V", "CHIP000022"),              // twice: brought up to date
             "0" + koppelregel("NL", "24", "", "1000003", "V", "CHIP000003").mid(1), // starts with "0"
             koppelregel("BE", "23", "ABC", "1000004", "", "CHIP000004"), QString(600, 'x'), // too long: the file ends
             koppelregel("NL", "24", "", "1000005", "M", "CHIP000005")});
    KoppeltabelImport eerste(*dm, stamm);
    eerste.ImporteerLid("1234", "0001");
    EXPECT_EQ(eerste.AantalLiefhebbers, 1);
    // 1000001, 1000002 and ABC 1000004 count. The second line for 1000002 only updates, and
    // 1000005 stands behind the overlong line and is not reached.
    EXPECT_EQ(eerste.AantalRingen, 3);
    EXPECT_EQ(ringen(), QStringList({"1234.0001 23/ABC/1000004", "1234.0001 24//1000001", "1234.0001 24//1000002"}));
    const QVariantList een{"1234", "0001", "24", "", "1000001"};
    const QVariantList twee{"1234", "0001", "24", "", "1000002"};
    EXPECT_EQ(veld(een, "Chipring"), "CHIP000001");
    EXPECT_EQ(veld(een, "Geslacht"), "M");
    EXPECT_EQ(veld(een, "Land"), "NL");
    EXPECT_EQ(veld(een, "Geent"), "False");
    EXPECT_EQ(datum(twee), "01/05/2021");
    // The date 010521 also sets Geent; the later line without a date leaves both as they were and
    // still replaces the chip ring.
    EXPECT_EQ(veld(twee, "Geent"), "True");
    EXPECT_EQ(veld(twee, "Chipring"), "CHIP000022");

    // Again, with a new chip ring and a date for the first, and without the
    // date of the second: nothing added, chip and date refreshed, a date
    // never taken away.
    bestand("S0123400.001", {koppelregel("NL", "24", "", "1000001", "M", "CHIP000099", "020622"),
                             koppelregel("NL", "24", "", "1000002", "V", "CHIP000002")});
    KoppeltabelImport tweede(*dm, stamm);
    tweede.ImporteerLid("1234", "0001");
    EXPECT_EQ(tweede.AantalLiefhebbers, 1);
    // Both rings were known, so the member counts but no ring does.
    EXPECT_EQ(tweede.AantalRingen, 0);
    EXPECT_EQ(ringen().size(), 3);
    EXPECT_EQ(veld(een, "Chipring"), "CHIP000099");
    EXPECT_EQ(datum(een), "02/06/2022");
    EXPECT_EQ(datum(twee), "01/05/2021");
}

TEST_F(KoppelTest, ARingNumberOfBlanksIsNoRingAndAControlCharacterIsRefused)
{
    // Tabs, no-break spaces and a mixture of blanks each fill the seven number columns. Such lines
    // are passed over without the error that a tab gives in another field.
    const QString nbsp(7, QChar(0xA0));
    bestand("S0123400.001",
            {koppelregel("NL", "24", "", QString(7, '\t'), "M", "C1"), koppelregel("NL", "24", "", nbsp, "M", "C2"),
             koppelregel("NL", "24", "", QString::fromUtf8(" \t\u00A0 \u00A0\t "), "M", "C3"),
             koppelregel("NL", "24", "", "1000001", "M", "C4")});
    KoppeltabelImport import(*dm, stamm);
    import.ImporteerLid("1234", "0001");
    EXPECT_EQ(import.AantalRingen, 1);
    EXPECT_EQ(ringen(), QStringList({"1234.0001 24//1000001"}));

    // A tab in another field stops the member's import, naming field and
    // character, and adds nothing of the file.
    bestand("S0123400.002",
            {koppelregel("NL", "24", "", "2000001", "M", "C1"), koppelregel("NL", "24", "", "2000002", "\t", "C2")});
    KoppeltabelImport tweede(*dm, stamm);
    try {
        tweede.ImporteerLid("1234", "0002");
        ADD_FAILURE() << "no error";
    } catch (const KorvelError &e) {
        EXPECT_EQ(e.message(), "Het veld Geslacht bevat het stuurteken U+0009 (tab), dat niet in de bestanden kan "
                               "worden opgeslagen. Gebruik een ander teken.");
    }
    // Only the ring of member 0001 from the first import is left, although 2000001 came before the
    // faulty line.
    EXPECT_EQ(ringen(), QStringList({"1234.0001 24//1000001"}));
}

TEST_F(KoppelTest, EveryMemberWithAFileIsCountedAndReported)
{
    bestand("S0123400.002",
            {koppelregel("NL", "24", "", "2000001", "M", "C1"), koppelregel("NL", "24", "", "2000002", "M", "C2")});
    struct Teller : ProgressSink
    {
        QStringList teksten;
        qint64 laatste = 0, totaal = 0;
        void status(const QString &t) override { teksten << t; }
        void progress(qint64 gedaan, qint64 van) override { laatste = gedaan, totaal = van; }
    } voortgang;
    KoppeltabelImport import(*dm, stamm);
    import.ImporteerAlleLeden(voortgang);
    // Member 0001 has no file: it gets a status text and a progress step but does not count as a
    // fancier.
    EXPECT_EQ(import.AantalLiefhebbers, 1);
    EXPECT_EQ(import.AantalRingen, 2);
    EXPECT_EQ(voortgang.teksten, QStringList({"Importeren koppeltabel 1234.0001", "Importeren koppeltabel 1234.0002"}));
    EXPECT_EQ(voortgang.laatste, 2);
    EXPECT_EQ(voortgang.totaal, 2);
}
