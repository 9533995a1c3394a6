/*
 * Runs the main window through its actions, mode buttons and toolbar, and checks titles, status
 * panels, tables and message texts. The fixture builds a new window for each test. A test that
 * needs the start-up sequence either calls FormActivate directly or shows the window and lets the
 * first events or the first click set it off. Modal dialogs hold up the code that opens them, so
 * the tests queue a zero timer beforehand that inspects and closes the dialog from inside its own
 * event loop. Messages are announced to msg before the step that raises them.
 */
#include "app/ui/fmhoofd.h"
#include "masterdata/ui/fmafstandenliefhebber.h"
#include "masterdata/ui/fmlossingen.h"

#include "base/filenames.h"
#include "base/launcher.h"
#include "base/textfile.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/hoofdmodus.h"
#include "frame/instellingen.h"
#include "frame/sjabloon.h"

#include "guiapp.h"
#include "programmamap_fixture.h"
#include "standin.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

struct MainWindowTest : ProgrammamapTest
{
    // Freed with the fixture object, after TearDown has run but before the members of the base
    // fixture are destroyed.
    std::unique_ptr<TfmHoofd> venster;

    // The marker's name follows the clock, Ctrl2025 in the year 2025, so the tests keep working
    // when the year changes.
    void SetUp() override
    {
        ProgrammamapTest::SetUp();
        // The season's marker is there: no old-flights warning.
        writeLines(QString("Ctrl%1").arg(QDate::currentDate().year()), {"x"});
        venster = std::make_unique<TfmHoofd>(*ctx);
        // Tests that want the program to stay running put the calculator in this same folder
        // before the start-up; without it the sequence asks for the end of the program.
        venster->bediening().setProgrammaBestandenMap(folder.file("elders"));
    }

    // The title of the dialog that the menu item shows, closed at once.
    QString titelVan(const char *menu) { return titelVan(venster->actie(menu)); }
    // The timer has to be set before trigger(), which returns only when the dialog is closed. The
    // action must therefore open a modal dialog: the lambda refers to a local that lives only
    // until this method returns. The assertion inside leaves the lambda, not the calling test.
    QString titelVan(QAction *actie)
    {
        QString getoond;
        QTimer::singleShot(0, [&]() {
            QWidget *dlg = QApplication::activeModalWidget();
            ASSERT_NE(dlg, nullptr);
            getoond = dlg->windowTitle();
            dlg->close();
        });
        actie->trigger();
        return getoond;
    }
};

TEST_F(MainWindowTest, StartUpShowsTheClubAndEndsWithoutTheCalculator)
{
    // The missing update program is silent where the platform has none.
    msg.expect("Het bestand \"Herlei\" ontbreekt!");
    EXPECT_EQ(venster->windowTitle(), "Verenigingsprogramma Tordel");
    venster->FormActivate();
    // After the version come 14 spaces, then the club number, name and place, two spaces apart.
    // The name and place also fill panels 1 and 2.
    EXPECT_EQ(venster->windowTitle(),
              "Tordel Verenigingsprogramma Versie: 25.06" + QString(14, ' ') + "1234  De Zwaluw  Aalten");
    EXPECT_EQ(venster->statusPanelen[0]->text(), "Versie 25.06");
    EXPECT_EQ(venster->statusPanelen[1]->text(), "De Zwaluw");
    EXPECT_EQ(venster->statusPanelen[2]->text(), "Aalten");
    // No calculator was put in the folder, so the end is requested, yet the panels are filled and
    // the members table is open.
    EXPECT_TRUE(venster->IsEindeGevraagd());
    EXPECT_EQ(venster->edVlucht->text(), "");
    EXPECT_TRUE(dm->tbLeden.isOpen());
    // Mode V: the clubs item is off, the group button hidden.
    EXPECT_FALSE(venster->actie("mnVerenigingen")->isEnabled());
    EXPECT_FALSE(venster->actie("toolbutGroepen")->isVisible());
    EXPECT_TRUE(venster->actie("toolbutUDPuitNIC")->isVisible());
}

// The calculator where the start looks for it, so that the start-up
// sequence does not end the program.
void rekenprogrammaIn(const QString &map)
{
    maakStandIn(map, "Herlei", "exit 0");
}

