// The basketing list and its dialogs on the screen (offscreen): opened from
// the main window for the example club, typed into, saved, and read back
// after a restart.
#include "entry/ui/fminkorflijst.h"

#include "app/ui/fmhoofd.h"
#include "entry/ui/fmduiftoevoegen.h"
#include "entry/ui/fmklokkenond.h"
#include "entry/ui/fmondinko2.h"
#include "masterdata/ui/fmlidsel.h"
#include "masterdata/ui/fmvlusel.h"
#include "udp/tudp.h"
#include "udp/ui/fmzoekudp.h"

#include "base/filenames.h"
#include "base/recordingpainter.h"
#include "base/textfile.h"
#include "base/ui/sharedprinter.h"
#include "entry/ui/fmringselect.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"

#include "contextfixture.h"
#include "modaal.h"
#include "schermcontrole.h"
#include "standin.h"
#include "tabelrijen.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <type_traits>

namespace {

// The example club of a first start (korvel-prepare): members 0001-0005 of
// club 1234, release A01 of this year from Quievrain, to which the master
// clock's moments are added.
struct VoorbeeldclubTest : ContextTest
{
    // A separate program fills the folder, and an exit code other than 0 fails the set-up.
    void vulMap() override { ASSERT_EQ(QProcess::execute(QStringLiteral(KORVEL_PREPARE), {folder.path()}), 0); }

    void SetUp() override
    {
        ContextTest::SetUp();
        ASSERT_TRUE(hoofd.LeesInstallatie());
        HoofdBediening(*ctx).OpenTabellen();
        Table &l = dm->tbLossingen;
        ASSERT_TRUE(l.findKey({"A01"}));
        // These moments come back in the clock dialog: the master clock set on 1 May at 18:00
        // shows as "01-05   18:00", and the unset hour of 2 May is proposed as "20:00:00".
        l.edit();
        for (const auto &[veld, waarde] : {std::pair{"Aanslag1Dag", "01"},
                                           {"Aanslag1Maand", "05"},
                                           {"Aanslag1Uur", "18"},
                                           {"Aanslag1Minuut", "00"},
                                           {"Afslag1Dag", "02"},
                                           {"Afslag1Maand", "05"},
                                           {"Afslag1Uur", "20"},
                                           {"Afslag1Minuut", "00"}})
            l.setValue(veld, waarde);
        l.post();
        hoofd.SetVluchtcode("A01");
    }

    // The shared objects of a new run over the same folder.
    void herstart()
    {
        // The objects go in the reverse order of their making: ctx refers to inst and dm, and inst
        // refers to dm. A window made with the old ctx must be gone before this is called.
        ctx.reset();
        inst.reset();
        dm.reset();
        dm = std::make_unique<TDM>(msg);
        inst = std::make_unique<Instellingen>(*dm, msg, modus);
        ctx = std::make_unique<AppContext>(AppContext{msg, *dm, hoofd, *inst, launcher});
        HoofdBediening(*ctx).OpenTabellen();
    }

