/*
 * Copies a small basketed flight A07 to a new code in each of the ways of KopieInvoer and checks
 * what the copy holds. The fixture fills the tables, writes them out as the flight file and adds a
 * loft list. A test first queues the messages it expects, then runs kopieer, and after leesTerug
 * looks in the same tables, which by then hold the copy instead of what vul put there. The later
 * tests cover flights in other folders, missing or unwritable files and the checks on the new
 * code.
 */
#include "masterdata/copyvlu.h"

#include "base/textfile.h"

#include "opgebouwdevlucht.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct KopieTest : OpgebouwdeVluchtTest
{
    // Flight A07: 0001 basketed 45 pigeons (levels 45 and 12, poules 40 and
    // 10), 0002 five of which the loft list selects the 2nd and the 5th in
    // field Selectie3, 0003 two that are not selected.
    void SetUp() override
    {
        OpgebouwdeVluchtTest::SetUp();
        {
            // The inner block ends the transaction on the four flight tables before schrijf makes
            // the file from them.
            TableTransaction snel{&dm->tbUDP1, &dm->tbUDP2, &dm->tbUDP3, &dm->tbUDP4};
            vul();
            snel.commit();
        }
        schrijf("A07");
        // Pigeon 3 is in the loft list with Selectie3 false, while 1 and 4 are not in it at all.
        // Neither kind may turn up in a copy by selection.
        for (int g : {2, 3, 5})
            hoklijst("0002", g, g != 3);
        hoklijst("0003", 1, false);
    }

    void vul()
    {
        deelnemer("0001", 45);
        // The counts lie on both sides of the default maximum of 30: 45 and 40 have to be cut, 10
        // and the 12 of the second level have to stay.
        niveau("0001", 1, 45, {{1, 40}, {2, 10}});
        niveau("0001", 2, 12);
        klok("0001", 1);
        for (int g = 1; g <= 45; ++g)
            duif("0001", g, "23");
        deelnemer("0002", 5);
        niveau("0002", 1, 3, {{1, 5}, {2, 3}});
        klok("0002", 1);
        for (int g = 1; g <= 5; ++g)
            duif("0002", g, "23");
        // 0003 gets no klok row, so a copy with all three participants still has two rows in
        // tbUDP3.
        deelnemer("0003", 2);
        niveau("0003", 1, 2);
        duif("0003", 1, "23");
        duif("0003", 2, "23");
    }

    void hoklijst(const QString &lid, int getekende, bool selectie3)
    {
        Table &t = dm->tbHoklijsten;
        t.insert();
        t.setValue("Vernr", "1234");
        t.setValue("Lidnr", lid);
        // The same ring year as in the duif calls of vul, so that a listed ring can be found among
        // the basketed ones.
        t.setValue("RingJaar", "23");
        t.setValue("RingNummer", ringnummer(lid, getekende));
        t.setValue("Selectie3", selectie3);
        t.post();
    }

    // Gives true only when the copy ran to its end. The maximum is text, as typed in the dialog,
    // so a test can pass something that is no number. The selection counts from zero: 2 stands for
    // field Selectie3.
    bool kopieer(int manier, const QString &maximum = "30", int selectie = 2, const QString &code = "B07")
    {
        VluchtKopie kopie(*ctx);
        // As the dialog's start button: a failure is shown once.
        return Probeer(ctx->msg, [&] { kopie.Kopieren(KopieInvoer{"A07", code, manier, maximum, selectie}); });
    }

    // Leaves out the lines before and after the participants' records, since those may differ
    // between two codes: the closing record holds the file name. Each line must have at least one
    // character, because r[0] is read unchecked.
    static QStringList deelnemerregels(const QString &pad)
    {
        QStringList uit;
        for (const QString &r : readLines(pad))
            if (r[0] >= '1' && r[0] <= '4')
                uit << r;
        return uit;
    }

    static constexpr const char *kVoltooid = "Kopiëren is voltooid!";
};

