// The loft-list window and its dialogs on the screen (offscreen), driven by
// keys and clicks, opened from the main window's "Ringenadministratie".
#include "loftlists/ui/fmhoklijstenonderhoud.h"
#include "loftlists/ui/fmentingenzetten.h"
#include "loftlists/ui/fmhoklijstserie.h"
#include "loftlists/ui/fmonderhoudringselecties.h"

#include "app/hoofd.h"
#include "app/ui/fmhoofd.h"
#include "base/textfile.h"

#include "../entry/modaal.h"
#include "guiapp.h"
#include "hoklijstfixture.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Msg = MessageService;

struct VensterTest : HoklijstTest
{
    std::unique_ptr<TfmHoofd> hoofdvenster;
    TfmHoklijstenOnderhoud *venster = nullptr;

    void SetUp() override
    {
        HoklijstTest::SetUp();
        ring("1234", "0001", "24", "", "1000001", {{"Kleur", "Blauw"}});
        ring("1234", "0001", "24", "", "1000002",
             {{"Entdatum_DD", "01"}, {"Entdatum_MM", "03"}, {"Entdatum_JJJJ", "2024"}, {"Geent", true}});
        ring("1234", "0002", "23", "", "2000001");
        hoofdvenster = std::make_unique<TfmHoofd>(*ctx);
        venster = &hoofdvenster->fmHoklijstenOnderhoud();
    }

    // Opens the window from the main window's menu and runs the steps in it;
    // the window is closed afterwards unless the steps closed it.
    void inVenster(std::function<void(TfmHoklijstenOnderhoud &)> stappen)
    {
        opModaal<TfmHoklijstenOnderhoud>([stappen](TfmHoklijstenOnderhoud &w) {
            stappen(w);
            if (w.isVisible())
                w.reject();
        });
        hoofdvenster->actie("mnHoklijsten")->trigger();
    }

    // Types a member number as the user does, over what the edit held.
    static void kiesLid(TfmHoklijstenOnderhoud &w, const QString &lidnr)
    {
        w.edLidnum->setFocus();
        QTest::keyClick(w.edLidnum, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.edLidnum, lidnr);
    }

    static int rijen(TfmHoklijstenOnderhoud &w) { return w.DBGrid1->model() ? w.DBGrid1->model()->rowCount() : -1; }
    static QString cel(TfmHoklijstenOnderhoud &w, int rij, int kolom)
    {
        return w.DBGrid1->model()->index(rij, kolom).data().toString();
    }
};

} // namespace

TEST_F(VensterTest, QuickEntryAddsRingsAndTheLastRingCarriesOverToTheNextShowing)
{
    inVenster([this](TfmHoklijstenOnderhoud &w) {
        EXPECT_EQ(w.windowTitle(), "Hoklijsten");
        EXPECT_EQ(w.edVernum->text(), "1234");
        kiesLid(w, "0001");
        EXPECT_EQ(w.lbNaam->text(), "Jansen");
        EXPECT_EQ(rijen(w), 2);
        EXPECT_EQ(w.lbAantalDuiven->text(), "2");
        EXPECT_EQ(w.lbAantalGeent->text(), "1");
        EXPECT_EQ(w.lbHokSelectie[0]->text(), "S1. Vitesse");
        EXPECT_EQ(w.dbcHokSelectie[1]->text(), "S2. Midfond");

        // A new ring: year, then the seventh digit stores it and returns to
        // "Duif toevoegen".
        QTest::mouseClick(w.bbDuifToevoegen, Qt::LeftButton);
        EXPECT_EQ(w.dbeLand->text(), "NL");
        QTest::mouseClick(w.dbeRingJaar, Qt::LeftButton);
        QTest::keyClicks(w.dbeRingJaar, "25");
        EXPECT_TRUE(w.dbeRingNummer->hasFocus());
        QTest::keyClicks(w.dbeRingNummer, "1234567");
        EXPECT_TRUE(w.bbDuifToevoegen->hasFocus());
        EXPECT_EQ(rijen(w), 3);

        // The next one takes the year and two digits complete the number.
        QTest::keyClick(w.bbDuifToevoegen, Qt::Key_Space);
        EXPECT_EQ(w.dbeRingJaar->text(), "25");
        QTest::mouseClick(w.dbeRingNummer, Qt::LeftButton);
        QTest::keyClicks(w.dbeRingNummer, "89");
        QTest::keyClick(w.dbeRingNummer, Qt::Key_Tab);
        EXPECT_EQ(w.dbeRingNummer->text(), "1234589");
        EXPECT_EQ(rijen(w), 4);

        // Added and left without a number: gone.
        QTest::mouseClick(w.bbDuifToevoegen, Qt::LeftButton);
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {},
                          w.DBGrid1->visualRect(w.DBGrid1->model()->index(0, 0)).center());
        QApplication::processEvents();
        EXPECT_EQ(rijen(w), 4);
        EXPECT_EQ(w.lbAantalGeent->text(), "");
    });
    EXPECT_EQ(ringen(), QStringList({"1234.0001 24//1000001", "1234.0001 24//1000002", "1234.0001 25//1234567",
                                     "1234.0001 25//1234589", "1234.0002 23//2000001"}));
    // Closed: the register shows every member again.
    EXPECT_EQ(hok->recordCount(), 5);
    EXPECT_EQ(venster->Onderhoud().LaatsteRingnummer, "1234589");

    inVenster([](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0002");
        QTest::mouseClick(w.bbDuifToevoegen, Qt::LeftButton);
        EXPECT_EQ(w.dbeRingJaar->text(), "25");
        QTest::mouseClick(w.dbeRingNummer, Qt::LeftButton);
        QTest::keyClicks(w.dbeRingNummer, "1");
        QTest::keyClick(w.dbeRingNummer, Qt::Key_Return);
        EXPECT_TRUE(w.bbDuifToevoegen->hasFocus());
    });
    EXPECT_EQ(veld({"1234", "0002", "25", "", "1234581"}, "Land"), "NL");
}

TEST_F(VensterTest, TheMemberIsLookedUpAtTheFourthCharacterOnly)
{
    ring("1234", "0009", "24", "", "9000001");
    msg.expect("Onbekend lidnummer").expect("Onbekend lidnummer");
    inVenster([](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0001");
        w.edLidnum->setFocus();
        QTest::keyClick(w.edLidnum, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.edLidnum, "00");
        EXPECT_EQ(w.lbNaam->text(), "");
        EXPECT_EQ(rijen(w), -1);
        EXPECT_FALSE(w.dbeRingNummer->isEnabled());
        // 0009 is no member; its rings are shown all the same.
        QTest::keyClicks(w.edLidnum, "09");
        EXPECT_EQ(rijen(w), 1);
        EXPECT_EQ(cel(w, 0, 2), "9000001");
        // Adding a ring for an unknown member is refused.
        QTest::mouseClick(w.bbDuifToevoegen, Qt::LeftButton);
        EXPECT_TRUE(w.edLidnum->hasFocus());
        EXPECT_EQ(rijen(w), 1);
    });
    EXPECT_EQ(msg.shown().first().title, "Onbekend lidnummer");
    EXPECT_EQ(ringen().size(), 4);
}
