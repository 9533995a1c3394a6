#pragma once

// What the benchmarks' limits share: SQLite opened as the table layer opens
// it (rollback journal, synchronous FULL, the same page cache, the same
// defences against a file from elsewhere), a file
// written as the program writes its data files (synced and renamed), the
// contents of a table file for comparing two sides, and the run of a bench
// (Bank): each row's two sides in turn, their outputs checked, min and
// median printed with the row's target, and a failure printed in place of
// a ratio.

#include <sqlite3.h>

#include "tabelinhoud.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QTextStream>
#include <QtGlobal>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Grens {

// The page cache that the table layer gives every file (kilobytes).
inline constexpr const char *kCache = "-65536";

inline void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "?"));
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
// The same for a statement built as text; a literal takes this form, which
// spares the choice between the two conversions.
inline sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
{
    return prepare(db, QByteArray(sql));
}
inline sqlite3_stmt *prepare(sqlite3 *db, const QString &sql)
{
    return prepare(db, sql.toUtf8());
}

// SQLite set up as the table layer sets it up before its first file: no
// count of memory, no page cache taken at the opening. Whichever side opens
// first, both then run on the same set-up.
inline void bereidSqliteVoor()
{
    static const bool klaar = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return sqlite3_initialize() == SQLITE_OK;
    }();
    Q_UNUSED(klaar);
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
        open(hoofd, false);
        for (const auto &[pad, naam] : aangehecht) {
            sqlite3_stmt *s = Grens::prepare(db, "ATTACH DATABASE ? AS " + naam);
            const QByteArray p = QFile::encodeName(pad);
            sqlite3_bind_text(s, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
            check(sqlite3_step(s), db, "attach");
            sqlite3_finalize(s);
            pragmas(db, naam);
        }
    }
    // One file, made when maak is set and it does not exist.
    Db(const QString &pad, bool maak) { open(pad, maak); }
    ~Db() { sqlite3_close_v2(db); }
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;
    operator sqlite3 *() const { return db; }

    void exec(const QString &sql) { Grens::exec(db, sql.toUtf8()); }
    sqlite3_stmt *prepare(const QString &sql) { return Grens::prepare(db, sql); }
    // The name of the first table in the main file and the statement that
    // made it: the table files hold one table each.
    QString tabel(QString *schema = nullptr)
    {
        sqlite3_stmt *s = prepare(QStringLiteral("SELECT name, sql FROM main.sqlite_master WHERE type = 'table'"));
        check(sqlite3_step(s), db, "table name");
        const QString naam = tekst(s, 0);
        if (schema)
            *schema = tekst(s, 1);
        sqlite3_finalize(s);
        return naam;
    }
    static QString tekst(sqlite3_stmt *s, int kolom)
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, kolom)),
                                 sqlite3_column_bytes(s, kolom));
    }

private:
    void open(const QString &pad, bool maak)
    {
        bereidSqliteVoor();
        check(sqlite3_open_v2(QFile::encodeName(pad).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (maak ? SQLITE_OPEN_CREATE : 0), nullptr),
              db, "open");
        // The defences the table layer gives every handle.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        pragmas(db, "main");
    }
};

// Written as the program writes a data file: to a file beside it, its data
// synced (fdatasync, as the program's writer syncs), renamed over the old.
inline void schrijfDuurzaam(const QString &pad, QByteArrayView bytes)
{
    const QByteArray doel = QFile::encodeName(pad);
    const QByteArray tijdelijk = doel + ".grens";
    const int fd = ::open(tijdelijk.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool goed = fd >= 0;
    // In pieces of a megabyte: one write of many megabytes is at times
    // several times slower than the same bytes in pieces.
    constexpr qsizetype kStuk = qsizetype(1) << 20;
    for (qsizetype op = 0; goed && op < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + op, size_t(qMin(kStuk, bytes.size() - op)));
        goed = n > 0;
        op += goed ? qsizetype(n) : 0;
    }
    goed = goed && ::fdatasync(fd) == 0;
    goed = fd >= 0 && ::close(fd) == 0 && goed;
    if (!goed || ::rename(tijdelijk.constData(), doel.constData()) != 0)
        throw std::runtime_error("cannot write " + doel.toStdString());
}

// Written without sync, as a file that lives for one exchange.
inline void schrijfVluchtig(const QString &pad, const QByteArray &bytes)
{
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + pad.toStdString());
}

