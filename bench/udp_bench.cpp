// The clock-file engine on a national centre's flight against limits that
// do its work and no more (bench/udpgrens.h), measured in the same run:
//
// - read:  LeesUDP of the stored flight file into empty flight tables;
// - merge: LeesUDP of a W-file of the same flight into the filled tables;
// - write: MaakUDPW of the flight file.
//
// Each side runs in turn, five times; before a ratio is printed the two
// sides' outputs must be equal (the tables' rows, the written bytes).
// Printed: min and median of each side, their ratios, the cost per line,
// and the peak memory of a read of the largest flight, each side in a
// process of its own (getrusage). Sizes: 2,000 participants with 25
// pigeons each (60,003 lines) and four times as many.
//
//   udp_bench [participants ...]               (default 2000 8000)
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

struct Meting
{
    qint64 regels = 0;
    Grens::Reeks lezen, leesGrens, samenvoegen, voegGrens, schrijven, schrijfGrens;
    bool goed = true;
};

Meting meet(int deelnemers, QTextStream &out, const QString &bewaarIn)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("Data"));
    Meting m;

    SilentMessages msg;
    Hoofd hoofd;
    hoofd.SetVereniging(QStringLiteral("1234"), QStringLiteral("Bench"), QStringLiteral("Ede"));
    TDM dm(msg);
    BenchVlucht vlucht;
    vlucht.deelnemers = deelnemers;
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

    // The release's two lines of the written file, for the write limit.
    udp.MaakUDPW(kVlucht, QStringLiteral("A12"));
    QByteArray kop0, kop7;
    for (const QByteArray &regel : Grens::leesBestand(kVlucht).split('\n')) {
        if (regel.startsWith('0'))
            kop0 = regel.chopped(9);
        if (regel.startsWith('7'))
            kop7 = regel.chopped(9);
    }
    const QByteArray udpNaam = UdpLayout::Lees(UdpLayout::Record0().veld(u"UDPNaam"), QString::fromLatin1(kop0)).toLatin1();
    const QByteArray versie = hoofd.GetVersie().toLatin1();

    const QString grens = dir.filePath(QStringLiteral("grens"));
    for (int r = 0; r < kRondes; ++r) {
        const auto eigen = [&] {
            m.schrijven.voegToe(Grens::seconden([&] { udp.MaakUDPW(kVlucht, QStringLiteral("A12")); }));
        };
        const auto limiet = [&] {
            m.schrijfGrens.voegToe(Grens::seconden(
                [&] { UdpGrens::schrijf(QStringLiteral("grens.UDP"), kop0, kop7, club, udpNaam, versie, 150); }));
        };
        r % 2 ? (limiet(), eigen()) : (eigen(), limiet());
        if (Grens::leesBestand(kVlucht) != Grens::leesBestand(QStringLiteral("grens.UDP"))) {
            out << "FAULT: the written files differ\n";
            if (qEnvironmentVariableIsSet("KORVEL_BENCH_VERSCHIL")) {
                Grens::schrijfVluchtig(QStringLiteral("/tmp/verschil-eigen.txt"), Grens::leesBestand(kVlucht));
                Grens::schrijfVluchtig(QStringLiteral("/tmp/verschil-grens.txt"),
                                       Grens::leesBestand(QStringLiteral("grens.UDP")));
            }
            m.goed = false;
        }
    }
    m.regels = Grens::leesBestand(kVlucht).count('\n');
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

    QString status;
    for (int r = 0; r < kRondes; ++r) {
        maakGrenstabellen(grens);
        udp.InitLezen();
        const auto eigen = [&] {
            m.lezen.voegToe(Grens::seconden([&] { m.goed = udp.LeesUDP(kVlucht) && m.goed; }));
            status = udp.GetStatus();
        };
        const auto limiet = [&] {
            m.leesGrens.voegToe(Grens::seconden([&] { UdpGrens::lees(kVlucht, grens, club, restKop, false); }));
        };
        r % 2 ? (limiet(), eigen()) : (eigen(), limiet());
        if (!tabellenGelijk(dir.path(), grens)) {
            out << "FAULT: the read tables differ\n";
            m.goed = false;
        }
    }
    if (status != QLatin1String("Bestand is correct"))
        out << "FAULT: read status " << status << "\n";

    // The W-file: the same flight after the clocks were read out.
    udp.InitLezen();
    vlucht.vulVlucht(dm, true);
    udp.MaakUDP(kW, QStringLiteral("A12"), QStringLiteral("W"), QStringLiteral("V"));
    for (int r = 0; r < kRondes; ++r) {
        udp.InitLezen();
        udp.LeesUDP(kVlucht);
        for (Table *t : {&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4})
            t->close();
        kopieerTabellen(dir.path(), grens);
        const auto eigen = [&] {
            m.samenvoegen.voegToe(Grens::seconden([&] { m.goed = udp.LeesUDP(kW) && m.goed; }));
            status = udp.GetStatus();
        };
        const auto limiet = [&] {
            m.voegGrens.voegToe(Grens::seconden([&] { UdpGrens::lees(kW, grens, club, restKop, true); }));
        };
        r % 2 ? (limiet(), eigen()) : (eigen(), limiet());
        for (Table *t : {&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4})
            t->close();
        if (!tabellenGelijk(dir.path(), grens)) {
            out << "FAULT: the merged tables differ\n";
            m.goed = false;
        }
    }
    if (status != QLatin1String("Bestand is correct") || msg.shown != 0) {
        out << "FAULT: merge status " << status << ", " << msg.shown << " messages\n";
        m.goed = false;
    }
    QDir::setCurrent(QDir::tempPath());
    return m;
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
        udp.LeesUDP(kVlucht);
    }
    std::printf("%.1f\n", Grens::piekGeheugenMB());
    return 0;
}

double piek(const QString &kant, const QString &map)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("geheugen"), kant, map});
    p.waitForFinished(-1);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble();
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
        groottes = {2000, 8000};

    QTextStream out(stdout);
    QTemporaryDir geheugenMap;
    QDir(geheugenMap.path()).mkpath(QStringLiteral("Data"));
    bool goed = true;
    for (int deelnemers : groottes) {
        const bool grootste = deelnemers == groottes.last();
        const Meting m = meet(deelnemers, out, grootste ? QDir(geheugenMap.path()).filePath(kVlucht) : QString());
        goed = goed && m.goed;
        out << "flight: " << deelnemers << " participants, " << deelnemers * BenchVlucht().duivenPerDeelnemer
            << " pigeons, " << m.regels << " lines; load " << Grens::belasting() << "\n";
        if (!m.goed) {
            out << "  outputs differ: no ratios\n";
            continue;
        }
        Grens::druk(out, QStringLiteral("  read  (LeesUDP)          "), m.lezen, m.leesGrens, 1, "s", m.regels);
        Grens::druk(out, QStringLiteral("  merge (LeesUDP of W-file)"), m.samenvoegen, m.voegGrens, 1, "s", m.regels);
        Grens::druk(out, QStringLiteral("  write (MaakUDPW)         "), m.schrijven, m.schrijfGrens, 1, "s", m.regels);
        if (grootste) {
            const double eigen = piek(QStringLiteral("eigen"), geheugenMap.path());
            const double limiet = piek(QStringLiteral("grens"), geheugenMap.path());
            out << "  peak memory of a read: project " << eigen << " MB, limit " << limiet << " MB, ratio "
                << QString::number(eigen / limiet, 'f', 2) << "\n";
        }
        out.flush();
    }
    return goed ? 0 : 1;
}
