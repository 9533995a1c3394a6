/*
 * Works through the member administration as a user does: the member list, and the dialogs for
 * editing, renumbering, searching and choosing a club that open from it, then the club list of
 * mode N. A modal dialog holds up the click that opens it, so the steps for that dialog are queued
 * beforehand with bijModaal or opModaal, and the checks after the click run once it is closed.
 * Results are read from the grid, from the member table behind it and from the files written.
 * Expected messages are queued in msg before the action that shows them.
 */
#include "masterdata/ui/fmledenbestand.h"
#include "masterdata/ui/fmledenonderhoud.h"
#include "masterdata/ui/fmlidnummerwijzigingen.h"
#include "masterdata/ui/fmverenigingen.h"
#include "masterdata/ui/fmzoeklid.h"

#include "base/textfile.h"
#include "masterdata/ui/fmversel.h"

#include "bestandsantwoord.h"
#include "guiapp.h"
#include "ledenfixture.h"
#include "modaal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// Runs the steps on the modal dialog that the next action opens.
void bijModaal(std::function<void(QWidget *)> doe)
{
    // A timer of 0 ms fires as soon as an event loop runs, which is the one of the dialog opened
    // next. So this call comes before the click, and the steps have to close the dialog, or the
    // click does not return. The function is moved into the timer because bijModaal itself has
    // returned by then; whatever the steps capture by reference must live until the dialog is
    // closed.
    QTimer::singleShot(0, [doe = std::move(doe)]() {
        QWidget *w = QApplication::activeModalWidget();
        // A failed ASSERT leaves only this lambda; the test that queued it goes on.
        ASSERT_NE(w, nullptr);
        // The offscreen platform does not always hand the activation over
        // from the window below.
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        doe(w);
    });
}

// Types text as a keyboard delivers it, letters outside Latin-1 too (which
// QTest::keyClicks cannot send).
void typ(QWidget *w, const QString &tekst)
{
    for (const QChar c : tekst) {
        // The key is unknown, so the field has only the text of the event to go by.
        QKeyEvent druk(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &druk);
        QKeyEvent los(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &los);
    }
}

QString naamInRaster(QTableView *grid)
{
    // Column 2 holds the name; the row is the current one, whether or not it is painted as
    // selected.
    return grid->model()->index(grid->currentIndex().row(), 2).data().toString();
}

// The names in the rows of the grid that the screen shows selected: read
// from what was painted, so a row left highlighted from before counts.
QStringList getoondGekozen(QTableView *grid)
{
    QWidget *venster = grid->window();
    // Gives a pending repaint the time to reach the screen before it is grabbed.
    QTest::qWait(20);
    const QImage beeld = venster->screen()->grabWindow(venster->winId()).toImage();
    // The colour of an active window. In an inactive one the highlight may be painted differently
    // and no row would match, so the window has to be active here.
    const QColor kleur = grid->palette().color(QPalette::Active, QPalette::Highlight);
    QStringList namen;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const QRect cel = grid->visualRect(grid->model()->index(r, 0));
        // The grab covers the whole window, so the point is converted from the grid's viewport. It
        // lies two pixels inside the right edge of column 0, to hit the background of the cell and
        // not its text.
        const QPoint punt = grid->viewport()->mapTo(venster, QPoint(cel.right() - 2, cel.center().y()));
        if (beeld.pixelColor(punt) == kleur)
            namen << grid->model()->index(r, 2).data().toString();
    }
    return namen;
}

// The texts of column k of a grid, top to bottom.
QStringList kolomTeksten(QTableView *grid, int k)
{
    QStringList uit;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        uit << grid->model()->index(r, k).data().toString();
    return uit;
}

struct LedenDialoogTest : LedenTest
{
    std::unique_ptr<TfmLedenBestand> lijst;

