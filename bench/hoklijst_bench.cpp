// The loft lists' bulk work against what SQLite allows, measured in the same
// run, for 2,000 members with 25 pigeons each (50,000 rings):
//
// - the clock-file import of a W-file into an empty register, and of the same
//   file again (nothing added); the limit reads and cuts the same file and
//   inserts the same rows through SQLite's C interface with one prepared
//   statement in one transaction (INSERT OR IGNORE the second time);
// - the import of the read-out program's link files (one per member), into
//   the empty register and again; the limit reads and cuts the same files
//   and inserts the same rows (the second time updates their chip ring and
//   date by key);
// - the reorganisation of 50,000 rows with a prefix; the limit walks the
//   same rows and, with one prepared statement each, puts every row into a
//   new scratch table, deletes it from the register and puts it back
//   without prefix, in one transaction over both files.
//
// Both sides use the table layer's cache size and SQLite's default
// durability (rollback journal, full sync). Their registers are compared row
// by row after every round. Each pair runs five times in turn; the minimum
// and median ratios are printed beside the target.
#include "benchrun.h"
#include "grens.h"

#include "base/cp1252.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/textfile.h"
#include "loftlists/hoklimport.h"
#include "loftlists/koppeltabellen.h"
#include "loftlists/reorganisatie.h"
#include "udp/tudp.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kRondes = 5;

using Grens::check;
using Grens::Db;

// Text fields never hold null: an empty value is the empty text. A text is
// bound as UTF-8, as the file holds it, without a copy: it is written into a
// buffer that is used again from its start only when full, long after the
// row it was bound for was stepped.
void bindTekst(sqlite3_stmt *s, int positie, QStringView w)
{
    static char ruimte[1 << 16];
    static qsizetype gebruikt = 0;
    if (gebruikt + 3 * w.size() > qsizetype(sizeof ruimte))
        gebruikt = 0;
    char *begin = ruimte + gebruikt;
    char *uit = begin;
    for (QChar c : w) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *uit++ = char(u);
        } else if (u < 0x800) {
            *uit++ = char(0xC0 | (u >> 6));
            *uit++ = char(0x80 | (u & 0x3F));
        } else {
            *uit++ = char(0xE0 | (u >> 12));
            *uit++ = char(0x80 | ((u >> 6) & 0x3F));
            *uit++ = char(0x80 | (u & 0x3F));
        }
    }
    gebruikt = uit - ruimte;
    sqlite3_bind_text(s, positie, begin, int(uit - begin), SQLITE_STATIC);
}

QStringView zonderSlotspaties(QStringView w)
{
    while (!w.isEmpty() && w.back() == QLatin1Char(' '))
        w.chop(1);
    return w;
}

// Every row of a register file in key order, as one text per row.
QStringList inhoud(const QString &pad)
{
    Db d(pad, true);
    sqlite3_stmt *s = d.prepare("SELECT * FROM \"" + d.tabel() +
                                "\" ORDER BY Vernr, Lidnr, RingJaar, RingVoorloop, RingNummer");
    QStringList rijen;
    while (sqlite3_step(s) == SQLITE_ROW) {
        QString rij;
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            rij += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c))) + QLatin1Char('|');
        rijen << rij;
    }
    sqlite3_finalize(s);
    return rijen;
}

// The columns of a new ring as both imports write them: the key, then the
// other fields.
const QString kInvoegen = QStringLiteral(
    "(Vernr, Lidnr, RingJaar, RingVoorloop, RingNummer, Chipring, Geslacht, Land, Kleur, Markering, "
    "Hoklijst, Geent, Entdatum_DD, Entdatum_MM, Entdatum_JJJJ, Selectie1, Selectie2, Selectie3, "
    "Selectie4, Selectie5, Selectie6, Selectie7, Selectie8, Selectie9, Selectie10) VALUES "
    "(?, ?, ?, ?, ?, ?, ?, ?, '', '', NULL, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");

