// The lists of the result window on a national centre's flight (2,000
// participants, 50,000 pigeons), computed by the real calculator with the
// pigeon selection "Meldingslijst": every clocked bird is a row of
// "TmpUitsl.db" with a place of its own. Places are small integers (at most
// 32,767), so 15 of each participant's 25 pigeons are clocked: 30,000 rows.
// Each list against its limit, measured in the same run:
//
// - the report list, layout 1, all clubs (Meldingslijst::Maak); its limit
//   reads the clubs of "~AfdSec.db" and the same columns of every row of
//   "TmpUitsl.db" in ranking order through SQLite's C interface and makes
//   the same lines;
// - the teletext list (MaakTeletekstUitslag); its limit makes the two work
//   tables anew from their own schema, fills them from the same rows in one
//   transaction over both files (attached, as the table layer commits them)
//   and reads the first 18 fanciers with their places by key;
// - the loft-list check (ControleerHoklijst) against a register of the
//   flight's 50,000 rings, one in a thousand of them with a prefix, so that
//   it reports 50 pigeons; its limit walks the same pigeons and looks each
//   ring up by the register's primary key with one prepared statement.
//
// Both sides use the table layer's page cache and SQLite's default
// durability (rollback journal, full sync). Their lines must be equal. Each
// pair runs in turn, five rounds at the least; the minimum and median
// ratios are printed beside the target.
//
//   results_lists_bench [rounds] [participants]
#include "benchrun.h"
#include "grens.h"
#include "rekenvlucht.h"

#include "base/filenames.h"
#include "base/textfile.h"
#include "results/hoklijstcontrole.h"
#include "results/meldingslijst.h"
#include "results/teletekst.h"
#include "results/uitslagberekening.h"
#include "results/uitslaglijst.h"
#include "udp/tudp.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The lists may take 1.3 times the time of their limits.
constexpr double kDoel = 1.3;

using Grens::check;
using Grens::Db;

// The bytes of a column as SQLite holds them, bound elsewhere without a copy
// while the row is current.
void bindKolom(sqlite3_stmt *naar, int positie, sqlite3_stmt *van, int kolom, int vanaf = 0, int lengte = -1)
{
    const char *t = reinterpret_cast<const char *>(sqlite3_column_text(van, kolom));
    const int n = sqlite3_column_bytes(van, kolom);
    const int begin = std::min(vanaf, n);
    sqlite3_bind_text(naar, positie, t ? t + begin : "", lengte < 0 ? n - begin : std::min(lengte, n - begin),
                      SQLITE_STATIC);
}

// A column's text appended to a line, cut to w characters and filled with
// blanks to w; plain ASCII is taken byte by byte.
void links(QString &regel, sqlite3_stmt *s, int kolom, int w)
{
    const auto *t = sqlite3_column_text(s, kolom);
    const int n = sqlite3_column_bytes(s, kolom);
    bool ascii = true;
    for (int i = 0; i < n && ascii; ++i)
        ascii = t[i] < 0x80;
    const qsizetype begin = regel.size();
    if (ascii) {
        const int k = std::min(n, w);
        regel.resize(begin + k);
        QChar *uit = regel.data() + begin;
        for (int i = 0; i < k; ++i)
            uit[i] = QLatin1Char(char(t[i]));
    } else {
        regel += QString::fromUtf8(reinterpret_cast<const char *>(t), n).left(w);
    }
    regel.resize(begin + w, QLatin1Char(' '));
}

void links(QString &regel, QStringView t, int w)
{
    const qsizetype begin = regel.size();
    regel += t.left(w);
    regel.resize(begin + w, QLatin1Char(' '));
}

// ----- the report list's limit ------------------------------------------------------------------

struct MeldingGrens
{
    Db afdSec{QStringLiteral("~AfdSec.db")};
    Db uitslag{QStringLiteral("TmpUitsl.db")};
    sqlite3_stmt *clubs = afdSec.prepare("SELECT Vernr FROM \"" + afdSec.tabel() + "\"");
    sqlite3_stmt *rijen = uitslag.prepare(
        "SELECT Vernr, Lidnr, Naam, Plaats, Afstand2, Snelheid, Ringnummer, Tijd, Getekende, Inkorfcentrum FROM \"" +
        uitslag.tabel() + "\" ORDER BY Sleutel");
    ~MeldingGrens()
    {
        sqlite3_finalize(clubs);
        sqlite3_finalize(rijen);
    }

