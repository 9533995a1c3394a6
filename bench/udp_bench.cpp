// The clock-file engine on a national centre's flight against limits that
// do its work and no more (bench/udpgrens.h), measured in the same run:
//
// - read:  LeesUDP of the stored flight file into empty flight tables;
// - merge: LeesUDP of a W-file of the same flight into the filled tables;
// - write: MaakUDPW of the flight file.
//
// Each side runs in turn, five times; before a ratio is printed the two
// sides' outputs must be equal (the tables' rows, the written bytes).
// Printed: min and median of each side, their ratios beside the target,
// the cost per line (per pigeon for the merge), and the peak memory of a
// read of the largest flight, each side in a process of its own. Sizes:
// 400, 2,000 and 8,000 participants with 25 pigeons each (10k, 50k and
// 200k pigeons; 12,003, 60,003 and 240,003 lines).
//
//   udp_bench [participants ...]               (default 400 2000 8000)
//   udp_bench geheugen eigen|grens <folder>    (one read, for the peak memory)
#include "benchvlucht.h"
#include "udpgrens.h"

#include "base/cp1252.h"
#include "base/messages.h"
#include "base/textfile.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "udp/crc32.h"
#include "udp/tudp.h"
#include "udp/udplayout.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kRondes = 5;

const QString kVlucht = QStringLiteral("Data/QXDNA12");
const QString kW = QStringLiteral("WA121234.UDP");

void maakGrenstabellen(const QString &map)
{
    QDir().mkpath(map);
    for (const auto &[naam, def] : {std::pair{"UDP1", TableDefs::udp1()},
                                    {"UDP2", TableDefs::udp2()},
                                    {"UDP3", TableDefs::udp3()},
                                    {"UDP4", TableDefs::udp4()}})
        Table(map, QString::fromLatin1(naam), def).create();
}

bool tabellenGelijk(const QString &a, const QString &b)
{
    for (const char *naam : {"UDP1.db", "UDP2.db", "UDP3.db", "UDP4.db"})
        if (Grens::inhoud(QDir(a).filePath(QLatin1String(naam))) != Grens::inhoud(QDir(b).filePath(QLatin1String(naam)))) {
            std::fprintf(stderr, "%s differs between %s and %s\n", naam, qPrintable(a), qPrintable(b));
            if (qEnvironmentVariableIsSet("KORVEL_BENCH_VERSCHIL")) {
                Grens::schrijfVluchtig(QStringLiteral("/tmp/verschil-eigen.txt"),
                                       Grens::inhoud(QDir(a).filePath(QLatin1String(naam))));
                Grens::schrijfVluchtig(QStringLiteral("/tmp/verschil-grens.txt"),
                                       Grens::inhoud(QDir(b).filePath(QLatin1String(naam))));
            }
            return false;
        }
    return true;
}

void kopieerTabellen(const QString &van, const QString &naar)
{
    QDir().mkpath(naar);
    for (const char *naam : {"UDP1.db", "UDP2.db", "UDP3.db", "UDP4.db"}) {
        QFile::remove(QDir(naar).filePath(QLatin1String(naam)));
        QFile::copy(QDir(van).filePath(QLatin1String(naam)), QDir(naar).filePath(QLatin1String(naam)));
    }
}

QString duizenden(qint64 n)
{
    return n % 1000 == 0 ? QStringLiteral("%1k").arg(n / 1000) : QString::number(n);
}

