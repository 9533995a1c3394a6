#pragma once

// What the benchmarks' limits share: SQLite opened as the table layer opens
// it (rollback journal, synchronous FULL, the same page cache), a file
// written as the program writes its data files (synced and renamed), the
// contents of a table file for comparing two sides, and the figures of the
// rounds (each side run in turn, min and median printed).

#include <sqlite3.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace Grens {

// The page cache that the table layer gives every file (kilobytes).
inline constexpr const char *kCache = "-65536";

inline void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "?");
        std::exit(2);
    }
}

inline void exec(sqlite3 *db, const QByteArray &sql)
{
    check(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), db, sql.constData());
}

inline sqlite3_stmt *prepare(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *s = nullptr;
    check(sqlite3_prepare_v3(db, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), db, sql.constData());
    return s;
}

inline void pragmas(sqlite3 *db, const QByteArray &schema)
{
    exec(db, "PRAGMA " + schema + ".cache_size = " + kCache);
    exec(db, "PRAGMA " + schema + ".journal_mode = DELETE");
    exec(db, "PRAGMA " + schema + ".synchronous = FULL");
}

// One handle over several table files, the first as main and the others
// attached under the given names, as one transaction covers them all.
struct Db
{
    sqlite3 *db = nullptr;

    explicit Db(const QString &hoofd, const std::vector<std::pair<QString, QByteArray>> &aangehecht = {})
    {
        check(sqlite3_open_v2(QFile::encodeName(hoofd).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                              nullptr),
              db, "open");
        pragmas(db, "main");
        for (const auto &[pad, naam] : aangehecht) {
            sqlite3_stmt *s = prepare(db, "ATTACH DATABASE ? AS " + naam);
            const QByteArray p = QFile::encodeName(pad);
            sqlite3_bind_text(s, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
            check(sqlite3_step(s), db, "attach");
            sqlite3_finalize(s);
            pragmas(db, naam);
        }
    }
    ~Db() { sqlite3_close_v2(db); }
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;
    operator sqlite3 *() const { return db; }
};

// Written as the program writes a data file: to a file beside it, synced,
// renamed over the old.
inline void schrijfDuurzaam(const QString &pad, const QByteArray &bytes)
{
    const QByteArray doel = QFile::encodeName(pad);
    const QByteArray tijdelijk = doel + ".grens";
    const int fd = ::open(tijdelijk.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0 ||
        ::close(fd) != 0 || ::rename(tijdelijk.constData(), doel.constData()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", doel.constData());
        std::exit(2);
    }
}

// Written without sync, as a file that lives for one exchange.
inline void schrijfVluchtig(const QString &pad, const QByteArray &bytes)
{
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(pad));
        std::exit(2);
    }
}

inline QByteArray leesBestand(const QString &pad)
{
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The structure and every row (in storage order, values quoted as SQLite
// quotes them) of the tables in a file: equal for two files that hold the
// same data, however their pages lie.
inline QByteArray inhoud(const QString &pad)
{
    sqlite3 *db = nullptr;
    QByteArray uit;
    if (sqlite3_open_v2(QFile::encodeName(pad).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open\n";
    }
    const auto stap = [&](const QByteArray &sql, auto &&perRij) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW)
            perRij(s);
        sqlite3_finalize(s);
    };
    const auto tekst = [](sqlite3_stmt *s, int c) {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, c)));
    };
    QList<std::pair<QByteArray, bool>> tabellen;
    stap("SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name",
         [&](sqlite3_stmt *s) {
             uit += tekst(s, 2) + "\n";
             if (tekst(s, 0) == "table")
                 tabellen.append({tekst(s, 1), tekst(s, 2).contains("WITHOUT ROWID")});
         });
    for (const auto &[tabel, zonderRowid] : tabellen) {
        QByteArray kolommen;
        stap("SELECT name FROM pragma_table_info('" + tabel + "')", [&](sqlite3_stmt *s) {
            kolommen += (kolommen.isEmpty() ? "quote(\"" : " || '|' || quote(\"") + tekst(s, 0) + "\")";
        });
        stap("SELECT " + kolommen + " FROM \"" + tabel + "\"" + (zonderRowid ? "" : " ORDER BY rowid"),
             [&](sqlite3_stmt *s) { uit += tekst(s, 0) + "\n"; });
    }
    sqlite3_close(db);
    return uit;
}

// The largest resident size this process has had, in megabytes: the high
// water mark of its own memory (getrusage's figure carries over the size of
// the process that started it, so it is the fallback only).
inline double piekGeheugenMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &regel : status.readAll().split('\n'))
            if (regel.startsWith("VmHWM:"))
                return regel.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_maxrss) / 1024.0;
}

// Seconds of one piece of work.
template <typename F>
double seconden(F &&werk)
{
    QElapsedTimer klok;
    klok.start();
    werk();
    return double(klok.nsecsElapsed()) / 1e9;
}

// The times of the rounds of one side.
struct Reeks
{
    std::vector<double> tijden;
    void voegToe(double t) { tijden.push_back(t); }
    double min() const { return *std::min_element(tijden.begin(), tijden.end()); }
    double mediaan() const
    {
        std::vector<double> v = tijden;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
};

// One line: both sides' min and median, in the unit given (1 for seconds,
// 1000 for milliseconds), the ratios of the mins and of the medians, and,
// with a count, the cost per item in microseconds.
inline void druk(QTextStream &out, const QString &wat, const Reeks &eigen, const Reeks &grens, double eenheid,
                 const char *naam, qint64 aantal = 0)
{
    const auto g = [](double v) { return QString::number(v, 'f', v < 10 ? 3 : 1); };
    out << wat << ": project min " << g(eigen.min() * eenheid) << " / median " << g(eigen.mediaan() * eenheid) << ' '
        << naam << "; limit min " << g(grens.min() * eenheid) << " / median " << g(grens.mediaan() * eenheid) << ' '
        << naam << "; ratio min " << QString::number(eigen.min() / grens.min(), 'f', 2) << " / median "
        << QString::number(eigen.mediaan() / grens.mediaan(), 'f', 2);
    if (aantal > 0)
        out << " (per line: project " << QString::number(eigen.mediaan() * 1e6 / double(aantal), 'f', 2)
            << " us, limit " << QString::number(grens.mediaan() * 1e6 / double(aantal), 'f', 2) << " us)";
    out << " [" << eigen.tijden.size() << " rounds each, in turn]\n";
    out.flush();
}

inline QString belasting()
{
    double l[3] = {};
    if (getloadavg(l, 3) < 0)
        return QStringLiteral("?");
    return QStringLiteral("%1 %2 %3").arg(l[0], 0, 'f', 1).arg(l[1], 0, 'f', 1).arg(l[2], 0, 'f', 1);
}

} // namespace Grens