// The clock-file import's limit: the file read and cut, each member looked
// up once in the members table, every pigeon of a member inserted (with "OR
// IGNORE" when the rows are there already).
void udpGrens(const QString &bestand, const QString &registerPad, const QString &ledenPad, bool opnieuw)
{
    const QString tekst = decodeCp1252(readBytes(bestand));
    Db d(registerPad, true);
    Db l(ledenPad, true);
    sqlite3_stmt *s = d.prepare(QStringLiteral("INSERT ") + (opnieuw ? "OR IGNORE " : "") + "INTO \"" + d.tabel() +
                                "\" " + kInvoegen);
    sqlite3_stmt *lid = l.prepare("SELECT 1 FROM \"" + l.tabel() + "\" WHERE Vernr = ? AND Lidnr = ?");
    QHash<QStringView, bool> bekend;
    d.exec("BEGIN");
    l.exec("BEGIN");
    for (QStringView regel : QStringView(tekst).split(u"\r\n", Qt::SkipEmptyParts)) {
        if (regel.front() != QLatin1Char('4'))
            continue;
        auto b = bekend.constFind(regel.mid(7, 8));
        if (b == bekend.constEnd()) {
            bindTekst(lid, 1, regel.mid(7, 4));
            bindTekst(lid, 2, regel.mid(11, 4));
            b = bekend.insert(regel.mid(7, 8), sqlite3_step(lid) == SQLITE_ROW);
            sqlite3_reset(lid);
        }
        if (!*b)
            continue;
        const QStringView voorloop = regel.mid(22, 3);
        bindTekst(s, 1, regel.mid(7, 4));
        bindTekst(s, 2, regel.mid(11, 4));
        bindTekst(s, 3, zonderSlotspaties(regel.mid(20, 2)));
        bindTekst(s, 4, voorloop == u"000" ? QStringView() : voorloop);
        bindTekst(s, 5, zonderSlotspaties(regel.mid(25, 7)));
        bindTekst(s, 6, QStringView());
        bindTekst(s, 7, QStringView());
        bindTekst(s, 8, zonderSlotspaties(regel.mid(16, 4)));
        sqlite3_bind_int(s, 9, 0);
        for (int p = 10; p <= 12; ++p)
            bindTekst(s, p, QStringView());
        check(sqlite3_step(s), d.db, "insert");
        sqlite3_reset(s);
    }
    d.exec("COMMIT");
    l.exec("COMMIT");
    sqlite3_finalize(s);
    sqlite3_finalize(lid);
}