    // The lines after the heading block, layout 1, all clubs.
    QStringList maak()
    {
        QSet<QByteArray> bekend;
        while (sqlite3_step(clubs) == SQLITE_ROW)
            bekend.insert(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(clubs, 0)),
                                     sqlite3_column_bytes(clubs, 0)));
        sqlite3_reset(clubs);
        QStringList regels;
        int n = 0;
        while (sqlite3_step(rijen) == SQLITE_ROW) {
            if (!bekend.contains(QByteArray::fromRawData(reinterpret_cast<const char *>(sqlite3_column_text(rijen, 0)),
                                                         sqlite3_column_bytes(rijen, 0))))
                continue;
            ++n;
            if (n > 10 && n % 10 == 1)
                regels << QString();
            QString r;
            r.reserve(120);
            r += QString::number(n).rightJustified(5, QLatin1Char(' '));
            r += QLatin1Char(' ');
            links(r, rijen, 0, 4);
            r += QLatin1Char('.');
            links(r, rijen, 1, 4);
            r += QLatin1Char(' ');
            links(r, rijen, 2, 21);
            links(r, rijen, 3, 21);
            links(r, rijen, 4, 10);
            links(r, rijen, 5, 10);
            r += QLatin1Char(' ');
            links(r, rijen, 6, 11);
            links(r, rijen, 7, 8);
            links(r, QString::number(sqlite3_column_int(rijen, 8)).rightJustified(3, QLatin1Char(' ')), 4);
            links(r, rijen, 9, 5);
            regels << r;
        }
        sqlite3_reset(rijen);
        return regels;
    }
};

// ----- the teletext list's limit ----------------------------------------------------------------

struct TeletekstGrens
{
    Db uitslag{QStringLiteral("TmpUitsl.db")};
    sqlite3_stmt *rijen = uitslag.prepare("SELECT Plaatscijfer, Snelste, Vernr, Lidnr, Mee, Naam, Plaats FROM \"" +
                                          uitslag.tabel() + "\" ORDER BY Sleutel");
    QString schemaLeden, schemaPlaatsen, leden, plaatsen;
    const QString padLeden = QStringLiteral("Grens/~TmpKra1.db");
    const QString padPlaatsen = QStringLiteral("Grens/~TmpKra2.db");

    // The work tables' own schema, as the list made them.
    TeletekstGrens()
    {
        QDir().mkpath(QStringLiteral("Grens"));
        leden = Db(QStringLiteral("~TmpKra1.db")).tabel(&schemaLeden);
        plaatsen = Db(QStringLiteral("~TmpKra2.db")).tabel(&schemaPlaatsen);
    }
    ~TeletekstGrens() { sqlite3_finalize(rijen); }

    QStringList maak(const QString &kop)
    {
        for (const QString &pad : {padLeden, padPlaatsen}) {
            QFile::remove(pad);
            QFile::remove(pad + QStringLiteral("-journal"));
        }
        Db(padLeden, true).exec(schemaLeden);
        Db(padPlaatsen, true).exec(schemaPlaatsen);
        Db d(padLeden);
        d.exec("ATTACH DATABASE '" + padPlaatsen + "' AS p");
        d.exec("PRAGMA p.cache_size = -65536");
        sqlite3_stmt *lid = d.prepare("INSERT INTO main.\"" + leden +
                                      "\" (EersteDuif, Vernr, Lidnr, Mee, Naam, Plaats) VALUES (?, ?, ?, ?, ?, ?)");
        sqlite3_stmt *plaats = d.prepare("INSERT INTO p.\"" + plaatsen +
                                         "\" (Vernr, Lidnr, Plaatscijfer) VALUES (?, ?, ?)");
        d.exec("BEGIN");
        while (sqlite3_step(rijen) == SQLITE_ROW) {
            const int p = sqlite3_column_int(rijen, 0);
            if (p <= 0)
                continue;
            if (sqlite3_column_int(rijen, 1) == 1) {
                sqlite3_bind_int(lid, 1, p);
                bindKolom(lid, 2, rijen, 2);
                bindKolom(lid, 3, rijen, 3);
                sqlite3_bind_int(lid, 4, sqlite3_column_int(rijen, 4));
                bindKolom(lid, 5, rijen, 5);
                bindKolom(lid, 6, rijen, 6);
                check(sqlite3_step(lid), d.db, "insert fancier");
                sqlite3_reset(lid);
            }
            bindKolom(plaats, 1, rijen, 2);
            bindKolom(plaats, 2, rijen, 3);
            sqlite3_bind_int(plaats, 3, p);
            check(sqlite3_step(plaats), d.db, "insert place");
            sqlite3_reset(plaats);
        }
        sqlite3_reset(rijen);
        d.exec("COMMIT");
        sqlite3_finalize(lid);
        sqlite3_finalize(plaats);

        QStringList regels{kop};
        d.exec("BEGIN");
        sqlite3_stmt *eerste = d.prepare("SELECT Naam, Vernr, Lidnr FROM main.\"" + leden +
                                         "\" ORDER BY EersteDuif LIMIT 18");
        sqlite3_stmt *van = d.prepare("SELECT Plaatscijfer FROM p.\"" + plaatsen +
                                      "\" WHERE Vernr = ? AND Lidnr = ? ORDER BY Plaatscijfer LIMIT 15");
        while (sqlite3_step(eerste) == SQLITE_ROW) {
            QString regel = Db::tekst(eerste, 0) + QLatin1Char(' ');
            bindKolom(van, 1, eerste, 1);
            bindKolom(van, 2, eerste, 2);
            while (sqlite3_step(van) == SQLITE_ROW) {
                const QString p = QString::number(sqlite3_column_int(van, 0));
                if (regel.size() + 1 + p.size() <= 38) {
                    regel += QLatin1Char(' ');
                    regel += p;
                }
            }
            sqlite3_reset(van);
            regels << regel;
        }
        sqlite3_finalize(eerste);
        sqlite3_finalize(van);
        d.exec("COMMIT");
        return regels;
    }
};

