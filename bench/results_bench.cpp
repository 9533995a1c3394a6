// The result computation of a national centre's flight,
// UitslagBerekening::BerekenUitslag as a whole, against the least work that
// leaves the same files, each run in turn:
//
// - the flight tables emptied, the flight file read into them and written
//   back byte for byte (the clock-file limits of udpgrens.h);
// - the calculator through the same launcher on the same requests;
// - every other file the computation leaves, written once: the table files'
//   rows in one transaction through SQLite's C interface, the other files
//   synced and renamed.
//
// What the limit writes is taken from the project's own computation; the
// flight file's time of writing is fixed, so both sides write the same
// bytes. After every round each file the computation leaves is compared
// between the two folders (bytes, or a table file's structure and rows); a
// difference prints no ratio. Sizes: 400, 2,000 and 8,000 participants with
// 25 pigeons each (10k, 50k and 200k pigeons), each with its cost per
// pigeon, so that a cost that grows with the flight shows.
//
//   results_bench [participants ...] (default 400 2000 8000; 5 rounds each)
#include "base/silentmessages.h"
#include "benchrun.h"
#include "rekenvlucht.h"
#include "udpgrens.h"

#include "base/calculatorclient.h"
#include "base/filenames.h"
#include "base/launcher.h"
#include "base/messages.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/hoofdmodus.h"
#include "frame/instellingen.h"
#include "results/udpuits.h"
#include "results/uitslagberekening.h"
#include "udp/tudp.h"
#include "udp/udplayout.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

namespace {

constexpr int kRondes = 5;

// The time of each step of the computation, by its status text.
class Stappen : public ProgressSink
{
public:
    Stappen() { m_klok.start(); }
    void status(const QString &tekst) override
    {
        const qint64 nu = m_klok.nsecsElapsed();
        if (!m_stap.isEmpty())
            m_tijden.push_back({m_stap, (nu - m_begin) / 1e9});
        m_stap = tekst;
        m_begin = nu;
    }
    void progress(qint64, qint64) override {}
    const std::vector<std::pair<QString, double>> &tijden() const { return m_tijden; }
    double tijd(const QString &stap) const
    {
        for (const auto &t : m_tijden)
            if (t.first == stap)
                return t.second;
        return 0;
    }

private:
    QElapsedTimer m_klok;
    QString m_stap;
    qint64 m_begin = 0;
    std::vector<std::pair<QString, double>> m_tijden;
};

// The files of a folder (relative paths) with their size and time of change.
using Stand = std::map<QString, std::pair<qint64, QDateTime>>;

Stand stand(const QString &map)
{
    Stand s;
    QDirIterator it(map, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        s[QDir(map).relativeFilePath(f.filePath())] = {f.size(), f.lastModified()};
    }
    return s;
}

bool isTabel(const QString &naam)
{
    return naam.endsWith(QLatin1String(".db"));
}

// What a file holds: its bytes, or for a table file its structure and rows.
QByteArray inhoudVan(const QString &pad)
{
    return isTabel(pad) ? Grens::inhoud(pad) : Grens::leesBestand(pad);
}

// One value of a row as SQLite holds it.
struct Waarde
{
    int soort = SQLITE_NULL;
    qint64 geheel = 0;
    double getal = 0;
    QByteArray bytes;
};

// The rows of one table of a table file that the computation fills.
struct Tabelrijen
{
    QByteArray schema; // the name the file is attached under
    QByteArray tabel;
    int kolommen = 0;
    std::vector<std::vector<Waarde>> rijen;
};

std::vector<Tabelrijen> leesRijen(const QString &pad, const QByteArray &schema)
{
    std::vector<Tabelrijen> uit;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(pad).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QList<std::pair<QByteArray, bool>> tabellen;
    sqlite3_stmt *s = Grens::prepare(
        db, "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    while (sqlite3_step(s) == SQLITE_ROW)
        tabellen.append({reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                         QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 1))).contains("WITHOUT ROWID")});
    sqlite3_finalize(s);
    for (const auto &[tabel, zonderRowid] : tabellen) {
        Tabelrijen t{schema, tabel, 0, {}};
        s = Grens::prepare(db, "SELECT * FROM \"" + tabel + "\"" + (zonderRowid ? "" : " ORDER BY rowid"));
        t.kolommen = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<Waarde> rij(std::size_t(t.kolommen));
            for (int c = 0; c < t.kolommen; ++c) {
                Waarde &w = rij[std::size_t(c)];
                w.soort = sqlite3_column_type(s, c);
                if (w.soort == SQLITE_INTEGER)
                    w.geheel = sqlite3_column_int64(s, c);
                else if (w.soort == SQLITE_FLOAT)
                    w.getal = sqlite3_column_double(s, c);
                else if (w.soort != SQLITE_NULL)
                    w.bytes = QByteArray(static_cast<const char *>(sqlite3_column_blob(s, c)),
                                         sqlite3_column_bytes(s, c));
            }
            t.rijen.push_back(std::move(rij));
        }
        sqlite3_finalize(s);
        uit.push_back(std::move(t));
    }
    sqlite3_close(db);
    return uit;
}