    void SetUp() override
    {
        LedenTest::SetUp();
        // 2222 has no members below and 3333 has one, which gives mode N a club to choose without
        // anyone in it.
        hoofd.SetInkorfVerenigingen({"2222", "3333"});
        // Number 0001 exists in two clubs, so a search by number alone would end at Eerder instead
        // of Jansen. The list runs by club and number: Eerder, Jansen, de Vries, Bakker,
        // Pietersen.
        lid("1111", "0001", "Eerder", "Elders");
        lid("1234", "0001", "Jansen", "Aalten");
        lid("1234", "0007", "de Vries", "Lichtenvoorde");
        lid("1234", "0120", "Bakker", "Aalten");
        lid("3333", "0002", "Pietersen", "Winterswijk");
        lijst = std::make_unique<TfmLedenBestand>(*ctx);
    }

    // Kept apart from SetUp because the mode has to be set before the list is shown.
    void toon()
    {
        lijst->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(lijst.get()));
    }
};

TEST_F(LedenDialoogTest, ModeVFixesTheOwnClubAndPositionsOnEveryDigit)
{
    toon();
    EXPECT_EQ(lijst->edVernum->text(), "1234");
    EXPECT_EQ(naamInRaster(lijst->DBGrid1), "Jansen");
    EXPECT_EQ(lijst->DBGrid1->model()->headerData(10, Qt::Horizontal).toString(), "NOZ");
    // The list moves along with the digits: 01 fits neither 0001 nor 0007, so it comes to 0120,
    // Bakker.
    QTest::keyClicks(lijst->edLidnum, "01");
    EXPECT_EQ(naamInRaster(lijst->DBGrid1), "Bakker");
    QTest::mouseClick(lijst->edVernum, Qt::LeftButton); // opens nothing in mode V
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The quick number box and a click in the grid both choose one whole row:
// the one shown selected is the one Bewerken and Verwijderen act on.
TEST_F(LedenDialoogTest, OneRowIsShownSelectedAndItIsTheOneActedOn)
{
    toon();
    QTableView *grid = lijst->DBGrid1;
    EXPECT_EQ(getoondGekozen(grid), QStringList{"Jansen"});
    QTest::keyClicks(lijst->edLidnum, "0007");
    EXPECT_EQ(getoondGekozen(grid), QStringList{"de Vries"});
    EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
    // As many selected cells as there are columns, together with one selected row, means that the
    // whole row is selected and nothing outside it.
    EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), grid->model()->columnCount());

    // Row 3, counted from zero, is Bakker. The click lands in column 1, and the whole row has to
    // follow.
    const QRect bakker = grid->visualRect(grid->model()->index(3, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, bakker.center());
    EXPECT_EQ(getoondGekozen(grid), QStringList{"Bakker"});
    // Back from the mouse to the number box: the highlight has to leave Bakker and not stay next
    // to the new one.
    lijst->edLidnum->setFocus();
    lijst->edLidnum->clear();
    QTest::keyClicks(lijst->edLidnum, "0001");
    EXPECT_EQ(getoondGekozen(grid), QStringList{"Jansen"});

    // With No the member stays, so the title shows whom the button would have deleted and the edit
    // dialog below can open on the same one.
    msg.expect("Verwijderen?", MessageService::No);
    lijst->bbVerwijderen->click();
    EXPECT_EQ(msg.shown().last().title, "1234.0001 Jansen");
    bijModaal([](QWidget *w) {
        auto *d = qobject_cast<TfmLedenOnderhoud *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->DBEdit3->text(), "Jansen");
        d->BitBtn2->click();
    });
    lijst->bbBewerken->click();
}