// The read, the merge and the write of a flight of the given size, each
// against its limit, as rows of the bench.
void meet(int deelnemers, Grens::Bank &bank, const QString &bewaarIn)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("Data"));

    SilentMessages msg;
    Hoofd hoofd;
    hoofd.SetVereniging(QStringLiteral("1234"), QStringLiteral("Bench"), QStringLiteral("Ede"));
    TDM dm(msg);
    BenchVlucht vlucht;
    vlucht.deelnemers = deelnemers;
    const qint64 duiven = qint64(deelnemers) * vlucht.duivenPerDeelnemer;
    bank.bezig(QStringLiteral("making the flight of %1 pigeons").arg(duiven));
    vlucht.maakClubtabellen(dm);
    TUdp udp(msg, dm, hoofd);
    // Record 0 carries the time of writing: one fixed time, so every write
    // of the flight gives the same bytes.
    udp.SetKlok([] { return QDateTime(QDate(2025, 6, 14), QTime(20, 0)); });
    udp.InitLezen();
    vlucht.vulVlucht(dm, false);
    for (Table *t : {&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4})
        t->close();
    const QByteArray club = "1234";
    const QByteArray restKop = ("#Vlucht=" + hoofd.GetGroep() + "/A12").toLatin1();
    // A side that shows a message box has failed; the project says why.
    const auto stil = [&msg](const char *wat) {
        Grens::eis(msg.shown == 0, QStringLiteral("%1 showed a message: %2").arg(QLatin1String(wat), msg.laatste));
    };

    // The release's two lines of the written file, for the write limit.
    Grens::eis(udp.MaakUDPW(kVlucht, QStringLiteral("A12")), QStringLiteral("the first MaakUDPW gave false"));
    QByteArray kop0, kop7;
    for (const QByteArray &regel : Grens::leesBestand(kVlucht).split('\n')) {
        if (regel.startsWith('0'))
            kop0 = regel.chopped(9);
        if (regel.startsWith('7'))
            kop7 = regel.chopped(9);
    }
    const QByteArray udpNaam = UdpLayout::Lees(UdpLayout::Record0().veld(u"UDPNaam"), QString::fromLatin1(kop0)).toLatin1();
    const QByteArray versie = hoofd.GetVersie().toLatin1();
    const qint64 regels = Grens::leesBestand(kVlucht).count('\n');
    const QString grootte = duizenden(duiven) + QStringLiteral(" pigeons");
    bank.out() << "flight: " << deelnemers << " participants, " << duiven << " pigeons, " << regels << " lines\n";

    Grens::Rij &schrijven = bank.rij(QStringLiteral("  write (MaakUDPW), ") + grootte, Grens::kDoel, regels);
    for (int r = 0; r < kRondes; ++r) {
        const bool gelopen = bank.ronde(
            schrijven, r,
            [&] {
                Grens::eis(udp.MaakUDPW(kVlucht, QStringLiteral("A12")), QStringLiteral("MaakUDPW gave false"));
                stil("MaakUDPW");
            },
            [&] { UdpGrens::schrijf(QStringLiteral("grens.UDP"), kop0, kop7, club, udpNaam, versie, 150); });
        if (!gelopen)
            break;
        const QByteArray eigen = Grens::leesBestand(kVlucht), grens = Grens::leesBestand(QStringLiteral("grens.UDP"));
        if (eigen != grens && qEnvironmentVariableIsSet("KORVEL_BENCH_VERSCHIL")) {
            Grens::schrijfVluchtig(QStringLiteral("/tmp/verschil-eigen.txt"), eigen);
            Grens::schrijfVluchtig(QStringLiteral("/tmp/verschil-grens.txt"), grens);
        }
        bank.vergelijk(schrijven, eigen == grens, QStringLiteral("the written files"));
    }
    // KORVEL_BENCH_BEWAAR=<folder> keeps the flight file there, for a
    // profile of one read (udp_bench geheugen eigen <folder>).
    if (qEnvironmentVariableIsSet("KORVEL_BENCH_BEWAAR")) {
        const QString map = qEnvironmentVariable("KORVEL_BENCH_BEWAAR");
        QDir(map).mkpath(QStringLiteral("Data"));
        QFile::remove(QDir(map).filePath(kVlucht));
        QFile::copy(kVlucht, QDir(map).filePath(kVlucht));
    }
    if (!bewaarIn.isEmpty()) {
        QFile::remove(bewaarIn);
        QFile::copy(kVlucht, bewaarIn);
    }

    const QString grens = dir.filePath(QStringLiteral("grens"));
    Grens::Rij &lezen = bank.rij(QStringLiteral("  read  (LeesUDP), ") + grootte, Grens::kDoel, regels);
    for (int r = 0; r < kRondes; ++r) {
        maakGrenstabellen(grens);
        udp.InitLezen();
        const bool gelopen = bank.ronde(
            lezen, r,
            [&] {
                Grens::eis(udp.LeesUDP(kVlucht), QStringLiteral("LeesUDP gave false: ") + udp.GetStatus());
                Grens::eis(udp.GetStatus() == QLatin1String("Bestand is correct"),
                           QStringLiteral("read status ") + udp.GetStatus());
                stil("LeesUDP");
            },
            [&] { UdpGrens::lees(kVlucht, grens, club, restKop, false); });
        if (!gelopen)
            break;
        bank.vergelijk(lezen, tabellenGelijk(dir.path(), grens), QStringLiteral("the read tables"));
    }

    // The W-file: the same flight after the clocks were read out.
    bank.bezig(QStringLiteral("making the W-file of %1 pigeons").arg(duiven));
    udp.InitLezen();
    vlucht.vulVlucht(dm, true);
    Grens::eis(udp.MaakUDP(kW, QStringLiteral("A12"), QStringLiteral("W"), QStringLiteral("V")),
               QStringLiteral("the W-file was not written"));
    Grens::Rij &samenvoegen = bank.rij(QStringLiteral("  merge (LeesUDP of W-file), ") + grootte, Grens::kDoel, duiven,
                                       QStringLiteral("pigeon"));
    for (int r = 0; r < kRondes; ++r) {
        udp.InitLezen();
        Grens::eis(udp.LeesUDP(kVlucht), QStringLiteral("the flight file was not read before the merge"));
        for (Table *t : {&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4})
            t->close();
        kopieerTabellen(dir.path(), grens);
        const bool gelopen = bank.ronde(
            samenvoegen, r,
            [&] {
                Grens::eis(udp.LeesUDP(kW), QStringLiteral("LeesUDP of the W-file gave false: ") + udp.GetStatus());
                Grens::eis(udp.GetStatus() == QLatin1String("Bestand is correct"),
                           QStringLiteral("merge status ") + udp.GetStatus());
                stil("the merge");
            },
            [&] { UdpGrens::lees(kW, grens, club, restKop, true); });
        for (Table *t : {&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4})
            t->close();
        if (!gelopen)
            break;
        bank.vergelijk(samenvoegen, tabellenGelijk(dir.path(), grens), QStringLiteral("the merged tables"));
    }
    for (Grens::Rij *rij : {&schrijven, &lezen, &samenvoegen})
        bank.druk(*rij);
    QDir::setCurrent(QDir::tempPath());
}

