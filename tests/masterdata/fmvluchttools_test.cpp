/*
 * Operates the split and copy dialogs through their own fields and buttons, on a flight A07 with
 * one participant and three pigeons. A test looks the flight up with ZoekVlucht, shows the dialog,
 * types the new codes and presses the start button. It then reads the written flight back, or
 * checks that a failed start gave exactly the expected messages and left the folder as it was.
 */
#include "masterdata/ui/fmcopieervlucht.h"
#include "masterdata/ui/fmsplitsvlucht.h"

#include "frame/instellingen.h"

#include "guiapp.h"
#include "opgebouwdevlucht.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

struct VluchtDialoogTest : OpgebouwdeVluchtTest
{
    void SetUp() override
    {
        // Widgets need a running application object, so this comes before anything that may make
        // one.
        guiApp();
        OpgebouwdeVluchtTest::SetUp();
        deelnemer("0001", 3);
        niveau("0001", 1, 3, {{1, 3}});
        // Two rings of year 24 and one of 23: a split with young year 2024 puts pigeons 1 and 3 in
        // the young flight and pigeon 2 in the old one.
        duif("0001", 1, "24");
        duif("0001", 2, "23");
        duif("0001", 3, "24");
        schrijf("A07");
    }
};

TEST_F(VluchtDialoogTest, SplitDialogShowsTheFlightAndSplitsIt)
{
    TfmSplitsVlucht dlg(*ctx);
    msg.expect("Vlucht X99 niet gevonden");
    // The unknown code comes first, to show that a failed search does not hinder the next one.
    dlg.ZoekVlucht("X99");
    dlg.ZoekVlucht("A07");
    dlg.show();
    EXPECT_EQ(dlg.edVluchtcodeTotaal->text(), "A07");
    EXPECT_EQ(dlg.edDatumTotaal->text(), "15-06-2024");
    EXPECT_EQ(dlg.edJongJaar->text(), "2024");
    EXPECT_EQ(dlg.edLosplaatsJongeDuiven->text(), "Quievrain");
    EXPECT_TRUE(dlg.rbPoulesSplitsen->isChecked());

    QTest::keyClicks(dlg.edVluchtcodeOudeDuiven, "b07");
    QTest::keyClicks(dlg.edVluchtcodeJongeDuiven, "c07");
    // Typed in lower case, the code stands in capitals in the field.
    EXPECT_EQ(dlg.edVluchtcodeOudeDuiven->text(), "B07");
    msg.expect("Splitsen is voltooid!");
    dlg.BitBtn1->click();
    EXPECT_EQ(dlg.lbStatus->text(), "");
    leesTerug("Data/QXDNC07");
    EXPECT_EQ(deelnemers(), (std::map<QString, int>{{"0001", 2}}));
    // With rbPoulesSplitsen checked the poule count is divided too: of the 3 in P1 the two young
    // pigeons remain.
    EXPECT_EQ(niveauRij("0001", 1).value("P1").toInt(), 2);

    // Shown again: the codes are empty, the total flight is still current.
    dlg.hide();
    dlg.show();
    EXPECT_EQ(dlg.edVluchtcodeTotaal->text(), "A07");
    EXPECT_EQ(dlg.edVluchtcodeOudeDuiven->text(), "");
}

TEST_F(VluchtDialoogTest, CopyDialogOffersTheLoftListSelectionsAndCopies)
{
    // The array counts from zero and the labels from one, so index 1 is shown as S2.
    inst->edHokSelectie[1] = "Jaarlingen";
    TfmCopieerVlucht dlg(*ctx);
    dlg.ZoekVlucht("A07");
    dlg.show();
    ASSERT_EQ(dlg.cbHokSelectie->count(), 10);
    EXPECT_EQ(dlg.cbHokSelectie->itemText(1), "S2. Jaarlingen");
    // Only the number is compared, as the tenth selection gets no name in this test.
    EXPECT_EQ(dlg.cbHokSelectie->itemText(9).left(5), "S10. ");
    EXPECT_EQ(dlg.edMaximumPerLiefhebber->text(), "30");
    EXPECT_EQ(dlg.edLosplaatsNieuw->text(), "Quievrain");

    // The maximum works only with its own way of copying chosen. Set to 2, it leaves two of the
    // three pigeons.
    dlg.rbMaximumPerLiefhebber->setChecked(true);
    dlg.edMaximumPerLiefhebber->setText("2");
    QTest::keyClicks(dlg.edVluchtcodeNieuw, "d12");
    msg.expect("Kopiëren is voltooid!");
    dlg.bbStartCopieren->click();
    leesTerug("Data/QXDND12");
    EXPECT_EQ(deelnemers(), (std::map<QString, int>{{"0001", 2}}));
    EXPECT_TRUE(dm->tbLossingen.hasKey({"D12"}));
}