// The list behind the member dialog keeps showing its members while the
// dialog is open, for a new member (Alt+T) and for one edited (Alt+E), and
// after it.
TEST_F(LedenDialoogTest, TheListStaysInSightBehindTheMemberDialog)
{
    toon();
    const QStringList leden{"Eerder", "Jansen", "de Vries", "Bakker", "Pietersen"};
    const auto namen = [this]() {
        QTableView *grid = lijst->DBGrid1;
        // The grid may be without a model at that moment; the empty list then fails the comparison
        // instead of crashing the test.
        return grid->model() ? kolomTeksten(grid, 2) : QStringList();
    };
    for (const char letter : {'t', 'e'}) {
        SCOPED_TRACE(letter);
        // Empty until the steps have run, so that a list showing no members is not taken for a
        // dialog that never opened.
        std::optional<QStringList> achter;
        opModaal<TfmLedenOnderhoud>([&](TfmLedenOnderhoud &d) {
            achter = namen();
            d.BitBtn2->click();
        });
        // A button pressed by its key acts a moment later.
        QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return achter.has_value(); }));
        EXPECT_EQ(*achter, leden);
        EXPECT_EQ(namen(), leden);
        // The second key goes to the widget with the focus, which must be in the list again and
        // not in the closed dialog.
        activeer(lijst.get());
    }
}

// Tab goes through the member's fields in the order they stand on the
// screen: the coordinates right after the address, not at the end.
TEST_F(LedenDialoogTest, TabFollowsTheFieldsOfTheMemberDialogDownTheScreen)
{
    toon();
    QStringList bezocht;
    bijModaal([&bezocht](QWidget *w) {
        auto *d = qobject_cast<TfmLedenOnderhoud *>(w);
        ASSERT_NE(d, nullptr);
        // The tour starts at the member number. It is not in the expected names, as each name is
        // noted after a Tab.
        ASSERT_TRUE(d->DBEdit2->hasFocus());
        for (int i = 0; i < 16; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Lets the change of focus be handled before the name of the new field is read.
            QApplication::processEvents();
            bezocht << QApplication::focusWidget()->objectName();
        }
        d->BitBtn2->click();
    });
    lijst->bbBewerken->click();
    // Naam, Adres, Postcode, Woonplaats, Email, Latitude, Longitude,
    // LL_Naam, the telephones, fax, account, notes, then the group boxes.
    EXPECT_EQ(bezocht, (QStringList{"bbLidnummerBewerken", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6", "DBEdit13",
                                    "DBEdit7", "DBEdit8", "DBEdit15", "DBEdit9", "DBEdit10", "DBEdit11", "DBEdit12",
                                    "DBEdit14", "DBMemo1", "chkA_Groep"}));
}

TEST_F(LedenDialoogTest, ModeNPicksTheClubAndShowsItsFirstMember)
{
    // Set before the list is shown, which is when edVernum is expected to be empty instead of
    // 1234.
    hoofd.SetGroep("N");
    toon();
    EXPECT_EQ(lijst->edVernum->text(), "");
    bijModaal([](QWidget *w) {
        auto *kies = qobject_cast<TfmVerSel *>(w);
        ASSERT_NE(kies, nullptr);
        // The two clubs passed to SetInkorfVerenigingen. 1111 and 1234 do have members but are not
        // offered.
        EXPECT_EQ(kies->DBGrid1->model()->rowCount(), 2);
        // One digit is enough: 2 brings the choice to 2222.
        QTest::keyClicks(kies->edVernum, "2");
        kies->BitBtn1->click();
    });
    QTest::mouseClick(lijst->edVernum, Qt::LeftButton);
    EXPECT_EQ(lijst->edVernum->text(), "2222");
    // No member in 2222: the first member of the next club.
    EXPECT_EQ(naamInRaster(lijst->DBGrid1), "Pietersen");
}

