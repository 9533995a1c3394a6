#include "app/ui/fmbackup.h"
#include "app/ui/fmhoofd.h"
#include "app/ui/fmreorganiseren.h"
#include "app/ui/fmseizoensafsluiting.h"
#include "frame/ui/fminstellingen.h"

#include "base/textfile.h"
#include "base/ziparchive.h"
#include "frame/beveiliging.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"

#include "guiapp.h"
#include "modaal.h"
#include "programmamap_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs what the user does in the modal dialog the next command opens; a
// dialog left open afterwards is cancelled, so no test waits for ever.
template <typename Dialoog>
void inDialoog(std::function<void(Dialoog &)> doe, bool *gezien)
{
    QTimer::singleShot(0, [doe, gezien]() {
        QWidget *modaal = QApplication::activeModalWidget();
        auto *d = qobject_cast<Dialoog *>(modaal);
        *gezien = d != nullptr;
        if (d)
            doe(*d);
        if (modaal && modaal->isVisible())
            static_cast<QDialog *>(modaal)->reject();
    });
}

// The user's home folder, for as long as it lives: a folder of the test.
class ThuisMap
{
public:
    explicit ThuisMap(const QString &map) : m_eerder(qgetenv("HOME"))
    {
        QDir().mkpath(map);
        qputenv("HOME", QFile::encodeName(map));
    }
    ~ThuisMap() { qputenv("HOME", m_eerder); }
    ThuisMap(const ThuisMap &) = delete;
    ThuisMap &operator=(const ThuisMap &) = delete;

private:
    QByteArray m_eerder;
};

// The folder a backup or restore dialog shows chosen in its folder list,
// once it is in sight there: empty when it is not.
QString gekozenInBeeld(TBeveiligingsmap &d)
{
    activeer(&d);
    QTreeView *lijst = d.DirectoryListBox1;
    EXPECT_EQ(QApplication::focusWidget(), lijst);
    const QModelIndex gekozen = lijst->currentIndex();
    const bool inBeeld = QTest::qWaitFor([&] {
        const QRect plek = lijst->visualRect(gekozen);
        return plek.isValid() && lijst->viewport()->rect().contains(plek);
    });
    if (!inBeeld || !lijst->selectionModel()->isSelected(gekozen))
        return {};
    return gekozen.data(QFileSystemModel::FilePathRole).toString();
}

struct MaintenanceCommandsTest : ProgrammamapTest
{
    std::unique_ptr<TfmHoofd> venster;
    bool gezien = false;

    void SetUp() override
    {
        ProgrammamapTest::SetUp();
        writeLines(QString("Ctrl%1").arg(QDate::currentDate().year()), {"x"});
        venster = std::make_unique<TfmHoofd>(*ctx);
        venster->bediening().OpenTabellen();
        venster->KiesGroep("V");
    }

    void klik(const char *commando)
    {
        gezien = false;
        venster->actie(commando)->trigger();
        EXPECT_TRUE(gezien) << commando;
    }
};

TEST_F(MaintenanceCommandsTest, SettingsCommandsOpenTheFirstPage)
{
    for (const char *commando : {"mnInstellingen", "ToolButton8"}) {
        SCOPED_TRACE(commando);
        inDialoog<TfmInstellingen>(
            [](TfmInstellingen &d) {
                EXPECT_EQ(d.PageControl1->currentWidget()->objectName(), "tbPuntentelling");
                d.ListBox1->setCurrentRow(9);
                d.edUplUdpReply3->setText("derde@zwaluw.nl");
                d.bbOK->click();
            },
            &gezien);
        klik(commando);
    }
    EXPECT_EQ(inst->edUplUdpReply3, "derde@zwaluw.nl");
    EXPECT_TRUE(readLines("Data/Korvel.cfg").contains("UplUdpReply3=derde@zwaluw.nl"));
}

