// Transactions over several table files: all files or none, also when the
// commit is refused or the program dies in the middle of it.
#include "base/table.h"

#include "qtprint.h"
#include "tempfolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TableDef rowsDef()
{
    TableDef d;
    d.fields = {integerField("Nr"), textField("Tekst", 40)};
    d.primaryKey = {"Nr"};
    return d;
}

const QStringList kFiles = {"A", "B", "C"};
constexpr int kRows = 300; // enough for several pages per file

// Each file holds rows 1..kRows with the text; "nieuw" adds one row more.
void fill(const QString &text)
{
    for (const QString &name : kFiles) {
        Table t(QString(), name, rowsDef());
        t.create();
        t.open();
        TableTransaction tx{&t};
        for (int i = 1; i <= kRows; ++i) {
            t.insert();
            t.fieldAt(0).setAsInteger(i);
            t.fieldAt(1).setAsString(text + QString::number(i));
            t.post();
        }
        tx.commit();
    }
}

// Rewrites every row of every file and adds a row, in one transaction.
void rewrite(Table &a, Table &b, Table &c, TableTransaction &tx)
{
    Q_UNUSED(tx);
    for (Table *t : {&a, &b, &c}) {
        for (t->first(); !t->eof(); t->next()) {
            t->edit();
            t->fieldAt(1).setAsString(QStringLiteral("nieuw") + t->fieldAt(0).asString());
            t->post();
        }
        t->insert();
        t->fieldAt(0).setAsInteger(kRows + 1);
        t->fieldAt(1).setAsString(QStringLiteral("nieuw") + QString::number(kRows + 1));
        t->post();
    }
}

// "oud" or "nieuw" when every row of the file says so (with the added row
// for "nieuw"), else a description of the mixture.
QString stateOf(const QString &name)
{
    Table t(QString(), name);
    t.open();
    int oud = 0, nieuw = 0, rows = 0;
    for (t.first(); !t.eof(); t.next()) {
        ++rows;
        const QString text = t.fieldAt(1).asString();
        oud += text.startsWith(QStringLiteral("oud")) ? 1 : 0;
        nieuw += text.startsWith(QStringLiteral("nieuw")) ? 1 : 0;
    }
    if (oud == kRows && rows == kRows)
        return QStringLiteral("oud");
    if (nieuw == kRows + 1 && rows == kRows + 1)
        return QStringLiteral("nieuw");
    return QStringLiteral("gemengd: %1 oud, %2 nieuw, %3 rijen").arg(oud).arg(nieuw).arg(rows);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TableTransaction, ALockedFileRefusesTheCommitLeavesEveryFileAsItWasAndTheRetryStoresAll)
{
    TempProgramFolder folder;
    fill(QStringLiteral("oud"));
    QList<QByteArray> before;
    for (const QString &name : kFiles)
        before << bytesOf(folder.file(name + ".db"));

    Table::setBusyTimeout(50);
    Table a(QString(), "A"), b(QString(), "B"), c(QString(), "C");
    for (Table *t : {&a, &b, &c})
        t->open();

    // Another program reads B and keeps its read lock.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("B.db").toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT COUNT(*) FROM B;", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        TableTransaction tx{&a, &b, &c};
        rewrite(a, b, c, tx);
        try {
            tx.commit();
            FAIL() << "the commit went through a locked file";
        } catch (const TableError &e) {
            EXPECT_TRUE(e.message().contains("in gebruik")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("ongewijzigd")) << e.message().toStdString();
        }
    }
    for (int i = 0; i < kFiles.size(); ++i) {
        SCOPED_TRACE(kFiles[i].toStdString());
        EXPECT_EQ(bytesOf(folder.file(kFiles[i] + ".db")), before[i]);
        EXPECT_FALSE(QFile::exists(folder.file(kFiles[i] + ".db-journal")));
    }
    // The tables read their files again and no transaction is left open: a
    // post on its own reaches the disk at once, also for the other program.
    EXPECT_EQ(a.recordCount(), kRows);
    EXPECT_EQ(a.fieldAt(1).asString(), "oud300"); // the added row is gone, the cursor on the one before
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    c.insert();
    c.fieldAt(0).setAsInteger(9999);
    c.post();
    sqlite3 *reader = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("C.db").toUtf8().constData(), &reader), SQLITE_OK);
    sqlite3_stmt *count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT COUNT(*) FROM C", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), kRows + 1);
    sqlite3_finalize(count);
    sqlite3_close(reader);
    c.del();

    // With the lock gone the same work is stored in every file.
    {
        TableTransaction tx{&a, &b, &c};
        rewrite(a, b, c, tx);
        tx.commit();
    }
    sqlite3_close(other);
    for (Table *t : {&a, &b, &c})
        t->close();
    for (const QString &name : kFiles)
        EXPECT_EQ(stateOf(name), "nieuw") << name.toStdString();
    Table::setBusyTimeout(5000);
}

TEST(TableTransaction, NestedBlocksCommitWithTheOutermostAndATableJoinsTheTransactionOfItsFile)
{
    TempProgramFolder folder;
    fill(QStringLiteral("oud"));
    Table a(QString(), "A"), b(QString(), "B"), b2(QString(), "B");
    for (Table *t : {&a, &b, &b2})
        t->open();
    {
        TableTransaction outer{&a, &b};
        {
            TableTransaction inner{&b2};
            b2.findKey({1});
            b2.edit();
            b2.fieldAt(1).setAsString("binnen");
            b2.post();
            inner.commit();
        }
        a.findKey({1});
        a.edit();
        a.fieldAt(1).setAsString("buiten");
        a.post();
        // Not committed: the inner block's change goes with the outer one.
    }
    b.findKey({1});
    EXPECT_EQ(b.fieldAt(1).asString(), "oud1");
    a.findKey({1});
    EXPECT_EQ(a.fieldAt(1).asString(), "oud1");
}