TEST_F(LedenDialoogTest, AddEditAndDeleteThroughTheDialogs)
{
    toon();
    bijModaal([](QWidget *w) {
        auto *d = qobject_cast<TfmLedenOnderhoud *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Nieuw lid invoeren");
        EXPECT_EQ(d->dbcVernr->currentText(), "1234");
        EXPECT_TRUE(d->vinkje("OpLedenlijst")->isChecked());
        // A new member's number is typed directly in DBEdit2; the button to change it belongs to
        // an existing member.
        EXPECT_FALSE(d->bbLidnummerBewerken->isVisible());
        QTest::keyClicks(d->DBEdit2, "0009");
        QTest::keyClicks(d->DBEdit3, "Nieuw lid");
        d->vinkje("B_Groep")->click();
        d->BitBtn1->click();
    });
    lijst->bbToevoegen->click();
    ASSERT_TRUE(dm->ZoekLid("1234", "0009"));
    // The boxes ticked for the groups are stored together as letters in one field; only B was
    // ticked.
    EXPECT_EQ(dm->tbLeden.str("Groepen"), "B");
    EXPECT_EQ(naamInRaster(lijst->DBGrid1), "Nieuw lid");

    // Edit: a latitude out of bounds is refused on leaving the field.
    bijModaal([this](QWidget *w) {
        auto *d = qobject_cast<TfmLedenOnderhoud *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Lidgegevens bewerken");
        EXPECT_FALSE(d->dbcVernr->isEnabled());
        d->DBEdit7->setFocus();
        d->DBEdit7->setCursorPosition(0);
        // A coordinate is written as degrees, minutes, seconds and tenths: 4900000 is 49 degrees,
        // below the lowest latitude accepted, and 5158123 is 51 degrees 58 minutes 12.3 seconds.
        QTest::keyClicks(d->DBEdit7, "4900000");
        msg.expect("De waarde voor dit coördinaat is te laag");
        d->DBEdit8->setFocus(Qt::TabFocusReason);
        // The focus has to be back in the refused field once the pending events are handled, or
        // the wrong value could be left behind.
        QApplication::processEvents();
        EXPECT_TRUE(d->DBEdit7->hasFocus());
        d->DBEdit7->clear();
        QTest::keyClicks(d->DBEdit7, "5158123");
        d->DBEdit8->setFocus(Qt::TabFocusReason);
        d->BitBtn1->click();
    });
    lijst->bbBewerken->click();
    ASSERT_TRUE(dm->ZoekLid("1234", "0009"));
    EXPECT_EQ(dm->tbLeden.str("Latitude"), "5158123");

    msg.expect("Verwijderen?", MessageService::Yes);
    lijst->bbVerwijderen->click();
    EXPECT_EQ(msg.shown().last().title, "1234.0009 Nieuw lid");
    EXPECT_FALSE(dm->ZoekLid("1234", "0009"));

    msg.expect("Weet u zeker dat u alle leden wilt verwijderen uit het ledenbestand?", MessageService::No);
    lijst->actie("mnVerwijderenAlleLeden")->trigger();
    // The member added above is gone again, so the five of SetUp are left and No has deleted none
    // of them.
    EXPECT_EQ(dm->tbLeden.recordCount(), 5);
    // The waiting cursor must not stay behind, also when the question is answered with No.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Part of the text is enough for expect; this is the same question as above, now answered with
    // Yes.
    msg.expect("Weet u zeker", MessageService::Yes);
    lijst->actie("mnVerwijderenAlleLeden")->trigger();
    EXPECT_TRUE(dm->tbLeden.isEmpty());
    EXPECT_EQ(lijst->DBGrid1->model()->rowCount(), 0);
}

TEST_F(LedenDialoogTest, ACharacterTheFilesCannotHoldIsRefusedAsItIsTyped)
{
    toon();
    bijModaal([this](QWidget *w) {
        auto *d = qobject_cast<TfmLedenOnderhoud *>(w);
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->DBEdit2, "0009");
        QTest::keyClicks(d->DBEdit3, "Nowak");
        msg.expect(QString::fromUtf8("Het veld Plaats bevat het teken \"Ł\" (U+0141)"));
        typ(d->DBEdit6, QString::fromUtf8("Ł"));
        // Checked before OK is pressed, so the message came from the typing and not from storing
        // the member.
        msg.verify();
        EXPECT_EQ(d->DBEdit6->text(), "");
        // The ó can be held by the files, so not every letter with an accent is refused.
        typ(d->DBEdit6, QString::fromUtf8("Lódz"));
        d->BitBtn1->click();
    });
    lijst->bbToevoegen->click();
    ASSERT_TRUE(dm->ZoekLid("1234", "0009"));
    EXPECT_EQ(dm->tbLeden.str("Plaats"), QString::fromUtf8("Lódz"));
}

