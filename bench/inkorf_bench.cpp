// The basketing list on a club flight of 200 participants with 5,000
// pigeons: opening the flight (the stored file read into the flight tables)
// and saving it (write, read back, complete the levels, write again), each
// timed against its limit of one second; prints the times and the ratios.
#include "benchvlucht.h"

#include "app/appcontext.h"
#include "app/datmod.h"
#include "app/hoofd.h"
#include "app/hoofdmodus.h"
#include "app/instellingen.h"
#include "base/launcher.h"
#include "base/messages.h"
#include "entry/inkrflst.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr double kLimiet = 1.0; // seconds, for opening and for saving

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("Data"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("instellingen")));
    QTextStream out(stdout);

    SilentMessages msg;
    Hoofd hoofd;
    hoofd.SetVereniging(QStringLiteral("1234"), QStringLiteral("Bench"), QStringLiteral("Ede"));
    TDM dm(msg);
    BenchVlucht grootte;
    grootte.deelnemers = 200;
    grootte.maakClubtabellen(dm);
    HoofdModus modus(hoofd);
    Instellingen instellingen(dm, msg, modus);
    Launcher launcher;
    AppContext ctx{msg, dm, hoofd, instellingen, launcher};

    InkorfLijst lijst(ctx);
    lijst.SetVluchtcode(QStringLiteral("A12"));
    lijst.Activeer();
    grootte.vulVlucht(dm, false);

    QElapsedTimer timer;
    timer.start();
    lijst.BewaarVlucht();
    const double bewaren = timer.elapsed() / 1000.0;

    timer.restart();
    lijst.LaadVlucht();
    const double openen = timer.elapsed() / 1000.0;

    qint64 duiven = 0;
    dm.dsUDP1.setEnabled(false);
    duiven = dm.tbUDP4.recordCount();
    dm.dsUDP1.setEnabled(true);

    out << "flight: " << grootte.deelnemers << " participants, " << duiven << " pigeons read back\n";
    out << "open (read the stored file):                 " << openen << " s, limit " << kLimiet << " s, ratio "
        << openen / kLimiet << "\n";
    out << "save (write, read back, complete, write):    " << bewaren << " s, limit " << kLimiet << " s, ratio "
        << bewaren / kLimiet << "\n";
    // Where the save spends its time.
    TUdp &udp = lijst.Udp();
    const QString bestand = lijst.Vluchtbestand();
    timer.restart();
    udp.MaakUDPW(bestand, QStringLiteral("A12"));
    const double schrijven = timer.elapsed() / 1000.0;
    timer.restart();
    udp.InitLezen();
    udp.LeesUDP(bestand);
    const double lezen = timer.elapsed() / 1000.0;
    timer.restart();
    udp.NiveausAanvullen(bestand);
    const double aanvullen = timer.elapsed() / 1000.0;
    out << "  of which: write " << schrijven << " s, read " << lezen << " s, complete levels " << aanvullen
        << " s\n";

    const bool goed = duiven == grootte.deelnemers * grootte.duivenPerDeelnemer && msg.shown == 0;
    if (!goed)
        out << "the flight did not come back whole (" << msg.shown << " messages)\n";
    return goed ? 0 : 1;
}
