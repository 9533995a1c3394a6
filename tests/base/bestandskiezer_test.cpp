/*
 * Checks where a file dialog starts, which folder is remembered after a choice, and how dates,
 * times and file sizes are written in Dutch. No real dialog opens: the fixture puts a function in
 * its place that records the start it is given and returns a prepared answer. The folder
 * remembered for a purpose lives in the settings, which the tests write and read directly to set
 * up a case or to see what a choice left behind. The Dutch texts are tested apart from this,
 * without the fixture.
 */
#include "base/bestandskiezer.h"
#include "base/gebruikersinstellingen.h"
#include "base/nederlands.h"

#include "tempfolder.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTime>
#include <gtest/gtest.h>

namespace {

struct BestandskiezerTest : ::testing::Test
{
    TempProgramFolder folder;
    // Built from the path of the temporary folder, so it has to be declared after it.
    Bestandskiezer kiezer{folder.path()};
    QList<Bestandskiezer::Start> starts;
    QString antwoord;

    void SetUp() override
    {
        ZetInstellingenmap(folder.file("instellingen"));
        for (const char *map : {"Data", "Tramon", "stick"})
            QDir().mkpath(folder.file(map));
        // Opening the file for writing is enough to create it, empty; it serves the case of a
        // remembered path that exists but is no folder.
        QFile(folder.file("lijst.txt")).open(QIODevice::WriteOnly);
        // Stands in for the dialog. An empty answer counts as a cancel, and the starts pile up
        // over the calls of one test, so starts[1] belongs to the second call.
        kiezer.ZetDialoog([this](QObject *, const Bestandskiezer::Vraag &, const Bestandskiezer::Start &start) {
            starts << start;
            return antwoord;
        });
    }

    static QString onthouden(const QString &doel) { return QSettings("Tordel", "Korvel").value(doel).toString(); }
};

// Where a dialog starts: the folder last used for its purpose, else the
// folder the caller names, else the program folder; what this system cannot
// open is passed over. Asked for, the nearest folder above a kept folder
// that is gone, but never a root.
TEST_F(BestandskiezerTest, StartsInTheFirstFolderThatCanBeOpenedHere)
{
    const struct
    {
        const char *naam;
        QString onthouden; // kept for the purpose
        QString map;       // named by the caller
        QString start;
        // Set, a remembered folder that is gone is traced upwards: for stick/reserve/2026 both
        // lower folders are missing and stick is the first that exists. For /nergens/weg only the
        // root is left, which is passed over in favour of the named folder; a root that was itself
        // remembered is still used.
        bool erboven = false;
    } gevallen[] = {
        {"nothing kept or named", {}, {}, folder.path()},
        {"the named folder", {}, folder.file("Tramon"), folder.file("Tramon")},
        {"a named folder relative to the program folder", {}, "Data", folder.file("Data")},
        {"the kept folder before the named one", folder.file("stick"), folder.file("Tramon"), folder.file("stick")},
        {"a kept drive path", "c:\\Tramon", folder.file("Tramon"), folder.file("Tramon")},
        {"a kept drive path with slashes", "D:/uitvoer", {}, folder.path()},
        {"a kept share", "\\\\server\\clubs", {}, folder.path()},
        {"a kept folder that is gone", folder.file("weg"), "Data", folder.file("Data")},
        {"a kept file, not a folder", folder.file("lijst.txt"), {}, folder.path()},
        {"the default clock folder", {}, "c:\\Tramon", folder.path()},
        {"a named folder that is gone", {}, folder.file("weg"), folder.path()},
        {"above a kept folder that is gone", folder.file("stick/reserve/2026"), "Data", folder.file("stick"), true},
        {"above, a kept folder that is there", folder.file("stick"), "Data", folder.file("stick"), true},
        {"above a kept folder only a root", "/nergens/weg", "Data", folder.file("Data"), true},
        {"above, a kept root", "/", "Data", "/", true},
        {"above a kept folder that is gone, not above the named one", {}, folder.file("stick/weg"), folder.path(), true},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // Written for every case, also when empty, so that the folder of the case before does not
        // linger.
        QSettings("Tordel", "Korvel").setValue("Bestandsmappen/Proef", g.onthouden);
        const Bestandskiezer::Start start = kiezer.Beginpunt(
            {.doel = "Bestandsmappen/Proef", .map = g.map, .erboven = g.erboven});
        EXPECT_EQ(start.map, g.start);
        // The question names no file, so none is proposed.
        EXPECT_TRUE(start.naam.isEmpty());
    }
}

TEST_F(BestandskiezerTest, AChoiceIsKeptForItsPurposeAndACancelKeepsNothing)
{
    const Bestandskiezer::Vraag opslaan{
        .soort = Bestandskiezer::Soort::Opslaan, .doel = Bestandsdoel::UdpExport, .naam = "DA121234.UDP"};
    antwoord = folder.file("stick/DA121234.UDP");
    EXPECT_EQ(kiezer.Kies(nullptr, opslaan), antwoord);
    // For a file the folder around it is remembered, not the path of the file.
    EXPECT_EQ(onthouden("UDP_Uitvoer_Dir"), folder.file("stick"));

    antwoord.clear();
    EXPECT_EQ(kiezer.Kies(nullptr, opslaan), "");
    ASSERT_EQ(starts.size(), 2);
    // The question names no folder, so this start can only come from the choice before it.
    EXPECT_EQ(starts[1].map, folder.file("stick"));
    EXPECT_EQ(starts[1].naam, "DA121234.UDP");
    EXPECT_EQ(onthouden("UDP_Uitvoer_Dir"), folder.file("stick"));

    // Another purpose has its own folder.
    EXPECT_EQ(kiezer.Kies(nullptr, {.doel = Bestandsdoel::LedenImport, .map = "Tramon"}), "");
    EXPECT_EQ(starts[2].map, folder.file("Tramon"));

    // A folder dialog keeps the folder chosen itself.
    antwoord = folder.file("Data");
    // Taking the folder around the answer, as for a file, would remember the program folder here
    // instead of Data.
    kiezer.Kies(nullptr, {.soort = Bestandskiezer::Soort::Map, .doel = Bestandsdoel::UitslagOpslaan});
    EXPECT_EQ(onthouden("ZendUitslagMap"), folder.file("Data"));
}

// The texts of dates, times and sizes are Dutch under any locale of the
// system (the tests run under the C locale) and without the process's
// default being set.
TEST(Nederlands, DatesTimesAndSizesAreDutchWhateverTheLocale)
{
    // Hour, minute and second of one digit show that each is filled up to two.
    const QDateTime moment(QDate(2026, 12, 15), QTime(9, 5, 7));
    const struct
    {
        const char *naam;
        QString tekst;
        QString verwacht;
    } gevallen[] = {
        {"short date", KorteDatum(moment.date()), "15-12-2026"},
        {"short date, one-digit day and month", KorteDatum(QDate(2025, 3, 1)), "01-03-2025"},
        {"long time", LangeTijd(moment.time()), "09:05:07"},
        {"date and time of a file", KorteDatumTijd(moment), "15-12-2026 09:05"},
        {"size in bytes", Bestandsgrootte(999), "999 byte"},
        {"size in kibibytes", Bestandsgrootte(1536), "1,50 KiB"},
        {"size in mebibytes", Bestandsgrootte(5 * 1024 * 1024 + 300000), "5,29 MiB"},
    };
    // Sizes step up by 1024 and are rounded to two decimals: 1536 / 1024 is 1,50 and 5542880 /
    // 1048576 is 5,286, shown as 5,29.
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        EXPECT_EQ(g.tekst, g.verwacht);
    }
}

} // namespace
