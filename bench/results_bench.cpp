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

constexpr int kDuivenPerDeelnemer = 25;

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

QString twee(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString lidnummer(int d)
{
    return QStringLiteral("1234%1").arg(d, 4, 10, QLatin1Char('0'));
}

void maakClubtabellen(TDM &dm, int deelnemers)
{
    for (Table *t : {&dm.tbLeden, &dm.tbLosplaatsen, &dm.tbLossingen, &dm.tbHoklijsten}) {
        t->create();
        t->open();
    }
    Table &l = dm.tbLossingen;
    l.insert();
    for (const auto &[veld, waarde] : {std::pair{"Vluchtcode", "A01"}, {"LosJaar", "2025"}, {"LosMaand", "05"},
                                       {"LosDag", "02"}, {"LosUur", "09"}, {"LosMinuut", "30"},
                                       {"Losplaats", "Quievrain"}})
        l.setValue(QString::fromLatin1(veld), QString::fromLatin1(waarde));
    l.setValue("Prijsverhouding", 4);
    l.setValue("LossingsSoort", 1);
    l.post();
    Table &s = dm.tbLosplaatsen;
    s.insert();
    s.setValue("Losplaats", "Quievrain");
    s.setValue("Losplaatscode", "0101");
    s.setValue("Latitude", "5024160");
    s.setValue("Longitude", "0340220");
    s.post();
    // Lofts spread over the east of the country.
    Table &m = dm.tbLeden;
    TableTransaction tx{&m};
    for (int d = 0; d < deelnemers; ++d) {
        m.insert();
        m.setValue("Vernr", "1234");
        m.setValue("Lidnr", lidnummer(d).mid(4));
        m.setValue("Naam", QStringLiteral("Liefhebber %1").arg(d));
        m.setValue("Plaats", "Ede");
        m.setValue("Latitude", QStringLiteral("5%1%2%30").arg(1 + d % 2).arg(twee(d % 60)).arg(twee(d * 7 % 60)));
        m.setValue("Longitude", QStringLiteral("0%1%2%30").arg(5 + d % 2).arg(twee(d * 3 % 60)).arg(twee(d % 60)));
        m.post();
    }
    tx.commit();
}

void vulVlucht(TDM &dm, int deelnemers)
{
    TableTransaction tx{&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4};
    for (int d = 0; d < deelnemers; ++d) {
        const QString lid = lidnummer(d);
        Table &p = dm.tbUDP1;
        p.insert();
        p.setValue("Lidnummer", lid);
        p.setValue("Inkorfcentrum", "1234");
        p.setValue("Mee", kDuivenPerDeelnemer);
        p.setValue("Invliegduiven", "0");
        p.post();
        Table &n = dm.tbUDP2;
        n.insert();
        n.setValue("Lidnummer", lid);
        n.setValue("Niveau", 1);
        n.setValue("Mee", kDuivenPerDeelnemer);
        n.post();
        Table &k = dm.tbUDP3;
        k.insert();
        k.setValue("Lidnummer", lid);
        k.setValue("Kloknummer", 1);
        for (const auto &[veld, waarde] :
             {std::pair{"MKAanslagdag", "0105"}, {"MKAanslagtijd", "200000"}, {"LKAanslagdag", "0105"},
              {"LKAanslagtijd", "200000"}, {"MKAfslagdag", "0205"}, {"MKAfslagtijd", "200000"},
              {"LKAfslagdag", "0205"}, {"LKAfslagtijd", "200004"}})
            k.setValue(QString::fromLatin1(veld), QString::fromLatin1(waarde));
        k.setValue("Kloktype", 2);
        k.post();
        for (int g = 1; g <= kDuivenPerDeelnemer; ++g) {
            Table &t = dm.tbUDP4;
            t.insert();
            t.setValue("Lidnummer", lid);
            t.setValue("Getekende", g);
            t.setValue("Inkorfcentrum", "1234");
            t.setValue("Geslacht", g % 3 == 0 ? "V" : "M");
            t.setValue("Landcode", "NL");
            t.setValue("RingJaar", "24");
            t.setValue("RingNummer", QStringLiteral("%1").arg(d * 100 + g, 7, 10, QLatin1Char('0')));
            t.setValue("Kloknummer", 1);
            t.setValue("Vaknummer", g);
            // Arrivals from 12:00 over three hours, in the order of marking.
            const int seconden = 12 * 3600 + (d * 37 + g * 211) % 10800;
            t.setValue("Aankomstdag", "0205");
            t.setValue("Aankomsttijd", twee(seconden / 3600) + twee(seconden / 60 % 60) + twee(seconden % 60));
            t.post();
        }
    }
    tx.commit();
}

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