// A start that fails is shown once, by the dialog, in the box the failure
// names, after the questions it asked; no flight file is written.
TEST_F(VluchtDialoogTest, AFailedStartIsShownOnceAndWritesNothing)
{
    struct Bericht
    {
        QString tekst;
        // Only the title of the last message of a case is compared; those of earlier ones are just
        // for the reader.
        QString titel; // of the failure, the last one; empty: a plain message
        MessageService::Button antwoord;
    };
    struct Geval
    {
        const char *naam;
        bool splitsen;
        // For a copy, oud holds the one new code.
        QString oud, jong; // the codes typed (jong only when splitting)
        // The flight file is moved aside while the case runs and put back after it.
        bool zonderBestand;
        QList<Bericht> berichten;
    };
    // A refused split says this after the refusal or the No, as a plain message. That is why those
    // cases end in an empty title, while a refused copy ends in the titled box itself.
    const QString afgebrokenSplits = "Het splitsen van de vluchten is afgebroken!";
    const Geval gevallen[] = {
        {"split without the flight's file",
         true,
         "b07",
         "c07",
         true,
         {{"UDP-bestand niet gevonden\n\nData/QXDNA07", "", MessageService::Ok}}},
        {"split to one code twice",
         true,
         "b07",
         "b07",
         false,
         {{" De vluchtcode voor de jonge duiven is gelijk aan de vluchtcode voor de oude duiven!",
           "Onjuiste vluchtcode", MessageService::Ok},
          {afgebrokenSplits, "", MessageService::Ok}}},
        {"split over a flight kept",
         true,
         "e07",
         "c07",
         false,
         {{"De vluchtcode E07 bestaat reeds.", "", MessageService::No}, {afgebrokenSplits, "", MessageService::Ok}}},
        {"copy to its own code",
         false,
         "a07",
         "",
         false,
         {{" De vluchtcode voor de nieuwe vlucht is gelijk aan de vluchtcode van de oude vlucht!",
           "Onjuiste vluchtcode", MessageService::Ok}}},
        {"copy without a flight file",
         false,
         "d12",
         "",
         true,
         {{"De lossing D12 is aangemaakt, maar er is geen vluchtbestand van vlucht A07 gevonden.", "",
           MessageService::Ok}}},
    };
    // E07 has to exist for the case that types e07 to get its question. The insert also moves the
    // table off A07, which ZoekVlucht sets right in every case.
    dm->tbLossingen.insert();
    dm->tbLossingen.setValue("Vluchtcode", "E07");
    dm->tbLossingen.post();
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // QFile::rename does not overwrite, so an old .bak would keep the flight file in its
        // place.
        QFile::remove("Data/QXDNA07.bak");
        if (g.zonderBestand)
            QFile::rename("Data/QXDNA07", "Data/QXDNA07.bak");
        // Taken after the rename, so the .bak is in the list both before and after the start.
        const QStringList voor = QDir("Data").entryList({"QXDN*"}, QDir::Files);
        // The shown messages add up over the cases, so the number is compared with where this case
        // began.
        const qsizetype getoond = msg.shown().size();
        for (const Bericht &b : g.berichten)
            msg.expect(b.tekst, b.antwoord);
        if (g.splitsen) {
            TfmSplitsVlucht dlg(*ctx);
            dlg.ZoekVlucht("A07");
            dlg.show();
            QTest::keyClicks(dlg.edVluchtcodeOudeDuiven, g.oud);
            QTest::keyClicks(dlg.edVluchtcodeJongeDuiven, g.jong);
            dlg.BitBtn1->click();
        } else {
            TfmCopieerVlucht dlg(*ctx);
            dlg.ZoekVlucht("A07");
            dlg.show();
            QTest::keyClicks(dlg.edVluchtcodeNieuw, g.oud);
            dlg.bbStartCopieren->click();
        }
        msg.verify();
        // verify sees to it that no expected message is missing, this count that none came twice
        // or extra.
        ASSERT_EQ(msg.shown().size(), getoond + g.berichten.size());
        const RecordingMessages::Shown &laatste = msg.shown().last();
        EXPECT_EQ(laatste.what == RecordingMessages::Shown::What::Message, g.berichten.last().titel.isEmpty());
        EXPECT_EQ(laatste.title, g.berichten.last().titel);
        EXPECT_EQ(QDir("Data").entryList({"QXDN*"}, QDir::Files), voor);
        // The current release is the old flight again, also after the copy that added D12 before
        // it failed.
        EXPECT_EQ(dm->tbLossingen.str("Vluchtcode"), "A07");
        if (g.zonderBestand)
            QFile::rename("Data/QXDNA07.bak", "Data/QXDNA07");
    }
}

} // namespace