// What the limit is given: what the computation leaves, taken from the
// project's own computation, and what it needs to leave it.
struct Gegeven
{
    QString map;
    QByteArray kop0, kop7, udpNaam, versie, restKop;
    QByteArray verzoeken;                                  // "~RekIn"
    std::vector<std::pair<QString, QByteArray>> bestanden; // written as data files
    std::vector<QString> tabelbestanden;                   // table files filled with rijen
    std::vector<Tabelrijen> rijen;
    std::vector<QString> verwijderd;
};

// The least work that leaves the computation's files: the flight tables
// emptied, the flight read into them and written back, the calculator on
// the same requests, and every other file of the computation written once
// (synced and renamed; the table files' rows in one transaction).
void grens(const Gegeven &g, Launcher &launcher)
{
    const QDir d(g.map);
    const QString udp = QStringLiteral("Data/QXDNA01");
    {
        Grens::Db db(d.filePath("UDP1.db"),
                     {{d.filePath("UDP2.db"), "u2"}, {d.filePath("UDP3.db"), "u3"}, {d.filePath("UDP4.db"), "u4"}});
        Grens::exec(db, "BEGIN");
        for (const char *t : {"main.UDP1", "u2.UDP2", "u3.UDP3", "u4.UDP4"}) {
            const QByteArray naam(t);
            const QByteArray schema = naam.left(naam.indexOf('.'));
            Grens::exec(db, "PRAGMA " + schema + ".secure_delete = 0");
            Grens::exec(db, "DELETE FROM " + naam);
            Grens::exec(db, "PRAGMA " + schema + ".user_version = 1");
        }
        Grens::exec(db, "COMMIT");
    }
    UdpGrens::lees(d.filePath(udp), g.map, "1234", g.restKop, false);
    UdpGrens::schrijf(udp, g.kop0, g.kop7, "1234", g.udpNaam, g.versie, 150);

    for (const QString &naam : {QStringLiteral("~RekIn"), QStringLiteral("~RekUit")})
        QFile::remove(d.filePath(naam));
    Grens::schrijfVluchtig(d.filePath(QStringLiteral("~RekIn")), g.verzoeken);
    const Launcher::Uitvoering rekenaar = launcher.run(QStringLiteral(HERLEI_PROGRAMMA), {}, g.map);
    Grens::eis(rekenaar.afloop == Launcher::Afloop::Beeindigd && rekenaar.exitCode == 0,
               QStringLiteral("the calculator ended with code %1").arg(rekenaar.exitCode));

    if (!g.tabelbestanden.empty()) {
        std::vector<std::pair<QString, QByteArray>> aangehecht;
        for (std::size_t i = 1; i < g.tabelbestanden.size(); ++i)
            aangehecht.push_back({d.filePath(g.tabelbestanden[i]), "t" + QByteArray::number(qulonglong(i))});
        Grens::Db db(d.filePath(g.tabelbestanden.front()), aangehecht);
        Grens::exec(db, "BEGIN");
        for (const Tabelrijen &t : g.rijen) {
            Grens::exec(db, "PRAGMA " + t.schema + ".secure_delete = 0");
            Grens::exec(db, "DELETE FROM " + t.schema + ".\"" + t.tabel + "\"");
            QByteArray sql = "INSERT INTO " + t.schema + ".\"" + t.tabel + "\" VALUES (?";
            for (int c = 1; c < t.kolommen; ++c)
                sql += ", ?";
            sqlite3_stmt *s = Grens::prepare(db, sql + ")");
            for (const std::vector<Waarde> &rij : t.rijen) {
                for (int c = 0; c < t.kolommen; ++c) {
                    const Waarde &w = rij[std::size_t(c)];
                    switch (w.soort) {
                    case SQLITE_INTEGER:
                        sqlite3_bind_int64(s, c + 1, w.geheel);
                        break;
                    case SQLITE_FLOAT:
                        sqlite3_bind_double(s, c + 1, w.getal);
                        break;
                    case SQLITE_TEXT:
                        sqlite3_bind_text(s, c + 1, w.bytes.constData(), int(w.bytes.size()), SQLITE_STATIC);
                        break;
                    case SQLITE_BLOB:
                        sqlite3_bind_blob(s, c + 1, w.bytes.constData(), int(w.bytes.size()), SQLITE_STATIC);
                        break;
                    default:
                        sqlite3_bind_null(s, c + 1);
                        break;
                    }
                }
                Grens::check(sqlite3_step(s), db, "insert");
                sqlite3_reset(s);
            }
            sqlite3_finalize(s);
        }
        Grens::exec(db, "COMMIT");
    }
    for (const auto &[naam, bytes] : g.bestanden)
        Grens::schrijfDuurzaam(d.filePath(naam), bytes);
    for (const QString &naam : g.verwijderd)
        QFile::remove(d.filePath(naam));
}