    // The four flight tables, each row as one line of its fields.
    struct Vlucht
    {
        // The rows are copied as text, so a snapshot outlives the tables it was read from, which
        // herstart replaces.
        QStringList udp1, udp2, udp3, udp4;
        bool operator==(const Vlucht &) const = default;
    };
    // A QVariantMap runs through its keys in sorted order, so the same row gives the same line in
    // each run. Fields are separated by a space, which is why tests look for "Mee=12 " with the
    // space behind it: without it "Mee=123" would match too.
    static QStringList regels(Table &t)
    {
        QStringList out;
        for (const QVariantMap &rij : tabelRijen(t)) {
            QStringList velden;
            for (auto it = rij.cbegin(); it != rij.cend(); ++it)
                velden << it.key() + "=" + it.value().toString();
            out << velden.join(' ');
        }
        return out;
    }
    Vlucht vlucht() { return {regels(dm->tbUDP1), regels(dm->tbUDP2), regels(dm->tbUDP3), regels(dm->tbUDP4)}; }
};

void wachtOpActivering(TfmInkorfLijst &lijst)
{
    // An active window is not yet a ready one: the form reports the end of its own activation
    // through IsGeactiveerd. An ASSERT that fails in here leaves just this helper, not the test
    // that called it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lijst));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lijst.IsGeactiveerd(); }));
}

// Types into a cell of the level grid as a user does (the first key opens
// the editor) and leaves the editor open, as a user who goes on with a
// button that takes no focus.
void typOpen(TfmInkorfLijst &lijst, int rij, int niveau, const QString &tekst)
{
    QTableView *grid = lijst.StringGrid1;
    grid->setFocus();
    // Rows and levels count from 1 here and in NiveauRaster, the model from 0.
    grid->setCurrentIndex(grid->model()->index(rij - 1, niveau - 1));
    QTest::keyClicks(grid, tekst.left(1));
    // The first key goes to the grid and opens the editor, which then has the focus and takes the
    // rest. If the focus is still on the grid, no editor was opened and the remaining keys would
    // go astray.
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClicks(editor, tekst.mid(1));
}

// The same, closed with Enter.
void typInRaster(TfmInkorfLijst &lijst, int rij, int niveau, const QString &tekst)
{
    typOpen(lijst, rij, niveau, tekst);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The delegate commits and closes the editor from the event loop.
    QCoreApplication::processEvents();
    // This looks at the cell on the screen; the flight table gets the row later, when the grid is
    // left or a command stores it.
    EXPECT_EQ(lijst.StringGrid1->model()->index(rij - 1, niveau - 1).data().toString(), tekst);
}

// Adds a participant through the participant dialog.
void voegDeelnemerToe(TfmInkorfLijst &lijst, const QString &lidnr, const QString &aantal, QList<int> niveaus)
{
    // The handler has to be in place before the button is clicked below, because the click returns
    // when the dialog has been closed again.
    opModaal<TfmOndInko2>([=](TfmOndInko2 &d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_EQ(d.edVernum->text(), "1234") << "mode V: the own club";
        EXPECT_TRUE(d.edLidnum->hasFocus())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none")
            << " active "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
        // The dialog remembers the ticks of the time before, so each of the fourteen boxes is set,
        // also those that must be off. Levels count from 1 and the boxes from 0.
        for (int k = 0; k < 14; ++k)
            d.chkMee[k]->setChecked(niveaus.contains(k + 1));
        // This tick is what the tests find back as "Uitslagen=1" at level 1.
        d.chkUits[0]->setChecked(true);
        d.edLidnum->setFocus();
        // The number is typed key by key, as it is the fourth character that starts the member
        // check and moves the focus to the number of pigeons.
        QTest::keyClicks(d.edLidnum, lidnr);
        EXPECT_TRUE(d.edAantalDuiven->hasFocus()) << "the fourth character moves on";
        QTest::keyClicks(d.edAantalDuiven, aantal);
        d.bbOK->click();
    });
    lijst.bbInkorflijstToevoegen->click();
    // The list must be the active window again before a caller types into it or checks its focus.
    activeer(&lijst);
}

TEST_F(VoorbeeldclubTest, ABasketingListTypedInTheWindowSurvivesARestart)
{
    // Stands outside the block because it is compared after the restart. The main window lives
    // inside the block, so that it is gone before herstart deletes the context it was given.
    Vlucht opgeslagen;
    {
        TfmHoofd venster(*ctx);
        opModaal<TfmInkorfLijst>([&](TfmInkorfLijst &lijst) {
            wachtOpActivering(lijst);
            EXPECT_EQ(lijst.edVlucht->text().left(14), "A01 Quievrain ");
            EXPECT_TRUE(lijst.isMaximized());

            voegDeelnemerToe(lijst, "0001", "12", {1, 2, 3});
            EXPECT_EQ(lijst.edLiefhebberNaam->text(), "Jansen, H.");
            EXPECT_EQ(lijst.PageControl1->currentWidget(), lijst.tbAantallen);
            // The number basketed is filled in at the ticked levels; column 2 is level 3, the last
            // of the three ticked.
            EXPECT_EQ(lijst.StringGrid1->model()->index(0, 2).data().toString(), "12");
            typInRaster(lijst, NiveauRaster::RijPoule(1), 1, "10");
            typInRaster(lijst, NiveauRaster::RijPoule(2), 1, "6");

            // Leaving the grid stores it; the clock and pigeon dialogs add to
            // the participant.
            QTabBar *tabs = lijst.PageControl1->tabBar();
            // The tab is clicked with the mouse, so that the grid is left as a user leaves it.
            // Three rows in tbUDP2 answer to the three ticked levels.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            EXPECT_EQ(lijst.PageControl1->currentWidget(), lijst.tbDuiven);
            EXPECT_EQ(tabelRijen(dm->tbUDP2).size(), 3) << "leaving the grid stored it";
            opModaal<TfmKlokkenOnd>([](TfmKlokkenOnd &k) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(&k));
                EXPECT_EQ(k.edKloknummer->text(), "1");
                EXPECT_EQ(k.cbxMKAanslag->currentText(), "01-05   18:00");
                EXPECT_EQ(k.mskLKAfslag->text(), "20:00:00");
                // The proposed time is selected first so that the typed digits replace it. The
                // field shows colons, but the table holds the bare "200012".
                k.mskLKAfslag->selectAll();
                QTest::keyClicks(k.mskLKAfslag, "200012");
                k.bbOK->click();
            });
            QTest::mouseClick(lijst.bbKlokToevoegen, Qt::LeftButton);
            activeer(&lijst);
            opModaal<TfmDuifToevoegen>([](TfmDuifToevoegen &d) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                EXPECT_EQ(d.edGetekende->selectedText(), "1");
                QTest::keyClick(d.edGetekende, Qt::Key_Return);
            });
            lijst.bbDuifToevoegen->click();
            activeer(&lijst);
            EXPECT_EQ(lijst.DBGrid2->model()->rowCount(), 1);

            voegDeelnemerToe(lijst, "0002", "5", {1});
            EXPECT_EQ(lijst.DBGrid1->model()->rowCount(), 2);
            lijst.bbOK->click();
        });
        venster.actie("mnInkorfLijsten")->trigger();
        EXPECT_TRUE(QFile::exists("Data/QXDNA01"));
        // What the stored file gives back in this run.
        opModaal<TfmInkorfLijst>([&](TfmInkorfLijst &lijst) {
            wachtOpActivering(lijst);
            opgeslagen = vlucht();
            lijst.bbOK->click();
        });
        venster.actie("toolbutInkorfLijsten")->trigger();
    }

    ASSERT_EQ(opgeslagen.udp1.size(), 2);
    for (const char *veld : {"Lidnummer=12340001 ", "Mee=12 ", "Naam=Jansen, H. "})
        EXPECT_TRUE(opgeslagen.udp1[0].contains(veld)) << veld << " in " << opgeslagen.udp1[0].toStdString();
    ASSERT_EQ(opgeslagen.udp3.size(), 1);
    EXPECT_TRUE(opgeslagen.udp3[0].contains("LKAfslagtijd=200012")) << opgeslagen.udp3[0].toStdString();
    ASSERT_EQ(opgeslagen.udp4.size(), 1);
    ASSERT_FALSE(opgeslagen.udp2.isEmpty());
    const QString niveau1 = opgeslagen.udp2[0];
    for (const char *veld : {"Lidnummer=12340001 ", "Niveau=1 ", "P1=10 ", "P2=6 ", "Uitslagen=1"})
        EXPECT_TRUE(niveau1.contains(veld)) << veld << " in " << niveau1.toStdString();

    TUdp udp(*ctx);
    // The file is also read without the window, to see that it is complete and correct by itself.
    // InitLezen comes before each LeesUDP.
    udp.InitLezen();
    ASSERT_TRUE(udp.LeesUDP("Data/QXDNA01"));
    EXPECT_EQ(udp.GetStatus(), "Bestand is correct");

    // LeesUDP has just filled the flight tables. The restart replaces them by empty ones, so what
    // the window shows next can have come from the file alone.
    herstart();
    EXPECT_TRUE(tabelRijen(dm->tbUDP1).isEmpty()) << "a new run starts with empty flight tables";
    TfmInkorfLijst lijst(*ctx);
    lijst.SetVluchtcode("A01");
    lijst.show();
    wachtOpActivering(lijst);
    const Vlucht terug = vlucht();
    // The tables are compared one by one, so a failure tells which of the four differs.
    EXPECT_EQ(terug.udp1, opgeslagen.udp1);
    EXPECT_EQ(terug.udp2, opgeslagen.udp2);
    EXPECT_EQ(terug.udp3, opgeslagen.udp3);
    EXPECT_EQ(terug.udp4, opgeslagen.udp4);
    EXPECT_EQ(lijst.edLiefhebberNaam->text(), "Jansen, H.");
    EXPECT_EQ(lijst.StringGrid1->model()->index(NiveauRaster::RijPoule(2) - 1, 0).data().toString(), "6");
    lijst.close();
}

// ---- The form's own behaviour ------------------------------------------------------------

struct InkorfSchermTest : VoorbeeldclubTest
{
    // Being a member of the derived struct, the window is destroyed before the context and tables
    // in the base, which it uses.
    std::unique_ptr<TfmInkorfLijst> lijst;

    void SetUp() override
    {
        VoorbeeldclubTest::SetUp();
        // The window is made but not shown, so that a test can still change settings, releases or
        // the flight before toon.
        lijst = std::make_unique<TfmInkorfLijst>(*ctx);
    }
    void TearDown() override
    {
        // The pointer is null when a test has deleted the window itself.
        if (lijst && lijst->isVisible())
            lijst->close();
    }
    void toon()
    {
        lijst->SetVluchtcode("A01");
        lijst->show();
        wachtOpActivering(*lijst);
    }
};

