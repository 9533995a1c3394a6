// The performance overviews over a season of 20 flights, each of 500
// participants with 10 clocked pigeons, computed by the real calculator.
// Two ratios, measured in the same run, the two sides in turn:
//
// - the merge (PrestatieSamenvoeging: the 20 computations, then every
//   basketed pigeon with its distance, speed, place, points and amount into
//   "~Prestat.db") against its limit: the same 20 computations through
//   UitslagBerekening alone plus the same rows inserted through SQLite's C
//   interface in one transaction, into an empty table of the same structure
//   with the same cache and durability. The limit's rows are gathered
//   between its computations, outside its time, by a plain reading of the
//   same files; both tables must hold the same rows.
// - the overview of a member (PrestatieOverzicht::Maak) against reading that
//   member's rows through the C interface with one prepared statement; the
//   overview must hold a flight line for every row read.
//
//   prestaties_bench [rounds] [flights] (default 5 rounds of 20 flights)
#include "benchrun.h"
#include "rekenvlucht.h"

#include "base/filenames.h"
#include "base/textfile.h"
#include "overviews/prestaties.h"
#include "results/uitslagberekening.h"
#include "results/uitslagregel.h"
#include "udp/tudp.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int g_vluchten = 20; // a smaller season when asked, for profiling
constexpr int kDeelnemers = 500;
constexpr int kDuiven = 10;

QString code(int v)
{
    return QStringLiteral("A%1").arg(v + 1, 2, 10, QLatin1Char('0'));
}

// Flight v is released on May 3 + v at 09:30.
int dag(int v)
{
    return 3 + v;
}

void check(int rc, sqlite3 *db, const char *wat)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", wat, sqlite3_errmsg(db));
        std::exit(2);
    }
}

void maakSeizoen(BenchRun &run)
{
    TDM &dm = run.dm;
    // The club's members and release site; the flights are our own.
    BenchVlucht{kDeelnemers, kDuiven, 1}.maakClubtabellen(dm);
    for (dm.tbLossingen.first(); !dm.tbLossingen.eof();)
        dm.tbLossingen.del();
    for (int v = 0; v < g_vluchten; ++v) {
        Table &l = dm.tbLossingen;
        l.insert();
        l.setValue("Vluchtcode", code(v));
        l.setValue("LosJaar", "2025");
        l.setValue("LosMaand", "05");
        l.setValue("LosDag", twee(dag(v)));
        l.setValue("LosUur", "09");
        l.setValue("LosMinuut", "30");
        l.setValue("Losplaats", "Quievrain");
        l.setValue("Weer", "Zonnig");
        l.setValue("Prijsverhouding", 4);
        l.setValue("LossingsSoort", 1);
        l.post();

        TUdp udp(run.ctx);
        udp.InitLezen();
        for (DataSource *ds : {&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4})
            ds->setEnabled(false);
        // Every pigeon on the clock; one in ten stays out.
        Klokking klokking;
        klokking.duiven = kDuiven;
        klokking.dag = dag(v);
        klokking.spreiding = v * 97;
        klokking.geklokt = [v](int d, int g) { return (d + g + v) % 10 != 0; };
        klokking.vakAltijd = true;
        vulVlucht(dm, kDeelnemers, klokking);
        udp.MaakUDPW(QStringLiteral("Data/QXDN") + code(v), code(v));
    }
}

// ----- the limit of the merge ------------------------------------------------------------------

struct Rij
{
    QString lid, ring;
    int volgnr = 0;
    QString code;
    int getekende = 0;
    double afstand = 0, snelheid = 0;
    int duiven = 0, plaats = 0;
    double punten = 0, bedrag = 0;
};

double getal(const QString &veld)
{
    QString t = veld.trimmed();
    return t.isEmpty() ? 0.0 : double(t.replace(QLatin1Char(','), QLatin1Char('.')).toFloat());
}

