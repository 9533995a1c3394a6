// The loft-list window and its dialogs on the screen (offscreen), driven by
// keys and clicks, opened from the main window's "Ringenadministratie".
#include "loftlists/ui/fmhoklijstenonderhoud.h"
#include "loftlists/ui/fmentingenzetten.h"
#include "loftlists/ui/fmhoklijstserie.h"
#include "loftlists/ui/fmonderhoudringselecties.h"

#include "frame/hoofd.h"
#include "app/ui/fmhoofd.h"
#include "base/textfile.h"

#include "modaal.h"
#include "guiapp.h"
#include "hoklijstfixture.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Msg = MessageService;

// Adds a main window and its loft-list window to the register fixture. Every test starts from the
// same three rings: two of member 0001, the second of them vaccinated, and one of member 0002. The
// counts expected in the tests build on these.
struct VensterTest : HoklijstTest
{
    std::unique_ptr<TfmHoofd> hoofdvenster;
    // Not owned: it points at the window that hoofdvenster hands out by reference, so it is valid
    // only as long as the main window lives.
    TfmHoklijstenOnderhoud *venster = nullptr;

    void SetUp() override
    {
        // Must come first, since the rings are stored in, and the main window is built on, what
        // the base fixture prepares.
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
        // The steps are handed over before the menu entry is triggered, because the modal window
        // keeps trigger() from returning until it is closed. They are captured by value, so the
        // callback holds its own copy.
        opModaal<TfmHoklijstenOnderhoud>([stappen](TfmHoklijstenOnderhoud &w) {
            stappen(w);
            // Steps may close the window themselves, so it is rejected only while it is still
            // visible. Without this a window left open would keep the trigger below waiting.
            if (w.isVisible())
                w.reject();
        });
        hoofdvenster->actie("mnHoklijsten")->trigger();
    }

    // Types a member number as the user does, over what the edit held.
    static void kiesLid(TfmHoklijstenOnderhoud &w, const QString &lidnr)
    {
        // Ctrl+A selects the old number, so that the first key typed replaces it. Typing key by
        // key lets the window react to each partial number, which the lookup at the fourth
        // character depends on.
        w.edLidnum->setFocus();
        QTest::keyClick(w.edLidnum, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.edLidnum, lidnr);
    }

    // Tells "no list" from "an empty list": -1 while the grid has no model, as after two
    // characters of a member number, and 0 for a member whose rings are all gone.
    static int rijen(TfmHoklijstenOnderhoud &w) { return w.DBGrid1->model() ? w.DBGrid1->model()->rowCount() : -1; }
    // The text of a grid cell as shown. The grid must have a model, so a member has to be chosen
    // first. The tests read the ring number in column 2 and the vaccination date in column 6.
    static QString cel(TfmHoklijstenOnderhoud &w, int rij, int kolom)
    {
        return w.DBGrid1->model()->index(rij, kolom).data().toString();
    }
};

} // namespace

// Follows the row count through the ways of ending an entry: 2 rings at first, 3 once the seventh
// digit is typed, 4 after a completed short number, and still 4 after an entry left without a
// number. The window is then opened a second time to show what it remembers.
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
        // Two digits fill the year and the focus moves on by itself, so the number can be typed
        // without a click or Tab.
        EXPECT_TRUE(w.dbeRingNummer->hasFocus());
        QTest::keyClicks(w.dbeRingNummer, "1234567");
        EXPECT_TRUE(w.bbDuifToevoegen->hasFocus());
        EXPECT_EQ(rijen(w), 3);

        // The next one takes the year and two digits complete the number.
        QTest::keyClick(w.bbDuifToevoegen, Qt::Key_Space);
        EXPECT_EQ(w.dbeRingJaar->text(), "25");
        QTest::mouseClick(w.dbeRingNummer, Qt::LeftButton);
        QTest::keyClicks(w.dbeRingNummer, "89");
        // A short number is completed on leaving the edit. The digits typed replace the end of the
        // last number: 1234567 with 89 becomes 1234589.
        QTest::keyClick(w.dbeRingNummer, Qt::Key_Tab);
        EXPECT_EQ(w.dbeRingNummer->text(), "1234589");
        EXPECT_EQ(rijen(w), 4);

        // Added and left without a number: gone.
        QTest::mouseClick(w.bbDuifToevoegen, Qt::LeftButton);
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {},
                          w.DBGrid1->visualRect(w.DBGrid1->model()->index(0, 0)).center());
        // Lets whatever the click has queued run before the rows are counted.
        QApplication::processEvents();
        EXPECT_EQ(rijen(w), 4);
        // Blank, neither 1 nor 0: by now the total shown when the member was chosen has been
        // cleared.
        EXPECT_EQ(w.lbAantalGeent->text(), "");
    });
    // Each entry reads as member, year, series and number, with the series between the slashes; an
    // empty series gives the double slash. The ring that was left without a number does not
    // appear.
    EXPECT_EQ(ringen(), QStringList({"1234.0001 24//1000001", "1234.0001 24//1000002", "1234.0001 25//1234567",
                                     "1234.0001 25//1234589", "1234.0002 23//2000001"}));
    // Closed: the register shows every member again.
    EXPECT_EQ(hok->recordCount(), 5);
    // The last number outlives the closing of the window, and the second opening below completes
    // its number from it.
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
    // One digit replaces only the last one: 1234589 with 1 becomes 1234581. Number and year 25
    // both carried over, although the second opening is for another member.
    EXPECT_EQ(veld({"1234", "0002", "25", "", "1234581"}, "Land"), "NL");
}