TEST_F(InkorfSchermTest, TheGridIsStoredWhenItLosesTheFocus)
{
    toon();
    // Without a participant the level grid has nothing to belong to: a click in it gives this
    // message and moves the focus to the button that adds one.
    msg.expect("Eerst lidnummer inbrengen");
    QTest::mouseClick(lijst->StringGrid1->viewport(), Qt::LeftButton, {},
                      lijst->StringGrid1->visualRect(lijst->StringGrid1->model()->index(0, 0)).center());
    EXPECT_TRUE(lijst->bbInkorflijstToevoegen->hasFocus());

    voegDeelnemerToe(*lijst, "0003", "10", {});
    // The participant has 10 pigeons. A higher number at level 1 is accepted and raises the number
    // basketed to 12, but the row and the new number are stored when the focus goes to the
    // participant list.
    typInRaster(*lijst, NiveauRaster::RijGezet, 1, "12");
    EXPECT_TRUE(tabelRijen(dm->tbUDP2).isEmpty());
    lijst->DBGrid1->setFocus();
    ASSERT_EQ(tabelRijen(dm->tbUDP2).size(), 1);
    EXPECT_EQ(lijst->DBGrid1->model()->index(0, 1).data().toString(), "12") << "level 1 raised the number";

    // A refused cell: the message, the cell corrected, the row stored.
    typInRaster(*lijst, NiveauRaster::RijGezet, 2, "13");
    // Level 2 cannot raise the number: 13 is more than the 12 basketed, so the cell is put back to
    // 12.
    msg.expect("Aantal duiven gezet voor niveau 2 is groter dan aantal ingekorfd!");
    lijst->DBGrid1->setFocus();
    EXPECT_EQ(lijst->StringGrid1->model()->index(0, 1).data().toString(), "12");
}

// A secretary goes from participant to participant through the tool buttons
// (which take no focus) and never leaves the level grid by the focus, with a
// cell still open at times: every participant's levels reach the flight
// tables and the stored file.
TEST_F(InkorfSchermTest, EveryParticipantCommandStoresTheGridFirst)
{
    toon();
    // niveau reads the stored row of a participant and level, cel the text on the screen. The test
    // needs both, because the screen may show a value that has not reached the table.
    const auto niveau = [this](const char *lidnr, int n) { return tabelRij(dm->tbUDP2, {lidnr, n}); };
    const auto cel = [this](int rij, int n) {
        return lijst->StringGrid1->model()->index(rij - 1, n - 1).data().toString();
    };

    voegDeelnemerToe(*lijst, "0001", "4", {1, 2});
    EXPECT_EQ(cel(NiveauRaster::RijGezet, 2), "4");
    // The editor stays open and the add button is pressed with click(), which moves no focus. The
    // command itself must therefore commit the cell and store the grid before it goes to another
    // participant.
    typOpen(*lijst, NiveauRaster::RijPoule(1), 1, "3");
    voegDeelnemerToe(*lijst, "0002", "3", {1});
    EXPECT_EQ(lijst->Lijst().GetLidnummer(), "12340002");
    EXPECT_EQ(niveau("12340001", 1).value("Mee").toInt(), 4);
    EXPECT_EQ(niveau("12340001", 1).value("Uitslagen").toInt(), 1);
    // The 3 was still in the open editor when the dialog was asked for; the 4 at both levels comes
    // from the ticks.
    EXPECT_EQ(niveau("12340001", 1).value("P1").toInt(), 3);
    EXPECT_EQ(niveau("12340001", 2).value("Mee").toInt(), 4);

    // The change-count dialog keeps what the grid held.
    typOpen(*lijst, NiveauRaster::RijPoule(1), 1, "2");
    opModaal<TfmOndInko2>([](TfmOndInko2 &d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.edAantalDuiven->setText("5");
        d.bbOK->click();
    });
    QTest::mouseClick(lijst->bbInkorflijstBewerken, Qt::LeftButton);
    activeer(lijst.get());
    // The dialog changes the participant's number from 3 to 5. The level keeps its own 3, and the
    // 2 from the open cell is both stored and shown.
    EXPECT_EQ(niveau("12340002", 1).value("Mee").toInt(), 3);
    EXPECT_EQ(niveau("12340002", 1).value("P1").toInt(), 2);
    EXPECT_EQ(cel(NiveauRaster::RijPoule(1), 1), "2");

    // The search leaves the participant for another.
    typOpen(*lijst, NiveauRaster::RijPoule(1), 3, "5");
    opModaal<TfmZoekUDP>([](TfmZoekUDP &z) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&z));
        QTest::keyClicks(z.edNaam, "jans");
        // The first Enter searches and moves the focus to the grid with the names found; the
        // second one picks the current name.
        QTest::keyClick(z.edNaam, Qt::Key_Return);
        QTest::keyClick(z.DBGrid1, Qt::Key_Return);
    });
    QTest::mouseClick(lijst->bbZoekLidInVlucht, Qt::LeftButton);
    activeer(lijst.get());
    EXPECT_EQ(lijst->Lijst().GetLidnummer(), "12340001");
    EXPECT_EQ(niveau("12340002", 3).value("P1").toInt(), 5);
    EXPECT_EQ(cel(NiveauRaster::RijPoule(1), 1), "3") << "the grid shows the participant gone to";

    // A removal answered No keeps the cells; closing stores them.
    typOpen(*lijst, NiveauRaster::RijPoule(2), 1, "1");
    msg.expect("Lidnummer 12340001 verwijderen van deze vlucht?", MessageService::No);
    QTest::mouseClick(lijst->bbInkorflijstVerwijderen, Qt::LeftButton);
    EXPECT_EQ(cel(NiveauRaster::RijPoule(2), 1), "1");
    lijst->bbOK->click();

    // Reading the file fills the flight tables again, so the same look-ups now check what was
    // saved.
    TUdp udp(*ctx);
    udp.InitLezen();
    ASSERT_TRUE(udp.LeesUDP("Data/QXDNA01"));
    EXPECT_EQ(niveau("12340001", 1).value("P1").toInt(), 3);
    EXPECT_EQ(niveau("12340001", 1).value("P2").toInt(), 1);
    EXPECT_EQ(niveau("12340001", 2).value("Mee").toInt(), 4);
    EXPECT_EQ(niveau("12340002", 1).value("P1").toInt(), 2);
    EXPECT_EQ(niveau("12340002", 3).value("P1").toInt(), 5);
    EXPECT_EQ(tabelRij(dm->tbUDP1, {"12340002"}).value("Mee").toInt(), 5);
}