TEST_F(MaintenanceCommandsTest, BackupThenRestoreInModeN)
{
    QDir().mkpath("reserve");
    venster->KiesGroep("N");
    QStringList cfg = readLines("Data/Inkorf/Korvel.cfg");
    cfg << "TramonDir=/bewaard";
    writeLines("Data/Inkorf/Korvel.cfg", cfg);

    msg.expect(" Beveiliging gegevens naar " + QDir::toNativeSeparators(folder.file("reserve/Korvel.bck")) +
               " is voltooid!");
    inDialoog<TfmBackup>(
        [this](TfmBackup &d) {
            EXPECT_EQ(d.windowTitle(), "Maken beveiliging");
            d.KiesMap(folder.file("reserve"));
            d.bbStartBeveiligen->click();
        },
        &gezien);
    klik("mnBackup");
    EXPECT_TRUE(zipMemberNames("reserve/Korvel.bck").contains("Versie.txt"));
    EXPECT_EQ(readLines("Data/Versie.txt"), QStringList{"25.06"});
    EXPECT_TRUE(dm->tbLeden.isOpen());

    cfg.last() = "TramonDir=/gewijzigd";
    writeLines("Data/Inkorf/Korvel.cfg", cfg);
    venster->KiesGroep("N");
    EXPECT_EQ(inst->edTramonDir, "/gewijzigd");

    // A folder without a backup: the dialog says so and stays open.
    QDir().mkpath("leeg");
    msg.expect("Het beveiligingsbestand " + QDir::toNativeSeparators(folder.file("leeg/Korvel.bck")) +
               " kon niet worden gevonden!");
    inDialoog<TfmRestore>(
        [this](TfmRestore &d) {
            d.KiesMap(folder.file("leeg"));
            d.bbStartRestore->click();
            EXPECT_TRUE(d.isVisible());
        },
        &gezien);
    klik("mnRestore");
    EXPECT_EQ(msg.shown().last().title, "Bestand niet gevonden");

    // A restore killed between its renames left no data folder: the dialog
    // puts the old one back and says so before it restores.
    SluitDatatabellen(*dm);
    ASSERT_TRUE(QDir().rename("Data", "Data.~oud"));
    msg.expect("Het terugzetten van een beveiliging is afgebroken").expect("bestanden teruggezet");
    inDialoog<TfmRestore>(
        [this](TfmRestore &d) {
            d.KiesMap(folder.file("reserve"));
            d.bbStartRestore->click();
        },
        &gezien);
    klik("mnRestore");
    // The current mode is switched to again: its settings come from the restored files.
    EXPECT_EQ(hoofd.GetGroep(), "N");
    EXPECT_EQ(inst->edTramonDir, "/bewaard");
    EXPECT_TRUE(dm->tbLeden.isOpen());
}

TEST_F(MaintenanceCommandsTest, ReindexCommand)
{
    msg.expect(" Het indexeren van de bestanden is voltooid! ");
    inDialoog<TfmReorganiseren>([](TfmReorganiseren &d) { d.bbStartReoganiseren->click(); }, &gezien);
    klik("mnIndexeren");
    EXPECT_TRUE(dm->tbLossingen.isOpen());

    // A table that cannot be opened is passed over, and the closing message
    // names it.
    QDir().mkpath("Data/ZLU");
    writeBytesAtomic("Data/ZLU/KampSrt.db", QByteArray(4096, 'x'));
    msg.expect("Data/ZLU/KampSrt.db kon niet worden gereorganiseerd!")
        .expect(" Het indexeren van de bestanden is voltooid! \n\nNiet geïndexeerd:\nData/ZLU/KampSrt.db");
    inDialoog<TfmReorganiseren>([](TfmReorganiseren &d) { d.bbStartReoganiseren->click(); }, &gezien);
    klik("mnIndexeren");
    EXPECT_EQ(msg.shown().last().title, "Indexeren bestanden");
    EXPECT_TRUE(dm->tbLossingen.isOpen());
}

