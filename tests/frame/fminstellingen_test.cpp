/*
 * Opens the settings dialog in its different modes, works its controls as a user would and checks
 * the configuration files it leaves behind. The path runs from the settings in inst to the
 * controls when the dialog opens, from the controls back to inst while editing or on closing, and
 * then to files in the data folder of the mode. The poule fields reach inst during editing, so
 * those tests look there as well as in the file. The mode has to be set and its folder made before
 * a dialog is built, and closing is what writes.
 */
#include "frame/ui/fminstellingen.h"

#include "base/paths.h"
#include "base/textfile.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"

#include "guiapp.h"
#include "programmamap_fixture.h"
#include "toetsenbord.h"

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct SettingsDialogTest : ProgrammamapTest
{
    std::unique_ptr<TfmInstellingen> dialoog;

    // Opens the dialog in a mode on a list item, as its callers do.
    TfmInstellingen &open(const QString &groep, int startPagina = 0)
    {
        hoofd.SetGroep(groep);
        QDir().mkpath(Hoofd::Datamap(groep));
        // Replaces the dialog of an earlier call, so a reference returned by that call is no
        // longer valid.
        dialoog = std::make_unique<TfmInstellingen>(*ctx);
        dialoog->SetStartPagina(startPagina);
        dialoog->show();
        return *dialoog;
    }

    // Pages are compared by object name, because the same row of the list leads to another page in
    // another mode.
    QString pagina() const { return dialoog->PageControl1->currentWidget()->objectName(); }

    // Gives what follows the equals sign on the first line for this key. Matching the sign too
    // keeps a key from being found at the start of a longer one, and "<absent>" tells a missing
    // key from one with an empty value.
    static QString waarde(const QString &pad, const QString &sleutel)
    {
        for (const QString &regel : readLines(pad))
            if (regel.startsWith(sleutel + '='))
                return regel.mid(sleutel.size() + 1);
        return "<absent>";
    }
};

TEST_F(SettingsDialogTest, PagesAndStartPagePerMode)
{
    TfmInstellingen &n = open("N", 7);
    EXPECT_EQ(n.windowTitle(), "Instellingen voor Nationaal Inkorfcentrum");
    EXPECT_EQ(n.ListBox1->count(), 8);
    // Start pages count from 0, so 7 is the last of the eight items in mode N.
    EXPECT_EQ(n.ListBox1->currentItem()->text(), "Upload UDP");
    EXPECT_EQ(pagina(), "tsUploadenUdp");
    n.ListBox1->setCurrentRow(6);
    EXPECT_EQ(pagina(), "tsVrachtbrieven");
    EXPECT_FALSE(n.chkWoonplaatsInUitslagNaarBestand->isHidden());
    EXPECT_TRUE(n.edGroepsNaam->isHidden());
    n.accept();
    // Each mode has a folder of its own: N writes to Data/Inkorf, A to Data/GroepA and Z to
    // Data/ZLU.
    EXPECT_TRUE(QFileInfo::exists("Data/Inkorf/Korvel.cfg"));

    // Mode A has three items; a start page beyond them shows the first.
    TfmInstellingen &a = open("A", 9);
    EXPECT_EQ(a.ListBox1->count(), 3);
    EXPECT_EQ(a.ListBox1->currentRow(), 0);
    EXPECT_EQ(pagina(), "tbPuntentelling");
    EXPECT_FALSE(a.edGroepsNaam->isHidden());
    EXPECT_TRUE(a.cbSamenspelNiveau->isHidden());
    a.accept();
    EXPECT_EQ(waarde("Data/GroepA/Korvel.cfg", "GroepsNaam"), "Groep A");

    // Mode Z hides the residence box and saves it as N.
    inst->chkWoonplaatsInUitslagNaarBestand = true;
    TfmInstellingen &z = open("Z");
    EXPECT_TRUE(z.chkWoonplaatsInUitslagNaarBestand->isHidden());
    z.accept();
    // The setting was true before the dialog opened, so the N was forced by the mode and is not a
    // value left unchanged.
    EXPECT_EQ(waarde("Data/ZLU/Korvel.cfg", "WoonplaatsInUitslagNaarBestand"), "N");
}