// Walks one edit through a known member, a half-typed number and a number that has rings but no
// member, to show that the ring list and the member's name are found separately.
TEST_F(VensterTest, TheMemberIsLookedUpAtTheFourthCharacterOnly)
{
    ring("1234", "0009", "24", "", "9000001");
    // Expected twice: once when 0009 is complete, and once more when a ring is added to it.
    msg.expect("Onbekend lidnummer").expect("Onbekend lidnummer");
    inVenster([](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0001");
        w.edLidnum->setFocus();
        QTest::keyClick(w.edLidnum, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.edLidnum, "00");
        EXPECT_EQ(w.lbNaam->text(), "");
        // No model at all rather than an empty one, so the rings of 0001 cannot stay in the grid
        // under a half-typed number.
        EXPECT_EQ(rijen(w), -1);
        EXPECT_FALSE(w.dbeRingNummer->isEnabled());
        // 0009 is no member; its rings are shown all the same.
        QTest::keyClicks(w.edLidnum, "09");
        EXPECT_EQ(rijen(w), 1);
        EXPECT_EQ(cel(w, 0, 2), "9000001");
        // Adding a ring for an unknown member is refused.
        QTest::mouseClick(w.bbDuifToevoegen, Qt::LeftButton);
        // The refusal puts the focus back on the member number, and the row count below shows that
        // no half-made ring was left behind.
        EXPECT_TRUE(w.edLidnum->hasFocus());
        EXPECT_EQ(rijen(w), 1);
    });
    EXPECT_EQ(msg.shown().first().title, "Onbekend lidnummer");
    // The three rings of the fixture and the one of 0009; the refused one is not among them.
    EXPECT_EQ(ringen().size(), 4);
}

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
        // The order of the cases matters, as they all work on one ring. The last two share the
        // year edit: 202 is emptied on leaving, so that 24 is then typed into an empty edit and
        // not behind the old digits.
        for (const auto &g : gevallen) {
            SCOPED_TRACE(g.getypt);
            QTest::mouseClick(g.edit, Qt::LeftButton);
            QTest::keyClicks(g.edit, g.getypt);
            // The edits are normalised on leaving, so the text is compared only after Tab.
            QTest::keyClick(g.edit, Qt::Key_Tab);
            EXPECT_EQ(g.edit->text(), g.verlaten);
        }
        w.bbControleerAantallen->click();

        // The second ring is vaccinated: unticking empties its date, ticking
        // again leaves it empty.
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {},
                          w.DBGrid1->visualRect(w.DBGrid1->model()->index(1, 0)).center());
        ASSERT_TRUE(w.dbcGeent->isChecked());
        QTest::mouseClick(w.dbcGeent, Qt::LeftButton);
        EXPECT_EQ(w.dbEntdatum_DD->text(), "");
        QTest::mouseClick(w.dbcGeent, Qt::LeftButton);
        EXPECT_EQ(w.dbEntdatum_DD->text(), "");
    });
    // Each part is stored by itself: the month was emptied, while the day and the year around it
    // stay. An incomplete date is kept as it is.
    EXPECT_EQ(datum({"1234", "0001", "24", "", "1000001"}), "05//2024");
    EXPECT_EQ(datum({"1234", "0001", "24", "", "1000002"}), "//");
    // The mark is back on while the date stays empty, so a vaccinated ring may have no date.
    EXPECT_EQ(veld({"1234", "0001", "24", "", "1000002"}, "Geent"), "True");
}

