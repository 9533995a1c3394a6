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

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int kMembers = 2000;
constexpr int kPigeons = 50;
constexpr int kRows = kMembers * kPigeons;

QString memberNumber(int m)
{
    return QStringLiteral("1234%1").arg(m, 4, 10, QLatin1Char('0'));
}

// The same as the limit keeps it: its bytes, in place.
QByteArrayView memberBytes(int m, std::array<char, 8> &room)
{
    std::memcpy(room.data(), "1234", 4);
    for (int i = 7; i >= 4; --i, m /= 10)
        room[size_t(i)] = char('0' + m % 10);
    return QByteArrayView(room.data(), qsizetype(room.size()));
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

// A text as a program that keeps its data as UTF-8 binds it: as it stands,
// without a copy or a conversion by SQLite.
void bindText(sqlite3_stmt *s, int i, QByteArrayView text)
{
    sqlite3_bind_text(s, i, text.data(), int(text.size()), SQLITE_STATIC);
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
    sqlite3_stmt *insert = db.prepare("INSERT INTO UDP4 (" + columns + ") VALUES (" + marks + ")");
    sqlite3_stmt *find = db.prepare("SELECT " + columns + " FROM UDP4 WHERE Lidnummer = ? AND Getekende = ?");
    sqlite3_stmt *walk = db.prepare("SELECT " + columns + " FROM UDP4 ORDER BY Lidnummer, Getekende");
    // The fields a row leaves unset hold what the table layer stores for
    // them: an empty text, and no value in a number outside the key.
    std::vector<std::pair<int, bool>> unset;
    for (int c = 0; c < fields.size(); ++c)
        if (!QList<int>{1, 2, 5, 6, 8, 13, 14}.contains(c + 1))
            unset.push_back({c + 1, fields[c].type == FieldType::Text});

    bank.meet(rows.post, kant, [&] {
        Grens::exec(db, "BEGIN");
        for (int m = 0; m < kMembers; ++m) {
            std::array<char, 8> room;
            const QByteArrayView nummer = memberBytes(m, room);
            for (int g = 1; g <= kPigeons; ++g) {
                char ring[16];
                const auto [einde, fout] = std::to_chars(ring, ring + sizeof ring, 1000000 + m * kPigeons + g);
                for (const auto &[c, tekst] : unset) {
                    if (tekst)
                        sqlite3_bind_text(insert, c, "", 0, SQLITE_STATIC);
                    else
                        sqlite3_bind_null(insert, c);
                }
                bindText(insert, 1, nummer);
                sqlite3_bind_int(insert, 2, g);
                bindText(insert, 5, "NL");
                bindText(insert, 6, "24");
                bindText(insert, 8, QByteArrayView(ring, einde - ring));
                bindText(insert, 13, "0506");
                bindText(insert, 14, "123456");
                check(sqlite3_step(insert), db, "insert");
                sqlite3_reset(insert);
            }
        }
        Grens::exec(db, "COMMIT");
    });

    qint64 sum = 0;
    bank.meet(rows.find, kant, [&] {
        for (int i = 0; i < kRows; ++i) {
            std::array<char, 8> room;
            bindText(find, 1, memberBytes(searchedMember(i), room));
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
        // Both files must hold the same rows, field by field.
        bank.vergelijk(rows.post,
                       layer.walked == kRows && c.walked == kRows &&
                           Grens::inhoud(t.filePath()) == Grens::inhoud(limitTable.filePath()),
                       walked + QStringLiteral(", and the rows of the two files"));
        bank.vergelijk(rows.find, layer.found == kRows && c.found == kRows, found);
        bank.vergelijk(rows.walk, layer.walked == kRows && c.walked == kRows, walked);
    }
    return bank.einde();
}
