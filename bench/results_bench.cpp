// The result computation of a national centre's flight (2,000 participants,
// 50,000 clocked pigeons) against what the calculator and SQLite allow,
// measured in the same run:
//
// - the computation: UitslagBerekening::BerekenUitslag, step by step (the
//   flight file loaded and written back, the requests, the calculator and
//   the ranking, the level totals, "TmpUitsl.db" and the points files);
// - its limit: the calculator alone on the same requests, plus the same rows
//   of "TmpUitsl.db" and "~PlaatsCijfers.db" imported by sqlite3's own
//   ".import".
//
// The ratio is printed for the computation from the stored file on (what the
// result engine does itself) and for the whole, which includes the
// clock-file engine's read and write-back of the flight.
//
//   results_bench [participants] (default 2000, 25 pigeons each)
#include "silentmessages.h"
#include "benchrun.h"
#include "rekenvlucht.h"

#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/hoofdmodus.h"
#include "frame/instellingen.h"
#include "base/calculatorclient.h"
#include "base/filenames.h"
#include "base/launcher.h"
#include "base/messages.h"
#include "results/udpuits.h"
#include "results/uitslagberekening.h"
#include "udp/tudp.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <vector>

namespace {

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

double draaiSqlite(const QStringList &argumenten, QString *uitvoer = nullptr)
{
    QProcess p;
    QElapsedTimer klok;
    klok.start();
    p.start(QStringLiteral("sqlite3"), argumenten);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 %s: %s\n", qPrintable(argumenten.join(' ')), p.readAllStandardError().constData());
        return -1;
    }
    if (uitvoer)
        *uitvoer = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return klok.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int deelnemers = argc > 1 ? std::atoi(argv[1]) : 2000;
    QTemporaryDir map;
    keepFolderWhenAsked(map);
    QDir::setCurrent(map.path());
    QDir().mkpath(FileNames::DataFolder);
    QTextStream uit(stdout);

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

    maakClubtabellen(dm, deelnemers);
    QElapsedTimer klok;
    {
        TUdp udp(ctx);
        udp.InitLezen();
        vulVlucht(dm, deelnemers);
        klok.start();
        udp.MaakUDPW(QStringLiteral("Data/QXDNA01"), QStringLiteral("A01"));
    }
    uit << "flight: " << deelnemers << " participants, " << deelnemers * kDuivenPerDeelnemer
        << " pigeons; stored file written in " << klok.nsecsElapsed() / 1e9 << " s\n";

    Stappen stappen;
    UitslagBerekening berekening(ctx);
    berekening.SetVoortgang(&stappen);
    berekening.SetProgrammaBestanden(QFileInfo(QStringLiteral(HERLEI_PROGRAMMA)).absolutePath());
    klok.restart();
    berekening.InitUitslagModule();
    berekening.SetVluchtcode(QStringLiteral("A01"));
    berekening.BerekenUitslag(false);
    const double geheel = klok.nsecsElapsed() / 1e9;
    uit << "computation: " << berekening.GetAantalPrijzen() << " prizes, " << dm.tbUitslag.recordCount()
        << " rows, report lines " << berekening.GetFoutrapport().size() << ", messages " << msg.shown << "\n";
    for (const auto &[stap, tijd] : stappen.tijden())
        uit << "  " << stap.leftJustified(28) << tijd << " s\n";
    const double eigen =
        stappen.tijd("Berekenen uitslag ...") + stappen.tijd("Totaliseren aantallen ...") + stappen.tijd("Laden uitslag ...");

    // Where the time goes: the ranking engine alone (requests, calculator,
    // answers, "~uitslag") and the clock-file engine's level totals alone.
    klok.restart();
    {
        CalculatorClient client(launcher, map.path(), QFileInfo(QStringLiteral(HERLEI_PROGRAMMA)).absolutePath());
        UdpNaarUits motor(msg, client, map.path());
        motor.SetBestand(QStringLiteral("Data/QXDNA01"), 1);
        motor.BerekenUdp(0, 0, CalculatorClient::Methode{1, QString()});
    }
    const double rangschikking = klok.nsecsElapsed() / 1e9;
    klok.restart();
    berekening.GetUdp().BerekenTotalen(1);
    const double totalen = klok.nsecsElapsed() / 1e9;

    // The calculator alone on the requests the computation wrote.
    klok.restart();
    launcher.runAndWait(QStringLiteral(HERLEI_PROGRAMMA), {}, map.path());
    const double rekenaar = klok.nsecsElapsed() / 1e9;

    // The same rows ("TmpUitsl.db" and "~PlaatsCijfers.db") through sqlite3's
    // own bulk import, into copies of the same structure.
    dm.tbUitslag.close();
    dm.tbPlaatsCijfers.close();
    QStringList imports{QStringLiteral(".mode csv")};
    for (const QString &bestand : {QStringLiteral("TmpUitsl.db"), QStringLiteral("~PlaatsCijfers.db")}) {
        QString tabel;
        draaiSqlite({bestand, ".tables"}, &tabel);
        const QString csv = bestand + QStringLiteral(".csv");
        draaiSqlite({bestand, ".mode csv", ".once '" + csv + "'", "SELECT * FROM \"" + tabel + "\""});
        QString schema;
        draaiSqlite({bestand, ".schema \"" + tabel + "\""}, &schema);
        draaiSqlite({"kopie.db", schema});
        imports << ".import '" + csv + "' \"" + tabel + "\"";
    }
    const double leeg = draaiSqlite({"kopie.db", "SELECT 1"});
    const double import = draaiSqlite(QStringList{"kopie.db"} + imports) - leeg;
    const double grens = rekenaar + import;

    uit << "limit: calculator alone " << rekenaar << " s + sqlite3 .import of the same rows " << import << " s = " << grens
        << " s\n";
    uit << "from the stored file (requests, calculator, ranking, totals, TmpUitsl.db, points files): " << eigen
        << " s, ratio " << eigen / grens << "\n";
    uit << "  of which: ranking engine alone (reading the file, requests, calculator, answers, ~uitslag) "
        << rangschikking << " s, calculator " << rekenaar << " s; level totals of the clock-file engine " << totalen
        << " s (while the calculator runs); the rest (result rows, ~PlaatsCijfers.db, points and their files) "
        << eigen - rangschikking - qMax(0.0, totalen - rekenaar) << " s\n";
    uit << "whole computation (with the clock-file engine's read and write-back): " << geheel << " s, ratio "
        << geheel / grens << "\n";
    return 0;
}
