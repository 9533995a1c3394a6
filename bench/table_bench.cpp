// The table layer against SQLite's own C interface, in one run on one disk:
// 100,000 pigeon rows of the flight table posted in one transaction, 100,000
// key searches, and one walk over every row. The limit does the same work
// with one prepared statement per kind of work, binding and reading by
// position, on a file opened as the table layer opens its files. Five
// rounds on emptied tables, each side in turn; both sides must find and
// walk every row before a ratio is printed.
#include "grens.h"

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

constexpr int kRondes = 5;

using Grens::check;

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

// The bench's three rows, and what a side found and walked in a round.
struct Rows
{
    Grens::Rij &post, &find, &walk;
};

struct Times
{
    int found = 0, walked = 0;
};

Times tableLayer(Table &t, Grens::Bank &bank, const Rows &rows)
{
    Times times;
    constexpr Grens::Kant kant = Grens::Kant::Project;
    const int lid = t.fieldIndex(QStringLiteral("Lidnummer"));
    const int getekende = t.fieldIndex(QStringLiteral("Getekende"));
    const int land = t.fieldIndex(QStringLiteral("Landcode"));
    const int jaar = t.fieldIndex(QStringLiteral("RingJaar"));
    const int ring = t.fieldIndex(QStringLiteral("RingNummer"));
    const int dag = t.fieldIndex(QStringLiteral("Aankomstdag"));
    const int tijd = t.fieldIndex(QStringLiteral("Aankomsttijd"));
    bank.meet(rows.post, kant, [&] {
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
    });
    bank.meet(rows.find, kant, [&] {
        for (int i = 0; i < kRows; ++i)
            times.found += t.findKey({memberNumber(searchedMember(i)), searchedPigeon(i)}) ? 1 : 0;
    });
    bank.meet(rows.walk, kant, [&] {
        for (t.first(); !t.eof(); t.next())
            ++times.walked;
    });
    return times;
}

Times cInterface(const QString &path, Grens::Bank &bank, const Rows &rows)
{
    Times times;
    constexpr Grens::Kant kant = Grens::Kant::Grens;
    Grens::Db db(path);
    const QList<FieldDef> fields = TableDefs::udp4().fields;
    QString columns, marks;
    for (const FieldDef &f : fields) {
        columns += (columns.isEmpty() ? "\"" : ", \"") + f.name + "\"";
        marks += marks.isEmpty() ? "?" : ", ?";
    }
    const auto prepare = [&db](const QString &sql) {
        sqlite3_stmt *s = nullptr;
        check(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr), db, "prepare");
        return s;
    };
    sqlite3_stmt *insert = prepare("INSERT INTO UDP4 (" + columns + ") VALUES (" + marks + ")");
    sqlite3_stmt *find = prepare("SELECT " + columns + " FROM UDP4 WHERE Lidnummer = ? AND Getekende = ?");
    sqlite3_stmt *walk = prepare("SELECT " + columns + " FROM UDP4 ORDER BY Lidnummer, Getekende");
    const QString empty = QStringLiteral("");

    bank.meet(rows.post, kant, [&] {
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
    });

    qint64 sum = 0;
    bank.meet(rows.find, kant, [&] {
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
    });
    bank.meet(rows.walk, kant, [&] {
        while (sqlite3_step(walk) == SQLITE_ROW) {
            sum += readColumns(walk);
            ++times.walked;
        }
        sqlite3_reset(walk);
    });
    if (sum == 0)
        std::printf("(nothing read)\n");

    for (sqlite3_stmt *s : {insert, find, walk})
        sqlite3_finalize(s);
    return times;
}

// Both files emptied for the next round.
void empty(const QString &path)
{
    Grens::Db db(path);
    Grens::exec(db, "DELETE FROM UDP4");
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

    QTextStream out(stdout);
    Grens::Bank bank(out);
    const Rows rows{bank.rij(QStringLiteral("post:   %1 rows").arg(kRows)),
                    bank.rij(QStringLiteral("search: %1 keys").arg(kRows)),
                    bank.rij(QStringLiteral("walk:   %1 rows").arg(kRows))};
    for (int r = 0; r < kRondes; ++r) {
        if (r > 0) {
            t.close();
            empty(t.filePath());
            t.open();
            empty(limitTable.filePath());
        }
        // The limit first in every other round, so that neither side always
        // runs on a warmer disk cache.
        Times c, layer;
        if (r % 2) {
            c = cInterface(limitTable.filePath(), bank, rows);
            layer = tableLayer(t, bank, rows);
        } else {
            layer = tableLayer(t, bank, rows);
            c = cInterface(limitTable.filePath(), bank, rows);
        }
        const QString found = QStringLiteral("found %1 and %2 of %3 keys").arg(layer.found).arg(c.found).arg(kRows);
        const QString walked = QStringLiteral("walked %1 and %2 of %3 rows").arg(layer.walked).arg(c.walked).arg(kRows);
        bank.vergelijk(rows.post, layer.walked == kRows && c.walked == kRows, walked);
        bank.vergelijk(rows.find, layer.found == kRows && c.found == kRows, found);
        bank.vergelijk(rows.walk, layer.walked == kRows && c.walked == kRows, walked);
    }
    return bank.einde();
}