// The rows of the flight the computation left behind, read plainly.
void verzamel(BenchRun &run, const QString &vlucht, int volgnr, int duiven, std::vector<Rij> &rijen)
{
    TDM &dm = run.dm;
    QHash<QString, size_t> index;
    const size_t begin = rijen.size();
    dm.dsUDP1.setEnabled(false);
    Table &u4 = dm.tbUDP4;
    for (u4.first(); !u4.eof(); u4.next()) {
        Rij r;
        r.lid = u4.str("Lidnummer");
        r.ring = u4.str("RingJaar").mid(1, 1) + "-" + u4.str("RingNummer");
        if (index.contains(r.lid + r.ring))
            continue;
        r.volgnr = volgnr;
        r.code = vlucht;
        r.getekende = u4.integer("Getekende");
        r.duiven = duiven;
        index.insert(r.lid + r.ring, rijen.size());
        rijen.push_back(r);
    }
    dm.dsUDP1.setEnabled(true);
    for (const QString &regel : readLines(FileNames::Uitslag)) {
        const auto veld = [&regel](Uitslagregel::Veld v) { return uitslagveld(regel, v).toString(); };
        const auto it = index.constFind(veld(Uitslagregel::Vereniging) + veld(Uitslagregel::Lid) +
                                        veld(Uitslagregel::Ringnummer).trimmed());
        if (it == index.constEnd())
            continue;
        rijen[*it].afstand = getal(veld(Uitslagregel::Afstand));
        rijen[*it].snelheid = getal(veld(Uitslagregel::SnelheidWerkelijk));
    }
    Table &u = dm.tbUitslag;
    for (u.first(); !u.eof(); u.next()) {
        const auto it = index.constFind(u.str("Vernr") + u.str("Lidnr") + u.str("Ringnummer"));
        if (it == index.constEnd())
            continue;
        rijen[*it].plaats = u.integer("Plaatscijfer");
        rijen[*it].punten = u.number("Punten");
        rijen[*it].bedrag = u.number("Bedrag");
    }
    if (rijen.size() - begin != size_t(kDeelnemers * kDuiven))
        std::fprintf(stderr, "flight %s: %zu rows\n", qPrintable(vlucht), rijen.size() - begin);
}

QString tabelnaam(sqlite3 *db)
{
    sqlite3_stmt *s = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &s, nullptr), db, "naam");
    QString naam;
    if (sqlite3_step(s) == SQLITE_ROW)
        naam = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return naam;
}

sqlite3 *open(const QString &pad)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(pad.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    // The table layer's page cache.
    check(sqlite3_exec(db, "PRAGMA main.cache_size = -65536", nullptr, nullptr, nullptr), db, "cache");
    return db;
}

void bindTekst(sqlite3_stmt *s, int i, const QString &tekst)
{
    sqlite3_bind_text16(s, i, tekst.utf16(), int(tekst.size() * 2), SQLITE_STATIC);
}

double voegInC(const QString &pad, const std::vector<Rij> &rijen)
{
    sqlite3 *db = open(pad);
    const QString naam = tabelnaam(db);
    sqlite3_stmt *s = nullptr;
    const QByteArray sql = ("INSERT INTO \"" + naam + "\" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").toUtf8();
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr), db, "prepare");
    QElapsedTimer klok;
    klok.start();
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    for (const Rij &r : rijen) {
        bindTekst(s, 1, r.lid);
        bindTekst(s, 2, r.ring);
        sqlite3_bind_int(s, 3, r.volgnr);
        bindTekst(s, 4, r.code);
        sqlite3_bind_int(s, 5, 0);
        sqlite3_bind_int(s, 6, r.getekende);
        sqlite3_bind_double(s, 7, r.afstand);
        sqlite3_bind_double(s, 8, r.snelheid);
        sqlite3_bind_int(s, 9, r.duiven);
        sqlite3_bind_int(s, 10, r.plaats);
        sqlite3_bind_double(s, 11, r.punten);
        sqlite3_bind_double(s, 12, r.bedrag);
        check(sqlite3_step(s), db, "insert");
        sqlite3_reset(s);
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    const double tijd = klok.nsecsElapsed() / 1e9;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return tijd;
}