// ----- the loft-list check's limit --------------------------------------------------------------

struct HoklijstGrens
{
    Db duiven{QStringLiteral("UDP4.db")};
    Db hoklijst{QStringLiteral("Data/Hoklijst.db")};
    sqlite3_stmt *walk = duiven.prepare("SELECT Lidnummer, Getekende, RingJaar, RingNummer FROM \"" + duiven.tabel() +
                                        "\" ORDER BY Lidnummer, Getekende");
    sqlite3_stmt *zoek = hoklijst.prepare("SELECT 1 FROM \"" + hoklijst.tabel() +
                                          "\" WHERE Vernr = ? AND Lidnr = ? AND RingJaar = ? AND RingVoorloop = '' "
                                          "AND RingNummer = ?");
    ~HoklijstGrens()
    {
        sqlite3_finalize(walk);
        sqlite3_finalize(zoek);
    }

    QStringList maak()
    {
        QStringList regels;
        duiven.exec("BEGIN");
        hoklijst.exec("BEGIN");
        while (sqlite3_step(walk) == SQLITE_ROW) {
            bindKolom(zoek, 1, walk, 0, 0, 4);
            bindKolom(zoek, 2, walk, 0, 4, 4);
            bindKolom(zoek, 3, walk, 2);
            bindKolom(zoek, 4, walk, 3);
            const bool gevonden = sqlite3_step(zoek) == SQLITE_ROW;
            sqlite3_reset(zoek);
            if (!gevonden)
                regels << Db::tekst(walk, 0) + QLatin1Char('.') +
                              QString::number(sqlite3_column_int(walk, 1)).rightJustified(3, QLatin1Char('0')) +
                              QStringLiteral("  ") + Db::tekst(walk, 2) + QLatin1Char('-') + Db::tekst(walk, 3) +
                              QStringLiteral("  staat niet op hoklijst");
        }
        sqlite3_reset(walk);
        duiven.exec("COMMIT");
        hoklijst.exec("COMMIT");
        if (regels.isEmpty())
            regels << QStringLiteral("*** Alle duiven staan op de hoklijst ***");
        return regels;
    }
};

// ----- the run ----------------------------------------------------------------------------------