// By keys: the dialog opens with the focus on the page list, on its first
// item, whatever had the focus when it closed last; Tab goes from the list
// into the first field of the page shown and Shift+Tab back; every stop of
// Tab shows what it is (a field, a button, a list), none is an empty one.
TEST_F(SettingsDialogTest, OpensOnThePageListAndTabGoesIntoThePage)
{
    // Any other widget that takes the focus, such as a bare container, counts as an empty stop.
    const auto zichtbareStop = [](const QWidget *w) {
        return w && w->isVisible() &&
               (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
                qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
                qobject_cast<const QAbstractItemView *>(w));
    };
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        // The dialog is kept between showings, as the program keeps it.
        if (opening == 0)
            open("V");
        else
            dialoog->show();
        TfmInstellingen &d = *dialoog;
        // Qt reports a focus widget only when a window of the application is active, so the focus
        // checks have to wait for this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_EQ(QApplication::focusWidget(), d.ListBox1);
        EXPECT_EQ(d.ListBox1->currentRow(), 0);
        EXPECT_EQ(pagina(), "tbPuntentelling");

        typToetsen("\t");
        // Tab enters a group of radio buttons at the checked one, not at the first.
        EXPECT_EQ(QApplication::focusWidget(), d.rgPuntenaftrek.knoppen->checkedButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), d.ListBox1);
        typToetsen("↓\t");
        EXPECT_EQ(pagina(), "tbKampioenschappen");
        EXPECT_TRUE(d.PageControl1->currentWidget()->isAncestorOf(QApplication::focusWidget()));

        // A round of Tab through the whole dialog.
        QStringList leeg;
        // The limit of 200 steps keeps a Tab order that never returns to the list from hanging the
        // test; the check after the loop then fails.
        for (int stap = 0; stap < 200 && QApplication::focusWidget() != d.ListBox1; ++stap) {
            QWidget *w = QApplication::focusWidget();
            if (!zichtbareStop(w))
                leeg << (w ? QString(w->metaObject()->className()) + ' ' + w->objectName() : QString("none"));
            typToetsen("\t");
        }
        EXPECT_EQ(QApplication::focusWidget(), d.ListBox1);
        EXPECT_TRUE(leeg.isEmpty()) << leeg.join(", ").toStdString();

        // Left on the last page, in its field, for the next opening.
        d.ListBox1->setCurrentRow(9);
        d.edUplUdpReply1->setFocus();
        // Closing by the keyboard hides the dialog without destroying it, so the second round
        // starts with the page and focus left here.
        QTest::keyClick(d.bbOK, Qt::Key_Return);
        ASSERT_FALSE(d.isVisible());
    }
}

TEST_F(SettingsDialogTest, PointsFieldsFollowTheirRules)
{
    TfmInstellingen &d = open("V");
    // The number of the button is also the value saved: button 3, clicked below, comes back as
    // Puntenaftrek=3.
    d.rgPuntenaftrek.knoppen->button(1)->click();
    EXPECT_EQ(d.edEindpunten->text(), "NVT");
    EXPECT_TRUE(d.edEindpunten->isReadOnly());
    EXPECT_FALSE(d.chkPlusAftrekgetal->isEnabled());
    d.rgPuntenaftrek.knoppen->button(3)->click();
    EXPECT_EQ(d.edEindpunten->text(), "0");
    EXPECT_FALSE(d.edEindpunten->isReadOnly());
    EXPECT_FALSE(d.chkPlusAftrekgetal->isEnabled());

    d.edStartpunten->setText("0012");
    // Setting the text from code does not leave the field, so the exit handler is called directly.
    // It reads 0012 as a number and writes back 12.
    d.edStartpuntenExit();
    EXPECT_EQ(d.edStartpunten->text(), "12");

    // Brings the box to a known state whatever the settings held; the click that follows then
    // surely switches it on.
    d.chkPortievliegen->setChecked(false);
    d.chkPortievliegen->click();
    EXPECT_FALSE(d.edPortiePercentage->isReadOnly());
    EXPECT_TRUE(d.chkBuitenPortieOnderdrukken->isEnabled());
    d.chkPortievliegen->click();
    EXPECT_TRUE(d.edPortiePercentage->isReadOnly());
    EXPECT_FALSE(d.chkBuitenPortieOnderdrukken->isEnabled());

    d.accept();
    EXPECT_EQ(waarde("Data/Korvel.cfg", "Puntenaftrek"), "3");
    EXPECT_EQ(waarde("Data/Korvel.cfg", "Startpunten"), "12");
}

