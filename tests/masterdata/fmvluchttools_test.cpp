#include "masterdata/ui/fmcopieervlucht.h"
#include "masterdata/ui/fmsplitsvlucht.h"

#include "frame/instellingen.h"

#include "guiapp.h"
#include "opgebouwdevlucht.h"

#include <QComboBox>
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
        guiApp();
        OpgebouwdeVluchtTest::SetUp();
        deelnemer("0001", 3);
        niveau("0001", 1, 3, {{1, 3}});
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
    EXPECT_EQ(dlg.edVluchtcodeOudeDuiven->text(), "B07");
    msg.expect("Splitsen is voltooid!");
    dlg.BitBtn1->click();
    EXPECT_EQ(dlg.lbStatus->text(), "");
    leesTerug("Data/QXDNC07");
    EXPECT_EQ(deelnemers(), (std::map<QString, int>{{"0001", 2}}));
    EXPECT_EQ(niveauRij("0001", 1).value("P1").toInt(), 2);

    // Shown again: the codes are empty, the total flight is still current.
    dlg.hide();
    dlg.show();
    EXPECT_EQ(dlg.edVluchtcodeTotaal->text(), "A07");
    EXPECT_EQ(dlg.edVluchtcodeOudeDuiven->text(), "");
}

TEST_F(VluchtDialoogTest, CopyDialogOffersTheLoftListSelectionsAndCopies)
{
    inst->edHokSelectie[1] = "Jaarlingen";
    TfmCopieerVlucht dlg(*ctx);
    dlg.ZoekVlucht("A07");
    dlg.show();
    ASSERT_EQ(dlg.cbHokSelectie->count(), 10);
    EXPECT_EQ(dlg.cbHokSelectie->itemText(1), "S2. Jaarlingen");
    EXPECT_EQ(dlg.cbHokSelectie->itemText(9).left(5), "S10. ");
    EXPECT_EQ(dlg.edMaximumPerLiefhebber->text(), "30");
    EXPECT_EQ(dlg.edLosplaatsNieuw->text(), "Quievrain");

    dlg.rbMaximumPerLiefhebber->setChecked(true);
    dlg.edMaximumPerLiefhebber->setText("2");
    QTest::keyClicks(dlg.edVluchtcodeNieuw, "d12");
    msg.expect("Kopiëren is voltooid!");
    dlg.bbStartCopieren->click();
    leesTerug("Data/QXDND12");
    EXPECT_EQ(deelnemers(), (std::map<QString, int>{{"0001", 2}}));
    EXPECT_TRUE(dm->tbLossingen.hasKey({"D12"}));
}

} // namespace