TEST_F(InkorfSchermTest, PanelWidthAndOptionsComeFromAndGoToTheSettings)
{
    // The settings are written before toon, as the window takes them over when it is shown.
    QSettings("Tordel", "Korvel").setValue("HoklijstControleBijInvoer", true);
    QSettings("Tordel", "Korvel").setValue("GummiesInbrengen", false);
    QSettings("Tordel", "Korvel").setValue("AankomstdagOverslaan", true);
    QSettings("Tordel", "Korvel").setValue("GrootLedenScherm", true);
    toon();
    EXPECT_EQ(lijst->pnLeden->width(), 204);
    EXPECT_FALSE(lijst->bbVergrootScherm->isVisibleTo(lijst.get()));
    EXPECT_TRUE(lijst->chkHoklijstControle->isChecked());
    // The setting was true, but the box comes up unticked and hidden, and closing writes false
    // back.
    EXPECT_FALSE(lijst->chkAankomstdagOverslaan->isChecked());
    EXPECT_FALSE(lijst->chkAankomstdagOverslaan->isVisibleTo(lijst.get()));
    lijst->bbVerkleinScherm->click();
    // The panel has two widths, 204 and 104 pixels, and GrootLedenScherm records which one was in
    // use at closing.
    EXPECT_EQ(lijst->pnLeden->width(), 104);
    lijst->rgInvoerVelden->button(2)->setChecked(true);
    lijst->bbOK->click();
    // A new QSettings is read after bbOK, because it is the closing of the window that writes the
    // options.
    QSettings s("Tordel", "Korvel");
    EXPECT_FALSE(s.value("GrootLedenScherm").toBool());
    EXPECT_FALSE(s.value("AankomstdagOverslaan").toBool());
    EXPECT_EQ(s.value("InvoerVelden").toInt(), 2);
}

TEST_F(InkorfSchermTest, ChangingTheNumberDeletingAndSearching)
{
    toon();
    voegDeelnemerToe(*lijst, "0001", "4", {});
    voegDeelnemerToe(*lijst, "0004", "6", {});

    opModaal<TfmOndInko2>([](TfmOndInko2 &d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // For an existing participant the dialog shows club and member number in fields of their
        // own and hides the group with the fly-in choice; the number of pigeons is what can
        // change.
        EXPECT_EQ(d.edVernum2->text(), "1234");
        EXPECT_EQ(d.edLidnum2->text(), "0004");
        EXPECT_EQ(d.edAantalDuiven->text(), "6");
        EXPECT_FALSE(d.GroupBox1->isVisible());
        d.edAantalDuiven->setText("9");
        d.bbOK->click();
    });
    lijst->bbInkorflijstBewerken->click();
    activeer(lijst.get());
    // Row 1 is the second participant and column 1 the number basketed.
    EXPECT_EQ(lijst->DBGrid1->model()->index(1, 1).data().toString(), "9");

    // A click in the participant list shows that participant.
    QTest::mouseClick(lijst->DBGrid1->viewport(), Qt::LeftButton, {},
                      lijst->DBGrid1->visualRect(lijst->DBGrid1->model()->index(0, 0)).center());
    EXPECT_EQ(lijst->edLiefhebberNaam->text(), "Jansen, H.");
    EXPECT_EQ(lijst->Lijst().GetLidnummer(), "12340001");

    // The search marks and lists; Enter in its grid picks.
    opModaal<TfmZoekUDP>([](TfmZoekUDP &z) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&z));
        EXPECT_EQ(z.DBGrid1->model()->rowCount(), 2) << "the first showing lists all";
        QTest::keyClicks(z.edNaam, "jans");
        QTest::keyClick(z.edNaam, Qt::Key_Return);
        // One of the two participants matches "jans": the search looks for a part of the name and
        // takes no account of capitals.
        EXPECT_EQ(z.StatusBar1[1]->text(), "Aantal gevonden: 1");
        EXPECT_TRUE(z.DBGrid1->hasFocus());
        QTest::keyClick(z.DBGrid1, Qt::Key_Return);
    });
    lijst->bbZoekLidInVlucht->click();
    EXPECT_EQ(lijst->edLiefhebberNaam->text(), "Jansen, H.");
    EXPECT_EQ(lijst->fmZoekUDP().GetLidnummer(), "12340001");

    msg.expect("Lidnummer 12340001 verwijderen van deze vlucht?", MessageService::Yes);
    lijst->bbInkorflijstVerwijderen->click();
    EXPECT_EQ(lijst->DBGrid1->model()->rowCount(), 1);
    // After the removal the window goes to the participant that is left, so that the name shown
    // belongs to a row that still exists.
    EXPECT_EQ(lijst->edLiefhebberNaam->text(), "Wolters, A.");

    msg.expect("De afstandenkaart van deze vlucht is nog geen onderdeel van deze versie.");
    lijst->bbAfstandenKaart->click();
    msg.expect("De afrekenstrook (totaalstaat per lid) is nog geen onderdeel van deze versie.");
    lijst->bbAfrekenstrook->click();
    EXPECT_TRUE(QFile::exists("Data/QXDNA01"));
}

TEST_F(InkorfSchermTest, AnotherFlightIsChosenAfterTheOpenOneIsSaved)
{
    Table &l = dm->tbLossingen;
    // A second release is needed to have another flight to choose; its day, month and site come
    // back in the heading as "B01 Duffel 09-05-" and the year.
    l.insert();
    for (const auto &[veld, waarde] : {std::pair{"Vluchtcode", "B01"},
                                       {"LosDag", "09"},
                                       {"LosMaand", "05"},
                                       {"LosUur", "08"},
                                       {"LosMinuut", "00"},
                                       {"Losplaats", "Duffel"}})
        l.setValue(veld, waarde);
    l.setValue("LosJaar", QString::number(QDate::currentDate().year()));
    l.post();
    toon();
    voegDeelnemerToe(*lijst, "0001", "4", {});
    // The cell is left open, so saving the flight has to fetch the 2 from the editor. Level 2 has
    // no tick, which makes this a new row as well.
    typOpen(*lijst, NiveauRaster::RijPoule(1), 2, "2");

    opModaal<TfmVluSel>([](TfmVluSel &s) {
        // The selector already holds a code, so that is selected first and replaced by the typed
        // one.
        s.edVlucode->selectAll();
        QTest::keyClicks(s.edVlucode, "B01");
        s.bbOK->click();
    });
    lijst->bbZoekVlucht->click();
    EXPECT_TRUE(QFile::exists("Data/QXDNA01"));
    EXPECT_EQ(lijst->edVlucht->text(), "B01 Duffel 09-05-" + QString::number(QDate::currentDate().year()));
    // The new flight has no participants yet; a row here would be one left over from A01.
    EXPECT_EQ(lijst->DBGrid1->model()->rowCount(), 0);

    // A cancelled choice keeps the flight, which was saved all the same.
    voegDeelnemerToe(*lijst, "0002", "3", {});
    opModaal<TfmVluSel>([](TfmVluSel &s) { s.reject(); });
    lijst->bbZoekVlucht->click();
    EXPECT_TRUE(QFile::exists("Data/QXDNB01"));
    EXPECT_EQ(lijst->edVlucht->text().left(3), "B01");
    EXPECT_EQ(lijst->DBGrid1->model()->rowCount(), 1);
    lijst->bbOK->click();

    // The cell typed before the switch is in the first flight's file.
    TUdp udp(*ctx);
    udp.InitLezen();
    ASSERT_TRUE(udp.LeesUDP("Data/QXDNA01"));
    EXPECT_EQ(tabelRij(dm->tbUDP2, {"12340001", 2}).value("P1").toInt(), 2);
}