TEST_F(KopieTest, AllPigeonsUnderTheNewCodeReadBackSound)
{
    msg.expect(kVoltooid);
    ASSERT_TRUE(kopieer(KopieInvoer::AlleDuiven));
    leesTerug("Data/QXDNB07");
    // The name is built from W, the new code B07 and the club 1234, so it has to change along with
    // the code.
    EXPECT_EQ(udp->GetUDPNaam().trimmed(), "WB071234.UDP");
    EXPECT_EQ(readLines("Data/QXDNB07").last().mid(99, 12), "WB071234.UDP"); // the closing record's name
    EXPECT_EQ(deelnemerregels("Data/QXDNB07"), deelnemerregels("Data/QXDNA07"));
    EXPECT_EQ(lossingZonderCode("B07"), lossingZonderCode("A07"));
    EXPECT_EQ(dm->tbLossingen.str("Vluchtcode"), "B07"); // lossingZonderCode moved it
}

TEST_F(KopieTest, AtMostNPigeonsPerFancier)
{
    msg.expect(kVoltooid);
    ASSERT_TRUE(kopieer(KopieInvoer::MaximumPerLiefhebber, "30"));
    leesTerug("Data/QXDNB07");
    // The smaller of the own number and 30: 45 becomes 30, while 5 and 2 stay as they were.
    EXPECT_EQ(deelnemers(), (std::map<QString, int>{{"0001", 30}, {"0002", 5}, {"0003", 2}}));
    EXPECT_EQ(niveauRij("0001", 1).value("Mee").toInt(), 30);
    EXPECT_EQ(niveauRij("0001", 1).value("P1").toInt(), 30);
    // Every count is limited by itself: P1 goes from 40 to 30, P2 keeps its 10.
    EXPECT_EQ(niveauRij("0001", 1).value("P2").toInt(), 10);
    EXPECT_EQ(niveauRij("0001", 2).value("Mee").toInt(), 12);
    const auto duiven1 = duiven("0001");
    ASSERT_EQ(duiven1.size(), 30u);
    // The map is ordered by pigeon number, so 30 entries ending at 30 mean that the first thirty
    // were kept, not some later ones.
    EXPECT_EQ(duiven1.rbegin()->first, 30);
    EXPECT_EQ(duiven("0002").size(), 5u);
    EXPECT_EQ(tabelRijen(dm->tbUDP3).size(), 2);
}

TEST_F(KopieTest, AMaximumThatIsNoNumberKeepsTheParticipantsWithoutPigeons)
{
    // The text abc works as a maximum of 0. The copy still completes, with every participant in it
    // and no pigeon rows.
    msg.expect(kVoltooid);
    ASSERT_TRUE(kopieer(KopieInvoer::MaximumPerLiefhebber, "abc"));
    leesTerug("Data/QXDNB07");
    EXPECT_EQ(deelnemers(), (std::map<QString, int>{{"0001", 0}, {"0002", 0}, {"0003", 0}}));
    for (const QVariantMap &r : tabelRijen(dm->tbUDP2)) {
        EXPECT_EQ(r.value("Mee").toInt(), 0);
        EXPECT_EQ(r.value("P1").toInt(), 0);
    }
    EXPECT_TRUE(tabelRijen(dm->tbUDP4).isEmpty());
}

TEST_F(KopieTest, SelectionKeepsTheSelectedPigeonsInsideTheCountsTheyWereIn)
{
    msg.expect(kVoltooid);
    ASSERT_TRUE(kopieer(KopieInvoer::HokSelectie, "30", 2));
    leesTerug("Data/QXDNB07");
    // 0001 has no ring in the loft list, 0003 none selected: both are gone with their levels and clocks.
    EXPECT_EQ(deelnemers(), (std::map<QString, int>{{"0002", 2}}));
    // The pigeons are numbered anew without gaps: the old 2 and 5 become 1 and 2.
    EXPECT_EQ(duiven("0002"), (std::map<int, QString>{{1, "0002002"}, {2, "0002005"}}));
    // The level covered pigeons 1-3: of the selected ones only the 2nd was in it.
    EXPECT_EQ(niveauRij("0002", 1).value("Mee").toInt(), 1);
    // P1 counted pigeons 1 to 5, so both selected ones remain in it; P2 counted 1 to 3, so only
    // the 2nd does.
    EXPECT_EQ(niveauRij("0002", 1).value("P1").toInt(), 2);
    EXPECT_EQ(niveauRij("0002", 1).value("P2").toInt(), 1);
    EXPECT_EQ(tabelRijen(dm->tbUDP2).size(), 1);
    EXPECT_EQ(tabelRijen(dm->tbUDP3).size(), 1);
}