TEST_F(LedenDialoogTest, NumberChangeIsStoredByOkAndDroppedByAnnuleren)
{
    toon();
    QTest::keyClicks(lijst->edLidnum, "0007");
    // Annuleren goes first: it has to leave 0007 in place for the second round, which then really
    // renumbers it.
    for (bool opslaan : {false, true}) {
        bijModaal([opslaan, this](QWidget *w) {
            auto *d = qobject_cast<TfmLedenOnderhoud *>(w);
            ASSERT_NE(d, nullptr);
            // Queued from within the steps of the first dialog, so it runs on the second one that
            // bbLidnummerBewerken opens on top of it.
            bijModaal([this](QWidget *w2) {
                auto *wijz = qobject_cast<TfmLidnummerWijzigingen *>(w2);
                ASSERT_NE(wijz, nullptr);
                EXPECT_EQ(wijz->edVernrOud->text(), "1234");
                EXPECT_EQ(wijz->edLidnrOud->text(), "0007");
                EXPECT_EQ(wijz->edVernrNieuw->text(), "1234"); // fixed in mode V
                QTest::keyClicks(wijz->edLidnrNieuw, "00x8");
                msg.expect("Ongeldig lidnummer");
                wijz->bbOK->click();
                // A refused number is wiped from the field and the dialog stays open, so the next
                // number is typed into an empty box.
                EXPECT_EQ(wijz->edLidnrNieuw->text(), "");
                QTest::keyClicks(wijz->edLidnrNieuw, "0008");
                wijz->bbOK->click();
            });
            d->bbLidnummerBewerken->click();
            // The inner OK only fills in the field. The table changes when the member dialog is
            // closed with its own OK, which the two checks after the click tell apart.
            EXPECT_EQ(d->DBEdit2->text(), "0008");
            (opslaan ? d->BitBtn1 : d->BitBtn2)->click();
        });
        lijst->bbBewerken->click();
        EXPECT_EQ(dm->ZoekLid("1234", "0007"), !opslaan);
        EXPECT_EQ(dm->ZoekLid("1234", "0008"), opslaan);
    }
    // Still five: the member was renumbered, not stored a second time beside the old one.
    EXPECT_EQ(dm->tbLeden.recordCount(), 5);
}

TEST_F(LedenDialoogTest, SearchMarksChoosesAndTheListShowsEveryoneAgain)
{
    toon();
    bijModaal([this](QWidget *w) {
        auto *z = qobject_cast<TfmZoekLid *>(w);
        ASSERT_NE(z, nullptr);
        msg.expect("Geen zoekveld opgegeven!");
        // With all search fields empty the search is refused and the dialog stays open.
        z->bbStartZoeken->click();
        // Part of the place is enough and case does not count: aalt finds Jansen and Bakker, both
        // from Aalten.
        QTest::keyClicks(z->edWoonplaats, "aalt");
        QTest::keyClicks(z->edPostcode, "");
        z->edPostcode->setFocus();
        QTest::keyClick(z->edPostcode, Qt::Key_Return);
        EXPECT_EQ(z->StatusBar1[0]->text(), "Zoeken voltooid!");
        EXPECT_EQ(z->StatusBar1[1]->text(), "Aantal gevonden: 2");
        EXPECT_EQ(z->DBGrid1->model()->rowCount(), 2);
        // The second of the two found, Bakker, so that the choice differs from the row the search
        // starts on.
        z->DBGrid1->setCurrentIndex(z->DBGrid1->model()->index(1, 0));
        QTest::keyClick(z->DBGrid1, Qt::Key_Return);
    });
    lijst->bbZoeken->click();
    // Club and member number in one text: 1234 and 0120.
    EXPECT_EQ(lijst->fmZoekLid->GetLidnummer(), "12340120");
    // The search narrows the members down to two; after the choice the list has to show all five
    // again, standing on the chosen one.
    EXPECT_EQ(lijst->DBGrid1->model()->rowCount(), 5);
    EXPECT_EQ(naamInRaster(lijst->DBGrid1), "Bakker");

    // Reopened: the members found last; closed without a choice.
    bijModaal([](QWidget *w) {
        auto *z = qobject_cast<TfmZoekLid *>(w);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->DBGrid1->model()->rowCount(), 2);
        z->reject();
    });
    lijst->bbZoeken->click();
    EXPECT_EQ(lijst->DBGrid1->model()->rowCount(), 5);
}

