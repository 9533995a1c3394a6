// The loft-list window and its dialogs on the screen (offscreen), driven by
// keys and clicks, opened from the main window's "Ringenadministratie".
#include "loftlists/ui/fmentingenzetten.h"
#include "loftlists/ui/fmhoklijstenonderhoud.h"
#include "loftlists/ui/fmhoklijstserie.h"
#include "loftlists/ui/fmonderhoudringselecties.h"

#include "app/ui/fmhoofd.h"
#include "base/recordingpainter.h"
#include "base/textfile.h"
#include "base/ui/sharedprinter.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmafdrukscherm.h"
#include "frame/ui/fmprinterinstellingen.h"

#include "../loftlists/hoklijstfixture.h"
#include "bestandsantwoord.h"
#include "guiapp.h"
#include "modaal.h"
#include "pdftekst.h"
#include "toetsenbord.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Msg = MessageService;

// Opens the loft-list window over a register of three rings of club 1234: two of member 0001, of
// which 1000002 is vaccinated, and one of member 0002. The counts in the tests start from these.
// The main window hands out the same window at each showing, so a test can check what one showing
// leaves for the next.
struct VensterTest : HoklijstTest
{
    std::unique_ptr<TfmHoofd> hoofdvenster;
    // Not owned: it points to the window that hoofdvenster hands out and is of use only while that
    // main window lives.
    TfmHoklijstenOnderhoud *venster = nullptr;

    void SetUp() override
    {
        HoklijstTest::SetUp();
        // The key runs club, member, year, letters, number. This ring has a colour but no
        // vaccination, so of member 0001 only the next one counts as vaccinated.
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
        // The steps are handed over before the command is triggered, because trigger returns only
        // after the modal window has closed.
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
        // Selecting the old text makes the first character typed replace it. The window looks a
        // member up at the fourth character, so a shorter lidnr leaves the grid without rings.
        QTest::keyClick(w.edLidnum, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.edLidnum, lidnr);
    }

    // A grid without a model gives -1, the state in which no member is chosen; a chosen member
    // without rings gives 0. Tests rely on the difference.
    static int rijen(TfmHoklijstenOnderhoud &w) { return w.DBGrid1->model() ? w.DBGrid1->model()->rowCount() : -1; }
    // Needs a chosen member, since it uses the model unchecked. Column 2 holds the ring number and
    // column 6 the vaccination date.
    static QString cel(TfmHoklijstenOnderhoud &w, int rij, int kolom)
    {
        return w.DBGrid1->model()->index(rij, kolom).data().toString();
    }
};

} // namespace

// Adds two rings for member 0001 and leaves a third without a number, then opens the window again
// for member 0002. The year 25 and the last number must outlive the closing, because the second
// showing builds its ring from them.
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
        // The second digit of the year moves the focus to the number by itself; no Tab is typed.
        QTest::keyClicks(w.dbeRingJaar, "25");
        EXPECT_TRUE(w.dbeRingNummer->hasFocus());
        QTest::keyClicks(w.dbeRingNummer, "1234567");
        EXPECT_TRUE(w.bbDuifToevoegen->hasFocus());
        EXPECT_EQ(rijen(w), 3);

        // The next one takes the year and two digits complete the number.
        QTest::keyClick(w.bbDuifToevoegen, Qt::Key_Space);
        EXPECT_EQ(w.dbeRingJaar->text(), "25");
        QTest::mouseClick(w.dbeRingNummer, Qt::LeftButton);
        // The two digits replace the last two of the ring before: 1234567 keeps 12345 and becomes
        // 1234589.
        QTest::keyClicks(w.dbeRingNummer, "89");
        QTest::keyClick(w.dbeRingNummer, Qt::Key_Tab);
        EXPECT_EQ(w.dbeRingNummer->text(), "1234589");
        EXPECT_EQ(rijen(w), 4);

        // Added and left without a number: gone.
        QTest::mouseClick(w.bbDuifToevoegen, Qt::LeftButton);
        // The click on the first row leaves the new, still empty row. Work the click has queued
        // gets its turn in processEvents before the rows are counted.
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {},
                          w.DBGrid1->visualRect(w.DBGrid1->model()->index(0, 0)).center());
        QApplication::processEvents();
        EXPECT_EQ(rijen(w), 4);
        // The count read 1 when the member was chosen and is blank after the additions.
        EXPECT_EQ(w.lbAantalGeent->text(), "");
    });
    // Three rings from SetUp and two new ones; the row left without a number is not among them.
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
        // One digit replaces only the last one: 1234589 of the previous showing becomes 1234581.
        QTest::keyClicks(w.dbeRingNummer, "1");
        QTest::keyClick(w.dbeRingNummer, Qt::Key_Return);
        EXPECT_TRUE(w.bbDuifToevoegen->hasFocus());
    });
    // The ring is found under member 0002, although the number it was completed from belongs to
    // 0001.
    EXPECT_EQ(veld({"1234", "0002", "25", "", "1234581"}, "Land"), "NL");
}

