/*
 * Splits a stored total flight into a flight for old and one for young pigeons, and checks the
 * files and releases that result. The fixture builds flight A07 in the flight tables, writes it to
 * its file and adds a record of another program. A test queues the messages it expects, runs the
 * split, then calls leesTerug, which refills the flight tables that the checks read.
 */
#include "masterdata/splits.h"

#include "base/textfile.h"

#include "opgebouwdevlucht.h"

#include <QFileInfo>

namespace {

struct SplitsTest : OpgebouwdeVluchtTest
{
    // The total flight A07: participant 0001 has the pigeons 1 young, 2 old,
    // 3 old (no ring year), 4 young, 5 old; 0002 only young ones; 0003 only
    // an old one; 0004 basketed none; 0005 Mee 0 with a young pigeon.
    void SetUp() override
    {
        // The base set-up creates the tables and starts the flight tables, so it must come before
        // the first participant.
        OpgebouwdeVluchtTest::SetUp();
        deelnemer("0001", 5);
        niveau("0001", 1, 3, {{1, 3}, {3, 5}});
        niveau("0001", 2, 0);
        klok("0001", 1);
        duif("0001", 1, "24");
        duif("0001", 2, "23");
        duif("0001", 3, "");
        duif("0001", 4, "24");
        // Only a ring year equal to the split year counts as young: 24 for 2024. So 25 goes to the
        // old flight, just as 23 and an empty year do.
        duif("0001", 5, "25");
        deelnemer("0002", 2);
        niveau("0002", 1, 2, {{1, 2}});
        duif("0002", 1, "24");
        duif("0002", 2, "24");
        deelnemer("0003", 1);
        niveau("0003", 1, 1);
        duif("0003", 1, "23");
        deelnemer("0004", 0);
        deelnemer("0005", 0);
        duif("0005", 1, "24");
        schrijf("A07");
        // A record of another program, carried by the total flight.
        QStringList regels = readLines("Data/QXDNA07");
        // Inserted before the last line, so that the file keeps its closing line at the end. The
        // check field is computed over the text and appended, or the line would count as damaged.
        regels.insert(regels.size() - 1, kRest + TUdp::BerekenCRC(kRest, msg));
        writeLines("Data/QXDNA07", regels);
    }

    // Held without its check field, so that it can be searched for as part of a line in the split
    // files.
    const QString kRest = "502Ander programma 123";

    SplitsInvoer invoer(const QString &oud = "B07", const QString &jong = "C07")
    {
        return SplitsInvoer{"A07", "2024", oud, jong, true};
    }

    bool splits(const SplitsInvoer &in)
    {
        VluchtSplitsing splitsing(*ctx);
        // As the dialog's start button: a failure is shown once.
        return Probeer(ctx->msg, [&] { splitsing.Start(in); });
    }

