// The stand-in for another system (weigering.cpp) as the tests of the
// program rely on it: a disk that ignores case takes the program's own ways
// of writing as such a disk does, and the log of durable calls names them in
// their order.

#include "base/paths.h"
#include "base/textfile.h"

#include "qtprint.h"
#include "weigerkind.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace {

#ifdef KORVEL_WEIGERING

namespace fs = std::filesystem;

QStringList namen(const QString &map)
{
    QStringList namen = QDir(map).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    namen.sort();
    return namen;
}

QByteArray inhoud(const QString &pad)
{
    QFile bestand(pad);
    return bestand.open(QIODevice::ReadOnly) ? bestand.readAll() : QByteArray("(geen bestand)");
}

void schrijf(const QString &pad, const QByteArray &bytes)
{
    QFile bestand(pad);
    ASSERT_TRUE(bestand.open(QIODevice::WriteOnly));
    ASSERT_EQ(bestand.write(bytes), bytes.size());
}

void sqlite(const QString &pad, const char *opdracht)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(libraryPath(pad).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, opdracht, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

int rijen(const QString &pad)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *vraag = nullptr;
    int aantal = -1;
    if (sqlite3_open_v2(libraryPath(pad).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM Leden", -1, &vraag, nullptr) == SQLITE_OK &&
        sqlite3_step(vraag) == SQLITE_ROW)
        aantal = sqlite3_column_int(vraag, 0);
    sqlite3_finalize(vraag);
    sqlite3_close(db);
    return aantal;
}

// In a folder that holds "Brief.txt" ("oud") and "Foto", each way of the
// program reaches them under another spelling; the folder then holds the
// names given and "Brief.txt" the bytes given. Outside the folder of the disk
// that ignores case, beside it under a longer name, nothing folds.
TEST(HoofdletterdoveSchijf, TheProgramsWaysOfWritingLandOnTheEntryThatStands)
{
    if (!IsWeigerkind()) {
        QTemporaryDir map;
        ASSERT_TRUE(QDir(map.path()).mkdir("doof"));
        return DraaiAlsWeigerkind({{"KORVEL_HOOFDLETTERDOOF", map.filePath("doof")}});
    }
    const QString doof = qEnvironmentVariable("KORVEL_HOOFDLETTERDOOF");
    const QStringList gewoon{"Brief.txt", "Foto"};
    const struct
    {
        const char *naam;
        std::function<void(const QString &map)> doe;
        QStringList namen;
        QByteArray brief;
    } gevallen[] = {
        {"PendingFile",
         [](const QString &map) {
             PendingFile bestand(map + "/BRIEF.TXT", "nieuw");
             bestand.commit();
         },
         gewoon, "nieuw"},
        {"PendingFile made anew as an entry",
         [](const QString &map) {
             PendingFile bestand(systemPath(map + "/BRIEF.TXT"), std::nullopt, "BRIEF.TXT");
             bestand.write("nieuw", 5);
             bestand.commit();
         },
         gewoon, "nieuw"},
        {"QSaveFile",
         [](const QString &map) {
             QSaveFile bestand(map + "/brief.TXT");
             ASSERT_TRUE(bestand.open(QIODevice::WriteOnly));
             bestand.write("nieuw");
             EXPECT_TRUE(bestand.commit());
         },
         gewoon, "nieuw"},
        {"QFile truncating", [](const QString &map) { schrijf(map + "/BRIEF.TXT", "nieuw"); }, gewoon, "nieuw"},
        {"QFile new only",
         [](const QString &map) {
             QFile bestand(map + "/BRIEF.TXT");
             EXPECT_FALSE(bestand.open(QIODevice::NewOnly));
         },
         gewoon, "oud"},
        {"std::filesystem::rename",
         [](const QString &map) {
             schrijf(map + "/nieuw.tmp", "nieuw");
             fs::rename(systemPath(map + "/nieuw.tmp"), systemPath(map + "/BRIEF.TXT"));
         },
         gewoon, "nieuw"},
        {"rename to its own name in another spelling",
         [](const QString &map) { fs::rename(systemPath(map + "/brief.txt"), systemPath(map + "/BRIEF.TXT")); },
         {"BRIEF.TXT", "Foto"},
         "oud"},
        {"std::filesystem::create_directory and symlink_status",
         [](const QString &map) {
             EXPECT_FALSE(fs::create_directory(systemPath(map + "/FOTO")));
             EXPECT_EQ(fs::symlink_status(systemPath(map + "/FOTO")).type(), fs::file_type::directory);
             EXPECT_EQ(fs::symlink_status(systemPath(map + "/brief.TXT")).type(), fs::file_type::regular);
             EXPECT_EQ(fs::file_size(systemPath(map + "/BRIEF.txt")), 3u);
         },
         gewoon, "oud"},
        {"unlink", [](const QString &map) { EXPECT_TRUE(QFile::remove(map + "/brief.txt")); }, {"Foto"}, "(geen bestand)"},
        {"relative to the current folder, through ..",
         [](const QString &map) {
             const QString terug = QDir::currentPath();
             ASSERT_TRUE(QDir::setCurrent(map + "/FOTO"));
             schrijf("../BRIEF.TXT", "nieuw");
             QDir::setCurrent(terug);
         },
         gewoon, "nieuw"},
        {"openat from a folder's descriptor, through ..",
         [](const QString &map) {
             const int folder = ::open(QFile::encodeName(map + "/foto").constData(), O_RDONLY | O_DIRECTORY);
             const int fd = ::openat(folder, "../brief.TXT", O_WRONLY | O_TRUNC);
             EXPECT_EQ(::write(fd, "nieuw", 5), 5);
             ::close(fd);
             ::close(folder);
         },
         gewoon, "nieuw"},
        {"SQLite",
         [](const QString &map) {
             sqlite(map + "/Leden.db", "CREATE TABLE Leden (Nummer INTEGER)");
             sqlite(map + "/LEDEN.DB", "INSERT INTO Leden VALUES (1)");
             EXPECT_EQ(rijen(map + "/Leden.db"), 1);
         },
         {"Brief.txt", "Foto", "Leden.db"},
         "oud"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        const QString map = doof + '/' + g.naam;
        ASSERT_TRUE(QDir().mkpath(map + "/Foto"));
        schrijf(map + "/Brief.txt", "oud");
        g.doe(map);
        EXPECT_EQ(namen(map), g.namen);
        EXPECT_EQ(inhoud(map + "/Brief.txt"), g.brief);
    }
    const QString buiten = doof + "-buiten";
    ASSERT_TRUE(QDir().mkpath(buiten + "/Foto"));
    schrijf(buiten + "/Brief.txt", "oud");
    schrijf(buiten + "/BRIEF.TXT", "nieuw");
    EXPECT_TRUE(QDir(buiten).mkdir("FOTO"));
    EXPECT_EQ(namen(buiten), QStringList({"BRIEF.TXT", "Brief.txt", "FOTO", "Foto"}));
}

// A commit of both kinds of PendingFile, on a disk that ignores case, under
// another spelling: the data is synced before the renaming that puts it in
// place, every path named as the system took it, a failure with the
// system's name of its error. The log's own writes pass where every other
// write is refused.
TEST(SysteemLog, APendingFilesCommitIsLoggedInOrder)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    const QTemporaryDir tijdelijk;
    const QString map = QDir(tijdelijk.path()).filePath("doof");
    const QString logMap = QDir(tijdelijk.path()).filePath("log");
    ASSERT_TRUE(QDir().mkpath(map) && QDir().mkpath(logMap));
    const QString d = QRegularExpression::escape(map);
    const struct
    {
        const char *naam;
        std::function<void()> schrijf;
        QString regels;
    } gevallen[] = {
        {"PendingFile",
         [&] {
             PendingFile bestand(map + "/BRIEF.TXT", "nieuw");
             bestand.commit();
         },
         // Qt may link a file without a name before the rename.
         "f(?:data)?sync [^\n]+ = 0\n(?:linkat [^\n]+\n)*rename " + d + "/[^/\n]+ " + d + "/Brief\\.txt = 0\n"},
        {"PendingFile made anew as an entry",
         [&] {
             PendingFile bestand(systemPath(map + "/BRIEF.TXT"), std::nullopt, "BRIEF.TXT");
             bestand.write("nieuw", 5);
             bestand.commit();
         },
         "fsync (" + d + "/\\.~kv[^/\n]{6}) = 0\nrename \\1 " + d + "/Brief\\.txt = 0\n"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        const QString log = logMap + "/" + g.naam;
        schrijf(map + "/Brief.txt", "oud");
        qputenv("KORVEL_HOOFDLETTERDOOF", QFile::encodeName(map));
        qputenv("KORVEL_WEIGER_SCHRIJVEN", QFile::encodeName(logMap));
        qputenv("KORVEL_SYSTEEMLOG", QFile::encodeName(log));
        g.schrijf();
        ::unlink(QFile::encodeName(map + "/Weg.txt").constData());
        qunsetenv("KORVEL_SYSTEEMLOG");
        qunsetenv("KORVEL_WEIGER_SCHRIJVEN");
        qunsetenv("KORVEL_HOOFDLETTERDOOF");
        const QString regels = SysteemLog(log).join('\n') + '\n';
        const QRegularExpression verwacht(QStringLiteral("^") + g.regels + "unlink " + d + "/Weg\\.txt = -1 ENOENT\n$");
        EXPECT_TRUE(verwacht.match(regels).hasMatch()) << regels.toStdString();
        EXPECT_EQ(namen(map), QStringList{"Brief.txt"});
        EXPECT_EQ(inhoud(map + "/Brief.txt"), "nieuw");
    }
}

#endif

} // namespace
