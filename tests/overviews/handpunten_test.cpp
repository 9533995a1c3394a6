/*
 * Tests the points entered by hand for fictitious flights, from the table in which they are edited
 * to the points file and the release row that a save writes. A session starts with Activeer, fills
 * the table through NieuweVlucht or LaadPunten, and ends with BewaarPunten or Annuleer, after
 * which the table is closed. The tests compare the file byte for byte and look up the row in
 * tbLossingen. The last one breaks the save off at one step after another and checks that file and
 * row never disagree afterwards.
 */
#include "overviews/handpunten.h"

#include "base/errors.h"
#include "base/textfile.h"

#include "crashvfs.h"
#include "doodbijstap.h"
#include "standfixture.h"
#include "tabelrijen.h"

#include <QFile>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Adds to the base fixture an open release table, which a save writes to, and an activated points
// object. The table has to be there before the object is activated.
struct Handpunten : StandTest
{
    std::unique_ptr<HandmatigePunten> punten;

    void SetUp() override
    {
        StandTest::SetUp();
        dm->tbLossingen.create();
        dm->tbLossingen.open();
        punten = std::make_unique<HandmatigePunten>(*ctx);
        punten->Activeer();
    }

    // Fills in both kinds of points for a member who is already in the table. If the member is not
    // there, the ASSERT ends only zet and the test goes on without the values.
    void zet(const QString &lidnummer, double onaangewezen, double aangewezen)
    {
        Table &t = dm->tbPunten;
        ASSERT_TRUE(t.findKey({lidnummer}));
        t.edit();
        t.setValue("Onaangewezen", onaangewezen);
        t.setValue("Aangewezen", aangewezen);
        t.post();
    }
};

TEST_F(Handpunten, TenthsAreTakenFromTheDecimalValue)
{
    // The result is seven digits counting tenths, with further decimals cut off and not rounded:
    // 12.39 gives 123 and 0.15 gives 1. As a double 1.1 + 2.2 lies just above 3.3 and must still
    // give 33.
    const std::pair<double, const char *> gevallen[] = {
        {0.7, "0000007"}, {12.5, "0000125"}, {12.39, "0000123"},   {0.15, "0000001"},
        {0.0, "0000000"}, {3.0, "0000030"},  {99999.8, "0999998"}, {1.1 + 2.2, "0000033"},
    };
    for (const auto &[waarde, tekst] : gevallen)
        EXPECT_EQ(HandmatigePunten::Tienden(waarde), tekst) << waarde;
}

TEST_F(Handpunten, AFictitiousFlightWritesThePointsFileAndItsRelease)
{
    punten->NieuweVlucht("Extra punten Vitesse");
    ASSERT_TRUE(punten->IsOpen());
    // Added in descending order on purpose of the file check below: the lines there are in order
    // of member number.
    ASSERT_TRUE(punten->VoegLidToe("12340002"));
    ASSERT_TRUE(punten->VoegLidToe("12340001"));
    msg.expect("Lidnummer bestaat al");
    EXPECT_FALSE(punten->VoegLidToe("12340001"));
    ASSERT_TRUE(punten->VoegLidToe("56780001")); // not a member: left out of the file
    zet("12340001", 12.5, 3);
    zet("12340002", 0.7, 0);
    EXPECT_TRUE(punten->IsGewijzigd("Extra punten Vitesse"));

    punten->BewaarPunten("V98", "Extra punten Vitesse");
    EXPECT_FALSE(punten->IsOpen());
    // A line is the member number of eight digits and three fields of seven digits in tenths:
    // unassigned, assigned and their total. For 12340001 that is 12.5 as 0000125, 3 as 0000030 and
    // 15.5 as 0000155.
    EXPECT_EQ(readBytes("Data/QXPTV98"), QByteArray("12340001000012500000300000155\r\n"
                                                    "12340002000000700000000000007\r\n"));
    const QVariantMap lossing = tabelRij(dm->tbLossingen, {"V98"});
    EXPECT_EQ(lossing.value("Losplaats").toString(), "Extra punten Vitesse");
    EXPECT_EQ(lossing.value("LosJaar").toString(), "");

    // Read back and saved unchanged: the same numbers, the total recomputed.
    writeLines("Data/QXPTV98", {"12340001000000700000070000099", "1234000200000x000000100000099"});
    // The stored totals of 99 are not used: 0.7 + 0.7 is saved as 0000014. In the second line the
    // field "00000x0" is not a number and counts as 0, which leaves 1.0 as the total, 0000010.
    punten->LaadPunten("V98", "Vitesse extra");
    // The description given to LaadPunten is what later ones are compared with, so another text
    // alone already counts as a change.
    EXPECT_FALSE(punten->IsGewijzigd("Vitesse extra"));
    EXPECT_TRUE(punten->IsGewijzigd("Iets anders"));
    punten->BewaarPunten("V98", "Vitesse extra");
    EXPECT_EQ(readBytes("Data/QXPTV98"), QByteArray("12340001000000700000070000014\r\n"
                                                    "12340002000000000000100000010\r\n"));
    EXPECT_EQ(tabelRij(dm->tbLossingen, {"V98"}).value("Losplaats").toString(), "Vitesse extra");
    // Saving under an existing code updates its release row and adds no second one.
    EXPECT_EQ(tabelRijen(dm->tbLossingen).size(), 1);
}