TEST_F(SettingsDialogTest, PlaceFigureBoxesExcludeEachOther)
{
    // Both settings are stored as true, a combination the dialog does not allow. On opening, the
    // first one wins and the other is unticked and disabled.
    inst->chkPlaatscijfersGroepenOvernemen = true;
    inst->chkVolgendePlaatscijferAfdrukken = true;
    TfmInstellingen &d = open("V", 2);
    EXPECT_TRUE(d.chkPlaatscijfersGroepenOvernemen->isChecked());
    EXPECT_FALSE(d.chkVolgendePlaatscijferAfdrukken->isChecked());
    EXPECT_FALSE(d.chkVolgendePlaatscijferAfdrukken->isEnabled());
    d.chkPlaatscijfersGroepenOvernemen->click();
    // Unticking one box frees the other, and ticking that one locks the first together with its
    // label.
    EXPECT_TRUE(d.chkVolgendePlaatscijferAfdrukken->isEnabled());
    d.chkVolgendePlaatscijferAfdrukken->click();
    EXPECT_FALSE(d.chkPlaatscijfersGroepenOvernemen->isEnabled());
    EXPECT_FALSE(d.lbPlaatscijfersGroepenOvernemen->isEnabled());
    d.accept();
    EXPECT_EQ(waarde("Data/Korvel.cfg", "VolgendePlaatscijferAfdrukken"), "J");
    EXPECT_EQ(waarde("Data/Korvel.cfg", "PlaatscijfersGroepenOvernemen"), "N");
}

TEST_F(SettingsDialogTest, PayoutKindChangeZeroesTheParameters)
{
    // These arrays are indexed by the poule number itself, so entry 5 belongs to poule 5.
    inst->UitkeringsSoort[5] = 2;
    inst->UitkeringParam1[5] = "50";
    inst->UitkeringParam2[5] = "30";
    inst->UitkeringParam3[5] = "20";
    TfmInstellingen &d = open("V", 6);
    EXPECT_EQ(pagina(), "tbUitkering");
    EXPECT_EQ(d.DBEdit4->text(), "1");
    // Grid rows count from 0 and poules from 1: row 4 is poule 5.
    d.dbgridPoulInleg2->selectRow(4);
    EXPECT_EQ(d.DBEdit4->text(), "5");
    EXPECT_EQ(d.cbUitkeringsSoort->currentText(), "Percentages");
    // The parameter fields count from 0, so edParam[1] shows UitkeringParam2, which is 30.
    EXPECT_EQ(d.edParam[1]->text(), "30");
    EXPECT_EQ(d.lbParam[4]->text(), "% restanten");
    EXPECT_EQ(d.lbOpmerking->text(), "(Percentages van totale inleg)");

    // A key press changes the choice the way a user does, from kind 2 to kind 1, and so sets off
    // the handling of a changed kind.
    QTest::keyClick(d.cbUitkeringsSoort, Qt::Key_Up);
    EXPECT_EQ(d.cbUitkeringsSoort->currentText(), "1 op n");
    EXPECT_EQ(inst->GetUitkeringsSoort(5), 1);
    // The percentages 50, 30 and 20 must not live on as a ratio of the new kind, so all five
    // parameters are expected to be "0".
    for (const QString &p : {inst->GetUitkeringParam1(5), inst->GetUitkeringParam2(5), inst->GetUitkeringParam3(5),
                             inst->GetUitkeringParam4(5), inst->GetUitkeringParam5(5)})
        EXPECT_EQ(p, "0");
    EXPECT_EQ(d.edParam[0]->text(), "0");
    EXPECT_EQ(d.lbParam[0]->text(), "Verhoudingsgetal  (n)");
    // Kind 1 uses a single parameter, and the second field is hidden.
    EXPECT_TRUE(d.edParam[1]->isHidden());

    // A typed ratio is stored for the poule; a letter or nothing is refused.
    d.edParam[0]->clear();
    QTest::keyClicks(d.edParam[0], "8");
    // The value is in the settings without the field having been left.
    EXPECT_EQ(inst->GetUitkeringParam1(5), "8");
    for (const char *fout : {"a", ""}) {
        SCOPED_TRACE(fout);
        d.edWaarborg->setText(fout);
        msg.expect("Ongeldige waarde");
        // The handler receives the field it has to check. A refused entry becomes "0" in both the
        // field and the settings, so no invalid text stays behind in either.
        d.edParamExit(d.edWaarborg);
        EXPECT_EQ(d.edWaarborg->text(), "0");
        EXPECT_EQ(inst->GetWaarborg(5), "0");
    }

    // Series: the stake unit shows only with a series.
    EXPECT_TRUE(d.rgSerieInlegPer.box->isHidden());
    QTest::keyClick(d.cbSerieSoort, Qt::Key_Down);
    EXPECT_FALSE(d.rgSerieInlegPer.box->isHidden());
    EXPECT_EQ(inst->GetSerieSoort(5), 1);

    d.accept();
    // Two lines come before the poules: P01 is at index 2 and P05 at 2 + 4 = 6.
    const QString regel = readLines(findIgnoringCase("Data", "PoulUit.cfg")).value(2 + 4);
    EXPECT_EQ(regel.left(3), "P05");
    EXPECT_EQ(regel.mid(6, 3), "2OD");
    EXPECT_EQ(regel.mid(11, 15), QString("1 op n").leftJustified(15));
    // The line has fixed columns. The amounts are six wide, aligned to the right, and start seven
    // positions apart: 27, 34 and so on up to 62.
    EXPECT_EQ(regel.mid(27, 6), "     8");
    EXPECT_EQ(regel.mid(34, 6), "     0");
    EXPECT_EQ(regel.mid(62, 6), "     0");
}

