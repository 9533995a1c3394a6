/*
 * Drives the member picker and the club picker with keys, clicks and set texts, and checks the row
 * they stand on, the focus and the number they return. The fixture registers clubs per mode and
 * adds five members of three clubs; each test then builds its own dialog on the shared context.
 * Keys and focus need an active window, so the tests wait for that first.
 */
#include "masterdata/ui/fmlidsel.h"
#include "masterdata/ui/fmversel.h"
#include "masterdata/versel.h"

#include "guiapp.h"
#include "ledenfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

struct PickerTest : LedenTest
{
    void SetUp() override
    {
        LedenTest::SetUp();
        hoofd.SetInkorfVerenigingen({"2222", "3333"});
        hoofd.SetZLUVerenigingen({"3333"});
        lid("1234", "0001", "Eerste");
        lid("1234", "0005", "Vijfde");
        lid("1234", "0100", "Honderdste");
        lid("2222", "0001", "Ander");
        lid("3333", "0002", "Derde club");
    }

    // The name in the grid's current row.
    static QString gekozenNaam(QTableView *grid)
    {
        const QModelIndex i = grid->currentIndex();
        // Column 2 holds the name, so it is read there whichever cell of the row is current.
        return grid->model()->index(i.row(), 2).data().toString();
    }
};

TEST_F(PickerTest, ClubNumberIsCheckedAgainstTheOwnClubAndTheModesList)
{
    struct Geval
    {
        const char *modus;
        const char *vernr;
        bool geregistreerd;
    };
    // 1234 passes in N although it is not in the list set for that mode. Z has its own list and so
    // refuses 2222, and S refuses 3333 although both lists hold it.
    const Geval gevallen[] = {
        {"V", "1234", true},  {"V", "2222", false}, {"A", "1234", true}, {"N", "2222", true},  {"N", "1234", true},
        {"N", "4444", false}, {"Z", "2222", false}, {"Z", "3333", true}, {"S", "3333", false},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(QString("%1 %2").arg(g.modus, g.vernr).toStdString());
        hoofd.SetGroep(g.modus);
        // Built anew after the mode is set, so no text or focus of the previous case carries over.
        TfmLidSel kies(*ctx);
        kies.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&kies));
        if (!g.geregistreerd)
            msg.expect("Niet geregistreerd verenigingsnummer");
        // No Enter or Tab follows: the four digits alone must run the check and, when it passes,
        // move the focus on.
        QTest::keyClicks(kies.edVernum, g.vernr);
        msg.verify();
        if (g.geregistreerd) {
            EXPECT_EQ(kies.edVernum->text(), g.vernr);
            EXPECT_TRUE(kies.edLidnum->hasFocus());
        } else {
            EXPECT_EQ(kies.edVernum->text(), "");
            EXPECT_TRUE(kies.edVernum->hasFocus());
        }
    }
}

TEST_F(PickerTest, TypingPositionsOnTheNearestMemberAndOkReturnsIt)
{
    TfmLidSel kies(*ctx);
    kies.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&kies));
    QTest::keyClicks(kies.edVernum, "1234");
    EXPECT_EQ(gekozenNaam(kies.DBGrid1), "Eerste");
    QTest::keyClicks(kies.edLidnum, "0");
    EXPECT_EQ(gekozenNaam(kies.DBGrid1), "Eerste");
    QTest::keyClicks(kies.edLidnum, "002"); // 0002 is missing: the next higher
    EXPECT_EQ(gekozenNaam(kies.DBGrid1), "Vijfde");
    // 0099 lies between 0005 and 0100, so the grid goes to 0100. setText emits textChanged but not
    // textEdited, and the grid must follow that too.
    kies.edLidnum->setText("0099");
    EXPECT_EQ(gekozenNaam(kies.DBGrid1), "Honderdste");
    // A typed value is only a value: a quote finds the next key, no error.
    kies.edLidnum->setText("0'");
    EXPECT_EQ(gekozenNaam(kies.DBGrid1), "Eerste");
    kies.edLidnum->setText("0005");
    kies.bbOK->click();
    EXPECT_EQ(kies.result(), QDialog::Accepted);
    EXPECT_EQ(kies.GetLidnummer(), "12340005");
    // Accepting also leaves the members table on the chosen record.
    EXPECT_EQ(dm->tbLeden.str("Naam"), "Vijfde");
}

TEST_F(PickerTest, PresetClubFocusesTheMemberFieldWithoutAMessage)
{
    hoofd.SetGroep("V");
    TfmLidSel kies(*ctx);
    kies.SetVereniging("9999"); // not checked: the caller set it
    kies.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&kies));
    EXPECT_TRUE(kies.edLidnum->hasFocus());
    EXPECT_EQ(kies.edVernum->text(), "9999");
}

TEST_F(PickerTest, DoubleClickChoosesTheRowOfTheGrid)
{
    TfmLidSel kies(*ctx);
    kies.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&kies));
    QTableView *grid = kies.DBGrid1;
    // Rows are in order of club and member: 1234 fills rows 0 to 2.
    const QModelIndex rij = grid->model()->index(3, 0); // 2222 0001
    grid->setCurrentIndex(rij);
    const QRect cel = grid->visualRect(rij);
    // Clicks go to the viewport, because visualRect gives its coordinates.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cel.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cel.center());
    EXPECT_EQ(kies.result(), QDialog::Accepted);
    EXPECT_EQ(kies.GetLidnummer(), "22220001");
}

TEST_F(PickerTest, ClubPickerOffersTheFilledClubsAndReturnsTheNearest)
{
    VerSelectie sel(*dm);
    sel.MaakTabel();
    sel.Vul({"3333", "1111", "3333", "2222"});
    TfmVerSel kies(*ctx);
    kies.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&kies));
    // 3333 was given twice but is offered once.
    EXPECT_EQ(kies.DBGrid1->model()->rowCount(), 3);
    QTest::keyClicks(kies.edVernum, "2");
    EXPECT_EQ(kies.GetVernum(), "2222");
    // The field now reads 25, which lies between 2222 and 3333, so the next higher club is taken.
    QTest::keyClicks(kies.edVernum, "5");
    EXPECT_EQ(kies.GetVernum(), "3333");
    kies.BitBtn1->click();
    EXPECT_EQ(kies.result(), QDialog::Accepted);
    EXPECT_EQ(kies.GetVernum(), "3333");

    // Shown again: the field starts empty.
    kies.show();
    EXPECT_EQ(kies.edVernum->text(), "");

    // Making the table again empties it, and an empty table gives an empty number.
    sel.MaakTabel();
    EXPECT_EQ(sel.GetVernum(), "");
}

} // namespace