TEST_F(KopieTest, SelectionEndsTheLastParticipantAlsoWithoutClosingRecord)
{
    QStringList regels = readLines("Data/QXDNA07");
    // Without the records from 5 up nothing follows the last participant, so Selectie has to
    // finish that one at the end of the list.
    regels.removeIf([](const QString &r) { return r[0] >= '5'; });
    const QStringList alle = VluchtKopie::Selectie(regels, [](const QString &) { return true; });
    EXPECT_EQ(alle.filter(QRegularExpression("^1")).size(), 3);
    EXPECT_EQ(alle.size(), regels.size());
    // Nothing selected: only the release remains.
    EXPECT_EQ(VluchtKopie::Selectie(regels, [](const QString &) { return false; }), QStringList{regels.first()});
}

TEST_F(KopieTest, EveryModeFolderWithTheFlightGetsItsCopy)
{
    QDir().mkpath("Data/GroepB");
    QDir().mkpath("Data/Inkorf");
    // The copy comes first, as the rename then takes the file away from Data. After that the
    // flight is found only in the two subfolders.
    QFile::copy("Data/QXDNA07", "Data/Inkorf/QXDNA07");
    QFile::rename("Data/QXDNA07", "Data/GroepB/QXDNA07");
    msg.expect(kVoltooid);
    ASSERT_TRUE(kopieer(KopieInvoer::AlleDuiven));
    EXPECT_FALSE(QFileInfo::exists("Data/QXDNB07"));
    leesTerug("Data/GroepB/QXDNB07");
    leesTerug("Data/Inkorf/QXDNB07");
}

TEST_F(KopieTest, NoFlightFileAnywhereIsSaidNotCompleted)
{
    QFile::remove("Data/QXDNA07");
    msg.expect("De lossing B07 is aangemaakt, maar er is geen vluchtbestand van vlucht A07 gevonden.");
    EXPECT_FALSE(kopieer(KopieInvoer::AlleDuiven));
    // The release is added before the flight files are looked for, so it stays although the copy
    // reports failure.
    EXPECT_TRUE(dm->tbLossingen.hasKey({"B07"}));
}

TEST_F(KopieTest, AFailedWriteIsReportedAndNotCompleted)
{
    QDir().mkpath("Data/QXDNB07"); // a folder where the copy should go
    msg.expect("Het bestand Data/QXDNB07 kon niet worden aangemaakt!");
    EXPECT_FALSE(kopieer(KopieInvoer::AlleDuiven));
    EXPECT_EQ(msg.shown().last().title, "Fout bij kopiëren");
}

TEST_F(KopieTest, CodesAreCheckedAndAnExistingReleaseOnlyReplacedAfterYes)
{
    msg.expect(" Er is geen geldige vluchtcode ingegeven voor de nieuwe vlucht!");
    // B7 has two characters, one short of a flight code.
    EXPECT_FALSE(kopieer(KopieInvoer::AlleDuiven, "30", 2, "B7"));
    msg.expect(" De vluchtcode voor de nieuwe vlucht is gelijk aan de vluchtcode van de oude vlucht!");
    // Lower case makes no difference: a07 counts as the code of the old flight.
    EXPECT_FALSE(kopieer(KopieInvoer::AlleDuiven, "30", 2, "a07"));

    lossing("B07", "Regen");
    msg.expect("De vluchtcode B07 bestaat reeds.", MessageService::No).expect("Het kopiëren van de vlucht is afgebroken!");
    EXPECT_FALSE(kopieer(KopieInvoer::AlleDuiven, "30", 2, "b07"));
    EXPECT_EQ(lossingZonderCode("B07").value("Weer"), "Regen");
    EXPECT_FALSE(QFileInfo::exists("Data/QXDNB07"));

    msg.expect("De vluchtcode B07 bestaat reeds.", MessageService::Yes).expect(kVoltooid);
    EXPECT_TRUE(kopieer(KopieInvoer::AlleDuiven, "30", 2, "b07"));
    // Regen has given way to the weather of the copied flight, so Yes replaces the whole row
    // instead of keeping the old one.
    EXPECT_EQ(lossingZonderCode("B07").value("Weer"), "Zonnig");
}

} // namespace