// ---- The participant dialog on its own -----------------------------------------------------

struct OndInko2Test : VoorbeeldclubTest
{
    std::unique_ptr<TfmOndInko2> d;
    void SetUp() override
    {
        VoorbeeldclubTest::SetUp();
        d = std::make_unique<TfmOndInko2>(*ctx);
    }
    void toon(int modus)
    {
        // The mode is set before the dialog is shown, since it decides which fields are visible:
        // in mode 2 the number of pigeons is hidden.
        d->SetModus(modus);
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    }
};

TEST_F(OndInko2Test, FlyInTickClearsTheLevelTicksAndKeepsTheRememberedOnes)
{
    toon(0);
    for (int k = 0; k < 14; ++k)
        EXPECT_FALSE(d->chkMee[k]->isChecked()) << "first use: nothing ticked";
    d->chkMee[0]->setChecked(true);
    d->chkMee[1]->setChecked(true);
    // OK stores the ticks, and the next showing of the same dialog starts with them.
    d->bbOK->click();

    toon(0);
    EXPECT_TRUE(d->chkMee[0]->isChecked());
    EXPECT_TRUE(d->chkMee[1]->isChecked());
    // The first click clears and disables the level boxes, the second brings the remembered ticks
    // back, and the third leaves the fly-in tick on for the cancel that follows.
    d->chkInvliegduiven->click();
    EXPECT_FALSE(d->chkMee[0]->isChecked());
    EXPECT_FALSE(d->chkMee[0]->isEnabled());
    EXPECT_TRUE(d->edAantalDuiven->hasFocus());
    d->chkInvliegduiven->click();
    EXPECT_TRUE(d->chkMee[1]->isChecked());
    d->chkInvliegduiven->click();
    d->bbAnnuleren->click();

    toon(0);
    EXPECT_TRUE(d->chkMee[0]->isChecked()) << "closing with the fly-in tick stores nothing";
    d->bbAnnuleren->click();
}

TEST_F(OndInko2Test, MemberFieldChecksAndPicks)
{
    toon(0);
    msg.expect("Onbekend lidnummer");
    // The fourth character starts the check. An unknown number keeps the focus in the field, where
    // it can be corrected.
    QTest::keyClicks(d->edLidnum, "0099");
    EXPECT_EQ(msg.shown().last().title, "Lidnummer controle");
    EXPECT_TRUE(d->edLidnum->hasFocus());

    d->edLidnum->clear();
    opModaal<TfmLidSel>([](TfmLidSel &kies) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&kies));
        EXPECT_EQ(kies.edVernum->text(), "1234");
        QTest::keyClicks(kies.edLidnum, "0004");
        kies.bbOK->click();
    });
    // A space in the member field opens the member selector. The number picked there is filled in,
    // and the focus moves on as after typing it.
    QTest::keyClick(d->edLidnum, Qt::Key_Space);
    activeer(d.get());
    EXPECT_EQ(d->edLidnum->text(), "0004");
    EXPECT_TRUE(d->edAantalDuiven->hasFocus());
    // The example club has five members. A filter left on the table by the selector would show
    // here as a lower count.
    EXPECT_EQ(dm->tbLeden.recordCount(), 5) << "the members table is whole again";
    QTest::keyClicks(d->edAantalDuiven, "123");
    // The third digit fills the field for the number and moves the focus to OK.
    EXPECT_TRUE(d->bbOK->hasFocus());
    // The chosen number is club and member together: "1234" and "0004".
    EXPECT_EQ(d->GetGekozenLidnummer(), "12340004");
    d->bbAnnuleren->click();

    // Mode 2 (arrival reports): the focus stays in the member field.
    toon(2);
    EXPECT_FALSE(d->edAantalDuiven->isVisible());
    d->edLidnum->setFocus();
    QTest::keyClicks(d->edLidnum, "0002");
    EXPECT_TRUE(d->edLidnum->hasFocus());
    d->bbAnnuleren->click();
}

// ---- Clocks: choosing another master unset moment ---------------------------------------

TEST_F(InkorfSchermTest, AnotherUnsetMomentReplacesTheTypedTime)
{
    // The second moment is added before the dialog gets the flight code, so that its list of unset
    // moments holds two.
    Table &l = dm->tbLossingen;
    l.findKey({"A01"});
    l.edit();
    l.setValue("Afslag2Dag", "02");
    l.setValue("Afslag2Maand", "05");
    l.setValue("Afslag2Uur", "21");
    l.setValue("Afslag2Minuut", "15");
    l.post();
    toon();
    voegDeelnemerToe(*lijst, "0001", "4", {});
    TfmKlokkenOnd &k = lijst->fmKlokkenOnd();
    k.SetVluchtcode("A01");
    // The dialog is shown directly and not through its button, which would hold the test until the
    // dialog closed.
    k.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&k));
    ASSERT_EQ(k.cbxMKAfslag->count(), 2);
    // The time set here, 20:05:00, belongs to the first moment. Choosing the second replaces it by
    // that moment's own 21:15:00.
    k.mskLKAfslag->setText("200500");
    k.cbxMKAfslag->setCurrentIndex(1);
    EXPECT_EQ(k.mskLKAfslag->text(), "21:15:00");
    k.close();
}

// ---- Clocks, pigeons and arrival times -------------------------------------------------

// A participant of the example club with a clock and pigeons, typed in the
// window, and a calculator in the program folder that answers every
// request with 123.456789 km and 1234.56789 m/min.
struct DuifSchermTest : InkorfSchermTest
{
    void SetUp() override
    {
        InkorfSchermTest::SetUp();
        // The script is in place before the window is shown, because choosing a pigeon that has a
        // time already runs the calculator.
        rekenaar();
    }

    void rekenaar()
    {
        // The script reads the requests line by line, takes off the last character and writes each
        // one back with distance and speed behind it, followed by fields of zeros. "0123,456789"
        // is shown with a space for its leading zero.
        maakStandIn(folder.path(), "Herlei",
                    "while IFS= read -r r; do r=${r%?}; printf '%s0123,4567891234,567890%017d000%011d%017d \\r\\n' "
                    "\"$r\" 0 0 0; done < '~RekIn' > '~RekUit'");
    }