// The link files' limit: every member's file read and cut, every ring
// inserted, or the second time its chip ring and date updated by key where
// they differ from what the row holds (a ring that is up to date is not
// written, as the import leaves it).
void koppelGrens(const QString &stamm, const QStringList &leden, const QString &registerPad, bool opnieuw)
{
    Db d(registerPad, true);
    const QString tabel = "\"" + d.tabel() + "\"";
    sqlite3_stmt *s = d.prepare(
        opnieuw ? "UPDATE " + tabel +
                      " SET Chipring = ?1, Entdatum_DD = ?2, Entdatum_MM = ?3, Entdatum_JJJJ = ?4, Geent = 1 WHERE "
                      "Vernr = ?6 AND Lidnr = ?7 AND RingJaar = ?8 AND RingVoorloop = ?9 AND RingNummer = ?10 AND "
                      "(Chipring IS NOT ?1 OR Entdatum_DD IS NOT ?2 OR Entdatum_MM IS NOT ?3 OR Entdatum_JJJJ IS NOT "
                      "?4 OR Geent IS NOT 1)"
                : "INSERT INTO " + tabel + " " + kInvoegen);
    d.exec("BEGIN");
    for (const QString &lid : leden) {
        const Lidnummer nummer = Lidnummer::Uit(lid);
        const QString pad = KoppeltabelPad(stamm, nummer.vernr, nummer.lidnr);
        const QString tekst = decodeCp1252(readBytes(pad));
        for (QStringView regel : QStringView(tekst).split(u"\r\n", Qt::SkipEmptyParts)) {
            const QStringView kop = regel.left(32);
            const QStringView datum = regel.mid(212, 6);
            const QStringView sleutel[5] = {nummer.vernr, nummer.lidnr, zonderSlotspaties(kop.mid(2, 2)),
                                            zonderSlotspaties(kop.mid(4, 3)), zonderSlotspaties(kop.mid(8, 7))};
            const int eerst = opnieuw ? 6 : 1;
            for (int i = 0; i < 5; ++i)
                bindTekst(s, eerst + i, sleutel[i]);
            if (opnieuw) {
                bindTekst(s, 1, zonderSlotspaties(kop.mid(20, 10)));
                bindTekst(s, 2, datum.mid(0, 2));
                bindTekst(s, 3, datum.mid(2, 2));
                bindTekst(s, 4, QStringLiteral("20") + datum.mid(4, 2).toString());
            } else {
                bindTekst(s, 6, zonderSlotspaties(kop.mid(20, 10)));
                bindTekst(s, 7, zonderSlotspaties(kop.mid(15, 1)));
                bindTekst(s, 8, zonderSlotspaties(kop.mid(0, 2)));
                sqlite3_bind_int(s, 9, 1);
                bindTekst(s, 10, datum.mid(0, 2));
                bindTekst(s, 11, datum.mid(2, 2));
                bindTekst(s, 12, QStringLiteral("20") + datum.mid(4, 2).toString());
            }
            check(sqlite3_step(s), d.db, opnieuw ? "update" : "insert");
            sqlite3_reset(s);
        }
    }
    d.exec("COMMIT");
    sqlite3_finalize(s);
}

// The reorganisation's limit: a new scratch table; every row with a prefix
// into it (the prefix emptied), then out of the register in one statement;
// every scratch row back into the register where its ring has no row.
void reorganisatieGrens(const QString &registerPad, const QString &scratch, const QString &schema)
{
    QFile::remove(scratch);
    {
        Db nieuw(scratch, true);
        nieuw.exec(schema);
    }
    Db d(registerPad, true);
    d.exec("ATTACH DATABASE '" + scratch + "' AS tmp");
    const QString reg = "main.\"" + d.tabel() + "\"";
    sqlite3_stmt *lees = d.prepare(
        "SELECT * FROM " + reg + " WHERE RingVoorloop <> '' ORDER BY Vernr, Lidnr, RingJaar, RingVoorloop, RingNummer");
    QString vraag;
    for (int i = 0; i < 25; ++i)
        vraag += i ? ", ?" : "?";
    sqlite3_stmt *naarTmp = d.prepare("INSERT OR REPLACE INTO tmp.Hoklijst VALUES (" + vraag + ")");
    sqlite3_stmt *terugLees = d.prepare("SELECT * FROM tmp.Hoklijst");
    sqlite3_stmt *terug = d.prepare("INSERT OR IGNORE INTO " + reg + " VALUES (" + vraag + ")");
    d.exec("BEGIN");
    while (sqlite3_step(lees) == SQLITE_ROW) {
        for (int c = 0; c < 25; ++c)
            sqlite3_bind_value(naarTmp, c + 1, sqlite3_column_value(lees, c));
        sqlite3_bind_text(naarTmp, 4, "", 0, SQLITE_STATIC);
        check(sqlite3_step(naarTmp), d.db, "into scratch");
        sqlite3_reset(naarTmp);
    }
    sqlite3_reset(lees);
    d.exec("DELETE FROM " + reg + " WHERE RingVoorloop <> ''");
    while (sqlite3_step(terugLees) == SQLITE_ROW) {
        for (int c = 0; c < 25; ++c)
            sqlite3_bind_value(terug, c + 1, sqlite3_column_value(terugLees, c));
        check(sqlite3_step(terug), d.db, "back");
        sqlite3_reset(terug);
    }
    d.exec("COMMIT");
    for (sqlite3_stmt *s : {lees, naarTmp, terugLees, terug})
        sqlite3_finalize(s);
    d.exec("DETACH DATABASE tmp");
}