// Counts the paint events of a widget.
struct Tekenteller : QObject
{
    int keer = 0;
    // A filter sees the event before the widget does, so the count is already raised when the
    // drawing itself begins.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++keer;
        // False passes the event on; with true the widget would never paint.
        return false;
    }
};

// Shown, the window is drawn first; then the start work (the settings) and
// the start-up sequence run, in that order, once.
TEST_F(MainWindowTest, ShowingRunsTheStartUpAfterTheWindowIsDrawn)
{
    msg.allowAll();
    rekenprogrammaIn(folder.file("elders"));
    Tekenteller teller;
    venster->installEventFilter(&teller);
    std::vector<std::string> volgorde;
    // The entry is chosen when the work runs, so it records whether a paint event had come by
    // then. The members table must still be closed at this point.
    venster->setStartwerk([&]() {
        volgorde.push_back(teller.keer > 0 ? "werk na tekenen" : "werk voor tekenen");
        EXPECT_FALSE(dm->tbLeden.isOpen());
    });
    venster->setNaStart([&]() { volgorde.push_back(dm->tbLeden.isOpen() ? "opgestart" : "niet opgestart"); });
    venster->show();
    // show() itself runs neither callback; they wait for the event loop.
    EXPECT_TRUE(volgorde.empty());
    // Ten seconds at most, so a callback that never comes fails the comparison below instead of
    // hanging the test.
    QDeadlineTimer tijd(10000);
    while (volgorde.size() < 2 && !tijd.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // One more round of events: a second run of either callback would add a third entry and break
    // the comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(volgorde, (std::vector<std::string>{"werk na tekenen", "opgestart"}));
    EXPECT_EQ(venster->statusPanelen[1]->text(), "De Zwaluw");
    EXPECT_FALSE(venster->IsEindeGevraagd());
}

// A command given between the showing and the first drawing finds the
// start-up sequence done: it runs first.
TEST_F(MainWindowTest, ACommandBeforeTheFirstDrawingRunsTheStartUpFirst)
{
    msg.allowAll();
    rekenprogrammaIn(folder.file("elders"));
    bool startwerk = false;
    venster->setStartwerk([&]() { startwerk = true; });
    QStringList gezien;
    // The probe takes the place of the button's own command and notes three results of the
    // start-up: the work done, the table open and the club name shown.
    venster->setCommando("ToolButton1", [&]() {
        gezien << (startwerk ? "werk" : "geen werk") << (dm->tbLeden.isOpen() ? "open" : "dicht")
               << venster->statusPanelen[1]->text();
    });
    venster->show();
    QToolBar *balk = venster->findChild<QToolBar *>("ToolBar1");
    ASSERT_NE(balk, nullptr);
    // No events are processed between show() and this click, so the click comes before the first
    // drawing.
    QTest::mouseClick(balk->widgetForAction(venster->actie("ToolButton1")), Qt::LeftButton);
    EXPECT_EQ(gezien, QStringList({"werk", "open", "De Zwaluw"}));
    // The mode buttons likewise; the sequence ran once.
    startwerk = false;
    // The flag was set back to false, so a second run of the start work would turn it true again.
    QTest::mouseClick(venster->modusKnop("spbGroepA"), Qt::LeftButton);
    EXPECT_EQ(hoofd.GetGroep(), "A");
    EXPECT_FALSE(startwerk);
}

// Whatever the engine of a command throws, a library's exception too, ends
// that command with its words in the error box, and the program goes on: the
// next command runs.
TEST_F(MainWindowTest, ACommandEndedByAnyExceptionSaysSoAndTheProgramGoesOn)
{
    msg.allowAll();
    rekenprogrammaIn(folder.file("elders"));
    // Each row holds a name for the trace, a thrower and the start of the expected message. The
    // thrown 42 does not derive from std::exception, so only a catch-all can deal with it.
    const struct
    {
        const char *naam;
        std::function<void()> gooi;
        QString gezegd;
    } gevallen[] = {
        {"the C++ library's file system",
         []() {
             throw std::filesystem::filesystem_error("Cannot convert character sequence",
                                                     std::make_error_code(std::errc::illegal_byte_sequence));
         },
         "De bewerking is afgebroken door een fout van het systeem: de naam bevat tekens die het systeem niet kan "
         "omzetten."},
        {"a runtime error", []() { throw std::runtime_error("kapot"); },
         "De bewerking is afgebroken door een onverwachte fout:\n\nkapot"},
        {"no memory", []() { throw std::bad_alloc(); }, "Er is niet genoeg geheugen voor deze bewerking."},
        {"of no known kind", []() { throw 42; }, "De bewerking is afgebroken door een onbekende fout."},
    };
    venster->show();
    QToolBar *balk = venster->findChild<QToolBar *>("ToolBar1");
    ASSERT_NE(balk, nullptr);
    QWidget *knop = balk->widgetForAction(venster->actie("ToolButton1"));
    // The first click runs the start-up sequence as well.
    int gedaan = 0;
    const auto werkt = [&]() { ++gedaan; };
    venster->setCommando("ToolButton1", werkt);
    QTest::mouseClick(knop, Qt::LeftButton);
    ASSERT_EQ(gedaan, 1);
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        venster->setCommando("ToolButton1", g.gooi);
        // Counted after the first click, so messages from the start-up do not disturb the check
        // for exactly one new message.
        const qsizetype eerder = msg.shown().size();
        QTest::mouseClick(knop, Qt::LeftButton);
        ASSERT_EQ(msg.shown().size(), eerder + 1);
        EXPECT_TRUE(msg.shown().last().text.startsWith(g.gezegd)) << msg.shown().last().text.toStdString();
        EXPECT_EQ(msg.shown().last().title, "Fout!");
        EXPECT_EQ(msg.shown().last().kind, MessageService::Kind::Error);
    }
    venster->setCommando("ToolButton1", werkt);
    QTest::mouseClick(knop, Qt::LeftButton);
    EXPECT_EQ(gedaan, 2);
}