TEST_F(Handpunten, AnEmptyTableWritesAnEmptyFileAndCancelWritesNothing)
{
    punten->NieuweVlucht("Leeg");
    punten->BewaarPunten("V97", "Leeg");
    // An empty table still leaves a file, of zero bytes, next to its release row.
    ASSERT_TRUE(QFile::exists("Data/QXPTV97"));
    EXPECT_TRUE(readBytes("Data/QXPTV97").isEmpty());
    EXPECT_EQ(tabelRij(dm->tbLossingen, {"V97"}).value("Losplaats").toString(), "Leeg");

    writeLines("Data/QXPTV97", {"12340001000001000000000000010"});
    punten->LaadPunten("V97", "Leeg");
    zet("12340001", 5, 5);
    // Drops the 5 and 5 just entered; the file and the row keep what the last write gave them.
    punten->Annuleer();
    EXPECT_FALSE(punten->IsOpen());
    EXPECT_EQ(readBytes("Data/QXPTV97"), QByteArray("12340001000001000000000000010\r\n"));
    EXPECT_EQ(tabelRij(dm->tbLossingen, {"V97"}).value("Losplaats").toString(), "Leeg");
}

// A restored backup can bring back a damaged note of the flight's points
// files: loading the points carries none of it out.
TEST_F(Handpunten, ADamagedNoteOfThePointsFilesTouchesNothingOutsideThem)
{
    writeBytesAtomic("buiten.txt", "van de gebruiker");
    writeLines("Data/QXPTV97", {"12340001000001000000000000010"});
    // The first line points outside the data folder, the second at the flight's own points file.
    // Both files must survive, so the note has to be refused as a whole and not line by line.
    writeLines("Data/~PuntenV97", {"-../buiten.txt", "-QXPTV97"});
    try {
        punten->LaadPunten("V97", "Extra");
        ADD_FAILURE() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains("is beschadigd")) << e.message().toStdString();
    }
    EXPECT_EQ(readBytes("buiten.txt"), "van de gebruiker");
    EXPECT_TRUE(QFile::exists("Data/QXPTV97"));

    // Set aside, the note is gone, and the points load as they stand.
    punten->LaadPunten("V97", "Extra");
    // The failed call above has already moved the note out of the way, so the second load succeeds
    // with the file's single line.
    EXPECT_EQ(dm->tbPunten.recordCount(), 1);
}

TEST_F(Handpunten, NewCodesAreCompletedAndChecked)
{
    dm->tbLossingen.insert();
    dm->tbLossingen.setValue("Vluchtcode", "V98");
    dm->tbLossingen.post();
    struct Geval
    {
        QString invoer;
        QString code;
        QString melding;
    };
    // A valid code is put in capitals and its number filled up to two digits, so v9 becomes V09.
    // Capitals come before the search for an existing flight, as v98 is found as V98. The code
    // becomes part of a file name, which a slash or dots would upset.
    const Geval gevallen[] = {
        {"v9", "V09", {}},
        {"x12", "X12", {}},
        {"v98", {}, "Deze vlucht bestaat reeds!!"},
        {"V", {}, "Ongeldige vluchtcode"},
        {"9A", {}, "Ongeldige vluchtcode"},
        {"A/1", {}, "Ongeldige vluchtcode"},
        {"..", {}, "Ongeldige vluchtcode"},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.invoer.toStdString());
        if (!g.melding.isEmpty())
            msg.expect(g.melding);
        EXPECT_EQ(punten->ControleerNieuweCode(g.invoer), g.code);
        // Checked for each case, so that a message that stays away is reported under the input
        // that caused it.
        msg.verify();
    }
}

TEST_F(Handpunten, ARealFlightIsRefused)
{
    // A date without digits marks a flight as fictitious; a real release date is refused with a
    // message.
    EXPECT_TRUE(punten->IsFictief("--"));
    msg.expect("Deze vluchtcode wordt voor een echte vlucht gebruikt!");
    EXPECT_FALSE(punten->IsFictief("02-05-2025"));
}

TEST_F(Handpunten, PointsGoToTheFolderOfTheMode)
{
    hoofd.SetGroep("Z");
    // SetUp activated the object in the earlier mode, so it is activated again to take up the
    // folder of the new one.
    punten->Activeer();
    EXPECT_EQ(punten->GetDatamap(), "Data/ZLU");
    punten->NieuweVlucht("ZLU extra");
    ASSERT_TRUE(punten->VoegLidToe("12340001"));
    zet("12340001", 1, 0);
    QDir().mkpath("Data/ZLU");
    punten->BewaarPunten("Z90", "ZLU extra");
    EXPECT_EQ(readBytes("Data/ZLU/QXPTZ90"), QByteArray("12340001000001000000000000010\r\n"));
}