TEST_F(LedenDialoogTest, ImportExportMarkAndMap)
{
    toon();
    // The answers are given out in this order, one for each time a file is asked for: a good place
    // to save, a folder that does not exist, and the file to import.
    Bestandsantwoorden antwoorden{
        {folder.file("WNAW1234.UDP"), folder.file("geen/map/WNAW1234.UDP"), folder.file("WNAW1234.UDP")}};
    antwoorden.koppel(ctx->bestanden);
    msg.expect("Opslaan bestand is voltooid");
    lijst->actie("mnExporterenUDP")->trigger();
    ASSERT_EQ(antwoorden.gevraagd.size(), 1);
    EXPECT_EQ(antwoorden.gevraagd[0].vraag.soort, Bestandskiezer::Soort::Opslaan);
    EXPECT_EQ(antwoorden.gevraagd[0].vraag.titel, "Opslaan naar bestand");
    EXPECT_EQ(antwoorden.gevraagd[0].start.naam, "WNAW1234.UDP");
    const QStringList regels = readLines(folder.file("WNAW1234.UDP"));
    ASSERT_EQ(regels.size(), 5);
    // The record of Jansen, recognised by the club and number 12340001 at the end of this part.
    EXPECT_EQ(regels[1].left(15), "107123412340001");

    msg.expect("Het bestand kon niet worden opgeslagen!");
    lijst->actie("mnExporterenUDP")->trigger();

    // Importing the file back over changed names, overwriting.
    Table &t = dm->tbLeden;
    ASSERT_TRUE(dm->ZoekLid("1234", "0001"));
    t.edit();
    t.setValue("Naam", "Veranderd");
    t.post();
    msg.expect("Bestaande gegevens overschrijven?", MessageService::Yes);
    lijst->actie("mnImporterenUDP")->trigger();
    // The questions add up: two for saving, and this one for opening at index 2.
    ASSERT_EQ(antwoorden.gevraagd.size(), 3);
    EXPECT_EQ(antwoorden.gevraagd[2].vraag.map, inst->edTramonDir);
    EXPECT_TRUE(antwoorden.gevraagd[2].vraag.filter.contains("W*.UDP"));
    ASSERT_TRUE(dm->ZoekLid("1234", "0001"));
    // The name from the file has replaced Veranderd, so Yes does overwrite a member that already
    // exists.
    EXPECT_EQ(t.str("Naam"), "Jansen");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    lijst->actie("mnOpLedenlijstAan")->trigger();
    for (t.first(); !t.eof(); t.next())
        EXPECT_TRUE(t.boolean("OpLedenlijst"));
    // Marking goes through all members; afterwards the list stands on its first row and not at the
    // end.
    EXPECT_EQ(lijst->DBGrid1->currentIndex().row(), 0);

    QUrl geopend;
    // Takes the place of opening a browser and notes the address. It returns true for opened; the
    // variant below that returns false leads to the message.
    lijst->setOpenAdres([&](const QUrl &url) {
        geopend = url;
        return true;
    });
    // Moves the member table, whose current row is the one bbGoogle takes the coordinates from. De
    // Vries has no usable ones yet, so a message comes and no address is opened.
    ASSERT_TRUE(dm->ZoekLid("1234", "0007"));
    msg.expect("Ongeldige coördinaten");
    lijst->bbGoogle->click();
    EXPECT_EQ(msg.shown().last().title, "Korvel");
    EXPECT_TRUE(geopend.isEmpty());
    t.edit();
    t.setValue("Latitude", "5201000");
    t.setValue("Longitude", "0613000");
    t.post();
    lijst->bbGoogle->click();
    // 5201000 becomes 52 01 00.0 and 0613000 becomes 06 13 00.0, with the spaces encoded as %20.
    EXPECT_EQ(geopend.toString(QUrl::FullyEncoded),
              "https://maps.google.com/maps?q=+52%2001%2000.0,+06%2013%2000.0&hl=nl");
    lijst->setOpenAdres([](const QUrl &) { return false; });
    msg.expect("Bestand niet gevonden!");
    lijst->bbGoogle->click();
}