    // Participant 1234.0001 with clock 1 (unset on 2 May) and the pigeons,
    // each added through the add-pigeon dialog.
    void deelnemerMetDuiven(int duiven)
    {
        toon();
        voegDeelnemerToe(*lijst, "0001", "12", {1});
        lijst->PageControl1->setCurrentWidget(lijst->tbDuiven);
        opModaal<TfmKlokkenOnd>([](TfmKlokkenOnd &k) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&k));
            // OK without typing accepts the proposed clock 1 and its unset time.
            k.bbOK->click();
        });
        QTest::mouseClick(lijst->bbKlokToevoegen, Qt::LeftButton);
        activeer(lijst.get());
        for (int i = 0; i < duiven; ++i) {
            opModaal<TfmDuifToevoegen>([](TfmDuifToevoegen &d) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                // Enter accepts the pigeon number the dialog proposes, so the pigeons are numbered
                // from 1 upwards.
                QTest::keyClick(d.edGetekende, Qt::Key_Return);
            });
            lijst->bbDuifToevoegen->click();
            activeer(lijst.get());
        }
    }

    // Lets focus moves asked for from a field's exit happen.
    static void rust() { QCoreApplication::processEvents(); }

    QString duif(int getekende, const char *veld)
    {
        // Reads the stored row and not the fields on the screen, for participant 12340001 alone.
        return dm->tbUDP4.lookup({"Lidnummer", "Getekende"}, {"12340001", getekende}, veld).toString();
    }

    // Chooses a pigeon in the grid as a user does.
    void kiesDuif(int rij)
    {
        // The row counts from 0 and the pigeons from 1, so kiesDuif(0) chooses pigeon 1.
        QTableView *g = lijst->DBGrid2;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(rij, 0)).center());
        rust();
    }
};

TEST_F(DuifSchermTest, ATimeTypedInTheWindowIsStoredWithItsClockDayRingAndSpeed)
{
    deelnemerMetDuiven(2);
    kiesDuif(0);
    lijst->dbeAankomsttijd->setFocus();
    QTest::keyClicks(lijst->dbeAankomsttijd, "101530");
    EXPECT_TRUE(lijst->dbeAankomstdag->hasFocus()) << "a full time moves on";
    EXPECT_EQ(lijst->dbeAankomstdag->text(), "0205") << "the day the clock was unset";
    EXPECT_EQ(lijst->cbKloknummer->currentText(), "1");
    // Leaving the day with Enter is what runs the calculator; the labels are filled by the time
    // the focus is on the ring year.
    QTest::keyClick(lijst->dbeAankomstdag, Qt::Key_Return);
    rust();
    EXPECT_EQ(lijst->lbAfstand->text(), " 123,456789");
    EXPECT_EQ(lijst->lbSnelheid->text(), "1234,567890");
    EXPECT_TRUE(lijst->dbeRingJaar->hasFocus());
    // The arrival is at places 104 to 113 of the request: day "0205" and time "101530".
    EXPECT_EQ(readLines(FileNames::RekIn).value(0).mid(104, 10), "0205101530");

    // Two digits fill the year and seven the ring number, and each full field moves the focus on
    // without Enter.
    QTest::keyClicks(lijst->dbeRingJaar, "23");
    EXPECT_TRUE(lijst->dbeRingNummer->hasFocus());
    QTest::keyClicks(lijst->dbeRingNummer, "1234567");
    rust();
    EXPECT_TRUE(lijst->bbDuifToevoegen->hasFocus());
    EXPECT_EQ(duif(1, "KlokHandmatig"), "KRH");

    // The second pigeon: "47" after 10:15:30, Enter.
    kiesDuif(1);
    // Pigeon 2 has no time yet, and the speed of pigeon 1 must not stay beside it.
    EXPECT_EQ(lijst->lbSnelheid->text(), "");
    lijst->dbeAankomsttijd->setFocus();
    QTest::keyClicks(lijst->dbeAankomsttijd, "47");
    // A short time does not fill the field, so it takes Enter to complete it. The day comes from
    // the clock, and the focus goes straight on to the ring year.
    QTest::keyClick(lijst->dbeAankomsttijd, Qt::Key_Return);
    rust();
    EXPECT_EQ(lijst->dbeAankomsttijd->text(), "101547");
    EXPECT_TRUE(lijst->dbeRingJaar->hasFocus()) << "on the way the speed was computed";
    EXPECT_EQ(lijst->lbSnelheid->text(), "1234,567890");
    EXPECT_EQ(lijst->DBGrid2->model()->index(1, 1).data().toString(), "101547");

    // A calculator that fails leaves nothing of the answer before.
    maakStandIn(folder.path(), "Herlei", "exit 0");
    msg.expect("het bestand ~RekUit ontbreekt");
    kiesDuif(0);
    EXPECT_EQ(lijst->lbAfstand->text(), "");
    EXPECT_EQ(lijst->lbSnelheid->text(), "");

    lijst->bbOK->click();
    TUdp udp(*ctx);
    udp.InitLezen();
    ASSERT_TRUE(udp.LeesUDP("Data/QXDNA01"));
    EXPECT_EQ(duif(1, "Aankomsttijd"), "101530");
    EXPECT_EQ(duif(1, "Aankomstdag"), "0205");
    EXPECT_EQ(duif(1, "Kloknummer"), "1");
    EXPECT_EQ(duif(1, "RingJaar"), "23");
    EXPECT_EQ(duif(1, "RingNummer"), "1234567");
    EXPECT_EQ(duif(2, "Aankomsttijd"), "101547");
    EXPECT_EQ(duif(2, "Aankomstdag"), "0205");
}

TEST_F(DuifSchermTest, WithTimesOnlyEnterGoesToTheNextPigeon)
{
    deelnemerMetDuiven(3);
    // With this choice of fields the ring is passed over: Enter after the day goes to the time of
    // the next pigeon.
    lijst->rgInvoerVelden->button(2)->click();
    kiesDuif(0);
    lijst->dbeAankomsttijd->setFocus();
    QTest::keyClicks(lijst->dbeAankomsttijd, "101530");
    QTest::keyClick(lijst->dbeAankomstdag, Qt::Key_Return);
    rust();
    // Each round starts with the focus already in the next pigeon's time. The shorthand builds on
    // the round before: "101530" becomes "101547", and that becomes "100030".
    for (const char *tijd : {"47", "0030"}) {
        SCOPED_TRACE(tijd);
        EXPECT_TRUE(lijst->dbeAankomsttijd->hasFocus());
        QTest::keyClicks(lijst->dbeAankomsttijd, tijd);
        QTest::keyClick(lijst->dbeAankomsttijd, Qt::Key_Return);
        rust();
    }
    // The last pigeon keeps the focus in its time.
    EXPECT_TRUE(lijst->dbeAankomsttijd->hasFocus());
    EXPECT_EQ(lijst->dbeGetekende->text(), "3");
    EXPECT_EQ(duif(1, "Aankomsttijd"), "101530");
    EXPECT_EQ(duif(2, "Aankomsttijd"), "101547");
    EXPECT_EQ(duif(3, "Aankomsttijd"), "100030");
}

