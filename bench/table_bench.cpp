// The table layer against SQLite's own C interface, in one run on one disk:
// 100,000 pigeon rows of the flight table posted in one transaction, 100,000
// key searches, and one walk over every row. The limit does the same work
// with one prepared statement per kind of work, binding and reading by
// position; the ratio is the table layer's time over the limit's.
#include "base/messages.h"
#include "base/silentmessages.h"
#include "frame/datmod.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMembers = 2000;
constexpr int kPigeons = 50;
constexpr int kRows = kMembers * kPigeons;

QString memberNumber(int m)
{
    return QStringLiteral("1234%1").arg(m, 4, 10, QLatin1Char('0'));
}

// The rows both sides store: member, pigeon, and five fields of the pigeon.
struct Row
{
    QString lid;
    int getekende;
    QString ring;
};

int searchedMember(int i)
{
    return (i * 7919) % kMembers;
}
int searchedPigeon(int i)
{
    return 1 + (i * 31) % kPigeons;
}

void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(2);
    }
}

void bindText(sqlite3_stmt *s, int i, const QString &text)
{
    sqlite3_bind_text16(s, i, text.utf16(), int(text.size() * 2), SQLITE_STATIC);
}

// Reads every column of the current result row as a program would use it.
qint64 readColumns(sqlite3_stmt *s)
{
    qint64 sum = 0;
    const int n = sqlite3_column_count(s);
    for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER:
            sum += sqlite3_column_int64(s, c);
            break;
        case SQLITE_FLOAT:
            sum += qint64(sqlite3_column_double(s, c));
            break;
        case SQLITE_TEXT: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
            sum += QString::fromUtf8(text, sqlite3_column_bytes(s, c)).size();
            break;
        }
        default:
            break;
        }
    }
    return sum;
}

struct Times
{
    double post = 0, find = 0, walk = 0;
    int found = 0, walked = 0;
};

Times tableLayer(Table &t)
{
    Times times;
    const int lid = t.fieldIndex(QStringLiteral("Lidnummer"));
    const int getekende = t.fieldIndex(QStringLiteral("Getekende"));
    const int land = t.fieldIndex(QStringLiteral("Landcode"));
    const int jaar = t.fieldIndex(QStringLiteral("RingJaar"));
    const int ring = t.fieldIndex(QStringLiteral("RingNummer"));
    const int dag = t.fieldIndex(QStringLiteral("Aankomstdag"));
    const int tijd = t.fieldIndex(QStringLiteral("Aankomsttijd"));
    QElapsedTimer timer;
    timer.start();
    {
        TableTransaction tx{&t};
        for (int m = 0; m < kMembers; ++m) {
            const QString nummer = memberNumber(m);
            for (int g = 1; g <= kPigeons; ++g) {
                t.insert();
                t.fieldAt(lid).setAsString(nummer);
                t.fieldAt(getekende).setAsInteger(g);
                t.fieldAt(land).setAsString(QStringLiteral("NL"));
                t.fieldAt(jaar).setAsString(QStringLiteral("24"));
                t.fieldAt(ring).setAsString(QString::number(1000000 + m * kPigeons + g));
                t.fieldAt(dag).setAsString(QStringLiteral("0506"));
                t.fieldAt(tijd).setAsString(QStringLiteral("123456"));
                t.post();
            }
        }
        tx.commit();
    }
    times.post = timer.nsecsElapsed() / 1e9;

    timer.restart();
    for (int i = 0; i < kRows; ++i)
        times.found += t.findKey({memberNumber(searchedMember(i)), searchedPigeon(i)}) ? 1 : 0;
    times.find = timer.nsecsElapsed() / 1e9;

    timer.restart();
    for (t.first(); !t.eof(); t.next())
        ++times.walked;
    times.walk = timer.nsecsElapsed() / 1e9;
    return times;
}

