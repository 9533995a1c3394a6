// The send dialog on the screen (offscreen), opened from the main window and
// driven by clicks and keys.
#include "transmission/ui/fmcontrolegegevens.h"
#include "transmission/ui/fmzenduitslag.h"
#include "transmission/ui/hoklijstuploader.h"

#include "app/ui/fmhoofd.h"
#include "base/filenames.h"
#include "base/textfile.h"
#include "base/ziparchive.h"

#include "../transmission/zendfixture.h"
#include "bestandsantwoord.h"
#include "guiapp.h"
#include "modaal.h"
#include "schermcontrole.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test runs against a real main window built on the context that ZendTest prepares. The
// dialogs are modal, so a test first hands its clicks to opModaal and its expected messages to
// msg, and only then triggers the action; the callback runs while that trigger is still under way.
struct ZendSchermTest : ZendTest
{
    std::unique_ptr<TfmHoofd> venster;

    void SetUp() override
    {
        // The base SetUp goes first because ctx is dereferenced two lines down, and Qt wants an
        // application object before the first widget is constructed.
        ZendTest::SetUp();
        guiApp();
        venster = std::make_unique<TfmHoofd>(*ctx);
        // An empty list means the result check finds nothing, so packages go through; the refusal
        // test replaces this function with one that returns a finding.
        venster->setUitslagcontrole([](const QString &) { return QStringList(); });
        dialoog().Zender().Poster().setExtraCaCertificaten({TestCertificaten::Vertrouwd().ca});
        hoofd.SetVluchtcode("A12");
    }

    TfmZendUitslag &dialoog() { return venster->fmZendUitslag(); }

    // Selecting the old text makes the typed text replace it: "25" typed over "0000" gives "25",
    // not a mix of both. The focus matters too, since callers send Tab afterwards to leave the
    // field.
    static void typ(QLineEdit *veld, const QString &tekst)
    {
        veld->setFocus();
        veld->selectAll();
        QTest::keyClicks(veld, tekst);
    }
};