// Goes from small to large: two chosen rings, the whole list of a member, then all lists. Only the
// last two ask a question, and the second of these is answered with No.
TEST_F(VensterTest, DeletingRingsAndLoftLists)
{
    ring("1234", "0001", "24", "", "1000003");
    msg.expect("Wilt u de hoklijst van Jansen verwijderen?", Msg::Yes)
        .expect("Wilt u alle hoklijsten verwijderen?", Msg::No);
    inVenster([this](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0001");
        // Two rows chosen in the grid.
        w.DBGrid1->selectRow(0);
        // Ctrl adds row 2 to the selection, where a plain click would replace row 0. With the
        // third ring stored above, 1000001 and 1000003 go and 1000002 between them stays.
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          w.DBGrid1->visualRect(w.DBGrid1->model()->index(2, 0)).center());
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(rijen(w), 1);
        EXPECT_EQ(w.lbAantalDuiven->text(), "1");
        EXPECT_EQ(ringen(), QStringList({"1234.0001 24//1000002", "1234.0002 23//2000001"}));

        // Three characters are no member number: nothing is asked or deleted.
        w.edLidnum->setFocus();
        QTest::keyClick(w.edLidnum, Qt::Key_Backspace);
        w.actie("Verwijderenhoklijstvanlid")->trigger();
        EXPECT_EQ(ringen().size(), 2);
        QTest::keyClicks(w.edLidnum, "1");
        w.actie("Verwijderenhoklijstvanlid")->trigger();
        EXPECT_EQ(ringen(), QStringList{"1234.0002 23//2000001"});
        // 0 and not -1: the member is still chosen, with an empty list.
        EXPECT_EQ(rijen(w), 0);
        w.actie("Verwijderenallehoklijsten")->trigger();
        // Answered with No, so the ring of 0002 is still there.
        EXPECT_EQ(ringen().size(), 1);
    });
    EXPECT_EQ(msg.shown()[0].title, "Hoklijst verwijderen?");
}