// Every row of a performance table in key order, as text.
QStringList inhoud(const QString &pad)
{
    sqlite3 *db = open(pad);
    const QString naam = tabelnaam(db);
    sqlite3_stmt *s = nullptr;
    check(sqlite3_prepare_v2(db, ("SELECT * FROM \"" + naam + "\" ORDER BY 1, 2, 3, 4, 5").toUtf8().constData(), -1, &s,
                             nullptr),
          db, "select");
    QStringList uit;
    while (sqlite3_step(s) == SQLITE_ROW) {
        QString r;
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            r += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c))) + QLatin1Char('|');
        uit << r;
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return uit;
}

QStringList vluchtregels(BenchRun &run)
{
    return DatumVluchten(run.dm.tbLossingen);
}

double samenvoegen(BenchRun &run, int &fouten)
{
    PrestatieSamenvoeging samenvoeging(run.ctx);
    samenvoeging.SetProgrammaBestanden(QFileInfo(QStringLiteral(HERLEI_PROGRAMMA)).absolutePath());
    const QStringList regels = vluchtregels(run);
    QElapsedTimer klok;
    klok.start();
    const auto uitkomst = samenvoeging.Samenvoegen(regels, nullptr);
    const double tijd = klok.nsecsElapsed() / 1e9;
    run.dm.tbPrestaties.close();
    fouten = int(uitkomst.foutVluchten.size());
    return tijd;
}

double grens(BenchRun &run, const QString &pad)
{
    // An empty table of the same structure, made outside the time.
    QDir().mkpath(QStringLiteral("Grens"));
    Table leeg(QStringLiteral("Grens"), QStringLiteral("~Prestat.db"), TableDefs::prestaties());
    leeg.create(true);

    QStringList volgorde;
    for (const QString &r : vluchtregels(run))
        volgorde << Volgordetekst(r);
    volgorde.sort();
    UitslagBerekening berekening(run.ctx);
    berekening.SetProgrammaBestanden(QFileInfo(QStringLiteral(HERLEI_PROGRAMMA)).absolutePath());
    std::vector<Rij> rijen;
    rijen.reserve(size_t(g_vluchten * kDeelnemers * kDuiven));
    double tijd = 0;
    QElapsedTimer klok;
    for (int j = 0; j < volgorde.size(); ++j) {
        const QString vlucht = volgorde[j].mid(8, 3);
        klok.start();
        berekening.InitUitslagModule();
        berekening.SetVluchtcode(vlucht);
        berekening.HerberekenUitslag();
        tijd += klok.nsecsElapsed() / 1e9;
        if (berekening.GetFoutrapport().isEmpty())
            verzamel(run, vlucht, j, berekening.GetAantalDuiven(), rijen);
    }
    return tijd + voegInC(pad, rijen);
}

// ----- the overview of a member against its rows through the C interface ----------------------

double overzichten(BenchRun &run, const std::vector<int> &leden, std::vector<int> &regels)
{
    // The merge left the table in the data folder.
    PrestatieOverzicht overzicht(run.dm);
    QElapsedTimer klok;
    klok.start();
    regels.clear();
    for (int d : leden) {
        const QStringList lijnen = overzicht.Maak(Lidnummer::Uit(lidnummer(d)),
                                                  PrestatieLid{QStringLiteral("Liefhebber"), {}, {}, {}});
        regels.push_back(int(std::count_if(lijnen.cbegin(), lijnen.cend(), [](const QString &l) {
            return l.size() == 121 && l.startsWith(QLatin1String("  ")) && l.at(2).isDigit();
        })));
    }
    return klok.nsecsElapsed() / 1e9;
}