// A season's rings with the keyboard alone: Enter on "Duif toevoegen" adds a
// row with the cursor where its ring is typed, the seventh digit stores it
// and goes back to the button; the count follows every stored ring.
TEST_F(VensterTest, RingsAreEnteredWithTheKeyboardAlone)
{
    // Types into whatever has the focus, not into a named edit. If the window moved the cursor
    // wrongly, the digits would land elsewhere and the counts below would not fit.
    const auto typ = [](const QString &tekst) { QTest::keyClicks(QApplication::focusWidget(), tekst); };
    const auto toets = [](Qt::Key toets) { QTest::keyClick(QApplication::focusWidget(), toets); };
    inVenster([&](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0002");
        // The fourth character of the member number has already moved the focus to the button. The
        // keys that follow go to the focused widget, so the test cannot go on without this.
        ASSERT_TRUE(w.bbDuifToevoegen->hasFocus());
        EXPECT_EQ(w.lbAantalDuiven->text(), "1");

        // No year to carry over yet: the cursor in the year.
        toets(Qt::Key_Return);
        EXPECT_TRUE(w.dbeRingJaar->hasFocus());
        // The Tab typed out of habit after the year that moved on by itself
        // stays in the number.
        typ("25");
        toets(Qt::Key_Tab);
        EXPECT_TRUE(w.dbeRingNummer->hasFocus());
        typ("1234567");
        EXPECT_TRUE(w.bbDuifToevoegen->hasFocus());
        EXPECT_EQ(w.lbAantalDuiven->text(), "2");

        // The year carried over: the cursor in the number.
        toets(Qt::Key_Enter);
        EXPECT_EQ(w.dbeRingJaar->text(), "25");
        EXPECT_TRUE(w.dbeRingNummer->hasFocus());
        typ("1234568");
        EXPECT_EQ(w.lbAantalDuiven->text(), "3");

        // Two digits and Enter complete the number from the one before.
        toets(Qt::Key_Return);
        // The ring before is 1234568, so 70 gives 12345 and 70: 1234570.
        typ("70");
        toets(Qt::Key_Return);
        EXPECT_TRUE(w.bbDuifToevoegen->hasFocus());
        // One ring from SetUp and three typed here.
        EXPECT_EQ(w.lbAantalDuiven->text(), "4");
        EXPECT_EQ(rijen(w), 4);
    });
    EXPECT_EQ(ringen(), QStringList({"1234.0001 24//1000001", "1234.0001 24//1000002", "1234.0002 23//2000001",
                                     "1234.0002 25//1234567", "1234.0002 25//1234568", "1234.0002 25//1234570"}));
}

// Follows the member edit from a complete number to two characters and on to a number that has
// rings but no member. The ring edits must be off while the number is incomplete, and no ring may
// be added for the unknown member.
TEST_F(VensterTest, TheMemberIsLookedUpAtTheFourthCharacterOnly)
{
    // A ring whose member 0009 is not in the member table.
    ring("1234", "0009", "24", "", "9000001");
    // Two messages are expected: one when 0009 is complete and one when adding a ring for it is
    // refused.
    msg.expect("Onbekend lidnummer").expect("Onbekend lidnummer");
    inVenster([](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0001");
        w.edLidnum->setFocus();
        QTest::keyClick(w.edLidnum, Qt::Key_A, Qt::ControlModifier);
        // Over the selected text this leaves two characters, and what belonged to member 0001 must
        // go: the name, the rows and the use of the ring edits.
        QTest::keyClicks(w.edLidnum, "00");
        EXPECT_EQ(w.lbNaam->text(), "");
        EXPECT_EQ(rijen(w), -1);
        EXPECT_FALSE(w.dbeRingNummer->isEnabled());
        // 0009 is no member; its rings are shown all the same.
        QTest::keyClicks(w.edLidnum, "09");
        // The two characters typed last make 00 into 0009, the fourth character that starts the
        // lookup.
        EXPECT_EQ(rijen(w), 1);
        EXPECT_EQ(cel(w, 0, 2), "9000001");
        // Adding a ring for an unknown member is refused.
        QTest::mouseClick(w.bbDuifToevoegen, Qt::LeftButton);
        EXPECT_TRUE(w.edLidnum->hasFocus());
        EXPECT_EQ(rijen(w), 1);
    });
    EXPECT_EQ(msg.shown().first().title, "Onbekend lidnummer");
    // The three rings of SetUp and 9000001: the refused addition stored nothing.
    EXPECT_EQ(ringen().size(), 4);
}