TEST_F(VensterTest, ASeriesIsAddedThroughItsDialog)
{
    msg.expect("Toevoegen serie voltooid");
    inVenster([](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0002");
        // Prepared before the button is clicked, since the click below returns only when the
        // dialog has closed.
        opModaal<TfmHoklijstSerie>([](TfmHoklijstSerie &d) {
            EXPECT_EQ(d.lbLidnummer->text(), "1234.0002");
            EXPECT_EQ(d.lbNaam->text(), "de Vries");
            EXPECT_EQ(d.edLand->text(), "NL");
            QTest::keyClicks(d.edDuifJaar1, "3");
            // The second year follows the first at each key, before the edit is left. Leaving it
            // completes the single digit, and 3 becomes 23 in both.
            EXPECT_EQ(d.edDuifJaar2->text(), "3");
            QTest::keyClick(d.edDuifJaar1, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(d.edDuifJaar1->text(), "23");
            EXPECT_EQ(d.edDuifJaar2->text(), "23");
            QTest::keyClicks(d.edDuifRing1, "AB12345");
            QTest::keyClick(d.edDuifRing1, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(d.edDuifRing2->text(), "AB12345");
            // The second number starts as a copy of the first. Two backspaces turn AB12345 into
            // AB123, and 49 makes it AB12349.
            QTest::keyClick(d.edDuifRing2, Qt::Key_Backspace);
            QTest::keyClick(d.edDuifRing2, Qt::Key_Backspace);
            QTest::keyClicks(d.edDuifRing2, "49");
            QTest::mouseClick(d.bbOK, Qt::LeftButton);
        });
        w.bbSerieToevoegen->click();
        // The series runs from 12345 up to and including 12349, so five rings join the one the
        // member had. That one, 2000001, stays in row 0 and the series fills rows 1 to 5.
        EXPECT_EQ(rijen(w), 6);
        EXPECT_EQ(cel(w, 1, 2), "AB12345");
        EXPECT_EQ(cel(w, 5, 2), "AB12349");
    });
}

TEST_F(VensterTest, OneVaccinationDateForAllRingsOfTheMember)
{
    msg.expect("Ongeldige datum!!!");
    inVenster([](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0001");
        opModaal<TfmEntingenZetten>([](TfmEntingenZetten &d) {
            EXPECT_EQ(d.lbLidnummer->text(), "1234.0001");
            EXPECT_EQ(d.lbNaam->text(), "Jansen");
            // April has 30 days, so this date is refused although each part could be right by
            // itself.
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
            // Needed for the second ring, which already has a date from the fixture; without the
            // tick only rings without a day get the new one.
            QTest::mouseClick(d.chkEntingenOverschrijven, Qt::LeftButton);
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        });
        w.actie("mnZetEntingen")->trigger();
        EXPECT_EQ(cel(w, 0, 6), "05-06-2024");
        EXPECT_EQ(cel(w, 1, 6), "05-06-2024");
        // The dialog keeps its date and tick.
        opModaal<TfmEntingenZetten>([](TfmEntingenZetten &d) {
            // The year was typed as 24, so what the dialog keeps is the normalised date.
            EXPECT_EQ(d.edEntdatum_JJJJ->text(), "2024");
            EXPECT_TRUE(d.chkEntingenOverschrijven->isChecked());
            d.BitBtn2->click();
        });
        w.actie("mnZetEntingen")->trigger();
    });
    EXPECT_EQ(datum({"1234", "0001", "24", "", "1000001"}), "05/06/2024");
    EXPECT_EQ(veld({"1234", "0001", "24", "", "1000001"}, "Geent"), "True");
    // The dialog works on the chosen member only; the ring of 0002 still has no date.
    EXPECT_EQ(datum({"1234", "0002", "23", "", "2000001"}), "//");
}

TEST_F(VensterTest, SelectionsAreSwitchedForTheTickedFieldsAndRecounted)
{
    inVenster([](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0001");
        opModaal<TfmOnderhoudRingSelecties>([](TfmOnderhoudRingSelecties &d) {
            EXPECT_EQ(d.lbLidnummer->text(), "1234.0001");
            EXPECT_EQ(d.cbHokSelectie[0]->text(), "S1. Vitesse");
            // Ticks all fields and then unticks them again, looking at the last of the ten. The
            // round ends with nothing ticked, so that only the two fields chosen next are
            // switched.
            QTest::mouseClick(d.cbAlleVelden, Qt::LeftButton);
            EXPECT_TRUE(d.cbHokSelectie[9]->isChecked());
            QTest::mouseClick(d.cbAlleVelden, Qt::LeftButton);
            EXPECT_FALSE(d.cbHokSelectie[9]->isChecked());
            QTest::mouseClick(d.cbHokSelectie[1], Qt::LeftButton);
            QTest::mouseClick(d.cbHokSelectie[4], Qt::LeftButton);
            QTest::mouseClick(d.bbVeldenAanzetten, Qt::LeftButton);
        });
        w.actie("mnOnderhoudRingSelecties")->trigger();
        // Both rings of 0001 now carry the selection. A selection that no ring carries is left
        // blank instead of showing 0, as the untouched first one does below.
        EXPECT_EQ(w.lbAantalHokSelectie[1]->text(), "2");
        EXPECT_EQ(w.lbAantalHokSelectie[4]->text(), "2");
        EXPECT_EQ(w.lbAantalHokSelectie[0]->text(), "");
        EXPECT_EQ(w.lbAantalGeent->text(), "1");
        // The ticks of the last use are still there.
        opModaal<TfmOnderhoudRingSelecties>([](TfmOnderhoudRingSelecties &d) {
            EXPECT_TRUE(d.cbHokSelectie[1]->isChecked());
            // No field is ticked here: the ticks kept from the first showing decide what is
            // switched off.
            QTest::mouseClick(d.bbVeldenUitzetten, Qt::LeftButton);
        });
        w.actie("mnOnderhoudRingSelecties")->trigger();
        EXPECT_EQ(w.lbAantalHokSelectie[1]->text(), "");
    });
    // Selectie2 is the field of index 1, as the indexes start at 0. The ring of the other member
    // was not switched on with the rest.
    EXPECT_EQ(veld({"1234", "0002", "23", "", "2000001"}, "Selectie2"), "False");
}

TEST_F(VensterTest, ImportsReorganisationAndTheEntriesOfALaterVersion)
{
    // A clock file with one pigeon of member 0002.
    QString duif(165, ' ');
    // Each replacement is as long as the piece it takes out, so the record keeps its 165
    // characters and the later positions do not shift. The member stands at 7, the year at 20, and
    // series and number together at 22.
    duif.replace(0, 3, "407").replace(7, 8, "12340002").replace(20, 2, "24").replace(22, 10, "ABC2000009");
    writeLines("W12.UDP", {duif});
    // Answers the question for a file name, so that no file dialog has to be driven.
    venster->setBestandKiezer([this]() { return folder.file("W12.UDP"); });
    // One message for each menu entry or button used below, in the same order.
    msg.expect("1 ringen toegevoegd")
        .expect("Reorganisatie voltooid")
        .expect("Tramon is niet gevonden")
        .expect("De functie \"Afdrukken hoklijst van lid\" is nog geen onderdeel van deze versie.")
        .expect("De functie \"Afdrukken entingslijst\" is nog geen onderdeel van deze versie.")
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
        // The reorganisation drops the series ABC, while year and number stay. The line before the
        // reorganisation shows that the import itself had stored it.
        EXPECT_EQ(ringen().last(), "1234.0002 24//2000009");
        // The member's view again.
        EXPECT_EQ(rijen(w), 2);
        // Two of the four rings in the register, so its view is again limited to 0002.
        EXPECT_EQ(hok->recordCount(), 2);

        // Without the read-out program: its entry for all members is off
        // and the one for the member says so.
        EXPECT_FALSE(w.actie("mnImporterenTramon")->isEnabled());
        w.actie("mnImporterenTramonLid")->trigger();
        w.actie("mnAfdrukkenHoklijst")->trigger();
        w.bbAfdrukkenEntingslijst->click();
        w.actie("mnUploadenHoklijsten")->trigger();
    });
}