Times cInterface(const QString &path)
{
    Times times;
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    const QList<FieldDef> fields = TableDefs::udp4().fields;
    QString columns, marks;
    for (const FieldDef &f : fields) {
        columns += (columns.isEmpty() ? "\"" : ", \"") + f.name + "\"";
        marks += marks.isEmpty() ? "?" : ", ?";
    }
    const auto prepare = [db](const QString &sql) {
        sqlite3_stmt *s = nullptr;
        check(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr), db, "prepare");
        return s;
    };
    sqlite3_stmt *insert = prepare("INSERT INTO UDP4 (" + columns + ") VALUES (" + marks + ")");
    sqlite3_stmt *find = prepare("SELECT " + columns + " FROM UDP4 WHERE Lidnummer = ? AND Getekende = ?");
    sqlite3_stmt *walk = prepare("SELECT " + columns + " FROM UDP4 ORDER BY Lidnummer, Getekende");
    const QString empty = QStringLiteral("");

    QElapsedTimer timer;
    timer.start();
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    for (int m = 0; m < kMembers; ++m) {
        const QString nummer = memberNumber(m);
        for (int g = 1; g <= kPigeons; ++g) {
            const QString ring = QString::number(1000000 + m * kPigeons + g);
            for (int c = 0; c < fields.size(); ++c) {
                if (fields[c].type == FieldType::Text)
                    bindText(insert, c + 1, empty);
                else
                    sqlite3_bind_null(insert, c + 1);
            }
            bindText(insert, 1, nummer);
            sqlite3_bind_int(insert, 2, g);
            bindText(insert, 5, QStringLiteral("NL"));
            bindText(insert, 6, QStringLiteral("24"));
            bindText(insert, 8, ring);
            bindText(insert, 13, QStringLiteral("0506"));
            bindText(insert, 14, QStringLiteral("123456"));
            check(sqlite3_step(insert), db, "insert");
            sqlite3_reset(insert);
        }
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    times.post = timer.nsecsElapsed() / 1e9;

    timer.restart();
    qint64 sum = 0;
    for (int i = 0; i < kRows; ++i) {
        const QString nummer = memberNumber(searchedMember(i));
        bindText(find, 1, nummer);
        sqlite3_bind_int(find, 2, searchedPigeon(i));
        if (sqlite3_step(find) == SQLITE_ROW) {
            sum += readColumns(find);
            ++times.found;
        }
        sqlite3_reset(find);
    }
    times.find = timer.nsecsElapsed() / 1e9;

    timer.restart();
    while (sqlite3_step(walk) == SQLITE_ROW) {
        sum += readColumns(walk);
        ++times.walked;
    }
    sqlite3_reset(walk);
    times.walk = timer.nsecsElapsed() / 1e9;
    if (sum == 0)
        std::printf("(nothing read)\n");

    for (sqlite3_stmt *s : {insert, find, walk})
        sqlite3_finalize(s);
    sqlite3_close(db);
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    SilentMessages msg;
    TDM dm(msg);
    Table &t = dm.tbUDP4;
    dm.dsUDP1.setEnabled(false);
    t.open();

    Table limitTable(QStringLiteral("grens"), QStringLiteral("UDP4"), TableDefs::udp4());
    limitTable.create();

    // The limit first, so that neither side runs on a warmer disk cache.
    const Times c = cInterface(limitTable.filePath());
    const Times layer = tableLayer(t);

    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    const auto line = [&](const char *what, int count, double own, double limit) {
        out.setRealNumberPrecision(3);
        out << what << count << " in " << own << " s (" << qRound(count / own) << "/s), limit " << limit << " s ("
            << qRound(count / limit) << "/s), ratio ";
        out.setRealNumberPrecision(2);
        out << own / limit << "\n";
    };
    line("post:   rows ", kRows, layer.post, c.post);
    line("search: keys ", kRows, layer.find, c.find);
    line("walk:   rows ", layer.walked, layer.walk, c.walk);
    const bool same = layer.found == kRows && c.found == kRows && layer.walked == kRows && c.walked == kRows;
    return same ? 0 : 1;
}
