#include "base/ui/bestandsdialoog.h"

#include "guiapp.h"
#include "modaal.h"
#include "schermcontrole.h"
#include "tempfolder.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

struct BestandsdialoogTest : ::testing::Test
{
    TempProgramFolder folder;
    QString map;

    void SetUp() override
    {
        guiApp();
        map = folder.file("Tramon");
        QDir().mkpath(map);
        QFile bestand(QDir(map).filePath("WA121234.UDP"));
        ASSERT_TRUE(bestand.open(QIODevice::WriteOnly));
        bestand.write(QByteArray(1536, 'x'));
        ASSERT_TRUE(bestand.flush());
        ASSERT_TRUE(bestand.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(10, 30)), QFileDevice::FileModificationTime));
    }

    // The cells of the file's row in the dialog's detail list, once the
    // list has read the folder.
    static QStringList rij(QFileDialog &d, const QString &naam)
    {
        auto *lijst = d.findChild<QTreeView *>("treeView");
        if (!lijst)
            return {};
        for (int poging = 0; poging < 200; ++poging) {
            const QAbstractItemModel *model = lijst->model();
            for (int r = 0; r < model->rowCount(lijst->rootIndex()); ++r) {
                if (model->index(r, 0, lijst->rootIndex()).data().toString() != naam)
                    continue;
                QStringList cellen;
                for (int k = 0; k < model->columnCount(lijst->rootIndex()); ++k)
                    cellen << model->index(r, k, lijst->rootIndex()).data().toString();
                return cellen;
            }
            QTest::qWait(10);
        }
        return {};
    }
};

// Under the C locale of the system the list shows a file's size and date in
// Dutch; the dialog opens where it is told, with an empty name box, and
// takes a name typed and Enter.
TEST_F(BestandsdialoogTest, OpensWhereToldAndShowsTheFilesInDutch)
{
    QStringList cellen;
    QString begin, naamvak, titel;
    opModaal<QFileDialog>([&](QFileDialog &d) {
        begin = d.directory().absolutePath();
        titel = d.windowTitle();
        auto *naam = d.findChild<QLineEdit *>("fileNameEdit");
        ASSERT_NE(naam, nullptr);
        naamvak = naam->text();
        cellen = rij(d, "WA121234.UDP");
        QTest::keyClicks(naam, "WA121234.UDP");
        QTest::keyClick(naam, Qt::Key_Return);
    });
    const QString gekozen = ToonBestandsdialoog(
        nullptr, {.titel = "Selecteer UDP bestand", .filter = "UDP (W*.UDP D*.UDP w*.udp d*.udp)"}, {map, {}});
    EXPECT_EQ(begin, map);
    EXPECT_EQ(titel, "Selecteer UDP bestand");
    EXPECT_EQ(naamvak, "");
    ASSERT_EQ(cellen.size(), 4);
    EXPECT_EQ(cellen[1], "1,50 KiB");
    EXPECT_EQ(cellen[3], "15-12-2026 10:30");
    EXPECT_EQ(gekozen, QDir(map).filePath("WA121234.UDP"));
}

// The detail list on a small laptop's screen opens with every name, size,
// type and date whole, a long name and a year's date included.
TEST_F(BestandsdialoogTest, TheColumnsShowTheirTextsWhole)
{
    const QString naam = "plaatsingsdocument voor het kampioenschap van de vereniging.txt";
    QFile bestand(QDir(map).filePath(naam));
    ASSERT_TRUE(bestand.open(QIODevice::WriteOnly));
    bestand.write(QByteArray(29184, 'x'));
    ASSERT_TRUE(bestand.flush());
    ASSERT_TRUE(bestand.setFileTime(QDateTime(QDate(2025, 12, 16), QTime(4, 42)), QFileDevice::FileModificationTime));
    bestand.close();
    // As the dialog opens the first time: Qt's dialog keeps the widths the
    // user gave its columns in a settings file of its own.
    QSettings(QSettings::UserScope, "QtProject").remove("FileDialog/treeViewHeader");
    QStringList cellen, afgekapt;
    opModaal<QFileDialog>([&](QFileDialog &d) {
        auto *lijst = d.findChild<QTreeView *>("treeView");
        ASSERT_NE(lijst, nullptr);
        d.setViewMode(QFileDialog::Detail);
        cellen = rij(d, naam);
        QApplication::processEvents();
        afgekapt = schermcontrole::afgekapteCellen(lijst);
        // Every column in sight: the dialog grew with them.
        EXPECT_LE(lijst->header()->length(), lijst->viewport()->width());
        d.reject();
    });
    ToonBestandsdialoog(nullptr, {.titel = "Selecteer bestand"}, {map, {}});
    ASSERT_EQ(cellen.size(), 4);
    EXPECT_EQ(cellen[1], "28,50 KiB");
    EXPECT_EQ(cellen[3], "16-12-2025 04:42");
    EXPECT_TRUE(afgekapt.isEmpty()) << afgekapt.join('\n').toStdString();
}