// The release row and the points file of a fictitious flight change
// together: a save killed at any of its disk steps (the set's files, the
// row's commit) leaves, once the dialog is opened again, both as they were
// or both as saved.
TEST_F(Handpunten, AKillWhileSavingLeavesRowAndFileBothOldOrBothNew)
{
    const QByteArray nieuwBestand("12340001000012500000300000155\r\n"
                                  "12340002000001000000000000010\r\n");
    // The files that a save starts from: the release table, the points file and the dialog's own
    // table. They are put back before each attempt.
    const QStringList bestanden{"Data/Lossing.db", "Data/QXPTV98", "~TmpPunt.db"};
    // Closing and opening the table makes it read from disk again. A missing row or file comes out
    // as empty, so a flight that does not exist yet can be compared in the same way.
    auto staat = [this] {
        Table &l = dm->tbLossingen;
        l.close();
        l.open();
        const QString omschrijving = l.findKey({"V98"}) ? l.str("Losplaats") : QString();
        const QByteArray bestand = QFile::exists("Data/QXPTV98") ? readBytes("Data/QXPTV98") : QByteArray();
        return std::pair(omschrijving, bestand);
    };
    for (const bool bestaand : {true, false}) {
        SCOPED_TRACE(bestaand ? "a flight that exists" : "a new flight");
        // Before the save: the flight's row and file, or neither; the
        // dialog's table holds the points to be saved.
        Table &l = dm->tbLossingen;
        l.close();
        l.create(true);
        l.open();
        QFile::remove("Data/QXPTV98");
        if (bestaand) {
            l.insert();
            l.setValue("Vluchtcode", "V98");
            l.setValue("Losplaats", "Oud");
            l.post();
            writeLines("Data/QXPTV98", {"12340001000001000000000000010"});
        }
        const auto oud = staat();
        punten->Activeer();
        if (bestaand) {
            punten->LaadPunten("V98", "Oud");
        } else {
            punten->NieuweVlucht("Nieuw");
            punten->VoegLidToe("12340001");
        }
        punten->VoegLidToe("12340002");
        zet("12340001", 12.5, 3);
        zet("12340002", 1, 0);
        // The files are copied byte for byte below, so no table may still have them open.
        for (Table *t : dm->allTables())
            t->close();
        // An absent file is kept as nullopt, apart from an empty one, so that it is not created
        // when the start is restored.
        QList<std::optional<QByteArray>> voor;
        for (const QString &b : bestanden)
            voor << (QFile::exists(b) ? std::optional(readBytes(b)) : std::nullopt);

        int oudNaKill = 0, nieuwNaKill = 0;
        bool voltooid = false;
        // Each round breaks off one step later, until a save gets through to its end. The limit of
        // 60 keeps the loop finite, and the check on voltooid after it fails if that was too few.
        for (int stap = 0; stap < 60 && !voltooid; ++stap) {
            SCOPED_TRACE(stap);
            for (Table *t : dm->allTables())
                t->close();
            // Clears what the previous round left, including notes and temporary files starting
            // with a tilde; hidden files are listed too.
            for (const QString &naam : QDir("Data").entryList({"~*", "QXPT*", "Lossing*"}, QDir::Files | QDir::Hidden))
                QFile::remove("Data/" + naam);
            for (int i = 0; i < bestanden.size(); ++i) {
                // A journal left by a killed commit has to go as well, or SQLite would roll it
                // back into the database file just restored.
                QFile::remove(bestanden[i] + "-journal");
                QFile f(bestanden[i]);
                if (voor[i] && (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(*voor[i]) < 0))
                    FAIL() << "cannot restore " << bestanden[i].toStdString();
            }

            const KindAfloop afloop = DoodBijStap(
                stap,
                [](std::function<void()> haak) {
                    // The same hook goes into the database's file layer and into the set of files,
                    // so that the kill can fall in the row's commit as well as in the writing of
                    // the files.
                    crash::install(haak);
                    FileSet::setStepHook(haak);
                },
                [this] {
                    // All tables were closed for restoring the files, and the save reads its
                    // points from this one.
                    dm->tbPunten.open();
                    punten->BewaarPunten("V98", "Nieuw");
                });
            ASSERT_NE(afloop, KindAfloop::Mislukt);
            const bool gedood = afloop == KindAfloop::Gedood;
            voltooid = afloop == KindAfloop::Voltooid;

            // Opening the dialog again finishes or undoes a save that was broken off, so the state
            // is read only after this.
            punten->Activeer();
            const auto na = staat();
            const bool nieuw = na == std::pair(QString("Nieuw"), nieuwBestand);
            ASSERT_TRUE(na == oud || nieuw) << na.first.toStdString() << " / " << na.second.toStdString();
            // Only rounds that were killed are counted; the round that completes ends in the new
            // state anyway and would prove nothing.
            if (gedood)
                (nieuw ? nieuwNaKill : oudNaKill)++;
        }
        EXPECT_TRUE(voltooid);
        // The kills fell on both sides of the moment the save is decided.
        EXPECT_GT(oudNaKill, 0);
        EXPECT_GT(nieuwNaKill, 0);
    }
}

} // namespace