TEST_F(ZendSchermTest, BothEntriesOpenTheDialogOnTheCurrentFlight)
{
    // The second round opens the dialog after the first left rbDeelname chosen, so the disabled
    // buttons also prove that a choice does not carry over to the next opening.
    for (const char *naam : {"mnUitslagEmail", "toolbutVerzenden"}) {
        SCOPED_TRACE(naam);
        // The expectations sit inside the callback; if the dialog never opened they would not run,
        // and only this flag makes the test fail.
        bool getoond = false;
        opModaal<TfmZendUitslag>([&](TfmZendUitslag &d) {
            EXPECT_EQ(d.edVlucht->text(), "A12 Quievrain 15-06-2024");
            EXPECT_EQ(d.StatusBar1->currentMessage(), "Laden vlucht gereed");
            // Nothing to press until a kind is chosen.
            for (QWidget *w : {static_cast<QWidget *>(d.bbUploaden), static_cast<QWidget *>(d.bbOpslaan),
                               static_cast<QWidget *>(d.bbKiesMap)})
                EXPECT_FALSE(w->isEnabled());
            QTest::mouseClick(d.rbDeelname, Qt::LeftButton);
            EXPECT_TRUE(d.rbDeelname->isChecked());
            for (QWidget *w : {static_cast<QWidget *>(d.bbUploaden), static_cast<QWidget *>(d.bbOpslaan),
                               static_cast<QWidget *>(d.bbKiesMap)})
                EXPECT_TRUE(w->isEnabled());
            getoond = true;
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        venster->actie(naam)->trigger();
        EXPECT_TRUE(getoond);
    }
}

TEST_F(ZendSchermTest, AClubFlightThatTheCentreHoldsClosesTheDialogByItself)
{
    QDir().mkpath("Data/Inkorf");
    QFile::copy("Data/QXDNA12", "Data/Inkorf/QXDNA12");
    msg.expect("Het scherm wordt daarom afgesloten.");
    bool bleefOpen = false;
    // The watch ends with this test: left running, it would fire in a later
    // test, on this test's fixture gone by then.
    QTimer wacht;
    // Triggering the action blocks for as long as the dialog stays open, so a dialog that failed
    // to close would hang the test. The timer fires inside the dialog's own event loop, hides it
    // after five seconds and records that in bleefOpen. It has to be started before the trigger.
    wacht.setSingleShot(true);
    QObject::connect(&wacht, &QTimer::timeout, [&]() {
        if (dialoog().isVisible()) {
            bleefOpen = true;
            dialoog().hide();
        }
    });
    wacht.start(5000);
    venster->actie("mnUitslagEmail")->trigger();
    // Both checks are needed: a dialog hidden by the timer is invisible too, and only bleefOpen
    // tells that apart from one that closed by itself.
    EXPECT_FALSE(bleefOpen);
    EXPECT_FALSE(dialoog().isVisible());
}

TEST_F(ZendSchermTest, ARacePackageCheckedByKeysIsCopiedIntoTheChosenFolder)
{
    QDir().mkpath("stick");
    // The answer to the folder question is set beforehand, so the click on bbKiesMap yields the
    // stick folder without anyone choosing it.
    ctx->bestanden.ZetDialoog(antwoord(folder.file("stick")));
    msg.expect("Bestanden schrijven naar map " + QDir::toNativeSeparators(folder.file("stick")) + " ?")
        .expect("Schrijven bestanden gereed ");
    // The check opens centred over the send dialog, not in a corner.
    VerseVensters vensters;
    opModaal<TfmZendUitslag>([&](TfmZendUitslag &d) {
        QTest::mouseClick(d.rbWedvlucht, Qt::LeftButton);
        QTest::mouseClick(d.bbKiesMap, Qt::LeftButton);
        EXPECT_EQ(d.edMap->text(), QDir::toNativeSeparators(folder.file("stick")));
        // Queued from within the send dialog's callback, ahead of the bbOpslaan click that opens
        // the check window. That click returns once the check is closed, after which Escape
        // reaches the send dialog.
        opModaal<TfmControleGegevens>([&d](TfmControleGegevens &c) {
            EXPECT_EQ(schermcontrole::nietGecentreerdOver(&c, &d), QString());
            EXPECT_EQ(c.edVluchtcode->text(), "A12");
            EXPECT_EQ(c.edLosdatum->text(), "150624");
            EXPECT_EQ(c.edDag->text(), "Zaterdag");
            EXPECT_EQ(c.edKostenDuif->text(), "0000");
            // The field is corrected when it is left, hence the Tab: "x" is no number and falls
            // back to "0000", while "25" below is padded to "0025". Processing events lets work
            // posted by the focus change finish before the text is read.
            typ(c.edKostenDuif, "x");
            QTest::keyClick(c.edKostenDuif, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(c.edKostenDuif->text(), "0000");
            typ(c.edKostenLiefh, "25");
            QTest::keyClick(c.edKostenLiefh, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(c.edKostenLiefh->text(), "0025");
            typ(c.edAantalBoxen, "7");
            QTest::mouseClick(c.BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(d.bbOpslaan, Qt::LeftButton);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    venster->actie("mnUitslagEmail")->trigger();
    EXPECT_EQ(zipMemberNames("stick/WA121234.zip"), QStringList({"WA121234.UDP", "KS1234.A12"}));
    // Three fields of four digits in a row: 0000 kept, 0025 typed, and 0007 from the "7" that was
    // confirmed without a Tab.
    EXPECT_EQ(readBytes("Tmp/KS1234.A12"), QByteArray("000000250007\r\n"));
}

// A package that is refused: each button shows the refusal once, in its
// own box, and after it once what was not done.
TEST_F(ZendSchermTest, ARefusedPackageIsShownOnceAndFollowedByWhatWasNotDone)
{
    QDir().mkpath("stick");
    ctx->bestanden.ZetDialoog(antwoord(folder.file("stick")));
    inst->edUplUdpReply1 = "secretaris@example.nl";
    venster->setUitslagcontrole([](const QString &) { return QStringList{"Duif zonder ring"}; });
    const QString weigering = "Er zijn fouten geconstateerd in de uitslag van vlucht A12";
    // Messages are expected in this order: the refusal and its consequence for saving, then the
    // same pair for uploading.
    msg.expect(weigering).expect("Er is geen verzendbestand aangemaakt");
    msg.expect(weigering).expect("Er is geen bestand geupload");
    // Called again before each button, because saving and uploading each open the check window
    // anew.
    const auto bevestig = [] {
        opModaal<TfmControleGegevens>([](TfmControleGegevens &c) { QTest::mouseClick(c.BitBtn1, Qt::LeftButton); });
    };
    opModaal<TfmZendUitslag>([&](TfmZendUitslag &d) {
        QTest::mouseClick(d.rbWedvlucht, Qt::LeftButton);
        QTest::mouseClick(d.bbKiesMap, Qt::LeftButton);
        bevestig();
        QTest::mouseClick(d.bbOpslaan, Qt::LeftButton);
        bevestig();
        QTest::mouseClick(d.bbUploaden, Qt::LeftButton);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    venster->actie("mnUitslagEmail")->trigger();
    msg.verify();
    // Stops the test here if the count differs, as the loop indexes the list. Positions 0 and 2
    // are the refusals, 1 and 3 the follow-ups.
    ASSERT_EQ(msg.shown().size(), 4);
    for (int i : {0, 2}) {
        EXPECT_EQ(msg.shown()[i].title, "Waarschuwing!");
        EXPECT_EQ(msg.shown()[i].kind, MessageService::Kind::Error);
        EXPECT_TRUE(msg.shown()[i].text.contains("Duif zonder ring"));
    }
    EXPECT_FALSE(QFile::exists("stick/WA121234.zip"));
    EXPECT_TRUE(server->verzoeken().isEmpty());
}

TEST_F(ZendSchermTest, NothingCanBePressedOrClosedWhileTheUploadRuns)
{
    inst->edUplUdpReply1 = "secretaris@example.nl";
    server->antwoord(200, "OK", "Uploaden voltooid\r\n");
    bool tijdensPost = false;
    // Runs while the click on bbUploaden is still being handled, so it sees the dialog in
    // mid-upload.
    server->bijVerzoek([&]() {
        TfmZendUitslag &d = dialoog();
        for (QWidget *w : {static_cast<QWidget *>(d.bbUploaden), static_cast<QWidget *>(d.bbOpslaan),
                           static_cast<QWidget *>(d.bbSelecteerVlucht), static_cast<QWidget *>(d.rgInzending)})
            EXPECT_FALSE(w->isEnabled());
        // Two routes to closing: Escape goes through QDialog's reject(), close() through the close
        // event. Both must leave the dialog visible.
        QTest::keyClick(&d, Qt::Key_Escape);
        d.close();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(QFile::exists(FileNames::TstUdpBestand));
        tijdensPost = true;
    });
    msg.expect(kDeelnameVraag, MessageService::Yes)
        .expect(kInvliegVraag, MessageService::Yes)
        .expect("Uploaden voltooid.\n\nEr wordt over enkele ogenblikken");
    opModaal<TfmZendUitslag>([&](TfmZendUitslag &d) {
        QTest::mouseClick(d.rbDeelname, Qt::LeftButton);
        QTest::mouseClick(d.bbUploaden, Qt::LeftButton);
        EXPECT_TRUE(d.bbUploaden->isEnabled());
        EXPECT_TRUE(QFile::exists(FileNames::UploadStatusLog));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    venster->actie("toolbutVerzenden")->trigger();
    EXPECT_TRUE(tijdensPost);
    ASSERT_EQ(server->verzoeken().size(), 1);
    // The chosen kind decides the prefix: DA for rbDeelname here, WA for rbWedvlucht in the tests
    // above.
    EXPECT_TRUE(server->verzoeken()[0].body.contains("filename=\"DA121234.zip\""));
    // Closing the dialog removed the upload's files.
    for (const QString &naam :
         {FileNames::UploadUdpAntwoord, FileNames::UploadUdpKopie, FileNames::TstUdpBestand, FileNames::UploadStatusLog})
        EXPECT_FALSE(QFile::exists(naam)) << naam.toStdString();
}

// The loft-list window's upload entry (the window itself hangs it on its
// menu): the window takes no input while the post runs.
TEST_F(ZendSchermTest, TheLoftListWindowTakesNoInputWhileItsUploadRuns)
{
    // A bare widget is enough, since the uploader is only handed a window to disable and enable
    // again.
    QWidget hoklijsten;
    HoklijstUploader uploader(*ctx);
    // This uploader has its own poster, which the certificate set in SetUp does not reach.
    uploader.Poster().setExtraCaCertificaten({TestCertificaten::Vertrouwd().ca});
    server->antwoord(200, "OK", "ok\r\n");
    bool tijdensPost = false;
    server->bijVerzoek([&]() {
        EXPECT_FALSE(hoklijsten.isEnabled());
        EXPECT_TRUE(uploader.IsBezig());
        tijdensPost = true;
    });
    msg.expect("Uploaden voltooid");
    uploader.Uploaden(&hoklijsten);
    EXPECT_TRUE(tijdensPost);
    EXPECT_TRUE(hoklijsten.isEnabled());
    EXPECT_FALSE(uploader.IsBezig());
    // value(0) gives an empty request when none arrived, so the check fails instead of reading
    // past the list.
    EXPECT_TRUE(server->verzoeken().value(0).regel.startsWith("POST /UplKR/uplhoklyst.php"));
}

} // namespace