double rijenInC(sqlite3 *db, sqlite3_stmt *s, const std::vector<int> &leden, std::vector<int> &rijen)
{
    QElapsedTimer klok;
    klok.start();
    rijen.clear();
    qint64 som = 0;
    for (int d : leden) {
        const QString lid = lidnummer(d);
        bindTekst(s, 1, lid);
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++n;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                    som += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                                             sqlite3_column_bytes(s, c))
                               .size();
                else
                    som += qint64(sqlite3_column_double(s, c));
            }
        }
        sqlite3_reset(s);
        rijen.push_back(n);
    }
    if (som == 0)
        std::printf("(nothing read)\n");
    return klok.nsecsElapsed() / 1e9;
}

void druk(const char *wat, std::vector<double> ratios, const char *doel)
{
    std::sort(ratios.begin(), ratios.end());
    std::printf("%s: ratio min %.2f, median %.2f (target: %s)\n", wat, ratios.front(), ratios[ratios.size() / 2], doel);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rondes = std::max(5, argc > 1 ? std::atoi(argv[1]) : 5);
    if (argc > 2)
        g_vluchten = std::clamp(std::atoi(argv[2]), 1, 28);
    BenchRun run;
    run.instellingen.edStartpunten = "1000";
    run.instellingen.edEindpunten = "100";
    maakSeizoen(run);
    std::printf("season: %d flights of %d participants with %d pigeons each\n", g_vluchten, kDeelnemers, kDuiven);

    std::vector<double> ratios;
    for (int r = 0; r < rondes; ++r) {
        int fouten = 0;
        const double a = samenvoegen(run, fouten);
        const double b = grens(run, QStringLiteral("Grens/~Prestat.db"));
        if (fouten != 0)
            std::printf("  %d flights left out for their report\n", fouten);
        const QStringList samengevoegd = inhoud(QStringLiteral("Data/~Prestat.db"));
        if (samengevoegd != inhoud(QStringLiteral("Grens/~Prestat.db")) || samengevoegd.isEmpty()) {
            std::fprintf(stderr, "the merged table and the limit's differ\n");
            return 1;
        }
        std::printf("round %d: merge %.2f s, limit %.2f s, ratio %.3f (%lld rows)\n", r + 1, a, b, a / b,
                    static_cast<long long>(samengevoegd.size()));
        ratios.push_back(a / b);
    }
    druk("merge against computations plus C inserts", ratios, "within 1.3x");
    if (run.msg.shown != 0)
        std::printf("messages shown: %d\n", run.msg.shown);

    // Every fifth member, many times over, so that the times are long enough
    // to measure.
    std::vector<int> leden;
    for (int herhaling = 0; herhaling < 20; ++herhaling)
        for (int d = 0; d < kDeelnemers; d += 5)
            leden.push_back(d);
    sqlite3 *db = open(QStringLiteral("Data/~Prestat.db"));
    sqlite3_stmt *s = nullptr;
    check(sqlite3_prepare_v2(db,
                             ("SELECT * FROM \"" + tabelnaam(db) +
                              "\" WHERE Lidnummer = ? ORDER BY Lidnummer, Ringnummer, VluchtVolgnr, Vluchtcode, Volgnr")
                                 .toUtf8()
                                 .constData(),
                             -1, &s, nullptr),
          db, "prepare");
    ratios.clear();
    for (int r = 0; r < rondes; ++r) {
        std::vector<int> regels, rijen;
        const double a = overzichten(run, leden, regels);
        const double b = rijenInC(db, s, leden, rijen);
        if (regels != rijen) {
            std::fprintf(stderr, "the overviews and the rows read differ\n");
            return 1;
        }
        std::printf("round %d: %zu overviews %.1f ms, their rows through C %.1f ms, ratio %.2f\n", r + 1, leden.size(),
                    a * 1e3, b * 1e3, a / b);
        ratios.push_back(a / b);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    druk("overview of a member against its rows through C", ratios, "within 3x");
    return 0;
}