// The link files of the members: 25 rings each with chip ring and date.
void schrijfKoppeltabellen(const QString &stamm, const QStringList &leden)
{
    for (int d = 0; d < leden.size(); ++d) {
        const auto [vernr, lidnr] = Lidnummer::Uit(leden[d]);
        QDir().mkpath(stamm + "/0" + vernr);
        QStringList regels;
        for (int g = 1; g <= 25; ++g) {
            QString r(218, QLatin1Char(' '));
            r.replace(0, 4, QStringLiteral("NL24"));
            r.replace(8, 7, QString::number(2000000 + d * 25 + g));
            r.replace(15, 1, QStringLiteral("M"));
            r.replace(20, 10, QStringLiteral("CH%1").arg(d * 25 + g, 8, 10, QLatin1Char('0')));
            r.replace(212, 6, QStringLiteral("150324"));
            regels << r;
        }
        writeLines(stamm + "/0" + vernr + "/S0" + vernr + "0" + lidnr.at(0) + "." + lidnr.mid(1), regels);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    BenchRun run;
    TDM &dm = run.dm;
    BenchVlucht vlucht;
    vlucht.maakClubtabellen(dm);
    TUdp udp(run.msg, dm, run.hoofd);
    udp.InitLezen();
    vlucht.vulVlucht(dm, false);
    const QString wBestand = QStringLiteral("WA121234.UDP");
    udp.MaakUDP(wBestand, QStringLiteral("A12"), QStringLiteral("W"), QStringLiteral("V"));
    for (Table *t : {&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4})
        t->close();
    QStringList leden;
    for (int d = 0; d < vlucht.deelnemers; ++d)
        leden << lidnummer(d);
    const QString stamm = QDir::current().filePath(QStringLiteral("Tramon/Stamm"));
    schrijfKoppeltabellen(stamm, leden);

    Table &hok = dm.tbHoklijsten;
    const QString eigenPad = QFileInfo(hok.filePath()).absoluteFilePath();
    const QString grensPad = QDir::current().filePath(QStringLiteral("grens.db"));
    const QString ledenPad = QFileInfo(dm.tbLeden.filePath()).absoluteFilePath();
    const QString grensTmp = QDir::current().filePath(QStringLiteral("grenstmp.db"));
    Table tmp(QString(), FileNames::TmpHok, TmpHokDefinitie());
    tmp.create();
    const QString tmpSchema = [&]() {
        Db d(QFileInfo(tmp.filePath()).absoluteFilePath(), true);
        sqlite3_stmt *s = d.prepare("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL");
        QStringList sql;
        while (sqlite3_step(s) == SQLITE_ROW)
            sql << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        // The scratch table of the limit is named so that its statements can
        // name it.
        return sql.join(";").replace(QRegularExpression("CREATE TABLE \"?[^\" (]+\"?"), "CREATE TABLE Hoklijst") + ";";
    }();

    // A registerPad as both sides start from: a copy of the same empty file.
    const auto leeg = [&]() {
        hok.close();
        hok.create();
        hok.open();
        QFile::remove(grensPad);
        QFile::copy(eigenPad, grensPad);
    };

    QTextStream out(stdout);
    Grens::Bank bank(out);
    Grens::Rij &udpLeeg = bank.rij(QStringLiteral("clock file into an empty register"));
    Grens::Rij &udpOpnieuw = bank.rij(QStringLiteral("clock file again (0 added)"));
    Grens::Rij &koppelLeeg = bank.rij(QStringLiteral("link files into an empty register"));
    Grens::Rij &koppelOpnieuw = bank.rij(QStringLiteral("link files again (0 added)"));
    Grens::Rij &reorganisatie = bank.rij(QStringLiteral("reorganisation of 50,000 prefixes"));
    // The two registers after a step, and what the import counted.
    const auto gelijk = [&](Grens::Rij &rij, bool telling, const QString &wat) {
        bank.vergelijk(rij, telling, wat);
        bank.vergelijk(rij, inhoud(eigenPad) == inhoud(grensPad), QStringLiteral("the registers"));
    };
    int toegevoegd = 0;
    for (int r = 0; r < kRondes; ++r) {
        bank.bezig(QStringLiteral("emptying the registers"));
        leeg();
        if (bank.ronde(
                udpLeeg, r, [&] { toegevoegd = ImporteerHoklijstUdp(dm, run.msg, LeesHoklijstImport(wBestand)); },
                [&] { udpGrens(wBestand, grensPad, ledenPad, false); }))
            gelijk(udpLeeg, toegevoegd == 50000, QStringLiteral("%1 rings added, not 50000").arg(toegevoegd));
        int opnieuw = -1;
        if (bank.ronde(
                udpOpnieuw, r, [&] { opnieuw = ImporteerHoklijstUdp(dm, run.msg, LeesHoklijstImport(wBestand)); },
                [&] { udpGrens(wBestand, grensPad, ledenPad, true); }))
            gelijk(udpOpnieuw, opnieuw == 0, QStringLiteral("%1 rings added again").arg(opnieuw));

        bank.bezig(QStringLiteral("emptying the registers"));
        leeg();
        NoProgress stil;
        int liefhebbers = 0, ringen = 0;
        if (bank.ronde(
                koppelLeeg, r,
                [&] {
                    KoppeltabelImport import(dm, stamm);
                    import.ImporteerAlleLeden(stil);
                    liefhebbers = import.AantalLiefhebbers;
                    ringen = import.AantalRingen;
                },
                [&] { koppelGrens(stamm, leden, grensPad, false); }))
            gelijk(koppelLeeg, liefhebbers == 2000 && ringen == 50000,
                   QStringLiteral("%1 fanciers and %2 rings, not 2000 and 50000").arg(liefhebbers).arg(ringen));
        int ringenOpnieuw = -1;
        if (bank.ronde(
                koppelOpnieuw, r,
                [&] {
                    KoppeltabelImport import(dm, stamm);
                    import.ImporteerAlleLeden(stil);
                    ringenOpnieuw = import.AantalRingen;
                },
                [&] { koppelGrens(stamm, leden, grensPad, true); }))
            gelijk(koppelOpnieuw, ringenOpnieuw == 0, QStringLiteral("%1 rings added again").arg(ringenOpnieuw));

        // Every ring of the register with a prefix.
        bank.bezig(QStringLiteral("giving every ring a prefix"));
        hok.close();
        {
            Db d(eigenPad, true);
            d.exec("UPDATE \"" + d.tabel() + "\" SET RingVoorloop = 'ABC'");
        }
        hok.open();
        QFile::remove(grensPad);
        QFile::copy(eigenPad, grensPad);
        if (bank.ronde(
                reorganisatie, r, [&] { ReorganiseerHoklijsten(hok, tmp); },
                [&] { reorganisatieGrens(grensPad, grensTmp, tmpSchema); }))
            gelijk(reorganisatie,
                   inhoud(grensTmp).size() == 50000 &&
                       inhoud(QFileInfo(tmp.filePath()).absoluteFilePath()) == inhoud(grensTmp),
                   QStringLiteral("the scratch tables"));
    }
    out << leden.size() << " members, " << toegevoegd << " rings; " << kRondes << " rounds, each side in turn\n";
    if (run.msg.shown != 0)
        bank.faalBank(QStringLiteral("an import showed a message: ") + run.msg.laatste);
    return bank.einde();
}