// Types incomplete and impossible parts of a date in the first ring, then switches the vaccination
// tick of the second. What the edits show and what the register holds afterwards are both checked.
TEST_F(VensterTest, DateEditsAreNormalisedAndUntickingGeentEmptiesTheDate)
{
    inVenster([](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0001");
        // The first ring (no date): day 5 becomes 05, month 13 goes, year 24
        // becomes 2024, a year of three characters goes.
        const struct
        {
            QLineEdit *edit;
            const char *getypt, *verlaten;
        } gevallen[] = {{w.dbEntdatum_DD, "5", "05"},
                        {w.dbeEntdatum_MM, "13", ""},
                        {w.dbeEntdatum_JJJJ, "202", ""},
                        {w.dbeEntdatum_JJJJ, "24", "2024"}};
        // The rows build on each other in the same record. The year is typed twice, and the second
        // time it replaces the emptied 202, so 2024 is what stays stored.
        for (const auto &g : gevallen) {
            SCOPED_TRACE(g.getypt);
            QTest::mouseClick(g.edit, Qt::LeftButton);
            QTest::keyClicks(g.edit, g.getypt);
            // Leaving the edit is what corrects its text; until the Tab it still holds what was
            // typed.
            QTest::keyClick(g.edit, Qt::Key_Tab);
            EXPECT_EQ(g.edit->text(), g.verlaten);
        }
        w.bbControleerAantallen->click();

        // The second ring is vaccinated: unticking empties its date, ticking
        // again leaves it empty.
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {},
                          w.DBGrid1->visualRect(w.DBGrid1->model()->index(1, 0)).center());
        // The second row is 1000002, vaccinated on 01-03-2024. Without the tick at the start the
        // next click would set it instead of taking it off.
        ASSERT_TRUE(w.dbcGeent->isChecked());
        QTest::mouseClick(w.dbcGeent, Qt::LeftButton);
        EXPECT_EQ(w.dbEntdatum_DD->text(), "");
        QTest::mouseClick(w.dbcGeent, Qt::LeftButton);
        EXPECT_EQ(w.dbEntdatum_DD->text(), "");
    });
    // Day 05 and year 2024 were kept and month 13 was dropped, which leaves the place between the
    // strokes empty.
    EXPECT_EQ(datum({"1234", "0001", "24", "", "1000001"}), "05//2024");
    // The tick is on again, but the old date 01/03/2024 does not come back with it.
    EXPECT_EQ(datum({"1234", "0001", "24", "", "1000002"}), "//");
    EXPECT_EQ(veld({"1234", "0001", "24", "", "1000002"}, "Geent"), "True");
}

// Deletes chosen rings first, then the list of one member, then tries all lists. The rings of
// member 0002 must outlast each step.
TEST_F(VensterTest, DeletingRingsAndLoftLists)
{
    // A third row for member 0001, so that the first and the last can be deleted with one left
    // between them.
    ring("1234", "0001", "24", "", "1000003");
    // The delete commands of the menu run three times below, but only two questions are expected:
    // the run with an incomplete member number must not ask. The answer No to the second question
    // has to keep the rest of the register.
    msg.expect("Wilt u de hoklijst van Jansen verwijderen?", Msg::Yes).expect("Wilt u alle hoklijsten verwijderen?", Msg::No);
    inVenster([this](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0001");
        // Two rows chosen in the grid.
        w.DBGrid1->selectRow(0);
        // Control adds the third row to the selection and keeps the first; the row between them
        // stays unselected.
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          w.DBGrid1->visualRect(w.DBGrid1->model()->index(2, 0)).center());
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(rijen(w), 1);
        EXPECT_EQ(w.lbAantalDuiven->text(), "1");
        // The ring in the middle, 1000002, is the one that stays, so the two chosen rows were
        // deleted and not the whole range.
        EXPECT_EQ(ringen(), QStringList({"1234.0001 24//1000002", "1234.0002 23//2000001"}));

        // Three characters are no member number: nothing is asked or deleted.
        w.edLidnum->setFocus();
        // Leaves 000 in the edit. The 1 typed further down completes it to 0001 again, and then
        // the same command does ask.
        QTest::keyClick(w.edLidnum, Qt::Key_Backspace);
        w.actie("Verwijderenhoklijstvanlid")->trigger();
        EXPECT_EQ(ringen().size(), 2);
        QTest::keyClicks(w.edLidnum, "1");
        w.actie("Verwijderenhoklijstvanlid")->trigger();
        EXPECT_EQ(ringen(), QStringList{"1234.0002 23//2000001"});
        // 0 and not -1: the member is still chosen, only his list is empty.
        EXPECT_EQ(rijen(w), 0);
        w.actie("Verwijderenallehoklijsten")->trigger();
        // Answered with No, so the ring of member 0002 is still there.
        EXPECT_EQ(ringen().size(), 1);
    });
    EXPECT_EQ(msg.shown()[0].title, "Hoklijst verwijderen?");
}