inline QByteArray leesBestand(const QString &pad)
{
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The structure and every row of the tables in a file, as the tests read
// them: equal for two files that hold the same data, however their pages lie.
inline QByteArray inhoud(const QString &pad)
{
    return tabelInhoud(pad);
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

inline QString belasting()
{
    double l[3] = {};
    if (getloadavg(l, 3) < 0)
        return QStringLiteral("?");
    return QStringLiteral("%1 %2 %3").arg(l[0], 0, 'f', 1).arg(l[1], 0, 'f', 1).arg(l[2], 0, 'f', 1);
}

// ---- The run of a bench ---------------------------------------------------------

// The most the project may take, as a multiple of its limit's time, where a
// bench names no other target.
inline constexpr double kDoel = 1.3;

// Processor seconds of this process and of the children it has waited for
// (the calculator, started per run, counts with the side that starts it).
inline double processorSeconden()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    rusage kinderen{};
    getrusage(RUSAGE_CHILDREN, &kinderen);
    const auto sec = [](const timeval &v) { return double(v.tv_sec) + double(v.tv_usec) / 1e6; };
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9 + sec(kinderen.ru_utime) + sec(kinderen.ru_stime);
}

// A side's run that went wrong without throwing (a false from the project,
// a message box, a child process's exit code) is made a failure with this.
inline void eis(bool goed, const QString &wat)
{
    if (!goed)
        throw std::runtime_error(wat.toStdString());
}

enum class Kant { Project, Grens };

inline const char *kantNaam(Kant k)
{
    return k == Kant::Project ? "the project's side" : "the limit's side";
}

// One row of a bench: the two sides' rounds and the row's target. A ratio
// is printed only for a row whose outputs were checked equal and whose
// sides never failed; else the row prints what went wrong.
struct Rij
{
    QString naam;
    double doel = kDoel;
    qint64 aantal = 0;        // items of the work, for the cost of one
    QString per = "line";     // what an item is
    Reeks eigen, grens;       // wall-clock seconds
    Reeks eigenCpu, grensCpu; // processor seconds
    QString fout;             // what stopped the row
    bool vergeleken = false;  // an output check passed
    bool gedrukt = false;
    // A row without a measured limit holds its project to a fixed time
    // (seconds): a target that a user waits for, not work to compare with.
    double vast = 0;
    // The parts of the round running now, per side: wall-clock and
    // processor seconds (Bank::deel, Bank::sluit).
    double lopend[2][2] = {};
};

namespace Intern {

// What runs now, and a fatal message, kept where a signal handler can
// write them without allocating.
inline char g_bezig[512] = "the bench, outside a timed run";
inline char g_melding[1024] = "";
inline QtMessageHandler g_vorigeMelding = nullptr;

inline void zet(char *doel, size_t ruimte, const QByteArray &tekst)
{
    const size_t n = std::min(ruimte - 1, size_t(tekst.size()));
    std::memcpy(doel, tekst.constData(), n);
    doel[n] = 0;
}

inline void schrijf(const char *tekst)
{
    const size_t n = std::strlen(tekst);
    if (::write(STDOUT_FILENO, tekst, n) < 0) {}
}

inline void opSignaal(int signaal)
{
    const char *soort = signaal == SIGABRT   ? "abort"
                        : signaal == SIGSEGV ? "segmentation fault"
                        : signaal == SIGBUS  ? "bus error"
                        : signaal == SIGFPE  ? "arithmetic fault"
                                             : "illegal instruction";
    schrijf("FAILURE of ");
    schrijf(g_bezig);
    schrijf(": the run aborted (");
    schrijf(soort);
    schrijf(")");
    if (g_melding[0]) {
        schrijf(": ");
        schrijf(g_melding);
    }
    schrijf("; no ratio\n");
    _exit(3);
}

inline void opMelding(QtMsgType soort, const QMessageLogContext &plaats, const QString &tekst)
{
    if (soort == QtFatalMsg)
        zet(g_melding, sizeof g_melding, tekst.toUtf8());
    if (g_vorigeMelding)
        g_vorigeMelding(soort, plaats, tekst);
}

// An exception that nothing caught: its text goes with the abort.
inline void opTerminate()
{
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception &x) {
            zet(g_melding, sizeof g_melding, QByteArray("uncaught exception: ") + x.what());
        } catch (...) {
            zet(g_melding, sizeof g_melding, "uncaught exception");
        }
    }
    std::abort();
}

} // namespace Intern

