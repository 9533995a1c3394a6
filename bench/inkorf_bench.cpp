// The basketing list on a club flight of 200 participants with 5,000
// pigeons: opening the flight (the stored file read into the flight tables)
// and saving it (write, read back, complete the levels, write again), each
// timed against its limit of one second in five rounds; prints min and
// median beside the limit, then the save's steps one by one.
#include "benchrun.h"
#include "grens.h"

#include "entry/inkrflst.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

constexpr double kLimiet = 1.0; // seconds, for opening and for saving
constexpr int kRondes = 5;

// The level rows of every participant.
qint64 niveaurijen(TDM &dm)
{
    dm.dsUDP1.setEnabled(false);
    const qint64 n = dm.tbUDP2.recordCount();
    dm.dsUDP1.setEnabled(true);
    return n;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    BenchRun run;
    SilentMessages &msg = run.msg;
    TDM &dm = run.dm;
    BenchVlucht grootte;
    grootte.deelnemers = 200;
    grootte.maakClubtabellen(dm);
    AppContext &ctx = run.ctx;

    InkorfLijst lijst(ctx);
    lijst.SetVluchtcode(QStringLiteral("A12"));
    lijst.Activeer();
    grootte.vulVlucht(dm, false);

    Grens::Bank bank(out);
    Grens::Rij &bewaren = bank.rijBinnen(QStringLiteral("save (write, read back, complete, write)"), kLimiet);
    Grens::Rij &openen = bank.rijBinnen(QStringLiteral("open (read the stored file)"), kLimiet);
    const qint64 verwacht = qint64(grootte.deelnemers) * grootte.duivenPerDeelnemer;
    qint64 duiven = 0;
    for (int r = 0; r < kRondes; ++r) {
        if (r > 0) {
            // The flight as typed again, for a save that does all its work.
            lijst.Udp().InitLezen();
            grootte.vulVlucht(dm, false);
        }
        bank.meet(bewaren, Grens::Kant::Project, [&] {
            lijst.BewaarVlucht();
            Grens::eis(msg.shown == 0, QStringLiteral("the save showed a message: ") + msg.laatste);
        });
        bank.meet(openen, Grens::Kant::Project, [&] {
            lijst.LaadVlucht();
            Grens::eis(msg.shown == 0, QStringLiteral("the open showed a message: ") + msg.laatste);
        });
        dm.dsUDP1.setEnabled(false);
        duiven = dm.tbUDP4.recordCount();
        dm.dsUDP1.setEnabled(true);
        const QString wat = QStringLiteral("%1 of %2 pigeons read back").arg(duiven).arg(verwacht);
        bank.vergelijk(bewaren, duiven == verwacht, wat);
        bank.vergelijk(openen, duiven == verwacht, wat);
    }
    out << "flight: " << grootte.deelnemers << " participants, " << duiven << " pigeons read back\n";
    bank.druk(bewaren);
    bank.druk(openen);
    // Where the save spends its time: its steps again, one by one, from the
    // same tables as the timed save started with (the flight as typed, with
    // three of its levels per participant, so that completing the levels
    // adds the others as the first save of a flight does).
    TUdp &udp = lijst.Udp();
    const QString bestand = lijst.Vluchtbestand();
    udp.InitLezen();
    grootte.vulVlucht(dm, false);
    QElapsedTimer stap;
    stap.start();
    QElapsedTimer timer;
    timer.start();
    udp.MaakUDPW(bestand, QStringLiteral("A12"));
    const double schrijven1 = timer.elapsed() / 1000.0;
    timer.restart();
    udp.InitLezen();
    udp.LeesUDP(bestand);
    const double lezen = timer.elapsed() / 1000.0;
    const qint64 niveausVoor = niveaurijen(dm);
    timer.restart();
    udp.NiveausAanvullen(bestand);
    const double aanvullen = timer.elapsed() / 1000.0;
    const qint64 toegevoegd = niveaurijen(dm) - niveausVoor;
    timer.restart();
    udp.MaakUDPW(bestand, QStringLiteral("A12"));
    const double schrijven2 = timer.elapsed() / 1000.0;
    const double stappen = stap.elapsed() / 1000.0;
    out << "  the save's steps again: write " << schrijven1 << " s, read back " << lezen << " s, complete levels (adds "
        << toegevoegd << " level rows) " << aanvullen << " s, write " << schrijven2 << " s; together " << stappen
        << " s\n";
    timer.restart();
    udp.NiveausAanvullen(bestand);
    out << "  completing levels that are complete already: " << timer.elapsed() / 1000.0 << " s\n";

    return bank.einde();
}