// Fills in the dialog for a series and checks how its second column follows the first. The year
// and the ring typed as the start are copied to the end, where only the last digits are changed.
TEST_F(VensterTest, ASeriesIsAddedThroughItsDialog)
{
    msg.expect("Toevoegen serie voltooid");
    inVenster([](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0002");
        opModaal<TfmHoklijstSerie>([](TfmHoklijstSerie &d) {
            EXPECT_EQ(d.lbLidnummer->text(), "1234.0002");
            EXPECT_EQ(d.lbNaam->text(), "de Vries");
            EXPECT_EQ(d.edLand->text(), "NL");
            // The digit shows up in the second year edit while it is being typed, before the first
            // edit is left.
            QTest::keyClicks(d.edDuifJaar1, "3");
            EXPECT_EQ(d.edDuifJaar2->text(), "3");
            QTest::keyClick(d.edDuifJaar1, Qt::Key_Tab);
            QApplication::processEvents();
            // Leaving the edit completes the year: 3 becomes 23, and the copy follows.
            EXPECT_EQ(d.edDuifJaar1->text(), "23");
            EXPECT_EQ(d.edDuifJaar2->text(), "23");
            QTest::keyClicks(d.edDuifRing1, "AB12345");
            QTest::keyClick(d.edDuifRing1, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(d.edDuifRing2->text(), "AB12345");
            // The copy is selected, to be typed over; only its last digits
            // changed from its end.
            QTest::keyClick(d.edDuifRing2, Qt::Key_End);
            // End drops the selection, so the two backspaces take only the last two digits:
            // AB12345 becomes AB123, and 49 makes it AB12349.
            QTest::keyClick(d.edDuifRing2, Qt::Key_Backspace);
            QTest::keyClick(d.edDuifRing2, Qt::Key_Backspace);
            QTest::keyClicks(d.edDuifRing2, "49");
            QTest::mouseClick(d.bbOK, Qt::LeftButton);
        });
        w.bbSerieToevoegen->click();
        // The ring from SetUp and the five from AB12345 up to and including AB12349.
        EXPECT_EQ(rijen(w), 6);
        EXPECT_EQ(w.lbAantalDuiven->text(), "6");
        // Row 0 is the old ring 2000001, also of year 23; the series fills rows 1 to 5.
        EXPECT_EQ(cel(w, 1, 2), "AB12345");
        EXPECT_EQ(cel(w, 5, 2), "AB12349");
    });
}

// The series as a secretary types it: the year moves on to the first ring by
// itself (the Tab after it is not a second move), the last ring starts as a
// copy of the first, and the number typed over it is the one used.
TEST_F(VensterTest, ASeriesTypedWithTheKeyboardIsTheSeriesTyped)
{
    msg.expect("Toevoegen serie voltooid");
    inVenster([](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0002");
        // The year, the first and the last ring, with a Tab between them and Enter at the end. The
        // Tab after 25 must not skip the first ring, or 2000001 would land in the wrong edit.
        opModaal<TfmHoklijstSerie>([](TfmHoklijstSerie &) { typToetsen("25\t2000001\t2000005\n"); });
        w.bbSerieToevoegen->click();
    });
    // Member 0002 already had 2000001 of year 23. The year is part of a ring's key, so the 2000001
    // of year 25 is stored beside it, and five rings are added.
    EXPECT_EQ(ringen(), QStringList({"1234.0001 24//1000001", "1234.0001 24//1000002", "1234.0002 23//2000001",
                                     "1234.0002 25//2000001", "1234.0002 25//2000002", "1234.0002 25//2000003",
                                     "1234.0002 25//2000004", "1234.0002 25//2000005"}));
}

// Gives all rings of member 0001 one date, after a first try with a date that does not exist. The
// ring of member 0002 must stay without one.
TEST_F(VensterTest, OneVaccinationDateForAllRingsOfTheMember)
{
    // The first try is 31-4-2024, and April has 30 days.
    msg.expect("Ongeldige datum!!!");
    inVenster([](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0001");
        opModaal<TfmEntingenZetten>([](TfmEntingenZetten &d) {
            EXPECT_EQ(d.lbLidnummer->text(), "1234.0001");
            EXPECT_EQ(d.lbNaam->text(), "Jansen");
            QTest::keyClicks(d.edEntdatum_DD, "31");
            QTest::keyClicks(d.edEntdatum_MM, "4");
            QTest::keyClicks(d.edEntdatum_JJJJ, "2024");
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
            // Refused: the dialog stays, the day has the focus.
            ASSERT_TRUE(d.isVisible());
            EXPECT_TRUE(d.edEntdatum_DD->hasFocus());
            d.edEntdatum_DD->clear();
            QTest::keyClicks(d.edEntdatum_DD, "5");
            d.edEntdatum_MM->clear();
            QTest::keyClicks(d.edEntdatum_MM, "6");
            d.edEntdatum_JJJJ->clear();
            QTest::keyClicks(d.edEntdatum_JJJJ, "24");
            // Ring 1000002 already has the date 01-03-2024. With this tick it is overwritten too,
            // so both rows show the new date.
            QTest::mouseClick(d.chkEntingenOverschrijven, Qt::LeftButton);
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        });
        w.actie("mnZetEntingen")->trigger();
        // Typed as 5, 6 and 24: day and month get a leading zero and the year its century.
        EXPECT_EQ(cel(w, 0, 6), "05-06-2024");
        EXPECT_EQ(cel(w, 1, 6), "05-06-2024");
        // The dialog keeps its date and tick.
        opModaal<TfmEntingenZetten>([](TfmEntingenZetten &d) {
            EXPECT_EQ(d.edEntdatum_JJJJ->text(), "2024");
            EXPECT_TRUE(d.chkEntingenOverschrijven->isChecked());
            d.BitBtn2->click();
        });
        w.actie("mnZetEntingen")->trigger();
    });
    EXPECT_EQ(datum({"1234", "0001", "24", "", "1000001"}), "05/06/2024");
    // This ring was not vaccinated before; setting the date has set the tick as well.
    EXPECT_EQ(veld({"1234", "0001", "24", "", "1000001"}, "Geent"), "True");
    EXPECT_EQ(datum({"1234", "0002", "23", "", "2000001"}), "//");
}

// Switches two selection fields on and later off again for all rings of member 0001. The window
// behind the dialog must show the new counts each time, and the dialog must keep its ticks between
// two uses.
TEST_F(VensterTest, SelectionsAreSwitchedForTheTickedFieldsAndRecounted)
{
    inVenster([](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0001");
        opModaal<TfmOnderhoudRingSelecties>([](TfmOnderhoudRingSelecties &d) {
            EXPECT_EQ(d.lbLidnummer->text(), "1234.0001");
            EXPECT_EQ(d.cbHokSelectie[0]->text(), "S1. Vitesse");
            // Ticks all fields; the last of them, index 9, serves as the sample. The second click
            // clears them again, so that only the two fields ticked below are switched.
            QTest::mouseClick(d.cbAlleVelden, Qt::LeftButton);
            EXPECT_TRUE(d.cbHokSelectie[9]->isChecked());
            QTest::mouseClick(d.cbAlleVelden, Qt::LeftButton);
            EXPECT_FALSE(d.cbHokSelectie[9]->isChecked());
            QTest::mouseClick(d.cbHokSelectie[1], Qt::LeftButton);
            QTest::mouseClick(d.cbHokSelectie[4], Qt::LeftButton);
            QTest::mouseClick(d.bbVeldenAanzetten, Qt::LeftButton);
        });
        w.actie("mnOnderhoudRingSelecties")->trigger();
        // Both rings of the member now have the field. The index starts at 0, so 1 here is the
        // field "Selectie2" read at the end of the test.
        EXPECT_EQ(w.lbAantalHokSelectie[1]->text(), "2");
        EXPECT_EQ(w.lbAantalHokSelectie[4]->text(), "2");
        // A selection without rings shows an empty label and not 0.
        EXPECT_EQ(w.lbAantalHokSelectie[0]->text(), "");
        EXPECT_EQ(w.lbAantalGeent->text(), "1");
        // The ticks of the last use are still there.
        opModaal<TfmOnderhoudRingSelecties>([](TfmOnderhoudRingSelecties &d) {
            // Ticked in the first use and not touched since, so the button for switching off works
            // on the same fields.
            EXPECT_TRUE(d.cbHokSelectie[1]->isChecked());
            QTest::mouseClick(d.bbVeldenUitzetten, Qt::LeftButton);
        });
        w.actie("mnOnderhoudRingSelecties")->trigger();
        EXPECT_EQ(w.lbAantalHokSelectie[1]->text(), "");
    });
    // The ring of the other member was never part of the change.
    EXPECT_EQ(veld({"1234", "0002", "23", "", "2000001"}, "Selectie2"), "False");
}

// Runs the import of a clock file, the reorganisation, the Tramon entry and the upload in one
// showing. After each change of the register the window has to come back to the rings of the
// chosen member.
TEST_F(VensterTest, ImportsReorganisationAndTheUploadEntry)
{
    // A clock file with one pigeon of member 0002.
    QString duif(165, ' ');
    // Each piece is as long as the span it replaces, so the line keeps its 165 characters. Club
    // and member stand at position 7, the year at 20, and the letters ABC with the number 2000009
    // at 22.
    duif.replace(0, 3, "407").replace(7, 8, "12340002").replace(20, 2, "24").replace(22, 10, "ABC2000009");
    writeLines("W12.UDP", {duif});
    ctx->bestanden.ZetDialoog(antwoord(folder.file("W12.UDP")));
    // In the order of the four commands below; the last two only report that something they need
    // is not there.
    msg.expect("1 ringen toegevoegd")
        .expect("Reorganisatie voltooid")
        .expect("Tramon is niet gevonden")
        .expect("Er is geen uploadadres of account ingesteld");
    inVenster([this](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0002");
        // No ring vaccinated: the count says 0, the empty selections nothing.
        EXPECT_EQ(w.lbAantalGeent->text(), "0");
        EXPECT_EQ(w.lbAantalHokSelectie[0]->text(), "");
        w.actie("mnImporterenHoklijst")->trigger();
        EXPECT_EQ(rijen(w), 2);
        EXPECT_EQ(ringen().last(), "1234.0002 24/ABC/2000009");
        w.actie("mnReorganisatieHoklijsten")->trigger();
        // The reorganisation takes the letters out of the ring: 24/ABC/2000009 becomes
        // 24//2000009.
        EXPECT_EQ(ringen().last(), "1234.0002 24//2000009");
        // The member's view again.
        EXPECT_EQ(rijen(w), 2);
        // The register holds four rings by now. The table shows two because it is limited to
        // member 0002 again.
        EXPECT_EQ(hok->recordCount(), 2);

        // Without the read-out program: its entry for all members is off
        // and the one for the member says so.
        EXPECT_FALSE(w.actie("mnImporterenTramon")->isEnabled());
        w.actie("mnImporterenTramonLid")->trigger();
        w.actie("mnUploadenHoklijsten")->trigger();
    });
}

// Imports one link file three ways: for all members, for one member after the answer No, and for
// one member after Yes. The pigeon may be added only once.
TEST_F(VensterTest, TheLinkFilesOfTheReadOutProgramAfterItsQuestion)
{
    const QString stamm = folder.file("Tramon/Stamm");
    QString regel(30, ' ');
    // A line of 30 characters: country and year at the start, the ring number at position 8, and
    // the chip number at 20, which fills the line exactly to its end.
    regel.replace(0, 4, "NL24").replace(8, 7, "3000001").replace(15, 1, "V").replace(20, 10, "CHIP300001");
    // Folder and file name tell whose file it is: club 1234 in both, and member 0002 in the digits
    // around the dot. The ring must turn up under that member.
    QDir().mkpath(stamm + "/01234");
    writeLines(stamm + "/01234/S0123400.002", {regel});
    // Set before the window opens, because the menu entry for all members must be enabled in it.
    hoofd.SetTramon(folder.file("Tramon"), {}, stamm, true);
    // The five messages follow the commands below. The No is followed by no report, as that import
    // does not run; the last report counts 0 pigeons, since the first import already brought in
    // the only one.
    msg.expect("Zijn de koppeltabellen van alle liefhebbers bijgewerkt en up-to-date in Tramon?", Msg::Yes)
        .expect(" Toegevoegd 1 liefhebbers met 1 duiven")
        .expect("Is de koppeltabel van deze liefhebber bijgewerkt en up-to-date in Tramon?", Msg::No)
        .expect("Is de koppeltabel van deze liefhebber bijgewerkt en up-to-date in Tramon?", Msg::Yes)
        .expect(" Toegevoegd 1 liefhebbers met 0 duiven");
    inVenster([](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0002");
        ASSERT_TRUE(w.actie("mnImporterenTramon")->isEnabled());
        w.actie("mnImporterenTramon")->trigger();
        // The old ring and the imported one. The member stays chosen after an import for all
        // members, so his rows are shown at once.
        EXPECT_EQ(rijen(w), 2);
        EXPECT_EQ(w.lbNaam->text(), "de Vries");
        w.actie("mnImporterenTramonLid")->trigger();
        w.actie("mnImporterenTramonLid")->trigger();
    });
    EXPECT_EQ(msg.shown()[0].title, "Importeren hoklijsten");
    // The third message is the first question about a single member, after the question and the
    // report of the import for all.
    EXPECT_EQ(msg.shown()[2].title, "Importeren hoklijst");
    EXPECT_EQ(veld({"1234", "0002", "24", "", "3000001"}, "Chipring"), "CHIP300001");
}

// ----- printing ----------------------------------------------------------------------------

namespace {

// The printer of the run records; a test may act when a job has ended, as a
// user does while the printer works.
struct HaakPainter : RecordingPainterRef
{
    using RecordingPainterRef::RecordingPainterRef;
    // Run after each job that ends; may be empty, in which case the painter only records.
    std::function<void()> naJob;
    bool endJob() override
    {
        // The job is closed in the recording before naJob runs, so the hook finds it among the
        // printed jobs. Its result is passed on unchanged.
        const bool ok = RecordingPainterRef::endJob();
        if (naJob)
            naJob();
        return ok;
    }
};

// Lets the printer of the main window record its jobs in rec, so that tests can compare titles and
// texts without paper. One recording collects the jobs of a whole test.
struct AfdrukVenster : VensterTest
{
    RecordingPainter rec;
    std::function<void()> naJob;

    void SetUp() override
    {
        VensterTest::SetUp();
        // Possible only after the base SetUp, which makes the main window that holds the printer.
        hoofdvenster->afdrukdiensten().printer().setPainterMaker([this](const PrinterEntry &, QWidget *) {
            auto p = std::make_unique<HaakPainter>(rec);
            // The hook is copied when a painter is made. A test has to set naJob before it starts
            // the print it is meant for.
            p->naJob = naJob;
            return p;
        });
    }

    // Answers the printer dialog once it shows: looks at it, types the
    // copies when given and clicks OK (or "Annuleren").
    static void beantwoordPrinter(std::function<void(TfmPrinterInstellingen &)> kijk, const QString &aantal = {},
                                  bool ok = true)
    {
        // Captured by value: the dialog opens after this function has returned, when references to
        // its parameters would no longer be valid.
        opModaal<TfmPrinterInstellingen>([=](TfmPrinterInstellingen &d) {
            if (kijk)
                kijk(d);
            if (!aantal.isEmpty()) {
                // The old number of copies is selected first, so the typed one replaces it and is
                // not added behind it.
                d.edAantal->setFocus();
                QTest::keyClick(d.edAantal, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(d.edAantal, aantal);
            }
            QTest::mouseClick(ok ? d.bbOK : d.bbAnnuleren, Qt::LeftButton);
        });
    }

    // Titles from job vanaf on. With the number of jobs counted before a step, only the jobs of
    // that step are returned.
    QStringList titels(qsizetype vanaf = 0) const
    {
        QStringList uit;
        for (const RecordingPainter::Job &j : rec.printedJobs().mid(vanaf))
            uit << j.title;
        return uit;
    }
};

} // namespace

// Goes through the print buttons, menu entries and letter keys of the window. A row ends either in
// the preview, which is closed without printing, or in the printer dialog followed by the listed
// jobs.
TEST_F(AfdrukVenster, EveryPrintButtonAndMenuEntryOpensItsPrint)
{
    const QString lid1 = "12340001", lid2 = "12340002";
    struct Geval
    {
        QString naam;
        // The preview's caption and first line; no caption: the printer
        // dialog and then these jobs.
        QString venstertitel;
        QString eersteRegel;
        // Whether the printer dialog offers printing to a file. In this table only the three plain
        // lists for all members do.
        bool bestandZichtbaar;
        QStringList titels;
    };
    const QString H = "Korvel_Hoklijst_", E = "Korvel_Entingslijst_";
    // The name is a button, a menu entry or Alt with a letter, told apart in the loop. Before each
    // row the preview gets the caption "vorige"; rows that expect it check that their command
    // leaves the caption alone, while two buttons set one of their own.
    const Geval gevallen[] = {
        {"bbAfdrukkenHoklijst", "Hoklijst", " Hoklijst van: 1234.0001", false, {}},
        {"bbAfdrukkenEntingslijst", "Entingslijst", " Entingslijst van: 1234.0001", false, {}},
        {"bbAfdrukkenTotaallijst", "vorige", " Duiven van: 1234.0001", false, {}},
        {"mnAfdrukkenHoklijst", "vorige", " Hoklijst van: 1234.0001", false, {}},
        {"mnAfdrukkenEntingslijst", "vorige", " Entingslijst van: 1234.0001", false, {}},
        {"mnAfdrukkenTotaallijst", "vorige", " Duiven van: 1234.0001", false, {}},
        {"bbAfdrukkenHoklijstNPO", {}, {}, false, {H + lid1}},
        {"mnAfdrukkenNPOHoklijst", {}, {}, false, {H + lid1}},
        {"bbAfdrukkenEntingslijstNPO", {}, {}, false, {E + lid1}},
        {"mnAfdrukkenNPOEntingslijst", {}, {}, false, {E + lid1}},
        // The two NPO buttons by their letters, each its own form.
        {"Alt+N", {}, {}, false, {H + lid1}},
        {"Alt+P", {}, {}, false, {E + lid1}},
        {"mnAfdrukkenAlleHoklijsten", {}, {}, true, {H + lid1, H + lid2}},
        {"mnAfdrukkenAlleEntingslijsten", {}, {}, true, {"Korvel_Engintslijst_" + lid1, "Korvel_Engintslijst_" + lid2}},
        {"mnAfdrukkenAlleTotaallijsten", {}, {}, true, {H + lid1, H + lid2}},
        {"mnAfdrukkenAlleNPOHoklijsten", {}, {}, false, {H + lid1, H + lid2}},
        {"mnAfdrukkenAlleNPOEntingslijsten", {}, {}, false, {E + lid1, E + lid2}},
    };
    Afdrukdiensten &diensten = hoofdvenster->afdrukdiensten();
    inVenster([&](TfmHoklijstenOnderhoud &w) {
        for (const Geval &g : gevallen) {
            SCOPED_TRACE(g.naam.toStdString());
            kiesLid(w, "0001");
            diensten.afdrukScherm().setWindowTitle("vorige");
            // The last caller left every control shown and the file ticked.
            diensten.printerInstellingen().SetAfdrukSoort(2);
            diensten.printerInstellingen().chkNaarBestand->setChecked(true);
            // The recording keeps growing over the rows, so this marks where the jobs of the
            // current row begin.
            const qsizetype voor = rec.printedJobs().size();
            QString titel, regel;
            bool gezien = false;
            if (!g.venstertitel.isEmpty()) {
                opModaal<TfmAfdrukScherm>([&](TfmAfdrukScherm &d) {
                    titel = d.windowTitle();
                    regel = d.RichEdit1->toPlainText().section('\n', 0, 0);
                    // The text can be edited while the preview is open; after it has closed the
                    // check below wants it read-only again.
                    EXPECT_FALSE(d.RichEdit1->isReadOnly());
                    QTest::keyClick(&d, Qt::Key_Escape);
                });
            } else {
                beantwoordPrinter([&](TfmPrinterInstellingen &d) {
                    gezien = true;
                    EXPECT_FALSE(d.edLetterGrootte->isVisible());
                    EXPECT_FALSE(d.rgAfdrukstand->isVisible());
                    EXPECT_FALSE(d.chkTekenstijlVet->isVisible());
                    EXPECT_EQ(d.chkNaarBestand->isVisible(), g.bestandZichtbaar);
                    EXPECT_FALSE(d.chkNaarBestand->isChecked());
                });
            }
            if (g.naam.startsWith("Alt+")) {
                // The letter presses its button after the moment it shows
                // pressed.
                QTest::keyClick(QApplication::focusWidget(), g.naam.back().toLower().toLatin1(), Qt::AltModifier);
                // The print starts only after keyClick has returned, so the test waits until a new
                // job has been recorded. In the other two branches the printing is over when the
                // call comes back.
                EXPECT_TRUE(QTest::qWaitFor([&]() { return rec.printedJobs().size() > voor; }));
            } else if (QAction *a = w.actie(g.naam)) {
                // A name that is no action falls through to the search for a button with that
                // object name.
                a->trigger();
            } else {
                QTest::mouseClick(w.findChild<QPushButton *>(g.naam), Qt::LeftButton);
            }
            activeer(&w);
            if (!g.venstertitel.isEmpty()) {
                EXPECT_EQ(titel, g.venstertitel);
                EXPECT_EQ(regel, g.eersteRegel);
                EXPECT_TRUE(diensten.afdrukScherm().RichEdit1->isReadOnly());
            } else {
                EXPECT_TRUE(gezien);
            }
            // For a preview the expected list is empty: Escape closed it and nothing may have been
            // printed.
            EXPECT_EQ(titels(voor), g.titels);
            if (g.naam.contains("Alle")) {
                // The edits hold the last member; he is chosen again to go on.
                EXPECT_EQ(w.edLidnum->text(), "0002");
                EXPECT_EQ(w.lbNaam->text(), "");
                EXPECT_EQ(rijen(w), -1);
            }
        }
    });
}

// Prints for all members three times: cancelled in the printer dialog, with three copies, and
// stopped halfway. Jobs add up in the same recording, so later checks skip the earlier ones.
TEST_F(AfdrukVenster, CopiesPrintMemberAfterMemberAndStoppingEndsTheRun)
{
    inVenster([&](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0001");
        // Cancelled: nothing.
        beantwoordPrinter({}, {}, false);
        w.actie("mnAfdrukkenAlleHoklijsten")->trigger();
        EXPECT_TRUE(rec.jobs().isEmpty());

        beantwoordPrinter({}, "3");
        w.actie("mnAfdrukkenAlleHoklijsten")->trigger();
        const QString a = "Korvel_Hoklijst_12340001", b = "Korvel_Hoklijst_12340002";
        // All copies of one member come before the next member, so the order is not a, b, a, b.
        EXPECT_EQ(titels(), QStringList({a, a, a, b, b, b}));
        // The list of the member as the preview shows it.
        EXPECT_EQ(rec.printedJobs()[0].texts[0].text, " Hoklijst van: 1234.0001");
        // Job 3 is the first copy for the second member, after jobs 0 to 2 of the first; his name
        // is the second text on the page.
        EXPECT_EQ(rec.printedJobs()[3].texts[1].text, " de Vries");

        // "Stoppen" while the first member prints: the next one is not.
        activeer(&w);
        // Set only now, so the prints above ran without it. The painter made for the next print
        // takes it over.
        naJob = [&w]() {
            // The progress window is a child of the loft-list window and must be visible while the
            // job runs; its button is what the user would click.
            auto *voortgang = w.findChild<QProgressDialog *>();
            ASSERT_TRUE(voortgang && voortgang->isVisible());
            QTest::mouseClick(voortgang->findChild<QPushButton *>(), Qt::LeftButton);
        };
        beantwoordPrinter({}, "1");
        w.actie("mnAfdrukkenAlleNPOEntingslijsten")->trigger();
        // Six jobs came from the run with three copies. Of the stopped run only the member already
        // being printed is there.
        EXPECT_EQ(titels(6), QStringList({"Korvel_Entingslijst_12340001"}));
        // The run ended before it moved on, so the edit does not hold member 0002.
        EXPECT_EQ(w.edLidnum->text(), "0001");
    });
}

// Prints both NPO forms through the PDF printer to real files and reads their text back, where the
// other print tests look only at recorded jobs.
TEST_F(VensterTest, BothNPOFormsReachAPdfFile)
{
    auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{SharedPrinter::PdfNaam, "", "", true}}, 0);
    const QStringList paden{folder.file("hoklijst.pdf"), folder.file("enting.pdf")};
    // Answers the two file questions in the order of paden. The buttons in the loop below must
    // keep that order, or the forms would end up in each other's file.
    Bestandsantwoorden antwoorden{paden};
    antwoorden.koppel(ctx->bestanden);
    Afdrukdiensten diensten(msg, ctx->bestanden, nullptr, std::move(printer));
    // Made directly with its own print services and shown without a modal loop, so the test itself
    // clicks, goes on and closes it with reject.
    TfmHoklijstenOnderhoud w(*ctx, diensten);
    w.show();
    activeer(&w);
    kiesLid(w, "0001");
    for (QPushButton *knop : {w.bbAfdrukkenHoklijstNPO, w.bbAfdrukkenEntingslijstNPO}) {
        opModaal<TfmPrinterInstellingen>([](TfmPrinterInstellingen &d) { QTest::mouseClick(d.bbOK, Qt::LeftButton); });
        QTest::mouseClick(knop, Qt::LeftButton);
        activeer(&w);
    }
    w.reject();
    // Each form asked for a file name once. The paths are checked after this, whether or not the
    // text can be read.
    ASSERT_EQ(antwoorden.gevraagd.size(), 2);
    ASSERT_TRUE(QFile::exists(paden[0]));
    ASSERT_TRUE(QFile::exists(paden[1]));
    const std::optional<QString> hoklijst = pdfTekst(paden[0]);
    // Reading the text needs an outside tool. Without it the test is skipped here, after it has
    // been shown that both files exist.
    if (!hoklijst)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(hoklijst->contains("Hoklijst voor het jaar")) << hoklijst->toStdString();
    EXPECT_TRUE(hoklijst->contains("24-1000001")) << hoklijst->toStdString();
    const QString enting = pdfTekst(paden[1]).value_or(QString());
    EXPECT_TRUE(enting.contains("Verklaring van enting van duiven")) << enting.toStdString();
    // Member 0001 has two rings, but only 1000002 is vaccinated, so the declaration counts one.
    EXPECT_TRUE(enting.contains("in totaal 1 duiven")) << enting.toStdString();
}
