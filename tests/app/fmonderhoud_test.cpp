#include "app/hoofdbediening.h"
#include "app/ui/fmbackup.h"
#include "app/ui/fmhoofd.h"
#include "app/ui/fmreorganiseren.h"
#include "app/ui/fmseizoensafsluiting.h"
#include "frame/ui/fminstellingen.h"

#include "base/launcher.h"
#include "base/textfile.h"
#include "base/ui/widgetmessages.h"
#include "base/ziparchive.h"
#include "frame/beveiliging.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/hoofdmodus.h"
#include "frame/instellingen.h"
#include "frame/terugzetplan.h"

#include "guiapp.h"
#include "modaal.h"
#include "programmamap_fixture.h"
#include "rawzip.h"
#include "schermcontrole.h"
#include "standin.h"
#include "toetsenbord.h"
#include "voorbeeldclub.h"
#include "weigerkind.h"

#include <QAction>
#include <QCheckBox>
#include <QDirIterator>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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

// By keys, into the first folder of the folder chosen in a folder list:
// Right opens it (a dialog shown again may have it open already), Down goes
// to that folder once the list has read it.
void eenMapDieper(QTreeView *lijst)
{
    if (!lijst->isExpanded(lijst->currentIndex()))
        QTest::keyClick(lijst, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lijst->model()->rowCount(lijst->currentIndex()) > 0; }));
    QTest::keyClick(lijst, Qt::Key_Down);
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

    // By keys, a backup into the folder the dialog opens on, which must be
    // this one: chosen, in sight and with its whole path.
    void beveiligWaarHijOpent(const QString &map)
    {
        msg.expect(" Beveiliging gegevens naar " + QDir::toNativeSeparators(QDir(map).filePath("Korvel.bck")) +
                   " is voltooid!");
        inDialoog<TfmBackup>(
            [&](TfmBackup &d) {
                EXPECT_EQ(gekozenInBeeld(d), map);
                EXPECT_EQ(d.lbMap->text(), QDir::toNativeSeparators(map));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            },
            &gezien);
        klik("mnBackup");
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

    // A link that leads nowhere is named in the closing message.
    ASSERT_TRUE(QFile::link("ontbreekt.txt", "Data/Weg.txt"));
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
    EXPECT_EQ(msg.shown().last().text,
              " Beveiliging gegevens naar " + QDir::toNativeSeparators(folder.file("reserve/Korvel.bck")) +
                  " is voltooid!\n\nNiet in de beveiliging opgenomen:\n" + QDir::toNativeSeparators("Data/Weg.txt") +
                  ": een koppeling naar iets dat er niet is");
    QFile::remove("Data/Weg.txt");

    // A backup that fails says so in an error box; the dialog stays open.
    // A folder with something in it stands where the archive goes.
    QDir().mkpath("vol/Korvel.bck/bezet");
    msg.expect("Beveiliging bestanden is afgebroken! \nKan \"" +
               QDir::toNativeSeparators(folder.file("vol/Korvel.bck")) + "\" niet vervangen");
    inDialoog<TfmBackup>(
        [this](TfmBackup &d) {
            d.KiesMap(folder.file("vol"));
            d.bbStartBeveiligen->click();
            EXPECT_TRUE(d.isVisible());
        },
        &gezien);
    klik("mnBackup");
    EXPECT_TRUE(msg.shown().last().text.startsWith("Beveiliging bestanden is afgebroken! \n"));
    EXPECT_EQ(msg.shown().last().kind, MessageService::Kind::Error);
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
    EXPECT_EQ(msg.shown().last().text, "Het beveiligingsbestand " +
                                           QDir::toNativeSeparators(folder.file("leeg/Korvel.bck")) +
                                           " kon niet worden gevonden!\n\nDe gegevens zijn niet gewijzigd.");

    // An archive that the restore refuses as it stands: the dialog says why
    // in an error box, asks nothing and stays open.
    QDir().mkpath("geweigerd");
    writeRawZip("geweigerd/Korvel.bck", {{"Leden.db", "overschreven"}, {"../buiten.txt", "buiten"}});
    const QString buiten = "Het beveiligingsbestand " + QDir::toNativeSeparators(folder.file("geweigerd/Korvel.bck")) +
                           " is niet teruggezet: het bevat namen die buiten de map Data vallen";
    msg.expect(buiten);
    inDialoog<TfmRestore>(
        [this](TfmRestore &d) {
            d.KiesMap(folder.file("geweigerd"));
            d.bbStartRestore->click();
            EXPECT_TRUE(d.isVisible());
        },
        &gezien);
    klik("mnRestore");
    EXPECT_EQ(msg.shown().last().kind, MessageService::Kind::Error);
    EXPECT_TRUE(msg.shown().last().text.startsWith(buiten));
    EXPECT_NE(readBytes("Data/Leden.db"), "overschreven");

    // A restore killed between its renames left no data folder: the dialog
    // puts the old one back and says so before it restores.
    SluitDatatabellen(*dm);
    ASSERT_TRUE(QDir().rename("Data", "Data.~oud"));
    // As the restore notes the data folder of before, by its number.
    struct stat oud;
    ASSERT_EQ(::stat("Data.~oud", &oud), 0);
    writeBytesAtomic("Data.~terugzet", "data " + QByteArray::number(qulonglong(oud.st_ino)) + "\n");
    msg.expect("wordt teruggezet.", MessageService::Yes)
        .expect("Het terugzetten van een beveiliging is afgebroken")
        .expect("bestanden teruggezet");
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

    beveiligWaarHijOpent(thuis);
    ASSERT_TRUE(QFileInfo::exists(archief(thuis)));
    const QString datum = QFileInfo(archief(thuis)).lastModified().toString("dd-MM-yyyy HH:mm");

    msg.expect("wordt teruggezet.", MessageService::Yes).expect("bestanden teruggezet");
    inDialoog<TfmRestore>(
        [&](TfmRestore &d) {
            EXPECT_EQ(gekozenInBeeld(d), thuis);
            EXPECT_EQ(d.lbArchief->text(),
                      "Terug te zetten: " + QDir::toNativeSeparators(archief(thuis)) + " van " + datum);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        },
        &gezien);
    klik("mnRestore");

    // Into the home folder's folder "reserve".
    msg.expect(" Beveiliging gegevens naar " + QDir::toNativeSeparators(archief(reserve)) + " is voltooid!");
    inDialoog<TfmBackup>(
        [&](TfmBackup &d) {
            ASSERT_EQ(gekozenInBeeld(d), thuis);
            eenMapDieper(d.DirectoryListBox1);
            EXPECT_EQ(d.lbMap->text(), QDir::toNativeSeparators(reserve));
            QTest::keyClick(d.DirectoryListBox1, Qt::Key_Return);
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

// A folder whose name holds a line break, BEL or a right-to-left override
// shows each as its escape, and the letters of an escape with their
// backslash doubled, as the lists do: in the folder list, on one line under it, in
// the backup's closing message, in the restore's line "Terug te zetten:",
// in its question (answered "Nee": the dialog stays open) and, the archive
// gone, in its message that it found none. A name too long for the line or
// the question is shortened between escapes, never inside one.
TEST_F(MaintenanceCommandsTest, AFoldersNameShowsWhatItHoldsOnOneLine)
{
    const QString thuis = folder.file("home René");
    const QString sep = QDir::separator();
    const QString elkeEscape = "(\\\\x07)*";
    const struct
    {
        const char *naam;
        QString map, getoond;
        bool teLang = false; // for the line and for the question
    } gevallen[] = {
        {"a line break", "twee\nregels", "twee\\x0aregels"},
        {"BEL", "bel\a", "bel\\x07"},
        {"a right-to-left override", "kcb." + QString(QChar(0x202e)) + "lovrek", "kcb.\\u202elovrek"},
        {"the letters of an escape", "bel\\x07", "bel\\\\x07"},
        {"sixty times BEL", QString(60, '\a'), QString("\\x07").repeated(60), true},
    };
    int n = 0;
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // Each in a folder of its own, which the dialogs open on: Right and
        // Down go into it.
        const QString boven = QDir(thuis).filePath(QString::number(++n));
        const QString map = QDir(boven).filePath(g.map);
        ASSERT_TRUE(QDir().mkpath(map));
        const QString getoond = QDir::toNativeSeparators(boven) + sep + g.getoond;
        const QString archief = getoond + sep + "Korvel.bck";
        // By keys into the folder in the dialog of the command, then Enter
        // on its start button after kijk has looked at it; a restore's dialog
        // stays open.
        const auto metEnter = [&](const char *commando, const std::function<void(TBeveiligingsmap &)> &kijk = {}) {
            Bestandskiezer::Onthoud(Bestandsdoel::Beveiliging, boven);
            inDialoog<TBeveiligingsmap>(
                [&](TBeveiligingsmap &d) {
                    ASSERT_EQ(gekozenInBeeld(d), boven);
                    eenMapDieper(d.DirectoryListBox1);
                    EXPECT_EQ(d.lbMap->text(), getoond);
                    // The list shows the name as the line does.
                    const QModelIndex gekozen = d.DirectoryListBox1->currentIndex();
                    const auto *tekenaar = qobject_cast<QStyledItemDelegate *>(
                        d.DirectoryListBox1->itemDelegateForIndex(gekozen));
                    ASSERT_NE(tekenaar, nullptr);
                    EXPECT_EQ(tekenaar->displayText(gekozen.data(), QLocale()), g.getoond);
                    if (kijk)
                        kijk(d);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    EXPECT_EQ(d.isVisible(), qobject_cast<TfmRestore *>(&d) != nullptr);
                },
                &gezien);
            klik(commando);
        };
        msg.expect(" Beveiliging gegevens naar ");
        metEnter("mnBackup");
        ASSERT_TRUE(QFileInfo::exists(QDir(map).filePath("Korvel.bck")));
        EXPECT_EQ(msg.shown().last().text, " Beveiliging gegevens naar " + archief + " is voltooid!");
        const QString van = " van " + QFileInfo("Data/Versie.txt").lastModified().toString("dd-MM-yyyy HH:mm");

        msg.expect("wordt teruggezet.", MessageService::No);
        metEnter("mnRestore", [&](TBeveiligingsmap &d) {
            const PadLabel *regel = static_cast<TfmRestore &>(d).lbArchief;
            EXPECT_EQ(regel->text(), "Terug te zetten: " + archief + van);
            // Shortened, what stands after the cut are whole escapes.
            if (g.teLang) {
                EXPECT_TRUE(QRegularExpression(QChar(0x2026) + elkeEscape +
                                               QRegularExpression::escape(sep + "Korvel.bck" + van) + "$")
                                .match(regel->getoond())
                                .hasMatch())
                    << regel->getoond().toStdString();
            }
        });
        const QString vraag = msg.shown().last().text;
        const QString vraagEind = van + " wordt teruggezet.\nAlles wat sindsdien is ingevoerd, wordt vervangen door de "
                                        "gegevens uit deze beveiliging.\n\nDoorgaan?";
        // The question shortens a folder's name too wide for its line in
        // the middle, between escapes.
        if (g.teLang) {
            EXPECT_TRUE(QRegularExpression(
                            "^" + QRegularExpression::escape("De beveiliging " + QDir::toNativeSeparators(boven) + sep) +
                            elkeEscape + QChar(0x2026) + elkeEscape +
                            QRegularExpression::escape(sep + "Korvel.bck" + vraagEind) + "$")
                            .match(vraag)
                            .hasMatch())
                << vraag.toStdString();
        } else {
            EXPECT_EQ(vraag, "De beveiliging " + archief + vraagEind);
        }

        // Gone again, the restore says it found none there.
        ASSERT_TRUE(QFile::remove(QDir(map).filePath("Korvel.bck")));
        msg.expect("kon niet worden gevonden!");
        metEnter("mnRestore");
        EXPECT_EQ(msg.shown().last().text, "Het beveiligingsbestand " + archief +
                                               " kon niet worden gevonden!\n\nDe gegevens zijn niet gewijzigd.");
    }
}

// A folder used last that is gone (a stick not plugged in): the backup
// opens on the nearest folder above it, chosen and in sight, and Enter
// writes "Korvel.bck" there and nowhere else; where nothing but the root is
// left above it, on the home folder.
TEST_F(MaintenanceCommandsTest, TheBackupOpensOnAFolderThatIsThere)
{
    const QString thuis = folder.file("home René");
    const ThuisMap thuismap(thuis);
    const QString stick = QDir(thuis).filePath("stick");
    const QString weg = QDir(stick).filePath("reserve");
    QDir().mkpath(weg);
    const auto archief = [](const QString &map) { return QDir(map).filePath("Korvel.bck"); };
    const bool aanDeWortel = QFileInfo::exists(archief(QDir::rootPath()));

    // Into the home folder's "stick", and its "reserve".
    msg.expect(" Beveiliging gegevens naar " + QDir::toNativeSeparators(archief(weg)) + " is voltooid!");
    inDialoog<TfmBackup>(
        [&](TfmBackup &d) {
            ASSERT_EQ(gekozenInBeeld(d), thuis);
            eenMapDieper(d.DirectoryListBox1);
            eenMapDieper(d.DirectoryListBox1);
            EXPECT_EQ(d.lbMap->text(), QDir::toNativeSeparators(weg));
            QTest::keyClick(d.DirectoryListBox1, Qt::Key_Return);
        },
        &gezien);
    klik("mnBackup");
    ASSERT_TRUE(QFileInfo::exists(archief(weg)));
    ASSERT_TRUE(QDir(weg).removeRecursively());

    beveiligWaarHijOpent(stick);
    EXPECT_TRUE(QFileInfo::exists(archief(stick)));
    EXPECT_FALSE(QFileInfo::exists(archief(thuis)));
    EXPECT_EQ(QFileInfo::exists(archief(QDir::rootPath())), aanDeWortel);

    Bestandskiezer::Onthoud(Bestandsdoel::Beveiliging, "/nergens/weg");
    inDialoog<TfmBackup>(
        [&](TfmBackup &d) {
            EXPECT_EQ(gekozenInBeeld(d), thuis);
            EXPECT_EQ(d.lbMap->text(), QDir::toNativeSeparators(thuis));
        },
        &gezien);
    klik("mnBackup");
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

// ----- backup and restore on the example club, with the program's own boxes -----

// Every file below the data folder with its bytes.
std::map<QString, QByteArray> dataBytes()
{
    std::map<QString, QByteArray> uit;
    for (QDirIterator it("Data", QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();) {
        const QString pad = it.next();
        uit[pad] = readBytes(pad);
    }
    return uit;
}

// The files of the data folder added, removed or changed since it held these.
QStringList gewijzigd(const std::map<QString, QByteArray> &ervoor)
{
    const auto nu = dataBytes();
    QStringList uit;
    for (const auto &[pad, bytes] : nu)
        if (!ervoor.count(pad) || ervoor.at(pad) != bytes)
            uit << pad;
    for (const auto &[pad, bytes] : ervoor)
        if (!nu.count(pad))
            uit << pad;
    return uit;
}

// Answers the program's message boxes in the order they show: each must
// hold the text of the next answer, which presses the keys. A box that was
// not expected fails the test and is closed, so the test goes on.
class Antwoorden : public QObject
{
public:
    Antwoorden()
    {
        m_kijker.setInterval(5);
        connect(&m_kijker, &QTimer::timeout, this, &Antwoorden::kijk);
        m_kijker.start();
    }
    ~Antwoorden() override
    {
        for (const Antwoord &a : m_antwoorden)
            ADD_FAILURE() << "no message box showed: " << a.deel.toStdString();
    }
    Antwoorden(const Antwoorden &) = delete;
    Antwoorden &operator=(const Antwoorden &) = delete;

    void geef(const QString &deel, std::function<void(QMessageBox &)> toetsen)
    {
        m_antwoorden.append({deel, std::move(toetsen)});
    }

private:
    struct Antwoord
    {
        QString deel;
        std::function<void(QMessageBox &)> toetsen;
    };

    void kijk()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box answered by a key may stand a moment longer.
        if (!box || !box->isVisible() || box == m_beantwoord)
            return;
        m_beantwoord = box;
        activeer(box);
        if (m_antwoorden.isEmpty() || !box->text().contains(m_antwoorden.first().deel)) {
            ADD_FAILURE() << "unexpected message box: " << box->text().toStdString();
            box->reject();
            return;
        }
        m_antwoorden.takeFirst().toetsen(*box);
    }

    QTimer m_kijker;
    QPointer<QMessageBox> m_beantwoord;
    QList<Antwoord> m_antwoorden;
};

// The example club with the program's message boxes, answered by keys.
struct VoorbeeldBeveiligingTest : VoorbeeldclubTest
{
    WidgetMessages berichten;
    Antwoorden antwoorden;

    void SetUp() override
    {
        VoorbeeldclubTest::SetUp();
        venster.reset();
        ctx = std::make_unique<AppContext>(AppContext{berichten, *dm, hoofd, *inst, launcher});
        maakVenster();
    }

    // A backup by keys into the folder the dialog opens on.
    void beveilig()
    {
        antwoorden.geef("is voltooid!", [](QMessageBox &) { typToetsen("\n"); });
        inVenster<TfmBackup>("mnBackup", [](TfmBackup &) { typToetsen("\n"); });
    }

    // A restore by keys from the folder the dialog opens on, answering its
    // question with Alt+J ("Ja"); whether it said it restored, and closed.
    bool zetTerug()
    {
        bool teruggezet = false;
        inVenster<TfmRestore>("mnRestore", [&](TfmRestore &d) {
            antwoorden.geef("wordt teruggezet",
                            [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_J, Qt::AltModifier); });
            antwoorden.geef("bestanden teruggezet", [&teruggezet](QMessageBox &) {
                teruggezet = true;
                typToetsen("\n");
            });
            typToetsen("\n");
            EXPECT_FALSE(d.isVisible());
        });
        return teruggezet;
    }
};

// Enter on the restore, its default button, first asks, naming the archive
// and its date; Enter again is "Nee": the data stay as they were, byte for
// byte, and the dialog stays open. Alt+J ("Ja") restores, and a member added
// after the backup is gone.
TEST_F(VoorbeeldBeveiligingTest, TheRestoreAsksBeforeItReplacesTheData)
{
    const QString thuis = folder.file("thuis");
    const ThuisMap thuismap(thuis);
    const QString archief = QDir(thuis).filePath("Korvel.bck");
    beveilig();
    ASSERT_TRUE(QFileInfo::exists(archief));
    // The backup is dated by the version file it packed.
    const QString datum = QFileInfo("Data/Versie.txt").lastModified().toString("dd-MM-yyyy HH:mm");

    Table &leden = dm->tbLeden;
    leden.insert();
    leden.setValue("Vernr", "1234");
    leden.setValue("Lidnr", "0006");
    leden.setValue("Naam", "Na de beveiliging");
    leden.post();
    const auto ervoor = dataBytes();

    QString vraag;
    inVenster<TfmRestore>("mnRestore", [&](TfmRestore &d) {
        EXPECT_TRUE(d.bbStartRestore->isDefault());
        antwoorden.geef("wordt teruggezet", [&vraag](QMessageBox &box) {
            vraag = box.text();
            EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
            typToetsen("\n");
        });
        typToetsen("\n");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(gewijzigd(ervoor), QStringList());
    });
    EXPECT_EQ(vraag, "De beveiliging " + QDir::toNativeSeparators(archief) + " van " + datum +
                         " wordt teruggezet.\nAlles wat sindsdien is ingevoerd, wordt vervangen door de gegevens uit "
                         "deze beveiliging.\n\nDoorgaan?");
    EXPECT_EQ(gewijzigd(ervoor), QStringList());
    EXPECT_TRUE(dm->ZoekLid("1234", "0006"));

    EXPECT_TRUE(zetTerug());
    EXPECT_FALSE(dm->ZoekLid("1234", "0006"));
    EXPECT_TRUE(dm->ZoekLid("1234", "0005"));
}

// The restore window finds the archive as the restore does, spelt in
// capitals as a stick written elsewhere gives it, and dates it by the
// backup itself, not by the file, which a copy dates anew. Its line shortens
// no more than the folder: the archive's name and date stay whole. A file
// that is no archive, and an archive with nothing to put back, are said so
// under the folder list and at the start, before any question, and nothing
// changes; so is an archive of another user's, naming whose it is.
TEST_F(VoorbeeldBeveiligingTest, TheRestoreWindowReadsTheArchiveAsTheRestoreDoes)
{
    const QString thuis = folder.file("thuis");
    const ThuisMap thuismap(thuis);
    beveilig();
    const QString datum = QFileInfo("Data/Versie.txt").lastModified().toString("dd-MM-yyyy HH:mm");
    const QString archief = QDir(thuis).filePath("KORVEL.BCK");
    ASSERT_TRUE(QFile::rename(QDir(thuis).filePath("Korvel.bck"), archief));
    {
        QFile kopie(archief);
        ASSERT_TRUE(kopie.open(QIODevice::ReadWrite));
        ASSERT_TRUE(kopie.setFileTime(QDateTime(QDate(2026, 11, 2), QTime(10, 0)), QFileDevice::FileModificationTime));
    }
    const QByteArray goed = readBytes(archief);
    const auto ervoor = dataBytes();

    const QString vraagEind = " wordt teruggezet.\nAlles wat sindsdien is ingevoerd, wordt vervangen door de gegevens "
                              "uit deze beveiliging.\n\nDoorgaan?";
    QString vraag;
    inVenster<TfmRestore>("mnRestore", [&](TfmRestore &d) {
        EXPECT_EQ(d.lbArchief->text(), "Terug te zetten: " + QDir::toNativeSeparators(archief) + " van " + datum);
        const QString getoond = d.lbArchief->getoond();
        EXPECT_TRUE(getoond.startsWith("Terug te zetten: ")) << getoond.toStdString();
        EXPECT_TRUE(getoond.endsWith(QDir::separator() + QString("KORVEL.BCK van ") + datum)) << getoond.toStdString();
        antwoorden.geef("wordt teruggezet", [&vraag](QMessageBox &box) {
            vraag = box.text();
            typToetsen("\n");
        });
        typToetsen("\n");
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(vraag, "De beveiliging " + QDir::toNativeSeparators(archief) + " van " + datum + vraagEind);
    EXPECT_EQ(gewijzigd(ervoor), QStringList());

    // The user who owns the other's archive, as the system names it.
    const passwd *account = getpwuid(65534);
    const QString ander = account ? QString::fromLocal8Bit(account->pw_name) : QStringLiteral("nummer 65534");
    const QString niets = "Het beveiligingsbestand " + QDir::toNativeSeparators(archief) +
                          " bevat niets om terug te zetten.\n\nDe gegevens zijn niet gewijzigd.";
    const struct
    {
        const char *naam;
        QByteArray bytes;
        QString regel;         // under the folder list
        QString melding;       // at the start
        bool weigert = false;  // the user may not read it (the stand-in for a refusing system)
        bool vanAnder = false; // another user's (where the tests run as root, who can give it away)
    } gevallen[] = {
        {"no archive", "geen zip", "KORVEL.BCK in deze map is geen beveiliging die Korvel kan lezen",
         "Kan archief \"" + archief + "\" niet openen: het is geen zip-archief.\n\nDe gegevens zijn niet gewijzigd."},
        {"nothing to put back", {}, "KORVEL.BCK in deze map bevat niets om terug te zetten", niets},
        {"an archive the user may not read", goed, "KORVEL.BCK kan niet worden gelezen: u hebt geen recht om het te lezen",
         "Kan archief \"" + archief +
             "\" niet openen: u hebt geen recht om het te lezen.\n\nDe gegevens zijn niet gewijzigd.",
         true},
        {"another user's archive", goed, "KORVEL.BCK in deze map is van een andere gebruiker (" + ander + ")",
         "Het beveiligingsbestand " + QDir::toNativeSeparators(archief) + " is van een andere gebruiker (" + ander +
             "). Korvel zet alleen een beveiliging terug die een gewoon "
             "bestand van uzelf is.\n\nDe gegevens zijn niet gewijzigd.",
         false, true},
    };
    for (const auto &g : gevallen) {
        if ((g.weigert && !IsWeigerkind()) || (g.vanAnder && geteuid() != 0))
            continue;
        SCOPED_TRACE(g.naam);
        if (g.bytes.isEmpty())
            writeZip(archief, {{"GroepA/", {}}, {"Leden.db-journal", "journaal"}});
        else
            writeBytesAtomic(archief, g.bytes);
        if (g.vanAnder) {
            ASSERT_EQ(lchown(QFile::encodeName(archief).constData(), 65534, 65534), 0);
        }
        if (g.weigert)
            qputenv("KORVEL_WEIGER_LEZEN", QFile::encodeName(QFileInfo(archief).canonicalFilePath()));
        const auto magLezen = qScopeGuard([] { qunsetenv("KORVEL_WEIGER_LEZEN"); });
        inVenster<TfmRestore>("mnRestore", [&](TfmRestore &d) {
            EXPECT_EQ(d.lbArchief->text(), g.regel);
            antwoorden.geef(g.melding, [](QMessageBox &box) {
                EXPECT_EQ(box.icon(), QMessageBox::Critical);
                typToetsen("\n");
            });
            typToetsen("\n");
            EXPECT_TRUE(d.isVisible());
        });
        EXPECT_EQ(gewijzigd(ervoor), QStringList());
    }

    // Restored from the archive in capitals, the user's own again.
    QFile::remove(archief);
    writeBytesAtomic(archief, goed);
    EXPECT_TRUE(zetTerug());
#ifdef KORVEL_WEIGERING
    if (!IsWeigerkind())
        DraaiAlsWeigerkind();
#endif
}

// The box stands whole on the screen, with OK in sight and within reach.
void heelOpHetScherm(QMessageBox &box)
{
    const QRect scherm = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(scherm.size(), QSize(1366, 768));
    EXPECT_TRUE(scherm.contains(box.frameGeometry())) << box.frameGeometry().height();
    QAbstractButton *ok = box.button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(scherm.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
    EXPECT_EQ(schermcontrole::onbereikbaar(&box), QStringList());
}

// A backup that leaves out entries closes with a box that fits the screen
// whatever they are: its own sentence first, as many entries as twenty
// lines hold, each where it is longer than two shortened in the middle of
// its folders and, where its last name is still too long, of that, so that
// each names its own file; every control character in a name shown as its
// escape, so that BEL and ESC differ and a line break splits no entry; one
// line that counts the rest, and the reason they share said once; OK is in
// sight, and Enter closes the box.
TEST_F(VoorbeeldBeveiligingTest, TheBackupsClosingBoxFitsTheScreenWhateverItLeftOut)
{
    const QString thuis = folder.file("thuis");
    const ThuisMap thuismap(thuis);
    const QString reden = ": een koppeling naar iets dat er niet is";
    const QString beletsel = QString(QChar(0x2026));
    const QString diep = "Data/" + QString("Beveiligingen van de vereniging").repeated(6);
    const QString lang = QString("ontbrekend").repeated(8);
    QStringList dertigRegels, dertigGetoond;
    for (int i = 0; i < 30; ++i) {
        dertigRegels << QString("Weg%1").arg(i, 2, 10, QChar('0')) + QString("\nregel").repeated(10);
        dertigGetoond << QString("Data/Weg%1").arg(i, 2, 10, QChar('0')) + QString("\\x0aregel").repeated(10);
    }
    const struct
    {
        const char *naam;
        QString map; // below the data folder, where the links stand
        QStringList namen;
        QStringList getoond; // the entries shown
        QString telling;     // the last line
    } gevallen[] = {
        {"two hundred far down", diep,
         [&] {
             QStringList namen;
             for (int i = 0; i < 200; ++i)
                 namen << QString("Weg%1 %2.txt").arg(i, 3, 10, QChar('0')).arg(lang);
             return namen;
         }(),
         [&] {
             QStringList getoond;
             for (int i = 0; i < 10; ++i)
                 getoond << "Data" + beletsel + QString("ing/Weg%1 ").arg(i, 3, 10, QChar('0')) + lang + ".txt";
             return getoond;
         }(),
         "... en nog 190 andere"},
        {"twenty names of 250 letters", "Data",
         [] {
             QStringList namen;
             for (char letter = 'a'; letter <= 't'; ++letter)
                 namen << QString(250, QLatin1Char(letter));
             return namen;
         }(),
         [&] {
             QStringList getoond;
             for (char letter = 'a'; letter <= 'j'; ++letter)
                 getoond << "Data/" + QString(47, QLatin1Char(letter)) + beletsel + QString(47, QLatin1Char(letter));
             return getoond;
         }(),
         "... en nog 10 andere"},
        {"names with line breaks, BEL and ESC", "Data", QStringList{"Weg\a.txt", "Weg\x1b.txt"} + dertigRegels,
         QStringList{"Data/Weg\\x07.txt", "Data/Weg\\x1b.txt"} + dertigGetoond.first(9), "... en nog 21 andere"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        ASSERT_TRUE(QDir().mkpath(g.map));
        for (const QString &naam : g.namen)
            ASSERT_TRUE(QFile::link("ontbreekt.txt", QDir(g.map).filePath(naam)));
        QStringList regels;
        antwoorden.geef("is voltooid!", [&](QMessageBox &box) {
            regels = box.text().split('\n');
            heelOpHetScherm(box);
            typToetsen("\n");
        });
        inVenster<TfmBackup>("mnBackup", [](TfmBackup &d) {
            typToetsen("\n");
            EXPECT_FALSE(d.isVisible());
        });
        QStringList verwacht{" Beveiliging gegevens naar " +
                                 QDir::toNativeSeparators(QDir(thuis).filePath("Korvel.bck")) + " is voltooid!",
                             "", "Niet in de beveiliging opgenomen:"};
        for (const QString &regel : g.getoond)
            verwacht << QDir::toNativeSeparators(regel);
        // All for one reason, said once.
        verwacht << g.telling << "Bij elk daarvan" + reden;
        EXPECT_EQ(regels, verwacht);
        EXPECT_TRUE(QFileInfo::exists(QDir(thuis).filePath("Korvel.bck")));
        for (const QString &naam : g.namen)
            ASSERT_TRUE(QFile::remove(QDir(g.map).filePath(naam)));
    }
}

// A restore refused for names that leave the data folder says so in an
// error box that fits the screen, however many names hold line breaks: each
// stays on its own line, shortened in the middle, and the last line counts
// the rest.
TEST_F(VoorbeeldBeveiligingTest, TheRestoresRefusalFitsTheScreenWhateverTheNamesHold)
{
    const QString thuis = folder.file("thuis");
    const ThuisMap thuismap(thuis);
    const QString archief = QDir(thuis).filePath("Korvel.bck");
    QList<QByteArray> namen;
    for (int i = 0; i < 25; ++i)
        namen << QString("../a%1").arg(i, 2, 10, QChar('0')).toUtf8() + QByteArray("\nb").repeated(20);
    QList<std::pair<const char *, QByteArray>> leden;
    for (const QByteArray &naam : std::as_const(namen))
        leden.append(std::pair{naam.constData(), QByteArray("buiten")});
    QDir().mkpath(thuis);
    writeRawZip(archief, leden);
    const auto ervoor = dataBytes();

    QStringList verwacht;
    for (int i = 0; i < 10; ++i)
        verwacht << QString("../a%1").arg(i, 2, 10, QChar('0')) + QString("\\x0ab").repeated(9) +
                        QString(QChar(0x2026)) + "b" + QString("\\x0ab").repeated(9);
    verwacht << "... en nog 15 andere";
    QString lijst;
    inVenster<TfmRestore>("mnRestore", [&](TfmRestore &d) {
        antwoorden.geef("buiten de map Data", [&](QMessageBox &box) {
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            lijst = box.text();
            heelOpHetScherm(box);
            typToetsen("\n");
        });
        typToetsen("\n");
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(lijst, "Het beveiligingsbestand " + QDir::toNativeSeparators(archief) +
                         " is niet teruggezet: het bevat namen die buiten de map Data vallen of naar elders "
                         "verwijzen:\n\n" +
                         verwacht.join('\n') + "\n\nDe gegevens zijn niet gewijzigd.");
    EXPECT_EQ(gewijzigd(ervoor), QStringList());
}

// A folder whose name is far too wide for a line is shortened in the
// question, which keeps the archive's name and date and fits the screen
// with every word whole.
TEST_F(VoorbeeldBeveiligingTest, TheQuestionFitsWithAFolderNameTooWideForALine)
{
    const QString thuis = QDir(folder.file("thuis")).filePath(QString("Reservekopie").repeated(13));
    ASSERT_GE(QFileInfo(thuis).fileName().size(), 154);
    const ThuisMap thuismap(thuis);
    beveilig();
    const QString datum = QFileInfo("Data/Versie.txt").lastModified().toString("dd-MM-yyyy HH:mm");
    const QRect scherm = QGuiApplication::primaryScreen()->geometry();
    inVenster<TfmRestore>("mnRestore", [&](TfmRestore &) {
        antwoorden.geef("wordt teruggezet", [&](QMessageBox &box) {
            EXPECT_TRUE(box.text().contains(QDir::separator() + QString("Korvel.bck van ") + datum + " wordt teruggezet."))
                << box.text().toStdString();
            EXPECT_TRUE(box.text().contains(QChar(0x2026))) << box.text().toStdString();
            EXPECT_TRUE(scherm.contains(box.frameGeometry()));
            auto *tekst = box.findChild<QLabel *>("qt_msgbox_label");
            ASSERT_NE(tekst, nullptr);
            const QFontMetrics maat(tekst->font());
            for (const QString &woord : box.text().split(QRegularExpression("[ \n/]"), Qt::SkipEmptyParts))
                EXPECT_LE(maat.horizontalAdvance(woord), tekst->contentsRect().width()) << woord.toStdString();
            typToetsen("\n");
        });
        typToetsen("\n");
    });
}

// A path under the folder list far longer than the dialog is wide is
// shortened in the middle: the dialog keeps the width it has with a short
// path, stays on the screen, and "Annuleren" is in sight.
TEST_F(VoorbeeldBeveiligingTest, ALongPathKeepsTheDialogsWidth)
{
    const QString kort = folder.file("thuis");
    QString lang = QDir(kort).filePath("Beveiligingen van de postduivenvereniging De Zwaluw");
    while (QDir::toNativeSeparators(QDir(lang).filePath("Korvel.bck")).size() < 160)
        lang += "/seizoen";
    QDir().mkpath(lang);
    // Each dialog opens on the folder used last.
    for (const QString &map : {kort, lang}) {
        Bestandskiezer::Onthoud(Bestandsdoel::Beveiliging, map);
        beveilig();
        ASSERT_TRUE(QFileInfo::exists(QDir(map).filePath("Korvel.bck")));
    }
    const QRect scherm = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(scherm.width(), 1366);
    const auto opScherm = [&scherm](QWidget *w) {
        return scherm.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    };
    for (const char *commando : {"mnBackup", "mnRestore"}) {
        SCOPED_TRACE(commando);
        int breedte = 0;
        for (const QString &map : {kort, lang}) {
            Bestandskiezer::Onthoud(Bestandsdoel::Beveiliging, map);
            inVenster<TBeveiligingsmap>(commando, [&](TBeveiligingsmap &d) {
                EXPECT_EQ(d.lbMap->text(), QDir::toNativeSeparators(map));
                if (breedte == 0)
                    breedte = d.width();
                EXPECT_EQ(d.width(), breedte);
                EXPECT_TRUE(opScherm(&d));
                EXPECT_TRUE(d.BitBtn1->isVisible());
                EXPECT_TRUE(opScherm(d.BitBtn1));
            });
        }
    }
}

// On a new start the folder list shows the chosen folder whole at once, and
// in the middle of the list once the folders around it are read.
TEST_F(VoorbeeldBeveiligingTest, TheChosenFolderStandsWholeInTheMiddle)
{
    const QString boven = folder.file("thuis");
    for (int i = 1; i <= 40; ++i)
        QDir().mkpath(QDir(boven).filePath(QString("map%1").arg(i, 2, 10, QChar('0'))));
    const QString thuis = QDir(boven).filePath("map30");
    const ThuisMap thuismap(thuis);
    const auto heelInHetMidden = [](QTreeView *lijst, bool midden) {
        const QModelIndex gekozen = lijst->currentIndex();
        const QRect plek = lijst->visualRect(gekozen);
        const QRect vlak = lijst->viewport()->rect();
        if (!plek.isValid() || !vlak.contains(plek))
            return false;
        if (!midden)
            return true;
        // In the middle, unless the list cannot scroll that far.
        const QScrollBar *balk = lijst->verticalScrollBar();
        const int afstand = plek.center().y() - vlak.center().y();
        return qAbs(afstand) <= plek.height() || (afstand < 0 && balk->value() == balk->minimum()) ||
               (afstand > 0 && balk->value() == balk->maximum());
    };
    inVenster<TfmBackup>("mnBackup", [&](TfmBackup &d) {
        QTreeView *lijst = d.DirectoryListBox1;
        ASSERT_EQ(lijst->currentIndex().data(QFileSystemModel::FilePathRole).toString(), thuis);
        EXPECT_TRUE(heelInHetMidden(lijst, false));
        const QModelIndex map = lijst->currentIndex().parent();
        ASSERT_TRUE(QTest::qWaitFor([&] { return lijst->model()->rowCount(map) == 40; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return heelInHetMidden(lijst, true); }));
        // And so it stays while the list settles.
        QTest::qWait(200);
        EXPECT_TRUE(heelInHetMidden(lijst, true));
        EXPECT_EQ(lijst->currentIndex().data(QFileSystemModel::FilePathRole).toString(), thuis);
    });
}

// At its own size on a laptop's screen the restore window shows its line
// under the folder list whole: what the folder holds, and a folder of
// fourteen letters with the archive's name and date.
TEST_F(VoorbeeldBeveiligingTest, TheRestoreWindowShowsItsLineWholeAtItsOwnSize)
{
    const QString thuis = QDir(folder.file("thuis")).filePath("Reserve 2026-1");
    const ThuisMap thuismap(thuis);
    beveilig();
    const QString datum = QFileInfo("Data/Versie.txt").lastModified().toString("dd-MM-yyyy HH:mm");
    inVenster<TfmRestore>("mnRestore", [&](TfmRestore &d) {
        const QString getoond = d.lbArchief->getoond();
        EXPECT_TRUE(getoond.endsWith(QDir::separator() + QString("Reserve 2026-1") + QDir::separator() +
                                     "Korvel.bck van " + datum))
            << getoond.toStdString();
        EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(d.frameGeometry()));
    });
    writeBytesAtomic(QDir(thuis).filePath("Korvel.bck"), "geen zip");
    inVenster<TfmRestore>("mnRestore", [&](TfmRestore &d) {
        EXPECT_EQ(d.lbArchief->getoond(), "Korvel.bck in deze map is geen beveiliging die Korvel kan lezen");
    });
}

// A zip library that cannot be loaded is named in Dutch, with what it stops,
// never in the loader's English: here a damaged file under its name, found
// first on the library path by the program that prepares a program folder.
TEST(ZipBibliotheek, OneThatCannotBeLoadedIsNamedInDutch)
{
    TempProgramFolder map;
    const QString bibliotheken = map.file("bibliotheken");
    QDir().mkpath(bibliotheken);
    writeBytesAtomic(QDir(bibliotheken).filePath(KORVEL_LIBZIP), "geen bibliotheek");
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    const QString paden = omgeving.value("LD_LIBRARY_PATH");
    omgeving.insert("LD_LIBRARY_PATH", bibliotheken + (paden.isEmpty() ? QString() : ":" + paden));
    QProcess prepare;
    prepare.setProcessEnvironment(omgeving);
    prepare.start(QStringLiteral(KORVEL_PREPARE), {map.file("club")});
    ASSERT_TRUE(prepare.waitForFinished(60000));
    EXPECT_EQ(prepare.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(prepare.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(prepare.readAllStandardError()),
              "De bibliotheek voor zip-archieven (" KORVEL_LIBZIP ") kan niet worden geladen: ze is niet "
              "geïnstalleerd of beschadigd. Zonder deze bibliotheek kan Korvel geen beveiliging of sjabloon lezen of "
              "maken.\n");
}

// A data folder that is a loop of links: the start says so once, and
// nothing else of what such a folder lacks; the main window opens without
// the club's data. The backup, started, names the loop, and that is all it
// says: nothing is written into the loop, no table opened again after it.
TEST(KringAlsData, TheStartSaysSoOnceAndTheBackupOnlyWhatItMust)
{
    TempProgramFolder folder;
    ZetInstellingenmap(folder.file("instellingen"));
    writeLines(QString("Ctrl%1").arg(QDate::currentDate().year()), {"x"});
    ASSERT_TRUE(QFile::link("kring2", "kring1"));
    ASSERT_TRUE(QFile::link("kring1", "kring2"));
    ASSERT_TRUE(QFile::link("kring1", "Data"));
    const Gegevensplek plek = VindGegevensplek();
    ASSERT_TRUE(plek.kring);
    RecordingMessages msg;
    msg.expect(KringMelding(plek, " en start Korvel opnieuw."));
    // The start as the program makes it.
    Hoofd hoofd;
    MeldGegevensBijStart(msg, hoofd);
    TDM dm(msg, TDM::Vluchttabellen::Later);
    HoofdModus modus(hoofd);
    Instellingen inst(dm, msg, modus);
    Launcher launcher;
    AppContext ctx{msg, dm, hoofd, inst, launcher};
    TfmHoofd venster(ctx);
    venster.bediening().setProgrammaBestandenMap(folder.file("elders"));
    maakStandIn(folder.file("elders"), "Herlei", "exit 0");
    bool gestart = false;
    venster.setStartwerk([&] {
        dm.recreateFlightTables();
        inst.LaadEnBewaarBijStart();
    });
    venster.setNaStart([&] { gestart = true; });
    venster.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gestart; }, 10000));
    EXPECT_EQ(msg.shown().size(), 1);
    EXPECT_FALSE(venster.IsEindeGevraagd());

    msg.expect("Beveiliging bestanden is afgebroken! \n" + KringMelding(plek, " en maak de beveiliging opnieuw."));
    bool gezien = false;
    inDialoog<TfmBackup>([](TfmBackup &d) { QTest::mouseClick(d.bbStartBeveiligen, Qt::LeftButton); }, &gezien);
    venster.actie("mnBackup")->trigger();
    EXPECT_TRUE(gezien);
    EXPECT_EQ(msg.shown().size(), 2);
    EXPECT_TRUE(VindGegevensplek().kring);
}

} // namespace