// The lines of the two sides; where they differ, the first difference.
QString verschil(const QStringList &eigen, const QStringList &grens)
{
    if (eigen == grens)
        return {};
    for (qsizetype i = 0; i < std::min(eigen.size(), grens.size()); ++i)
        if (eigen[i] != grens[i])
            return QStringLiteral("line %1: \"%2\" against \"%3\"").arg(i).arg(eigen[i], grens[i]);
    return QStringLiteral("%1 lines against %2").arg(eigen.size()).arg(grens.size());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rondes = argc > 1 ? std::max(5, std::atoi(argv[1])) : 5;
    const int deelnemers = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2000;

    BenchRun run;
    TDM &dm = run.dm;
    run.instellingen.edStartpunten = "1000";
    run.instellingen.edEindpunten = "100";
    run.instellingen.rgUitslagDuifSelectie = 1; // "Meldingslijst": every clocked bird
    maakClubtabellen(dm, deelnemers);
    {
        TUdp udp(run.ctx);
        udp.InitLezen();
        vulVlucht(dm, deelnemers, 15);
        udp.MaakUDPW(QStringLiteral("Data/QXDNA01"), QStringLiteral("A01"));
    }
    UitslagBerekening berekening(run.ctx);
    berekening.SetProgrammaBestanden(QFileInfo(QStringLiteral(HERLEI_PROGRAMMA)).absolutePath());
    QTextStream out(stdout);
    Grens::Bank bank(out);
    bank.bezig(QStringLiteral("the result computation before the lists"));
    const double rekenen = Grens::seconden([&] {
        berekening.InitUitslagModule();
        berekening.SetVluchtcode(QStringLiteral("A01"));
        berekening.BerekenUitslag(false);
    });
    if (run.msg.shown > 0 || !dm.tbUitslag.isOpen()) {
        bank.faalBank(QStringLiteral("the flight did not compute: ") + run.msg.laatste + QLatin1Char(' ') +
                      berekening.GetFoutrapport().join(QLatin1Char(' ')));
        return bank.einde();
    }

    // The register: every ring of the flight, one in a thousand with a prefix.
    {
        Table &h = dm.tbHoklijsten;
        TableTransaction tx{&h};
        for (int d = 0; d < deelnemers; ++d)
            for (int g = 1; g <= kDuivenPerDeelnemer; ++g) {
                h.insert();
                h.setValue("Vernr", QStringLiteral("1234"));
                h.setValue("Lidnr", Lidnummer::Uit(lidnummer(d)).lidnr);
                h.setValue("RingJaar", QStringLiteral("24"));
                h.setValue("RingVoorloop", (d * kDuivenPerDeelnemer + g) % 1000 == 0 ? QStringLiteral("B") : QString());
                h.setValue("RingNummer", QStringLiteral("%1").arg(d * 100 + g, 7, 10, QLatin1Char('0')));
                h.post();
            }
        tx.commit();
    }
    writeLines(QStringLiteral("Data/") + FileNames::VerAfd, {QStringLiteral("1234 01")});

    UitslagLijstInvoer kop = UitslagLijst::Kop(run.ctx, berekening);
    Meldingslijst lijst(dm);
    // The clubs' table is made at the first list of a run, not measured.
    const QStringList eersteLijst = lijst.Maak(kop, 1, MeldingenVoor::Allen, QString(), QStringLiteral("Data"),
                                               QString());
    MaakTeletekstUitslag(dm, kop); // the work tables, for their schema
    out << "flight: " << deelnemers << " participants, " << dm.tbUitslag.recordCount() << " rows of TmpUitsl.db, "
        << eersteLijst.size() << " lines in the report list; computed in " << qRound(rekenen * 1000) << " ms\n";

    MeldingGrens meldingGrens;
    TeletekstGrens teletekstGrens;
    HoklijstGrens hoklijstGrens;
    const QString teleKop = kop.verenigingsnaam + QLatin1Char(' ') + kop.losplaats;
    Grens::Rij &melding = bank.rij(QStringLiteral("report list"), kDoel);
    Grens::Rij &teletekst = bank.rij(QStringLiteral("teletext list"), kDoel);
    Grens::Rij &controle = bank.rij(QStringLiteral("loft-list check"), kDoel);
    int ontbrekend = 0;
    for (int r = 0; r < rondes; ++r) {
        QStringList eigen, grens;
        if (bank.ronde(
                melding, r,
                [&] { eigen = lijst.Maak(kop, 1, MeldingenVoor::Allen, QString(), QStringLiteral("Data"), QString()); },
                [&] { grens = meldingGrens.maak(); })) {
            const QString v = verschil(eigen.mid(8), grens);
            bank.vergelijk(melding, v.isEmpty(), v);
        }
        if (bank.ronde(
                teletekst, r, [&] { eigen = MaakTeletekstUitslag(dm, kop); },
                [&] { grens = teletekstGrens.maak(teleKop); })) {
            const QString v = verschil(eigen, grens);
            bank.vergelijk(teletekst, v.isEmpty(), v);
        }
        if (bank.ronde(
                controle, r, [&] { eigen = ControleerHoklijst(dm); }, [&] { grens = hoklijstGrens.maak(); })) {
            const QString v = verschil(eigen, grens);
            bank.vergelijk(controle, v.isEmpty(), v);
            ontbrekend = int(eigen.size());
        }
    }
    out << rondes << " rounds, each side in turn; the loft-list check reports " << ontbrekend << " pigeons\n";
    if (run.msg.shown > 0)
        bank.faalBank(QStringLiteral("a list showed a message: ") + run.msg.laatste);
    return bank.einde();
}