TEST_F(DuifSchermTest, ThreeDigitsOfferTheLoftListRingsInThePicker)
{
    Table &hok = dm->tbHoklijsten;
    hok.ensureOpen();
    // Two rings end in 567, which calls for the picker, and one in 999, which does not.
    for (const auto &[jaar, nummer, geslacht] :
         {std::tuple{"23", "1111567", "M"}, {"24", "2222567", ""}, {"24", "3333999", "V"}}) {
        hok.insert();
        hok.setValue("Vernr", "1234");
        hok.setValue("Lidnr", "0001");
        hok.setValue("RingJaar", jaar);
        hok.setValue("RingNummer", nummer);
        hok.setValue("Geslacht", geslacht);
        hok.post();
    }
    deelnemerMetDuiven(2);
    // This choice makes three digits in the ring field a look-up in the loft list.
    lijst->rgVerkorteRingInvoer->button(1)->click();

    kiesDuif(0);
    // The third digit opens the picker from within the key press, so its handler is set before the
    // digits are typed.
    opModaal<TfmRingSelect>([](TfmRingSelect &kies) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&kies));
        EXPECT_EQ(kies.windowTitle(), "Selecteer ringnummer");
        ASSERT_EQ(kies.ListBox1->count(), 2);
        EXPECT_EQ(kies.ListBox1->item(0)->text(), "23-1111567M");
        EXPECT_EQ(kies.ListBox1->item(1)->text(), "24-2222567");
        EXPECT_EQ(kies.ListBox1->currentRow(), 0);
        // The first ring is selected at the start, so one step down and Enter takes 24-2222567.
        QTest::keyClick(kies.ListBox1, Qt::Key_Down);
        QTest::keyClick(kies.ListBox1, Qt::Key_Return);
    });
    lijst->dbeRingNummer->setFocus();
    QTest::keyClicks(lijst->dbeRingNummer, "567");
    activeer(lijst.get());
    rust();
    EXPECT_EQ(lijst->dbeRingJaar->text(), "24");
    EXPECT_EQ(lijst->dbeRingNummer->text(), "2222567");
    EXPECT_TRUE(lijst->bbDuifToevoegen->hasFocus());

    // One match fills year, number and sex at once.
    kiesDuif(1);
    lijst->dbeRingNummer->setFocus();
    QTest::keyClicks(lijst->dbeRingNummer, "999");
    rust();
    EXPECT_EQ(lijst->dbeRingJaar->text(), "24");
    EXPECT_EQ(lijst->dbeRingNummer->text(), "3333999");
    // Button 2 of the group stands for "V", the sex of ring 3333999.
    EXPECT_TRUE(lijst->DBRadioGroup1->button(2)->isChecked());

    msg.expect("\"12340001 2e get verwijderen?\"", MessageService::Yes);
    lijst->bbDuifVerwijderen->click();
    EXPECT_EQ(lijst->DBGrid2->model()->rowCount(), 1);
}

// Maximised on a laptop's screen the window shows its texts whole, captions
// over its grids, and the pigeons' time, clock and ring without scrolling,
// also beside the wide participant panel; the dialogs its buttons open show
// their texts whole too.
TEST_F(DuifSchermTest, TheWindowAndItsDialogsShowTheirTextsWhole)
{
    deelnemerMetDuiven(2);
    lijst->setWindowState(Qt::WindowMaximized);
    // The wide participant panel leaves the least room for the pigeon grid, so the columns are
    // measured beside it.
    QTest::mouseClick(lijst->bbVergrootScherm, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(lijst->pnLeden->width(), 204);
    EXPECT_EQ(schermcontrole::gebreken(lijst.get()), QStringList{});
    QTableView *duiven = lijst->DBGrid2;
    for (int kolom : {1, 3, 6}) {
        SCOPED_TRACE(duiven->model()->headerData(kolom, Qt::Horizontal).toString().toStdString());
        // The right edge of the column, measured from the left of the viewport, must not pass the
        // viewport's width; otherwise the user would have to scroll.
        EXPECT_LE(duiven->columnViewportPosition(kolom) + duiven->columnWidth(kolom), duiven->viewport()->width());
    }

    // Some buttons answer with a message instead of a dialog, and those messages are not what is
    // tested here.
    msg.allowAll();
    schermcontrole::Wandeling wandeling;
    wandeling.diepste = 2;
    for (QAbstractButton *knop : schermcontrole::Wandeling::knoppen(lijst.get())) {
        // The timer is set before the click, since a modal dialog would otherwise hold the loop.
        // It is deleted at the end of each round, before the next button gets its own.
        std::unique_ptr<QTimer> wacht(wandeling.wachtOp(1));
        knop->click();
        activeer(lijst.get());
    }
    for (const auto &[klasse, fouten] : wandeling.fouten)
        EXPECT_TRUE(fouten.isEmpty()) << klasse.toStdString() << ":\n  " << fouten.join("\n  ").toStdString();
    // No faults would also be the outcome if no dialog had opened, so the three main ones must be
    // among those visited.
    for (const char *klasse : {"TfmKlokkenOnd", "TfmDuifToevoegen", "TfmOndInko2"})
        EXPECT_TRUE(wandeling.fouten.count(klasse)) << klasse;
}

// The flown flight of the example club on a laptop's screen, maximised as
// the main window opens it, with the rubber-ring fields shown: with the
// narrow and the wide participant panel, on either page, nothing hangs below
// the screen or is cut, the speed line shows the first pigeon's speed and
// the pigeon grid all five of his pigeons.
TEST_F(InkorfSchermTest, TheFlownFlightFitsALaptopScreen)
{
    // The options are read in their order up to the first one missing.
    QSettings("Tordel", "Korvel").setValue("HoklijstControleBijInvoer", false);
    QSettings("Tordel", "Korvel").setValue("GummiesInbrengen", true);
    lijst->SetVluchtcode("A02");
    lijst->setWindowState(Qt::WindowMaximized);
    lijst->show();
    wachtOpActivering(*lijst);
    const QRect scherm = lijst->screen()->availableGeometry();
    // The measurements below hold for this size alone, so a screen of another size stops the test.
    ASSERT_EQ(scherm.size(), QSize(1366, 768));
    ASSERT_EQ(lijst->edLiefhebberNaam->text(), "Jansen, H.");
    ASSERT_TRUE(lijst->chkGummiesInbrengen->isChecked());
    // A widget's position is relative to its parent; it is mapped to screen coordinates before it
    // is compared with the screen.
    const auto opHetScherm = [&](QWidget *w) { return scherm.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())); };
    QTabBar *tabs = lijst->PageControl1->tabBar();
    for (QToolButton *breedte : {lijst->bbVerkleinScherm, lijst->bbVergrootScherm}) {
        SCOPED_TRACE(breedte->objectName().toStdString());
        // The button for the width already in use is hidden and is passed over, so the first round
        // measures the narrow panel and the second the wide one.
        if (breedte->isVisible())
            QTest::mouseClick(breedte, Qt::LeftButton);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QApplication::processEvents();
        EXPECT_EQ(schermcontrole::onbereikbaar(lijst.get()), QStringList{});
        EXPECT_EQ(schermcontrole::gebreken(lijst.get()), QStringList{});

        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QApplication::processEvents();
        ASSERT_EQ(lijst->PageControl1->currentWidget(), lijst->tbDuiven);
        EXPECT_TRUE(lijst->dbeGummi2->isVisible());
        EXPECT_EQ(schermcontrole::gebreken(lijst.get()), QStringList{});
        EXPECT_FALSE(lijst->lbSnelheid->text().isEmpty());
        EXPECT_TRUE(opHetScherm(lijst->lbSnelheid));
        EXPECT_TRUE(opHetScherm(lijst->DBGrid2));
        QTableView *duiven = lijst->DBGrid2;
        ASSERT_EQ(duiven->model()->rowCount(), 5);
        // The fifth pigeon is row 4; its cell lies wholly inside the viewport when no scrolling is
        // needed.
        EXPECT_TRUE(duiven->viewport()->rect().contains(duiven->visualRect(duiven->model()->index(4, 0))));
    }
}

