// The statements reached from the main window through the other dialogs:
// the basketing list's settlement strip and the collection statement's
// basketing list.
#include "app/ui/fmhoofd.h"

#include "entry/ui/fminkorflijst.h"
#include "overviews/ui/fmtotaalstaat.h"
#include "overviews/ui/fmverzamelstaat.h"

#include "../overviews/staatfixture.h"
#include "../overviews/staatvenster.h"
#include "guiapp.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The fixture flight stored as "Data/QXDNA01" and current in the main
// window; the flight tables empty.
struct HoofdStaatTest : StaatTest
{
    // As a member of the derived struct, the window is destroyed before the members of StaatTest.
    std::unique_ptr<TfmHoofd> venster;

    void SetUp() override
    {
        // Comes first because Qt needs its application object before a widget can be constructed.
        guiApp();
        StaatTest::SetUp();
        vulVlucht();
        bewaarVlucht({"0001", "0002", "0003"});
        hoofd.SetVluchtcode("A01");
        venster = std::make_unique<TfmHoofd>(*ctx);
        // The release's year: no warning about an old flight.
        venster->fmInkorfLijst().Lijst().SetVandaag(QDate(2025, 6, 20));
    }
};

// The handlers for the two dialogs are nested: the outer one drives the basketing list, the inner
// one the statement opened from it. Both copy what they see into the locals above, which are
// checked once the menu action has returned.
TEST_F(HoofdStaatTest, TheBasketingListShowsTheSettlementStripOfItsParticipant)
{
    QStringList strook;
    QStringList verenigingen;
    QString lidnr;
    QString deelnemer;
    opModaal<TfmInkorfLijst>([&](TfmInkorfLijst &lijst) {
        ASSERT_TRUE(QTest::qWaitFor([&lijst] { return lijst.IsGeactiveerd(); }));
        // Set up before the click on bbAfrekenstrook that opens the statement; the condition holds
        // the handler back until the text is filled, so Regels() is not read too early.
        opModaalZodra<TfmTotaalStaat1>([](TfmTotaalStaat1 &f) { return !f.RichEdit1->toPlainText().isEmpty(); },
                                       [&](TfmTotaalStaat1 &f) {
                                           strook = f.Regels();
                                           for (int i = 0; i < f.cbVernr->count(); ++i)
                                               verenigingen << f.cbVernr->itemText(i);
                                           lidnr = f.edLidnum->text();
                                           EXPECT_EQ(f.windowTitle(), "Totaalstaat per lid");
                                           EXPECT_FALSE(f.cbNiveau->isVisible());
                                           f.reject();
                                       });
        lijst.bbAfrekenstrook->click();
        // Read after the statement has closed and before OK closes the list, so it shows where the
        // list stands on return.
        deelnemer = lijst.Lijst().GetLidnummer();
        lijst.bbOK->click();
    });
    venster->actie("mnInkorfLijsten")->trigger();
    EXPECT_EQ(verenigingen, QStringList{"1234"});
    EXPECT_EQ(lidnr, "0001");
    // Stops the test on a wrong line count, so that the index 6 below cannot run past the end.
    ASSERT_EQ(strook.size(), 26);
    EXPECT_EQ(strook[6], " 1234.0001  Lid 0001            ");
    // The list stands on the participant again.
    EXPECT_EQ(deelnemer, "12340001");
}

TEST_F(HoofdStaatTest, TheCollectionStatementOpensTheBasketingListOnAParticipant)
{
    QString deelnemer;
    // The grid must have its model first, since the handler asks that model for an index.
    opModaalZodra<TfmVerzamelstaat>([](TfmVerzamelstaat &f) { return f.DBGrid1->model() != nullptr; },
                                    [&](TfmVerzamelstaat &f) {
                                        EXPECT_TRUE(f.isMaximized());
                                        // Must be in place before the double click below, which
                                        // brings up the basketing list.
                                        opModaal<TfmInkorfLijst>([&](TfmInkorfLijst &lijst) {
                                            // EXPECT instead of ASSERT, so a failed wait still
                                            // reaches the OK click that closes the list.
                                            EXPECT_TRUE(QTest::qWaitFor([&] { return lijst.IsGeactiveerd(); }));
                                            deelnemer = lijst.Lijst().GetLidnummer();
                                            lijst.bbOK->click();
                                        });
                                        QTableView *grid = f.DBGrid1;
                                        // visualRect gives viewport coordinates, which is why the
                                        // clicks go to the viewport and not to the grid itself.
                                        const QPoint punt = grid->visualRect(grid->model()->index(0, 1)).center();
                                        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, punt);
                                        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, punt);
                                        EXPECT_EQ(grid->currentIndex().row(), 0);
                                        f.reject();
                                    });
    venster->actie("mnVerzamelstaat")->trigger();
    // Club 1234 and participant 0001 joined without the dot that the settlement strip prints
    // between them.
    EXPECT_EQ(deelnemer, "12340001");
}

} // namespace
