// Marks and deletes every member of a members table of 5,000 members
// through the member list's engine, and measures in the same run the limit:
// the same change as one statement through SQLite's own interface, with the
// table layer's cache and durability, on a copy of the same file. The two
// sides run in turn; both files must hold the same rows after each change.
// Prints min and median and their ratios beside the target.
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

// The name of the one table in the file.
QByteArray tabelnaam(sqlite3 *db)
{
    sqlite3_stmt *naam = Grens::prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    sqlite3_step(naam);
    const QByteArray tabel = reinterpret_cast<const char *>(sqlite3_column_text(naam, 0));
    sqlite3_finalize(naam);
    return tabel;
}

// The limit: one statement on the file through SQLite's own interface, with
// the table layer's cache and durability, in one transaction, on a handle
// opened before (as the project's table is open).
void sqlite(sqlite3 *db, const QByteArray &tabel, const char *statement)
{
    Grens::exec(db, "BEGIN");
    Grens::exec(db, QByteArray(statement).replace("%T", "\"" + tabel + "\""));
    Grens::exec(db, "COMMIT");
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

    QTextStream out(stdout);
    Grens::Bank bank(out);
    out << kLeden << " members\n";
    Grens::Rij &markeer = bank.rij(QStringLiteral("mark all (OpLedenlijst)"));
    Grens::Rij &wis = bank.rij(QStringLiteral("delete all"));
    const auto gelijk = [&](Grens::Rij &rij, const char *wat) {
        t.close();
        bank.vergelijk(rij, Grens::inhoud(t.filePath()) == Grens::inhoud(grens), QLatin1String(wat));
        t.open();
    };
    for (int r = 0; r < kRondes; ++r) {
        bank.bezig(QStringLiteral("filling the members table"));
        vul(t);
        t.close();
        QFile::remove(grens);
        QFile::copy(t.filePath(), grens);
        t.open();
        Grens::Db db(grens);
        const QByteArray tabel = tabelnaam(db);
        const bool aan = r % 2 != 0;
        if (bank.ronde(
                markeer, r, [&] { lijst.ZetOpLedenlijst(aan); },
                [&] { sqlite(db, tabel, aan ? "UPDATE %T SET OpLedenlijst = 1" : "UPDATE %T SET OpLedenlijst = 0"); }))
            gelijk(markeer, "the rows after marking");
        if (bank.ronde(
                wis, r,
                [&] {
                    lijst.VerwijderAlleLeden();
                    Grens::eis(t.isEmpty(), QStringLiteral("the members table was not emptied"));
                },
                [&] { sqlite(db, tabel, "DELETE FROM %T"); }))
            gelijk(wis, "the rows after deleting");
    }
    if (msg.shown != 0)
        bank.faalBank(QStringLiteral("the member list showed a message: ") + msg.laatste);
    return bank.einde();
}
