// The clock-file engine on a national centre's flight: 2,000 participants
// with 50,000 pigeons. Writes the stored flight file, reads it, and merges a
// W-file of the same size into it, each in one transaction, and prints the
// times.
#include "benchvlucht.h"

#include "app/datmod.h"
#include "app/hoofd.h"
#include "base/messages.h"
#include "base/textfile.h"
#include "udp/verutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// KORVEL_BENCH_DEELNEMERS overrides the size, for profiling.
BenchVlucht vlucht()
{
    BenchVlucht v;
    if (qEnvironmentVariableIsSet("KORVEL_BENCH_DEELNEMERS"))
        v.deelnemers = qEnvironmentVariableIntValue("KORVEL_BENCH_DEELNEMERS");
    return v;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("Data"));
    QTextStream out(stdout);

    SilentMessages msg;
    Hoofd hoofd;
    hoofd.SetVereniging(QStringLiteral("1234"), QStringLiteral("Bench"), QStringLiteral("Ede"));
    TDM dm(msg);
    const BenchVlucht grootte = vlucht();
    grootte.maakClubtabellen(dm);
    TUdp udp(msg, dm, hoofd);
    QElapsedTimer voorbereiding;
    voorbereiding.start();
    udp.InitLezen();
    grootte.vulVlucht(dm, false);
    out << "prepare: flight tables filled in " << voorbereiding.elapsed() / 1000.0 << " s\n";
    const QString vluchtbestand = QStringLiteral("Data/QXDNA12");
    const QString wBestand = QStringLiteral("WA121234.UDP");

    QElapsedTimer timer;
    timer.start();
    udp.MaakUDPW(vluchtbestand, QStringLiteral("A12"));
    const double schrijven = timer.elapsed() / 1000.0;
    const qsizetype regels = readLines(vluchtbestand).size();

    timer.restart();
    qsizetype crcFouten = 0;
    for (const QString &regel : readLines(vluchtbestand))
        crcFouten += TUdp::BerekenCRC(regel.left(regel.size() - 8), msg) != regel.right(8) ? 1 : 0;
    const double crc = timer.elapsed() / 1000.0;

    timer.restart();
    udp.InitLezen();
    const bool gelezen = udp.LeesUDP(vluchtbestand);
    const double lezen = timer.elapsed() / 1000.0;
    const QString statusLezen = udp.GetStatus();

    // The W-file: the same flight after the clocks were read out.
    voorbereiding.restart();
    udp.InitLezen();
    grootte.vulVlucht(dm, true);
    udp.MaakUDP(wBestand, QStringLiteral("A12"), QStringLiteral("W"), QStringLiteral("V"));
    udp.InitLezen();
    udp.LeesUDP(vluchtbestand);
    out << "prepare: W-file written and stored file read again in " << voorbereiding.elapsed() / 1000.0 << " s\n";
    out.flush();
    timer.restart();
    const bool samengevoegd = udp.LeesUDP(wBestand);
    const double samenvoegen = timer.elapsed() / 1000.0;
    const QString statusW = udp.GetStatus();

    out << "flight: " << grootte.deelnemers << " participants, " << grootte.deelnemers * grootte.duivenPerDeelnemer << " pigeons, "
        << regels << " lines\n";
    out << "write stored file (MaakUDPW):    " << schrijven << " s\n";
    out << "CRC pass over the file:          " << crc << " s (" << crcFouten << " wrong)\n";
    out << "read stored file (LeesUDP):      " << lezen << " s, " << qRound(regels / lezen) << " lines/s, "
        << statusLezen << "\n";
    out << "merge W-file (LeesUDP, W rules): " << samenvoegen << " s, " << qRound(regels / samenvoegen)
        << " lines/s, " << statusW << "\n";
    const bool goed = gelezen && samengevoegd && crcFouten == 0 && statusLezen == QLatin1String("Bestand is correct") &&
                      statusW == QLatin1String("Bestand is correct") && msg.shown == 0;
    return goed ? 0 : 1;
}