// The buttons that show an icon and no letter are pressed by Alt with the
// letter their tooltips name, the pages by the letters of their tabs, all
// from wherever the focus is in the window. (A button pressed by its key
// shows itself pressed for a moment before it acts.)
TEST_F(InkorfSchermTest, IconButtonsAndPagesArePressedByTheirKeys)
{
    lijst->SetVluchtcode("A02");
    lijst->show();
    wachtOpActivering(*lijst);
    ASSERT_EQ(lijst->edLiefhebberNaam->text(), "Jansen, H.");
    // The last two buttons share Alt+H, which works because one of them is hidden at a time.
    const struct
    {
        QToolButton *knop;
        const char *toets;
    } knoppen[] = {{lijst->bbZoekVlucht, "Alt+C"},
                   {lijst->bbInkorflijstToevoegen, "Alt+G"},
                   {lijst->bbInkorflijstVerwijderen, "Alt+W"},
                   {lijst->bbInkorflijstBewerken, "Alt+J"},
                   {lijst->bbZoekLidInVlucht, "Alt+Z"},
                   {lijst->bbVergrootScherm, "Alt+H"},
                   {lijst->bbVerkleinScherm, "Alt+H"}};
    for (const auto &k : knoppen)
        EXPECT_TRUE(k.knop->toolTip().endsWith(QString(" (") + k.toets + ")")) << k.knop->toolTip().toStdString();

    const auto druk = [](char letter) { QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier); };
    // soort is a null pointer that is never read: its type tells which dialog to wait for. The
    // result is false when that dialog has not opened within the waiting time.
    const auto dialoog = [&](char letter, auto *soort) {
        using Soort = std::remove_pointer_t<decltype(soort)>;
        bool geopend = false;
        opModaal<Soort>([&](Soort &d) {
            geopend = true;
            d.reject();
        });
        druk(letter);
        const bool gezien = QTest::qWaitFor([&] { return geopend; });
        activeer(lijst.get());
        return gezien;
    };
    druk('n');
    EXPECT_EQ(lijst->PageControl1->currentWidget(), lijst->tbDuiven);
    druk('l');
    EXPECT_EQ(lijst->PageControl1->currentWidget(), lijst->tbAantallen);
    druk('h');
    // The key press returns before the button acts, so the new width is waited for. The same
    // letter then brings the narrow panel back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lijst->pnLeden->width() == 204; }));
    druk('h');
    EXPECT_TRUE(QTest::qWaitFor([&] { return lijst->pnLeden->width() == 104; }));
    EXPECT_TRUE(dialoog('g', static_cast<TfmOndInko2 *>(nullptr))) << "add a participant";
    EXPECT_TRUE(dialoog('j', static_cast<TfmOndInko2 *>(nullptr))) << "change the number basketed";
    EXPECT_TRUE(dialoog('z', static_cast<TfmZoekUDP *>(nullptr))) << "search a participant";
    msg.expect("Lidnummer 12340001 verwijderen van deze vlucht?", MessageService::No);
    druk('w');
    // The message is waited for too, as it comes after the key press. Exactly one may have been
    // shown up to here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return msg.shown().size() == 1; }));
    msg.verify();
    // Choosing another flight saves the open one, whose check of the clocks
    // speaks; the selector is left with Escape.
    msg.allowAll();
    EXPECT_TRUE(dialoog('c', static_cast<TfmVluSel *>(nullptr))) << "another flight";
}

// The window is deleted (as the program ends) while the level grid has the
// focus: the focus leaving the grid as its children go is no leaving that
// saves the grid through the parts already gone.
TEST_F(InkorfSchermTest, DeletedWhileTheLevelGridHasTheFocus)
{
    toon();
    voegDeelnemerToe(*lijst, "0003", "10", {1});
    typOpen(*lijst, NiveauRaster::RijGezet, 1, "8");
    // The test has a meaning just when the focus is inside the grid at the moment of deletion, so
    // that is made sure of first.
    ASSERT_TRUE(lijst->StringGrid1->isAncestorOf(QApplication::focusWidget()));
    lijst.reset();
    QApplication::processEvents();
    // A grid that was stored during the deletion could have spoken up; no message may be left
    // unaccounted for.
    msg.verify();
}

TEST_F(DuifSchermTest, TheListIsPrintedOnceForEveryCopy)
{
    // The recorder is declared before the printer that draws into it by reference, so it is
    // destroyed after it.
    RecordingPainter opname;
    auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{"Kantoor", "", ""}}, 0);
    printer->setPainterMaker(
        [&opname](const PrinterEntry &, QWidget *) { return std::make_unique<RecordingPainterRef>(opname); });
    Afdrukdiensten diensten(msg, ctx->bestanden, nullptr, std::move(printer));
    lijst->SetAfdrukdiensten(&diensten);
    deelnemerMetDuiven(1);

    opModaal<TfmPrinterInstellingen>([](TfmPrinterInstellingen &dlg) {
        EXPECT_FALSE(dlg.edLetterGrootte->isVisible());
        dlg.edAantal->setValue(3);
        dlg.bbOK->click();
    });
    lijst->bbInkorfLijst->click();
    activeer(lijst.get());
    // Three copies are three jobs of one page each, not one job of three pages.
    ASSERT_EQ(opname.printedJobs().size(), 3);
    for (const RecordingPainter::Job &job : opname.printedJobs()) {
        EXPECT_EQ(job.pages, 1);
        EXPECT_EQ(job.textsOn(1).first().text.trimmed(), "Inkorf-/aankomstlijst  Korvel[" + hoofd.GetVersie() + "]");
        // The page number has to appear once in each job; twice would mean that a heading was
        // printed again within a copy.
        EXPECT_EQ(std::count_if(job.texts.begin(), job.texts.end(),
                                [](const RecordingPainter::Text &t) { return t.text.endsWith("   blad: 1"); }),
                  1);
    }

    opModaal<TfmPrinterInstellingen>([](TfmPrinterInstellingen &dlg) { dlg.bbAnnuleren->click(); });
    lijst->bbInkorfLijst->click();
    activeer(lijst.get());
    // Cancelling the printer dialog starts no job, so the count stays at the three made before.
    EXPECT_EQ(opname.jobs().size(), 3);
}

} // namespace