// A code stored as a blank fills the one-character field; what the user
// types replaces it.
TEST_F(SettingsDialogTest, AStoredBlankCodeIsReplacedByWhatIsTyped)
{
    inst->UitkeringsCode[1] = " ";
    TfmInstellingen &d = open("V", 6);
    // The mouse click below needs a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.edUitkCode->text(), " ");
    QTest::mouseClick(d.edUitkCode, Qt::LeftButton, {}, d.edUitkCode->rect().center());
    QTest::keyClicks(d.edUitkCode, "W");
    EXPECT_EQ(d.edUitkCode->text(), "W");
    EXPECT_EQ(inst->GetUitkeringsCode(1), "W");
    // The field is full again with the W just typed, and still the next character takes its place.
    QTest::keyClicks(d.edUitkCode, "X");
    EXPECT_EQ(inst->GetUitkeringsCode(1), "X");
}

TEST_F(SettingsDialogTest, PouleLevelAndStakeAreEditedOnTheCurrentRows)
{
    TfmInstellingen &d = open("V", 5);
    // Row 2 is level 3, and row 1 of the stakes grid is poule 2; the edit fields work on whichever
    // row is selected.
    d.dbgridPoulNivs->selectRow(2);
    EXPECT_EQ(d.lbNiveauNr->text(), "3");
    d.dbgridPoulInleg->selectRow(1);
    EXPECT_EQ(d.lbPouleNr->text(), "2");
    d.DBEdit1->setText("Afdeling");
    // setText does not send editingFinished, so it is sent by hand to have the value stored.
    Q_EMIT d.DBEdit1->editingFinished();
    d.DBEdit2->setText("Poel");
    d.DBEdit3->setText("250");
    // Sent for the stake alone, yet the name set in DBEdit2 reaches the file as well.
    Q_EMIT d.DBEdit3->editingFinished();
    d.accept();
    const QStringList regels = readLines("Data/QXPOULOM.CFG");
    EXPECT_TRUE(regels.contains(QString("N03  Afdeling    27").leftJustified(50)));
    // The line is made up to 50 characters, and the stake 250 is written with five digits as
    // 00250.
    EXPECT_TRUE(regels.contains(QString("P02  Poel   00250").leftJustified(50)));
}