void kopieerMap(const QString &van, const QString &naar)
{
    for (const auto &[naam, info] : stand(van)) {
        const QString doel = QDir(naar).filePath(naam);
        QDir().mkpath(QFileInfo(doel).absolutePath());
        QFile::remove(doel);
        QFile::copy(QDir(van).filePath(naam), doel);
    }
}

// The computation of a flight of the given size against its limit, as a
// row of the bench.
void meet(int deelnemers, Grens::Bank &bank)
{
    QTemporaryDir map;
    QTemporaryDir grensMap;
    keepFolderWhenAsked(map);
    keepFolderWhenAsked(grensMap);
    QDir::setCurrent(map.path());
    QDir().mkpath(FileNames::DataFolder);
    QTextStream &uit = bank.out();
    const qint64 duiven = qint64(deelnemers) * kDuivenPerDeelnemer;
    bank.bezig(QStringLiteral("making the flight of %1 pigeons").arg(duiven));

    SilentMessages msg;
    Hoofd hoofd;
    hoofd.SetVereniging("1234", "De Zwaluw", "Aalten");
    HoofdModus modus(hoofd);
    TDM dm(msg);
    Instellingen inst(dm, msg, modus);
    inst.edStartpunten = "1000";
    inst.edEindpunten = "100";
    Launcher launcher;
    AppContext ctx{msg, dm, hoofd, inst, launcher};
    // The flight file carries the time of writing: one fixed time, so that
    // every write of it gives the same bytes.
    const auto vasteTijd = [] { return QDateTime(QDate(2025, 5, 2), QTime(20, 0)); };

    maakClubtabellen(dm, deelnemers);
    QElapsedTimer klok;
    {
        TUdp udp(ctx);
        udp.SetKlok(vasteTijd);
        udp.InitLezen();
        vulVlucht(dm, deelnemers);
        klok.start();
        Grens::eis(udp.MaakUDPW(QStringLiteral("Data/QXDNA01"), QStringLiteral("A01")),
                   QStringLiteral("the flight file was not written"));
    }
    uit << "flight: " << deelnemers << " participants, " << duiven << " pigeons; stored file written in "
        << klok.nsecsElapsed() / 1e9 << " s\n";

    // A computation that reports anything or shows a message has failed.
    const auto bereken = [&](ProgressSink *voortgang) {
        UitslagBerekening berekening(ctx);
        berekening.GetUdp().SetKlok(vasteTijd);
        berekening.SetVoortgang(voortgang);
        berekening.SetProgrammaBestanden(QFileInfo(QStringLiteral(HERLEI_PROGRAMMA)).absolutePath());
        berekening.InitUitslagModule();
        berekening.SetVluchtcode(QStringLiteral("A01"));
        berekening.BerekenUitslag(false);
        Grens::eis(berekening.GetFoutrapport().isEmpty(),
                   QStringLiteral("the computation reported: ") + berekening.GetFoutrapport().value(0));
        Grens::eis(msg.shown == 0, QStringLiteral("the computation showed a message: ") + msg.laatste);
        return berekening.GetAantalPrijzen();
    };

    // A first computation, step by step; the second shows which files a
    // computation leaves once the first has made the folder's files.
    Stappen stappen;
    klok.restart();
    const int prijzen = bereken(&stappen);
    uit << "first computation: " << klok.nsecsElapsed() / 1e9 << " s, " << prijzen << " prizes, "
        << dm.tbUitslag.recordCount() << " rows\n";
    for (const auto &[stap, tijd] : stappen.tijden())
        uit << "  " << stap.leftJustified(28) << tijd << " s\n";
    const Stand voor = stand(map.path());
    bereken(nullptr);
    const Stand na = stand(map.path());

    Gegeven g;
    g.map = grensMap.path();
    const QByteArray udpBytes = Grens::leesBestand(QStringLiteral("Data/QXDNA01"));
    for (const QByteArray &regel : udpBytes.split('\n')) {
        if (regel.startsWith('0'))
            g.kop0 = regel.chopped(9);
        if (regel.startsWith('7'))
            g.kop7 = regel.chopped(9);
    }
    g.udpNaam = UdpLayout::Lees(UdpLayout::Record0().veld(u"UDPNaam"), QString::fromLatin1(g.kop0)).toLatin1();
    g.versie = hoofd.GetVersie().toLatin1();
    g.restKop = ("#Vlucht=" + hoofd.GetGroep() + "/A01").toLatin1();
    g.verzoeken = Grens::leesBestand(QStringLiteral("~RekIn"));
    // Written by the limit's read and write of the flight and by the calculator.
    const QStringList vanZelf{"Data/QXDNA01", "~UDP_Rest", "~CRC_Log", "Foutlst.txt",
                              "FoutLst2.txt", "~RekIn",    "~RekUit",  "UDP1.db",
                              "UDP2.db",      "UDP3.db",   "UDP4.db",  "KortsteAfst.txt"};
    QStringList achtergelaten;
    for (const auto &[naam, info] : na) {
        const auto oud = voor.find(naam);
        if (oud != voor.end() && oud->second == info)
            continue;
        achtergelaten << naam;
        if (naam.endsWith(QLatin1String("-journal")) || vanZelf.contains(naam))
            continue;
        if (isTabel(naam)) {
            const QByteArray schema = g.tabelbestanden.empty()
                                          ? QByteArray("main")
                                          : "t" + QByteArray::number(qulonglong(g.tabelbestanden.size()));
            for (Tabelrijen &t : leesRijen(naam, schema))
                g.rijen.push_back(std::move(t));
            g.tabelbestanden.push_back(naam);
        } else {
            g.bestanden.push_back({naam, Grens::leesBestand(naam)});
        }
    }
    for (const auto &[naam, info] : voor)
        if (!na.count(naam))
            g.verwijderd.push_back(naam);
    uit << "files a computation leaves: " << achtergelaten.join(' ') << "; removed: " << g.verwijderd.size() << "\n";

    // The limit's folder starts as the project's: the same club, flight and
    // tables.
    kopieerMap(map.path(), grensMap.path());

    Grens::Rij &rij = bank.rij(
        QStringLiteral("whole computation (BerekenUitslag), %1k pigeons").arg(duiven / 1000.0, 0, 'g', 4), Grens::kDoel,
        duiven, QStringLiteral("pigeon"));
    for (int r = 0; r < kRondes; ++r) {
        const bool gelopen = bank.ronde(
            rij, r, [&] { bereken(nullptr); },
            [&] {
                QDir::setCurrent(grensMap.path());
                try {
                    grens(g, launcher);
                } catch (...) {
                    QDir::setCurrent(map.path());
                    throw;
                }
                QDir::setCurrent(map.path());
            });
        if (!gelopen)
            break;
        for (const QString &naam : std::as_const(achtergelaten)) {
            if (naam.endsWith(QLatin1String("-journal")))
                continue;
            if (!bank.vergelijk(rij, inhoudVan(naam) == inhoudVan(QDir(grensMap.path()).filePath(naam)),
                                naam + QStringLiteral(" differs between the project and the limit")))
                break;
        }
    }
    bank.druk(rij);
    QDir::setCurrent(QDir::tempPath());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> groottes;
    for (int i = 1; i < argc; ++i)
        groottes << std::atoi(argv[i]);
    if (groottes.isEmpty())
        groottes = {400, 2000, 8000};
    QTextStream out(stdout);
    Grens::Bank bank(out);
    for (int deelnemers : std::as_const(groottes)) {
        try {
            meet(deelnemers, bank);
        } catch (const std::exception &e) {
            bank.faalBank(QStringLiteral("the flight of %1 participants: ").arg(deelnemers) + QString::fromUtf8(e.what()));
        }
    }
    return bank.einde();
}