TEST_F(VensterTest, TheLinkFilesOfTheReadOutProgramAfterItsQuestion)
{
    const QString stamm = folder.file("Tramon/Stamm");
    QString regel(30, ' ');
    // A link line also has fixed places: country and year at 0, the number at 8, the sex at 15 and
    // the chip ring at 20.
    regel.replace(0, 4, "NL24").replace(8, 7, "3000001").replace(15, 1, "V").replace(20, 10, "CHIP300001");
    QDir().mkpath(stamm + "/01234");
    writeLines(stamm + "/01234/S0123400.002", {regel});
    // Set before the window is opened; with it the entry for all members is enabled, unlike in the
    // test above.
    hoofd.SetTramon(folder.file("Tramon"), {}, stamm, true);
    // The first Yes imports for all members. The No that follows ends its import without a result
    // message. The last Yes runs through but finds the ring already stored, hence 0 pigeons.
    msg.expect("Zijn de koppeltabellen van alle liefhebbers bijgewerkt en up-to-date in Tramon?", Msg::Yes)
        .expect(" Toegevoegd 1 liefhebbers met 1 duiven")
        .expect("Is de koppeltabel van deze liefhebber bijgewerkt en up-to-date in Tramon?", Msg::No)
        .expect("Is de koppeltabel van deze liefhebber bijgewerkt en up-to-date in Tramon?", Msg::Yes)
        .expect(" Toegevoegd 1 liefhebbers met 0 duiven");
    inVenster([](TfmHoklijstenOnderhoud &w) {
        kiesLid(w, "0002");
        ASSERT_TRUE(w.actie("mnImporterenTramon")->isEnabled());
        w.actie("mnImporterenTramon")->trigger();
        // The ring of the fixture and the imported one. The import for all members leaves 0002
        // chosen in the window.
        EXPECT_EQ(rijen(w), 2);
        EXPECT_EQ(w.lbNaam->text(), "de Vries");
        w.actie("mnImporterenTramonLid")->trigger();
        w.actie("mnImporterenTramonLid")->trigger();
    });
    EXPECT_EQ(msg.shown()[0].title, "Importeren hoklijsten");
    // The third message is the first question for a single member, after the question and the
    // result for all, and its title differs accordingly.
    EXPECT_EQ(msg.shown()[2].title, "Importeren hoklijst");
    EXPECT_EQ(veld({"1234", "0002", "24", "", "3000001"}, "Chipring"), "CHIP300001");
}