TEST_F(SettingsDialogTest, ReplyAddressesMayNotNameTheResultsService)
{
    TfmInstellingen &d = open("V", 9);
    EXPECT_EQ(pagina(), "tsUploadenUdp");
    QTest::keyClicks(d.edUplUdpReply1, "secretaris@zwaluw.nl");
    // Typed partly in capitals: the service has to be recognised whatever the case of the letters.
    QTest::keyClicks(d.edUplUdpReply2, "uitslag@TORDEL.nl");
    msg.expect("Deze emailadressen zijn uitsluitend voor ontvangers van ontvangstbevestiging\n\nHier dus geen "
               "emailadressen van ontvangers van UDP-bestanden!!");
    d.edUplUdpReplyExit();
    EXPECT_EQ(msg.shown().last().title, "Onjuist emailadres");
    EXPECT_EQ(msg.shown().last().kind, MessageService::Kind::Error);
    // The accepted address stays, and just the field with the refused one is emptied.
    EXPECT_EQ(d.edUplUdpReply1->text(), "secretaris@zwaluw.nl");
    EXPECT_EQ(d.edUplUdpReply2->text(), "");
    d.accept();
    EXPECT_EQ(waarde("Data/Korvel.cfg", "UplUdpReply1"), "secretaris@zwaluw.nl");
    EXPECT_EQ(waarde("Data/Korvel.cfg", "UplUdpReply2"), "");

    // Clubs 1540 and 1554 are not checked.
    hoofd.SetVereniging("1540", "De Zwaluw", "Aalten");
    TfmInstellingen &e = open("V", 9);
    e.edUplUdpReply2->setText("uitslag@tordel.nl");
    e.edUplUdpReplyExit();
    // For this club the same service's address is left standing, and no message is announced.
    EXPECT_EQ(e.edUplUdpReply2->text(), "uitslag@tordel.nl");
    e.accept();
}

// A folder pasted with a control character is refused when the dialog saves.
TEST_F(SettingsDialogTest, APastedControlCharacterIsNotSaved)
{
    // Taken before the dialog opens, to compare the file byte for byte after the refused save.
    const QByteArray voor = readBytes("Data/Korvel.cfg");
    TfmInstellingen &d = open("V");
    // Looked up by its text, so the test does not depend on the position of the item in the list.
    const QList<QListWidgetItem *> udp = d.ListBox1->findItems("UDP-bestanden inlezen", Qt::MatchExactly);
    ASSERT_EQ(udp.size(), 1);
    d.ListBox1->setCurrentItem(udp[0]);
    EXPECT_EQ(pagina(), "tbElConst");
    QApplication::clipboard()->setText("d:\\Tra\x01mon");
    d.edTramonDir->setFocus();
    // Selecting all first makes the paste replace the folder that was there. The paste follows the
    // user's way in, so the control character has to get past the field before the save can refuse
    // it.
    QTest::keyClick(d.edTramonDir, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(d.edTramonDir, Qt::Key_V, Qt::ControlModifier);
    msg.expect("Het veld TramonDir bevat het stuurteken U+0001, dat niet in de bestanden kan worden opgeslagen. "
               "Gebruik een ander teken.\n\nHet bestand \"Data/Korvel.cfg\" is niet opgeslagen.");
    QTest::mouseClick(d.bbOK, Qt::LeftButton);
    msg.verify();
    ASSERT_FALSE(msg.shown().isEmpty());
    EXPECT_EQ(msg.shown().last().title, "Fout!");
    // The refusal must come before anything is written: the old file is still complete.
    EXPECT_EQ(readBytes("Data/Korvel.cfg"), voor);
}

TEST_F(SettingsDialogTest, ClosingInModeSWritesItsOwnFilesAndTheSharedOnes)
{
    // Removed beforehand, so that a file found afterwards must have been written by this dialog.
    for (const char *f : {"Kosten.cfg", "QXPOULOM.CFG", "PoulUit.cfg"})
        QFile::remove(findIgnoringCase("Data", f));
    TfmInstellingen &d = open("S");
    EXPECT_FALSE(d.cbSamenspelNiveau->isHidden());
    d.reject(); // every way out saves
    for (const char *f : {"Data/Samensp/Korvel.cfg", "Data/Samensp/PoulUit.cfg", "Data/Kosten.cfg", "Data/QXPOULOM.CFG"})
        EXPECT_TRUE(QFileInfo::exists(f)) << f;
    // The poule payouts of mode S belong in its own folder and must not turn up in the shared one,
    // where Kosten.cfg and QXPOULOM.CFG do go.
    EXPECT_EQ(findIgnoringCase("Data", "PoulUit.cfg"), "");
    EXPECT_NE(waarde("Data/Samensp/Korvel.cfg", "SamenspelNiveau"), "<absent>");
    // The dialog must not leave the standard costs table open after closing.
    EXPECT_FALSE(dm->tbStdKosten.isOpen());
}

} // namespace