    static constexpr const char *kVoltooid = "Splitsen is voltooid!";
};

TEST_F(SplitsTest, OldAndYoungFlightsKeepTheirPigeonsAndTheCountsThatCoveredThem)
{
    msg.expect(kVoltooid);
    ASSERT_TRUE(splits(invoer()));
    EXPECT_EQ(dm->tbLossingen.str("Vluchtcode"), "A07"); // back on the total flight

    leesTerug("Data/QXDNB07");
    // Mee is counted from the pigeons that went along, so 0001 drops from 5 to 3. Participants
    // without an old pigeon are left out.
    EXPECT_EQ(deelnemers(), (std::map<QString, int>{{"0001", 3}, {"0003", 1}}));
    // The former pigeons 2, 3 and 5, numbered again.
    EXPECT_EQ(duiven("0001"), (std::map<int, QString>{{1, "0001002"}, {2, "0001003"}, {3, "0001005"}}));
    // A count covers the first pigeons of the list. Mee 3 and P1 3 covered pigeons 1 to 3, of
    // which 2 and 3 are old: 2. P3 5 covered all five, of which 2, 3 and 5 are old: 3.
    EXPECT_EQ(niveauRij("0001", 1).value("Mee").toInt(), 2);
    EXPECT_EQ(niveauRij("0001", 1).value("P1").toInt(), 2);
    EXPECT_EQ(niveauRij("0001", 1).value("P3").toInt(), 3);
    EXPECT_EQ(niveauRij("0001", 2).value("Mee").toInt(), 0);
    EXPECT_EQ(tabelRijen(dm->tbUDP3).size(), 1); // the clock stays
    EXPECT_EQ(readLines("Data/QXDNB07").filter(kRest).size(), 1);

    // This replaces the flight tables, so the checks of the old flight must be finished by now.
    leesTerug("Data/QXDNC07");
    // 0005 had Mee 0 but one young pigeon, and gets Mee 1. 0004 has no pigeons and appears in
    // neither flight.
    EXPECT_EQ(deelnemers(), (std::map<QString, int>{{"0001", 2}, {"0002", 2}, {"0005", 1}}));
    EXPECT_EQ(duiven("0001"), (std::map<int, QString>{{1, "0001001"}, {2, "0001004"}}));
    // The young share of the same counts: only pigeon 1 among the first three, and pigeons 1 and 4
    // among all five.
    EXPECT_EQ(niveauRij("0001", 1).value("Mee").toInt(), 1);
    EXPECT_EQ(niveauRij("0001", 1).value("P1").toInt(), 1);
    EXPECT_EQ(niveauRij("0001", 1).value("P3").toInt(), 2);
    EXPECT_EQ(niveauRij("0001", 2).value("Mee").toInt(), 0);
    EXPECT_EQ(niveauRij("0002", 1).value("Mee").toInt(), 2);
    EXPECT_EQ(tabelRijen(dm->tbUDP3).size(), 1);
    EXPECT_EQ(readLines("Data/QXDNC07").filter(kRest).size(), 1);

    // Both releases carry every field of the total flight's release.
    EXPECT_EQ(lossingZonderCode("B07"), lossingZonderCode("A07"));
    EXPECT_EQ(lossingZonderCode("C07"), lossingZonderCode("A07"));
    EXPECT_TRUE(QFileInfo::exists("Data/QXDNA07"));
}

TEST_F(SplitsTest, PoulesNotSplitBecomeZeroInBothFlights)
{
    msg.expect(kVoltooid);
    SplitsInvoer in = invoer();
    in.poulesSplitsen = false;
    ASSERT_TRUE(splits(in));
    for (const char *pad : {"Data/QXDNB07", "Data/QXDNC07"}) {
        leesTerug(pad);
        for (const QVariantMap &r : tabelRijen(dm->tbUDP2))
            for (int k = 1; k <= 32; ++k)
                EXPECT_EQ(r.value(QStringLiteral("P%1").arg(k)).toInt(), 0) << pad;
    }
}

TEST_F(SplitsTest, WrongInputIsRefusedBeforeAnythingChanges)
{
    struct Geval
    {
        const char *naam;
        QString jaar, oud, jong;
        QString melding;
    };
    // The lower-case a07 and b07 show that codes are compared regardless of case; otherwise these
    // two cases would pass as different codes.
    const Geval gevallen[] = {
        {"year of two characters", "24", "B07", "C07", "Er is geen geldig splitsjaar ingegeven!"},
        {"old code of two characters", "2024", "B7", "C07",
         " Er is geen geldige vluchtcode ingegeven voor de oude duiven!"},
        {"old code of three digits", "2024", "123", "C07",
         " Er is geen geldige vluchtcode ingegeven voor de oude duiven!"},
        {"young code with a slash", "2024", "B07", "C/7",
         " Er is geen geldige vluchtcode ingegeven voor de jonge duiven!"},
        {"old code of the total flight", "2024", "a07", "C07",
         "De vluchtcode voor de oude duiven is gelijk aan de vluchtcode van de totale"},
        {"young code of the total flight", "2024", "B07", "A07",
         "De vluchtcode voor de jonge duiven is gelijk aan de vluchtcode van de totale"},
        {"equal codes", "2024", "B07", "b07",
         "De vluchtcode voor de jonge duiven is gelijk aan de vluchtcode voor de oude"},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        msg.expect(g.melding);
        // A wrong year gives one message only; a wrong code is followed by a second one saying
        // that the split was broken off.
        if (g.jaar.size() == 4)
            msg.expect("Het splitsen van de vluchten is afgebroken!");
        EXPECT_FALSE(splits(SplitsInvoer{"A07", g.jaar, g.oud, g.jong, true}));
        msg.verify();
        // Still only A07: no release may be added before the whole input is accepted.
        EXPECT_EQ(dm->tbLossingen.recordCount(), 1);
    }
}

TEST_F(SplitsTest, CodesTypedInLowerCaseAreTakenInUpperCase)
{
    msg.expect(kVoltooid);
    ASSERT_TRUE(splits(invoer("b07", "c07")));
    EXPECT_TRUE(dm->tbLossingen.hasKey({"B07"}));
    EXPECT_TRUE(QFileInfo::exists("Data/QXDNC07"));
}

TEST_F(SplitsTest, AnyNoToTheOverwriteQuestionsLeavesEveryExistingReleaseAlone)
{
    lossing("B07", "Regen");
    lossing("C07", "Regen");
    // The questions come in descending code order; Yes to the first, No to the second.
    msg.expect("De vluchtcode C07 bestaat reeds.", MessageService::Yes)
        .expect("De vluchtcode B07 bestaat reeds.", MessageService::No)
        .expect("Het splitsen van de vluchten is afgebroken!");
    EXPECT_FALSE(splits(invoer()));
    // The Yes for C07 must wait until every question is answered. Had it been carried out at once,
    // the weather here would already be Zonnig, copied from A07.
    EXPECT_EQ(lossingZonderCode("C07").value("Weer"), "Regen");
    EXPECT_EQ(lossingZonderCode("B07").value("Weer"), "Regen");
    EXPECT_FALSE(QFileInfo::exists("Data/QXDNB07"));

    msg.expect("De vluchtcode C07 bestaat reeds.", MessageService::Yes)
        .expect("De vluchtcode B07 bestaat reeds.", MessageService::Yes)
        .expect(kVoltooid);
    EXPECT_TRUE(splits(invoer()));
    EXPECT_EQ(lossingZonderCode("C07").value("Weer"), "Zonnig");
}

TEST_F(SplitsTest, MissingDateOrFileStopsWithoutNewReleases)
{
    Table &t = dm->tbLossingen;
    t.findKey({"A07"});
    t.edit();
    t.setValue("LosDag", "");
    t.post();
    msg.expect("Er is geen lossingsdatum ingegeven!\n\nZonder de lossingsdatum kan de vlucht niet worden gesplitst!");
    EXPECT_FALSE(splits(invoer()));

    // The split uses this same table and may have moved it, so A07 is looked up again before the
    // edit.
    t.findKey({"A07"});
    t.edit();
    t.setValue("LosDag", "15");
    t.post();
    // With the date restored, the absent file is the only reason left to stop.
    QFile::remove("Data/QXDNA07");
    msg.expect("UDP-bestand niet gevonden\n\nData/QXDNA07");
    EXPECT_FALSE(splits(invoer()));
    EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(SplitsTest, ModesNZAndSSplitInTheirFolderEveryOtherModeInData)
{
    const std::pair<const char *, const char *> mappen[] = {
        {"V", "Data"}, {"B", "Data"}, {"N", "Data/Inkorf"}, {"Z", "Data/ZLU"}, {"S", "Data/Samensp"}};
    for (const auto &[modus, map] : mappen)
        EXPECT_EQ(VluchtSplitsing::Vluchtmap(modus), map) << modus;

    QDir().mkpath("Data/ZLU");
    // Moved rather than copied, so the split can succeed only by reading from the folder of mode
    // Z.
    QFile::rename("Data/QXDNA07", "Data/ZLU/QXDNA07");
    hoofd.SetGroep("Z");
    msg.expect(kVoltooid);
    EXPECT_TRUE(splits(invoer()));
    EXPECT_TRUE(QFileInfo::exists("Data/ZLU/QXDNB07"));
    EXPECT_TRUE(QFileInfo::exists("Data/ZLU/QXDNC07"));
}

} // namespace