// The run of a bench. Each side's round goes through meet (or ronde for
// both in turn); an exception thrown by a side's work is that side's
// failure and ends its row; an abort, a crash or a fatal message anywhere
// prints the failure of what ran and ends the bench with exit code 3.
class Bank
{
public:
    explicit Bank(QTextStream &out) : m_out(out)
    {
        Intern::g_vorigeMelding = qInstallMessageHandler(Intern::opMelding);
        std::set_terminate(Intern::opTerminate);
        struct sigaction actie
        {
        };
        actie.sa_handler = Intern::opSignaal;
        for (int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            sigaction(s, &actie, nullptr);
    }
    Bank(const Bank &) = delete;
    Bank &operator=(const Bank &) = delete;

    QTextStream &out() { return m_out; }

    // A new row; its target is the most the project may take as a multiple
    // of the limit's time; with aantal the cost of one item is printed.
    Rij &rij(const QString &naam, double doel = kDoel, qint64 aantal = 0, const QString &per = QStringLiteral("line"))
    {
        Rij &r = m_rijen.emplace_back();
        r.naam = naam;
        r.doel = doel;
        r.aantal = aantal;
        r.per = per;
        return r;
    }

    // A row whose project is held to a fixed time (seconds) instead of a
    // limit measured beside it.
    Rij &rijBinnen(const QString &naam, double seconden)
    {
        Rij &r = rij(naam);
        r.vast = seconden;
        return r;
    }

    // Anything outside the timed runs that fails (setting up, checking)
    // names itself here for an abort.
    void bezig(const QString &wat) { Intern::zet(Intern::g_bezig, sizeof Intern::g_bezig, wat.toUtf8()); }

    // One round of one side, timed; false when the row has failed (now or
    // before), so that later rounds leave it.
    template <typename F>
    bool meet(Rij &rij, Kant kant, F &&werk)
    {
        return deel(rij, kant, std::forward<F>(werk)) && sluit(rij, kant);
    }

    // A part of one side's round, timed and added to the round, which sluit
    // ends: for a side whose round is timed in pieces between work that
    // both sides share and that neither side's time holds.
    template <typename F>
    bool deel(Rij &rij, Kant kant, F &&werk)
    {
        if (!rij.fout.isEmpty())
            return false;
        m_out.flush();
        std::fflush(nullptr);
        bezig(rij.naam.trimmed() + QStringLiteral(", ") + QLatin1String(kantNaam(kant)));
        QElapsedTimer klok;
        const double cpu = processorSeconden();
        klok.start();
        try {
            werk();
        } catch (const std::exception &e) {
            faal(rij, kant, QString::fromUtf8(e.what()));
        } catch (...) {
            faal(rij, kant, QStringLiteral("an unknown exception"));
        }
        double *lopend = rij.lopend[kant == Kant::Project ? 0 : 1];
        lopend[0] += double(klok.nsecsElapsed()) / 1e9;
        lopend[1] += processorSeconden() - cpu;
        bezig(QStringLiteral("the bench, after ") + rij.naam.trimmed());
        return rij.fout.isEmpty();
    }

    // The side's round, its parts added up, as one of the row's rounds.
    bool sluit(Rij &rij, Kant kant)
    {
        double *lopend = rij.lopend[kant == Kant::Project ? 0 : 1];
        const double wand = lopend[0], processor = lopend[1];
        lopend[0] = lopend[1] = 0;
        if (!rij.fout.isEmpty())
            return false;
        (kant == Kant::Project ? rij.eigen : rij.grens).voegToe(wand);
        (kant == Kant::Project ? rij.eigenCpu : rij.grensCpu).voegToe(processor);
        return true;
    }

    // Round r of the row: both sides in turn, the limit first in every
    // other round, so that neither always runs on the other's warm cache.
    template <typename P, typename G>
    bool ronde(Rij &rij, int r, P &&project, G &&grens)
    {
        if (r % 2)
            return meet(rij, Kant::Grens, grens) && meet(rij, Kant::Project, project);
        return meet(rij, Kant::Project, project) && meet(rij, Kant::Grens, grens);
    }

    // A side's failure that threw nothing.
    void faal(Rij &rij, Kant kant, const QString &wat)
    {
        if (rij.fout.isEmpty())
            rij.fout = QLatin1String(kantNaam(kant)) + QStringLiteral(" failed: ") + wat;
    }

    // An output check of the row; a difference ends it without a ratio.
    bool vergelijk(Rij &rij, bool gelijk, const QString &wat)
    {
        if (!rij.fout.isEmpty())
            return false;
        if (!gelijk)
            rij.fout = QStringLiteral("the outputs differ: ") + wat;
        rij.vergeleken = gelijk;
        return gelijk;
    }

    // The row's line: min and median of both sides and their ratios beside
    // the target, or what went wrong.
    void druk(Rij &rij)
    {
        if (rij.gedrukt)
            return;
        rij.gedrukt = true;
        m_out << rij.naam << ": ";
        QString fout = rij.fout;
        if (fout.isEmpty() && !rij.vergeleken)
            fout = QStringLiteral("the outputs were not checked");
        if (fout.isEmpty() && (rij.eigen.tijden.empty() || (rij.vast <= 0 && rij.grens.tijden.empty())))
            fout = QStringLiteral("a side did not run");
        if (!fout.isEmpty()) {
            m_fouten = true;
            m_out << "FAILURE: " << fout << "; no ratio\n";
            m_out.flush();
            return;
        }
        // Milliseconds below a second.
        const bool ms = rij.eigen.mediaan() < 1 && (rij.vast > 0 ? rij.vast : rij.grens.mediaan()) < 1;
        const double eenheid = ms ? 1000 : 1;
        const auto g = [eenheid](double v) {
            v *= eenheid;
            return QString::number(v, 'f', v < 10 ? 3 : 1);
        };
        if (rij.vast > 0) {
            m_out << "project " << g(rij.eigen.min()) << " / " << g(rij.eigen.mediaan()) << (ms ? " ms" : " s")
                  << " (min / median), target at most " << g(rij.vast) << (ms ? " ms" : " s")
                  << (rij.eigen.mediaan() <= rij.vast ? ": met" : ": NOT MET") << " [" << rij.eigen.tijden.size()
                  << " rounds]\n";
            m_out.flush();
            return;
        }
        const auto r = [](double a, double b) { return QString::number(a / b, 'f', 2); };
        const double mediaan = rij.eigen.mediaan() / rij.grens.mediaan();
        m_out << "project " << g(rij.eigen.min()) << " / " << g(rij.eigen.mediaan()) << ", limit " << g(rij.grens.min())
              << " / " << g(rij.grens.mediaan()) << (ms ? " ms" : " s") << " (min / median); ratio min "
              << r(rij.eigen.min(), rij.grens.min()) << " / median " << r(rij.eigen.mediaan(), rij.grens.mediaan())
              << ", target " << QString::number(rij.doel, 'f', 2) << (mediaan <= rij.doel ? ": met" : ": NOT MET")
              << " [processor ratio " << r(rij.eigenCpu.min(), rij.grensCpu.min()) << " / "
              << r(rij.eigenCpu.mediaan(), rij.grensCpu.mediaan()) << "]";
        if (rij.aantal > 0)
            m_out << " (per " << rij.per << ": project "
                  << QString::number(rij.eigen.mediaan() * 1e6 / double(rij.aantal), 'f', 2) << " us, limit "
                  << QString::number(rij.grens.mediaan() * 1e6 / double(rij.aantal), 'f', 2) << " us)";
        m_out << " [" << rij.eigen.tijden.size() << " rounds each, in turn]\n";
        m_out.flush();
    }

    // A failure that belongs to no row (a setting-up step that went wrong).
    void faalBank(const QString &wat)
    {
        m_fouten = true;
        m_out << "FAILURE: " << wat << "\n";
        m_out.flush();
    }

    // Prints the rows not printed yet and the load; the exit code: 0 when
    // every row printed its ratio, 1 when one failed.
    int einde()
    {
        for (Rij &r : m_rijen)
            druk(r);
        m_out << "load " << belasting() << "\n";
        m_out.flush();
        return m_fouten ? 1 : 0;
    }

private:
    QTextStream &m_out;
    std::deque<Rij> m_rijen; // a row stays where it is while others are added
    bool m_fouten = false;
};

} // namespace Grens