// The kind of a folder is said in Dutch, as the rest of the list is, and
// the side panel shows its places whole, the user's home folder with a name
// beyond ASCII too.
TEST_F(BestandsdialoogTest, AFolderIsAMapAndTheSidePanelShowsItsPlacesWhole)
{
    const QByteArray eerder = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(folder.file("home René")));
    QDir().mkpath(folder.file("home René"));
    QDir().mkpath(QDir(map).filePath("Sichern"));
    // As the dialog opens the first time: Qt's dialog keeps the places of
    // its panel and the panel's width in a settings file of its own.
    QSettings qt(QSettings::UserScope, "QtProject");
    qt.remove("FileDialog/shortcuts");
    qt.remove("FileDialog/sidebarWidth");
    QStringList cellen, plaatsen;
    opModaal<QFileDialog>([&](QFileDialog &d) {
        d.setViewMode(QFileDialog::Detail);
        cellen = rij(d, "Sichern");
        auto *zijpaneel = d.findChild<QListView *>("sidebar");
        ASSERT_NE(zijpaneel, nullptr);
        QApplication::processEvents();
        // Each place as the panel draws it: its icon, text and margins.
        for (int r = 0; r < zijpaneel->model()->rowCount(); ++r) {
            const QModelIndex plaats = zijpaneel->model()->index(r, 0);
            plaatsen << plaats.data().toString();
            const int nodig = zijpaneel->sizeHintForIndex(plaats).width();
            EXPECT_LE(nodig, zijpaneel->viewport()->width()) << plaatsen.last().toStdString();
        }
        d.reject();
    });
    ToonBestandsdialoog(nullptr, {.titel = "Selecteer bestand"}, {map, {}});
    qputenv("HOME", eerder);
    EXPECT_TRUE(plaatsen.contains("home René")) << plaatsen.join(", ").toStdString();
    ASSERT_EQ(cellen.size(), 4);
    EXPECT_EQ(cellen[2], "Map");
}

TEST_F(BestandsdialoogTest, ASaveDialogProposesItsNameAndEscapeCancels)
{
    QString naamvak;
    opModaal<QFileDialog>([&](QFileDialog &d) {
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        auto *naam = d.findChild<QLineEdit *>("fileNameEdit");
        ASSERT_NE(naam, nullptr);
        naamvak = naam->text();
        QTest::keyClick(naam, Qt::Key_Escape);
    });
    const QString gekozen = ToonBestandsdialoog(nullptr,
                                                {.soort = Bestandskiezer::Soort::Opslaan, .titel = "Opslaan UDP-bestand"},
                                                {folder.path(), "DA121234.UDP"});
    EXPECT_EQ(naamvak, "DA121234.UDP");
    EXPECT_EQ(gekozen, "");
}

TEST_F(BestandsdialoogTest, AFolderDialogGivesTheFolderItStandsIn)
{
    opModaal<QFileDialog>([&](QFileDialog &d) {
        EXPECT_EQ(d.fileMode(), QFileDialog::Directory);
        QTest::keyClick(d.findChild<QLineEdit *>("fileNameEdit"), Qt::Key_Return);
    });
    EXPECT_EQ(ToonBestandsdialoog(nullptr, {.soort = Bestandskiezer::Soort::Map, .titel = "Opslaan naar"}, {map, {}}),
              map);
}

} // namespace