// An error in the start work ends the program with its message, before the
// tables are opened, and no command runs after it.
TEST_F(MainWindowTest, AStartWorkErrorEndsTheProgram)
{
    msg.expect("Kosten.cfg is niet leesbaar");
    venster->setStartwerk([]() { throw FileError(QStringLiteral("Kosten.cfg is niet leesbaar")); });
    venster->show();
    // This click sets off the start-up, which fails; the switch to A is dropped and the group
    // stays V.
    QTest::mouseClick(venster->modusKnop("spbGroepA"), Qt::LeftButton);
    EXPECT_TRUE(venster->IsEindeGevraagd());
    EXPECT_TRUE(venster->IsStartMislukt());
    EXPECT_FALSE(dm->tbLeden.isOpen());
    EXPECT_EQ(hoofd.GetGroep(), "V");
}

TEST_F(MainWindowTest, ModeButtonsSwitchTheMenus)
{
    msg.allowAll();
    venster->FormActivate();
    venster->modusKnop("spbGroepA")->click();
    EXPECT_EQ(hoofd.GetGroep(), "A");
    EXPECT_FALSE(venster->actie("mnVluchten")->isVisible());
    EXPECT_TRUE(venster->actie("toolbutGroepen")->isVisible());
    // The group results form switches the mode through the program state.
    hoofd.KiesGroep("V");
    // The change was made in hoofd, not with a button, so the window has to follow the program
    // state.
    EXPECT_TRUE(venster->actie("mnVluchten")->isVisible());
    EXPECT_TRUE(venster->actie("mnTramon")->isEnabled());
    // Only a ZLU club sees the ZLU mode.
    EXPECT_FALSE(venster->modusKnop("spbZLU")->isVisibleTo(venster.get()));
    EXPECT_FALSE(venster->actie("mnTotaalstaatZLU")->isVisible());
}

TEST_F(MainWindowTest, GroupSelectionWithoutAFlightSaysSo)
{
    msg.expect("Er is geen vlucht geselecteerd!!");
    venster->actie("toolbutGroepen")->trigger();
}

TEST_F(MainWindowTest, InfoShowsTheAboutBox)
{
    QString versie;
    QTimer::singleShot(0, [&]() {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Info");
        // Read while the box is still open, and compared after trigger() has returned.
        versie = box->findChild<QLabel *>("lbVersie")->text();
        box->findChild<QPushButton *>("bbOK")->click();
    });
    venster->actie("mnInfo")->trigger();
    EXPECT_EQ(versie, "Versie 25.06");
}