TEST_F(LedenDialoogTest, ClubListOfModeNIsWrittenOnClose)
{
    QDir().mkpath("Data/Inkorf");
    // 9999 is not among the clubs set for basketing, so it is passed over on reading and is
    // missing from the file written at the end.
    writeLines("Data/Inkorf/Veren.cfg",
               {"2222 Oud                     Eibergen           NPO                 ", "9999 Doet niet mee"});
    hoofd.SetGroep("N");
    Verenigingen v(*dm, hoofd);
    // The table has to exist before the club file can be read into it.
    v.MaakVerenigingenTabel();
    v.LeesVerenigingen("Data/Inkorf/Veren.cfg", 1);

    TfmVerenigingen dlg(*ctx);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(dlg.DBEdit1->text(), "2222");
    // Only queues the choice of a club; it takes effect at the next click on bbToevoegen.
    auto kies = [](const char *nummer) {
        bijModaal([nummer](QWidget *w) {
            auto *k = qobject_cast<TfmVerSel *>(w);
            ASSERT_NE(k, nullptr);
            QTest::keyClicks(k->edVernum, nummer);
            k->BitBtn1->click();
        });
    };
    kies("2222");
    // 2222 was read from the file, so adding it once more is refused and the table keeps its one
    // row.
    msg.expect("Vereniging bestaat al!");
    dlg.bbToevoegen->click();
    kies("3333");
    dlg.bbToevoegen->click();
    EXPECT_EQ(dlg.DBEdit1->text(), "3333");
    QTest::keyClicks(dlg.DBEdit2, "Nieuwe club");
    // Choosing the other row stores what was typed.
    dlg.DBGrid1->setCurrentIndex(dlg.DBGrid1->model()->index(0, 0));
    EXPECT_EQ(dlg.DBEdit1->text(), "2222");
    dlg.DBEdit3->clear();
    QTest::keyClicks(dlg.DBEdit3, "Neede");
    // A place the club list cannot hold keeps the dialog open on OK.
    typ(dlg.DBEdit4, QString::fromUtf8(" Łódź"));
    msg.expect(QString::fromUtf8("Het veld Organisatie bevat het teken \"Ł\""));
    dlg.BitBtn1->click();
    msg.verify();
    // The refused character stops the OK as a whole, so the dialog stays open for a correction.
    EXPECT_TRUE(dlg.isVisible());
    dlg.DBEdit4->setText("NPO");
    dlg.BitBtn1->click();
    EXPECT_FALSE(dlg.isVisible());
    // The changed place is in the file, and the new club has its empty fields filled up with
    // spaces to the full 68 characters.
    EXPECT_EQ(readLines("Data/Inkorf/Veren.cfg"),
              (QStringList{"2222 Oud                     Neede              NPO                 ",
                           QString("3333 Nieuwe club").leftJustified(68)}));
}

} // namespace