// One read of the flight file in the folder, in a process of its own; prints
// the process's peak memory in megabytes.
int geheugen(const QString &kant, const QString &map)
{
    QDir::setCurrent(map);
    if (kant == QLatin1String("grens")) {
        maakGrenstabellen(QStringLiteral("grens"));
        UdpGrens::lees(kVlucht, QStringLiteral("grens"), "1234", "#Vlucht=V/A12", false);
    } else {
        SilentMessages msg;
        Hoofd hoofd;
        hoofd.SetVereniging(QStringLiteral("1234"), QStringLiteral("Bench"), QStringLiteral("Ede"));
        TDM dm(msg);
        TUdp udp(msg, dm, hoofd);
        udp.InitLezen();
        if (!udp.LeesUDP(kVlucht) || msg.shown != 0) {
            std::fprintf(stderr, "LeesUDP: %s %s\n", qPrintable(udp.GetStatus()), qPrintable(msg.laatste));
            return 1;
        }
    }
    std::printf("%.1f\n", Grens::piekGeheugenMB());
    return 0;
}

// The peak memory of one read in a process of its own, in megabytes.
double piek(const QString &kant, const QString &map)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("geheugen"), kant, map});
    Grens::eis(p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
               QStringLiteral("the read in a process of its own failed: ") +
                   QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput()).trimmed());
    bool getal = false;
    const double mb = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble(&getal);
    Grens::eis(getal, QStringLiteral("the read in a process of its own printed no figure"));
    return mb;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "geheugen")
        return geheugen(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QList<int> groottes;
    for (int i = 1; i < argc; ++i)
        groottes << QString::fromLocal8Bit(argv[i]).toInt();
    if (groottes.isEmpty())
        groottes = {400, 2000, 8000};

    QTextStream out(stdout);
    Grens::Bank bank(out);
    QTemporaryDir geheugenMap;
    QDir(geheugenMap.path()).mkpath(QStringLiteral("Data"));
    for (int deelnemers : groottes) {
        const bool grootste = deelnemers == groottes.last();
        meet(deelnemers, bank, grootste ? QDir(geheugenMap.path()).filePath(kVlucht) : QString());
        if (!grootste)
            continue;
        // The peak memory of a read of the largest flight, each side in a
        // process of its own.
        bank.bezig(QStringLiteral("the peak memory of a read"));
        try {
            const double eigen = piek(QStringLiteral("eigen"), geheugenMap.path());
            const double limiet = piek(QStringLiteral("grens"), geheugenMap.path());
            Grens::eis(tabellenGelijk(geheugenMap.path(), QDir(geheugenMap.path()).filePath(QStringLiteral("grens"))),
                       QStringLiteral("the two reads left different tables"));
            out << "  peak memory of a read: project " << eigen << " MB, limit " << limiet << " MB, ratio "
                << QString::number(eigen / limiet, 'f', 2) << ", target " << QString::number(Grens::kDoel, 'f', 2)
                << (eigen / limiet <= Grens::kDoel ? ": met" : ": NOT MET") << "\n";
        } catch (const std::exception &e) {
            bank.faalBank(QStringLiteral("peak memory of a read: ") + QString::fromUtf8(e.what()));
        }
    }
    return bank.einde();
}