TEST_F(MaintenanceCommandsTest, SeasonClosingAsksTwiceAndKeepsItsChoices)
{
    writeBytesAtomic("Data/QXDNA01", "vlucht");
    // No at either question changes nothing.
    for (MessageService::Button tweede : {MessageService::No, MessageService::Yes}) {
        const bool door = tweede == MessageService::Yes;
        msg.expect("Weet u zeker dat u de aangevinkte bestanden wilt opschonen/verwijderen?",
                   door ? MessageService::Yes : MessageService::No);
        if (door)
            msg.expect("Alle aangevinkte gegevens van het hele seizoen worden verwijderd, doorgaan?", MessageService::No);
        inDialoog<TfmSeizoensAfsluiting>([](TfmSeizoensAfsluiting &d) { d.bbOK->click(); }, &gezien);
        klik("mnSeizoensafsluiting");
        EXPECT_TRUE(QFileInfo::exists("Data/QXDNA01"));
    }

    // Only the flights; the default read-out folder "c:\Tramon" is no full path here.
    msg.expect("Weet u zeker", MessageService::Yes)
        .expect("doorgaan?", MessageService::Yes)
        .expect("is geen volledig pad")
        .expect("Seizoensafsluiting voltooid");
    inDialoog<TfmSeizoensAfsluiting>(
        [](TfmSeizoensAfsluiting &d) {
            EXPECT_FALSE(d.chkRingenadministratie->isEnabled());
            d.chkLossingsgegevens->setChecked(false);
            d.bbOK->click();
        },
        &gezien);
    klik("mnSeizoensafsluiting");
    EXPECT_FALSE(QFileInfo::exists("Data/QXDNA01"));
    EXPECT_TRUE(dm->tbLossingen.isOpen());

    inDialoog<TfmSeizoensAfsluiting>([](TfmSeizoensAfsluiting &d) { EXPECT_FALSE(d.chkLossingsgegevens->isChecked()); },
                                     &gezien);
    klik("mnSeizoensafsluiting");
}