TEST_F(MainWindowTest, MembersAndClubsOpenWhereTheMenuPutsThem)
{
    msg.allowAll();
    venster->FormActivate();
    for (const char *commando : {"mnLedenadministratie", "ToolButton1"}) {
        QString titel;
        QTimer::singleShot(0, [&]() {
            QWidget *d = QApplication::activeModalWidget();
            ASSERT_NE(d, nullptr);
            titel = d->windowTitle();
            static_cast<QDialog *>(d)->accept();
        });
        venster->actie(commando)->trigger();
        EXPECT_EQ(titel, "Ledenbestand") << commando;
    }
    // The clubs dialog writes Veren.cfg here, relative to the current directory.
    QDir().mkpath("Data/Inkorf");
    venster->KiesGroep("N");
    // Triggering a disabled action does nothing, so without this check the dialog would simply not
    // open.
    ASSERT_TRUE(venster->actie("mnVerenigingen")->isEnabled());
    QString titel;
    QTimer::singleShot(0, [&]() {
        QWidget *d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        titel = d->windowTitle();
        static_cast<QDialog *>(d)->accept();
    });
    venster->actie("mnVerenigingen")->trigger();
    EXPECT_EQ(titel, "Verenigingen");
    EXPECT_TRUE(QFile::exists("Data/Inkorf/Veren.cfg")); // written on close
}

TEST_F(MainWindowTest, DistanceCardsOpenFromTheirMenu)
{
    const std::pair<const char *, const char *> kaarten[] = {
        {"mnAfstandenkaartLosplaats", "Afstandenkaart per losplaats"},
        {"mnAfstandenkaartLiefhebber", "Afstandenkaart per liefhebber"}};
    for (const auto &[menu, titel] : kaarten)
        EXPECT_EQ(titelVan(menu), titel) << menu;
    // The form can still be reached after its dialog is closed, and its club box stands on the
    // club's own number.
    QComboBox *clubs = venster->fmAfstandenLiefhebber().findChild<QComboBox *>("cbVernum");
    ASSERT_NE(clubs, nullptr);
    EXPECT_EQ(clubs->currentText(), "1234");
}

TEST_F(MainWindowTest, SplitAndCopyOpenOnTheCurrentFlight)
{
    const std::pair<const char *, const char *> dialogen[] = {
        {"mnSplitsVlucht", "Splits vlucht in oud en jong"}, {"mnCopieerVlucht", "Kopieer vlucht naar nieuwe vluchtcode"}};
    hoofd.SetVluchtcode("A07");
    for (const auto &[menu, titel] : dialogen) {
        // Announced anew in each pass, as both dialogs look up A07. They still open when it is not
        // found.
        msg.expect("Vlucht A07 niet gevonden");
        EXPECT_EQ(titelVan(menu), titel) << menu;
    }
    // The releases dialog copies through the same dialog.
    msg.expect("Vlucht  niet gevonden");
    // The two spaces in the expected text surround an empty flight code: this route does not take
    // up the A07 set above.
    EXPECT_EQ(titelVan(venster->fmLossingen()->mnCopieerVlucht), "Kopieer vlucht naar nieuwe vluchtcode");
}

TEST_F(MainWindowTest, WheelOverAFocusedGridMovesOneRow)
{
    // Rows 0 to 4; starting at row 2 leaves room to move both ways.
    QStandardItemModel model(5, 1);
    QTableView grid;
    grid.setModel(&model);
    QLineEdit edit;
    grid.show();
    edit.show();
    MuiswielFilter filter;
    QApplication::instance()->installEventFilter(&filter);
    grid.setCurrentIndex(model.index(2, 0));
    grid.setFocus();
    // Two windows are shown, and focusWidget() follows the active one, so the grid's window is
    // made active explicitly.
    QApplication::setActiveWindow(&grid);
    ASSERT_EQ(QApplication::focusWidget(), &grid);

    // One notch of a common wheel is 120, positive for up. sendEvent delivers at once, so the row
    // can be read straight after the call.
    auto wheel = [&](QWidget *target, int delta) {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    };
    // The event goes to the viewport, while the focus is on the grid around it. The row runs from
    // 2 to 3, back through 2 to 1, and a delta of 0 leaves it at 1.
    wheel(grid.viewport(), -120);
    EXPECT_EQ(grid.currentIndex().row(), 3);
    wheel(grid.viewport(), 120);
    wheel(grid.viewport(), 120);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    wheel(grid.viewport(), 0);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    QApplication::instance()->removeEventFilter(&filter);
}

} // namespace
