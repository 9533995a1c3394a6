// Marks and deletes every member of a members table of 5,000 members
// through the member list's engine, and measures in the same run the limit:
// the same change as one statement through SQLite's own interface, with the
// table layer's cache and durability, on a copy of the same file. The two
// sides run in turn; both files must hold the same rows after each change.
// Prints min and median in milliseconds and their ratios.
#include "base/launcher.h"
#include "base/messages.h"
#include "base/silentmessages.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/hoofdmodus.h"
#include "frame/instellingen.h"
#include "grens.h"
#include "masterdata/ledenbst.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kLeden = 5000;
constexpr int kRondes = 9;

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

// The limit: one statement on the file through SQLite's own interface, with
// the table layer's cache and durability, in one transaction; the seconds
// from the statement's preparing to the commit (the file is opened before,
// as the project's table is open).
double sqlite(const QString &pad, const char *statement)
{
    Grens::Db db(pad);
    sqlite3_stmt *naam = Grens::prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    sqlite3_step(naam);
    const QByteArray tabel = reinterpret_cast<const char *>(sqlite3_column_text(naam, 0));
    sqlite3_finalize(naam);
    const QByteArray sql = QByteArray(statement).replace("%T", "\"" + tabel + "\"");
    return Grens::seconden([&] {
        Grens::exec(db, "BEGIN");
        Grens::exec(db, sql);
        Grens::exec(db, "COMMIT");
    });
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

    Grens::Reeks markeer, markeerGrens, wis, wisGrens;
    bool gelijk = true;
    for (int r = 0; r < kRondes; ++r) {
        vul(t);
        t.close();
        QFile::remove(grens);
        QFile::copy(t.filePath(), grens);
        t.open();
        const bool aan = r % 2 != 0;
        // The two sides in turn, the limit first in every other round.
        const auto eigen = [&] { markeer.voegToe(Grens::seconden([&] { lijst.ZetOpLedenlijst(aan); })); };
        const auto limiet = [&] {
            markeerGrens.voegToe(sqlite(grens, aan ? "UPDATE %T SET OpLedenlijst = 1" : "UPDATE %T SET OpLedenlijst = 0"));
        };
        if (r % 2) {
            limiet();
            eigen();
        } else {
            eigen();
            limiet();
        }
        t.close();
        gelijk = gelijk && Grens::inhoud(t.filePath()) == Grens::inhoud(grens);
        t.open();
        wisGrens.voegToe(sqlite(grens, "DELETE FROM %T"));
        wis.voegToe(Grens::seconden([&] { lijst.VerwijderAlleLeden(); }));
        if (!t.isEmpty())
            qFatal("the members table was not emptied");
        t.close();
        gelijk = gelijk && Grens::inhoud(t.filePath()) == Grens::inhoud(grens);
        t.open();
    }

    QTextStream out(stdout);
    out << kLeden << " members; load " << Grens::belasting() << "\n";
    if (!gelijk) {
        out << "FAULT: the two sides left different rows\n";
        return 1;
    }
    Grens::druk(out, "mark all (OpLedenlijst)", markeer, markeerGrens, 1000, "ms");
    Grens::druk(out, "delete all", wis, wisGrens, 1000, "ms");
    return 0;
}
