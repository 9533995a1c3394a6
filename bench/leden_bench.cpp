// Marks and deletes every member of a members table of 5,000 members
// through the member list's engine, and measures in the same run the limit:
// the same change as one statement through SQLite's own interface on a copy
// of the same file. Prints milliseconds and the ratio.
#include "base/silentmessages.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/hoofdmodus.h"
#include "frame/instellingen.h"
#include "base/launcher.h"
#include "base/messages.h"
#include "masterdata/ledenbst.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kLeden = 5000;
constexpr int kRondes = 5;

void vul(Table &t)
{
    t.emptyTable();
    TableTransaction tx{&t};
    for (int i = 0; i < kLeden; ++i) {
        t.insert();
        t.setValue(QStringLiteral("Vernr"), QStringLiteral("%1").arg(1000 + i / 100));
        t.setValue(QStringLiteral("Lidnr"), QStringLiteral("%1").arg(i % 100, 4, 10, QLatin1Char('0')));
        t.setValue(QStringLiteral("Naam"), QStringLiteral("Liefhebber %1").arg(i));
        t.setValue(QStringLiteral("Adres"), QStringLiteral("Dorpsstraat %1").arg(i));
        t.setValue(QStringLiteral("Plaats"), QStringLiteral("Aalten"));
        t.setValue(QStringLiteral("OpLedenlijst"), true);
        t.post();
    }
    tx.commit();
}

// Runs one statement on the file through SQLite's own interface, in one
// transaction; returns milliseconds.
double sqlite(const QString &pad, const char *statement)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(pad).constData(), &db);
    sqlite3_stmt *naam = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &naam, nullptr);
    sqlite3_step(naam);
    const QByteArray tabel = reinterpret_cast<const char *>(sqlite3_column_text(naam, 0));
    sqlite3_finalize(naam);
    const QByteArray sql = QByteArray(statement).replace("%T", "\"" + tabel + "\"");
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    if (sqlite3_step(st) != SQLITE_DONE)
        qFatal("%s: %s", sql.constData(), sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = timer.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    return ms;
}

double ms(const std::function<void()> &werk)
{
    QElapsedTimer timer;
    timer.start();
    werk();
    return timer.nsecsElapsed() / 1e6;
}

double mediaan(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("Data"));
    SilentMessages msg;
    Hoofd hoofd;
    HoofdModus modus(hoofd);
    TDM dm(msg);
    Instellingen inst(dm, msg, modus);
    Launcher launcher;
    AppContext ctx{msg, dm, hoofd, inst, launcher};
    Table &t = dm.tbLeden;
    t.create(true);
    t.open();
    Ledenbestand lijst(ctx);
    const QString grens = dir.filePath(QStringLiteral("grens.db"));

    std::vector<double> markeer, markeerGrens, wis, wisGrens;
    for (int r = 0; r < kRondes; ++r) {
        vul(t);
        t.close();
        QFile::remove(grens);
        QFile::copy(t.filePath(), grens);
        t.open();
        markeer.push_back(ms([&]() { lijst.ZetOpLedenlijst(r % 2 == 0 ? false : true); }));
        markeerGrens.push_back(sqlite(grens, r % 2 == 0 ? "UPDATE %T SET OpLedenlijst = 0" : "UPDATE %T SET OpLedenlijst = 1"));
        wis.push_back(ms([&]() { lijst.VerwijderAlleLeden(); }));
        wisGrens.push_back(sqlite(grens, "DELETE FROM %T"));
        if (!t.isEmpty())
            qFatal("the members table was not emptied");
    }

    QTextStream out(stdout);
    auto regel = [&](const char *wat, double eigen, double limiet) {
        out << wat << ": " << QString::number(eigen, 'f', 2) << " ms, limit (one statement, SQLite's interface) "
            << QString::number(limiet, 'f', 2) << " ms, ratio " << QString::number(eigen / limiet, 'f', 1) << "\n";
    };
    out << kLeden << " members, median of " << kRondes << " runs\n";
    regel("mark all (OpLedenlijst)", mediaan(markeer), mediaan(markeerGrens));
    regel("delete all", mediaan(wis), mediaan(wisGrens));
    return 0;
}
