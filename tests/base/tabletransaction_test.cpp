// Transactions over several table files: all files or none, also when the
// commit is refused or the program dies in the middle of it.
#include "base/table.h"

#include "crashvfs.h"
#include "doodbijstap.h"
#include "qtprint.h"
#include "tempfolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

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

// The rewrite of the three files, killed at the n-th disk operation of its
// commit (in a child process).
KindAfloop commitKilledAt(int n)
{
    std::function<void()> haak;
    return DoodBijStap(
        n, [&haak](std::function<void()> h) { haak = std::move(h); },
        [&haak] {
            crash::install({});
            Table a(QString(), "A"), b(QString(), "B"), c(QString(), "C");
            for (Table *t : {&a, &b, &c})
                t->open();
            TableTransaction tx{&a, &b, &c};
            rewrite(a, b, c, tx);
            crash::g_hook = haak;
            tx.commit();
        });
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
        const KindAfloop afloop = commitKilledAt(n);
        ASSERT_NE(afloop, KindAfloop::Mislukt);
        const bool killed = afloop == KindAfloop::Gedood;
        completed = afloop == KindAfloop::Voltooid;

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