TEST_F(MaintenanceCommandsTest, SeasonClosingNamesTheUdpFolderOutsideAndNoKeepsEverything)
{
    QTemporaryDir buiten;
    writeBytesAtomic(QDir(buiten.path()).filePath("DA011234.UDP"), "udp");
    writeBytesAtomic("Data/QXDNA01", "vlucht");
    inst->edTramonDir = buiten.path();
    msg.expect("Weet u zeker", MessageService::Yes)
        .expect("doorgaan?", MessageService::Yes)
        .expect("Ook worden buiten de Korvel-map, in de map voor het inlezen van UDP-bestanden\n\n" +
                    QDir::toNativeSeparators(QFileInfo(buiten.path()).canonicalFilePath()) +
                    "\n\n1 UDP-bestand verwijderd. Doorgaan?",
                MessageService::No);
    inDialoog<TfmSeizoensAfsluiting>(
        [](TfmSeizoensAfsluiting &d) {
            QTest::mouseClick(d.bbOK, Qt::LeftButton);
            EXPECT_TRUE(d.isVisible());
        },
        &gezien);
    klik("mnSeizoensafsluiting");
    msg.verify();
    EXPECT_TRUE(QFileInfo::exists(QDir(buiten.path()).filePath("DA011234.UDP")));
    EXPECT_TRUE(QFileInfo::exists("Data/QXDNA01"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MaintenanceCommandsTest, SeasonClosingEnterPressesTheButtonThatHasTheFocus)
{
    writeBytesAtomic("Data/QXDNA01", "vlucht");
    // Enter on Annuleren cancels without a question.
    inDialoog<TfmSeizoensAfsluiting>(
        [](TfmSeizoensAfsluiting &d) {
            d.bbAnnuleren->setFocus();
            QTest::keyClick(d.bbAnnuleren, Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
        },
        &gezien);
    klik("mnSeizoensafsluiting");
    // Enter on a check box is OK, the default button.
    msg.expect("Weet u zeker dat u de aangevinkte bestanden wilt opschonen/verwijderen?", MessageService::No);
    inDialoog<TfmSeizoensAfsluiting>(
        [](TfmSeizoensAfsluiting &d) {
            d.chkVluchten->setFocus();
            QTest::keyClick(d.chkVluchten, Qt::Key_Return);
        },
        &gezien);
    klik("mnSeizoensafsluiting");
    EXPECT_TRUE(QFileInfo::exists("Data/QXDNA01"));
}

// By keys, the folder a backup or restore dialog shows is the folder it
// uses: the backup opens on the home folder, chosen, in sight and with its
// whole path, and Enter writes "Korvel.bck" there; the restore opens where
// the backup went and names the archive it reads, with its date. A folder
// chosen with the arrow keys is where the next backup goes and where the
// restore opens after it.
TEST_F(MaintenanceCommandsTest, BackupAndRestoreUseTheFolderTheyShow)
{
    const QString thuis = folder.file("home René");
    const ThuisMap thuismap(thuis);
    const QString reserve = QDir(thuis).filePath("reserve");
    QDir().mkpath(reserve);
    const auto archief = [](const QString &map) { return QDir(map).filePath("Korvel.bck"); };

    msg.expect(" Beveiliging gegevens naar " + QDir::toNativeSeparators(archief(thuis)) + " is voltooid!");
    inDialoog<TfmBackup>(
        [&](TfmBackup &d) {
            EXPECT_EQ(gekozenInBeeld(d), thuis);
            EXPECT_EQ(d.lbMap->text(), QDir::toNativeSeparators(thuis));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        },
        &gezien);
    klik("mnBackup");
    ASSERT_TRUE(QFileInfo::exists(archief(thuis)));
    const QString datum = QFileInfo(archief(thuis)).lastModified().toString("dd-MM-yyyy HH:mm");

    msg.expect("bestanden teruggezet");
    inDialoog<TfmRestore>(
        [&](TfmRestore &d) {
            EXPECT_EQ(gekozenInBeeld(d), thuis);
            EXPECT_EQ(d.lbArchief->text(),
                      "Terug te zetten: " + QDir::toNativeSeparators(archief(thuis)) + " van " + datum);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        },
        &gezien);
    klik("mnRestore");

    // Right opens the home folder, Down goes to its folder "reserve".
    msg.expect(" Beveiliging gegevens naar " + QDir::toNativeSeparators(archief(reserve)) + " is voltooid!");
    inDialoog<TfmBackup>(
        [&](TfmBackup &d) {
            ASSERT_EQ(gekozenInBeeld(d), thuis);
            QTreeView *lijst = d.DirectoryListBox1;
            QTest::keyClick(lijst, Qt::Key_Right);
            ASSERT_TRUE(QTest::qWaitFor([&] { return lijst->model()->rowCount(lijst->currentIndex()) > 0; }));
            QTest::keyClick(lijst, Qt::Key_Down);
            EXPECT_EQ(d.lbMap->text(), QDir::toNativeSeparators(reserve));
            QTest::keyClick(lijst, Qt::Key_Return);
        },
        &gezien);
    klik("mnBackup");
    EXPECT_TRUE(QFileInfo::exists(archief(reserve)));

    // A folder without an archive says so before the restore is started.
    ASSERT_TRUE(QFile::remove(archief(thuis)));
    inDialoog<TfmRestore>(
        [&](TfmRestore &d) {
            EXPECT_EQ(gekozenInBeeld(d), reserve);
            EXPECT_TRUE(d.lbArchief->text().startsWith("Terug te zetten: " + QDir::toNativeSeparators(archief(reserve))));
            QTest::keyClick(d.DirectoryListBox1, Qt::Key_Left);
            EXPECT_EQ(d.lbMap->text(), QDir::toNativeSeparators(thuis));
            EXPECT_EQ(d.lbArchief->text(), "In deze map staat geen Korvel.bck");
        },
        &gezien);
    klik("mnRestore");
}

// After a dialog of the maintenance is finished or left by keys, the main
// window has the keyboard again: Alt with the letter of one of its menus
// opens that menu, without a click to give the window the focus.
TEST_F(MaintenanceCommandsTest, AfterEachDialogClosedByKeysTheMainWindowTakesItsLetters)
{
    const ThuisMap thuismap(folder.file("thuis"));
    inst->edTramonDir = folder.file("udp");
    venster->show();
    activeer(venster.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(venster.get()));
    const auto enter = [](QDialog &d) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    const struct
    {
        const char *naam;
        const char *toetsen; // Alt with the first, then the letters in the menus
        std::function<void()> wacht;
    } gevallen[] = {
        {"backup", "bbm", [&] { opModaal<TfmBackup>(enter); }},
        {"restore", "bbt", [&] { opModaal<TfmRestore>(enter); }},
        {"settings", "ai", [&] { opModaal<TfmInstellingen>(enter); }},
        {"season closing", "es", [&] { opModaal<TfmSeizoensAfsluiting>(enter); }},
    };
    msg.allowAll(MessageService::Yes);
    for (const auto &geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        geval.wacht();
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, geval.toetsen[0], Qt::AltModifier);
        for (const char *t = geval.toetsen + 1; *t; ++t) {
            QWidget *menu = QApplication::activePopupWidget();
            ASSERT_NE(menu, nullptr);
            QTest::keyClick(menu, *t);
        }
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        QApplication::processEvents();

        EXPECT_EQ(QApplication::activeWindow(), venster.get());
        focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no window has the keyboard";
        EXPECT_EQ(focus->window(), venster.get());
        QTest::keyClick(focus, 'h', Qt::AltModifier);
        auto *help = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->objectName(), "mnHelp");
        QTest::keyClick(help, Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
}

} // namespace