// ---- A program killed in the middle of a commit ---------------------------------

// A file system layer over SQLite's own that kills the process at the n-th
// write, sync, truncate or delete once armed, as kill -9 would at that moment.
namespace crash {

sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_vfs;
int g_countdown = -1;

void tick()
{
    if (g_countdown >= 0 && g_countdown-- == 0)
        std::raise(SIGKILL);
}

struct File
{
    sqlite3_file base;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

File *shim(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f);
}

int xClose(sqlite3_file *f)
{
    sqlite3_file *r = shim(f)->real();
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int xRead(sqlite3_file *f, void *p, int n, sqlite3_int64 o)
{
    return shim(f)->real()->pMethods->xRead(shim(f)->real(), p, n, o);
}
int xWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 o)
{
    tick();
    return shim(f)->real()->pMethods->xWrite(shim(f)->real(), p, n, o);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 n)
{
    tick();
    return shim(f)->real()->pMethods->xTruncate(shim(f)->real(), n);
}
int xSync(sqlite3_file *f, int flags)
{
    tick();
    return shim(f)->real()->pMethods->xSync(shim(f)->real(), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *n)
{
    return shim(f)->real()->pMethods->xFileSize(shim(f)->real(), n);
}
int xLock(sqlite3_file *f, int l)
{
    return shim(f)->real()->pMethods->xLock(shim(f)->real(), l);
}
int xUnlock(sqlite3_file *f, int l)
{
    return shim(f)->real()->pMethods->xUnlock(shim(f)->real(), l);
}
int xCheckReservedLock(sqlite3_file *f, int *r)
{
    return shim(f)->real()->pMethods->xCheckReservedLock(shim(f)->real(), r);
}
int xFileControl(sqlite3_file *f, int op, void *a)
{
    return shim(f)->real()->pMethods->xFileControl(shim(f)->real(), op, a);
}
int xSectorSize(sqlite3_file *f)
{
    return shim(f)->real()->pMethods->xSectorSize(shim(f)->real());
}
int xDeviceCharacteristics(sqlite3_file *f)
{
    return shim(f)->real()->pMethods->xDeviceCharacteristics(shim(f)->real());
}

const sqlite3_io_methods g_methods = {1,
                                      xClose,
                                      xRead,
                                      xWrite,
                                      xTruncate,
                                      xSync,
                                      xFileSize,
                                      xLock,
                                      xUnlock,
                                      xCheckReservedLock,
                                      xFileControl,
                                      xSectorSize,
                                      xDeviceCharacteristics,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *out)
{
    File *s = shim(f);
    std::memset(s->real(), 0, size_t(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, name, s->real(), flags, out);
    s->base.pMethods = rc == SQLITE_OK ? &g_methods : nullptr;
    return rc;
}
int xDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    tick();
    return g_real->xDelete(g_real, name, syncDir);
}
int xAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return g_real->xAccess(g_real, name, flags, out);
}
int xFullPathname(sqlite3_vfs *, const char *name, int n, char *out)
{
    return g_real->xFullPathname(g_real, name, n, out);
}

// Makes the layer the default for every file opened from now on.
void install()
{
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.iVersion = 1;
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.zName = "korvel-crash";
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    g_vfs.xAccess = xAccess;
    g_vfs.xFullPathname = xFullPathname;
    sqlite3_vfs_register(&g_vfs, 1);
}

} // namespace crash

// In a child process: the rewrite of the three files, killed at the n-th
// disk operation of its commit. Exit code 0 when the commit was not hit.
[[noreturn]] void commitKilledAt(int n)
{
    try {
        crash::install();
        Table a(QString(), "A"), b(QString(), "B"), c(QString(), "C");
        for (Table *t : {&a, &b, &c})
            t->open();
        TableTransaction tx{&a, &b, &c};
        rewrite(a, b, c, tx);
        crash::g_countdown = n;
        tx.commit();
        _exit(0);
    } catch (...) {
        _exit(3);
    }
}

TEST(TableTransaction, AKillDuringTheCommitLeavesAllFilesOldOrAllNew)
{
    TempProgramFolder folder;
    fill(QStringLiteral("oud"));
    QList<QByteArray> old;
    for (const QString &name : kFiles)
        old << bytesOf(folder.file(name + ".db"));
    int killedOld = 0, killedNew = 0;
    bool completed = false;
    for (int n = 0; n < 400 && !completed; ++n) {
        SCOPED_TRACE(n);
        for (int i = 0; i < kFiles.size(); ++i) {
            QFile::remove(folder.file(kFiles[i] + ".db-journal"));
            QFile f(folder.file(kFiles[i] + ".db"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(old[i]);
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            commitKilledAt(n);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(killed || completed) << "child ended with status " << status;

        // Opening the files repairs them from what the commit left behind.
        const QString first = stateOf(kFiles[0]);
        for (const QString &name : kFiles)
            ASSERT_EQ(stateOf(name), first) << name.toStdString();
        ASSERT_TRUE(first == "oud" || first == "nieuw") << first.toStdString();
        if (killed)
            (first == "oud" ? killedOld : killedNew)++;
    }
    EXPECT_TRUE(completed);
    // The kills fell on both sides of the moment the commit takes effect.
    EXPECT_GT(killedOld, 0);
    EXPECT_GT(killedNew, 0);
}

} // namespace
