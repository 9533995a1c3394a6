// The live speed of the basketing list (not a test): one calculator run per
// arrival time typed, the start of the calculator program included, against
// its limit, a minimal exchange through the same launcher: the same request
// and rule-set files written (without sync, as files that live for one
// exchange), the calculator run, its answer read. The two sides run in turn,
// one arrival each, 100 times; every answer of the limit must equal the
// project's for the same request. Prints min and median and their ratios
// beside the target, and the mean against the 50 ms a run that a typist
// may wait.
#include "benchrun.h"
#include "grens.h"

#include "base/calculatorclient.h"
#include "base/filenames.h"

#include "entry/duifinvoer.h"
#include "entry/inkrflst.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

constexpr int kRuns = 100;
constexpr double kLimietMs = 50.0;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    BenchRun run;
    TDM &dm = run.dm;
    BenchVlucht grootte;
    grootte.deelnemers = 20;
    grootte.maakClubtabellen(dm);
    AppContext &ctx = run.ctx;

    InkorfLijst lijst(ctx);
    lijst.SetVluchtcode(QStringLiteral("A12"));
    lijst.Activeer();
    grootte.vulVlucht(dm, true);
    lijst.GaNaarDeelnemer(lidnummer(0));
    // The clock unset the evening of the race, two seconds fast.
    Table &klok = dm.tbUDP3;
    klok.first();
    klok.edit();
    klok.setValue(QStringLiteral("MKAfslagdag"), QStringLiteral("1506"));
    klok.setValue(QStringLiteral("MKAfslagtijd"), QStringLiteral("200000"));
    klok.setValue(QStringLiteral("LKAfslagdag"), QStringLiteral("1506"));
    klok.setValue(QStringLiteral("LKAfslagtijd"), QStringLiteral("200002"));
    klok.post();

    DuifInvoer invoer(ctx, lijst);
    Table &duiven = dm.tbUDP4;
    const QString map = run.hoofd.GetProgrammamap();
    const QString herlei = CalculatorClient(run.launcher, map).Rekenprogramma();
    const QString rekIn = QDir(map).filePath(FileNames::RekIn), rekUit = QDir(map).filePath(FileNames::RekUit),
                  cfg = QDir(map).filePath(FileNames::RekInCfg);
    Grens::Bank bank(out);
    Grens::Rij &snelheden = bank.rij(QStringLiteral("%1 live speeds (one calculator run each)").arg(kRuns));
    duiven.first();
    for (int i = 0; i < kRuns; ++i) {
        if (duiven.eof())
            duiven.first();
        if (!bank.meet(snelheden, Grens::Kant::Project, [&] {
                Grens::eis(invoer.BerekenSnelheid() && !invoer.Snelheid().isEmpty(),
                           QStringLiteral("no speed for pigeon %1: %2").arg(i + 1).arg(run.msg.laatste));
            }))
            break;
        const QByteArray verzoek = Grens::leesBestand(rekIn), regels = Grens::leesBestand(cfg),
                         antwoord = Grens::leesBestand(rekUit);
        QByteArray gelezen;
        if (!bank.meet(snelheden, Grens::Kant::Grens, [&] {
                QFile::remove(rekIn);
                QFile::remove(rekUit);
                Grens::schrijfVluchtig(cfg, regels);
                Grens::schrijfVluchtig(rekIn, verzoek);
                run.launcher.run(herlei, {}, map);
                gelezen = Grens::leesBestand(rekUit);
            }))
            break;
        bank.vergelijk(snelheden, !antwoord.isEmpty() && gelezen == antwoord,
                       QStringLiteral("the calculator's answer to pigeon %1").arg(i + 1));
        duiven.next();
    }
    if (run.msg.shown != 0)
        bank.faalBank(QStringLiteral("the basketing list showed a message: ") + run.msg.laatste);
    bank.druk(snelheden);
    if (!snelheden.eigen.tijden.empty()) {
        double gemiddeld = 0;
        for (double t : snelheden.eigen.tijden)
            gemiddeld += t * 1000 / double(snelheden.eigen.tijden.size());
        out << "mean " << QString::number(gemiddeld, 'f', 2) << " ms a run, target at most " << kLimietMs << " ms"
            << (gemiddeld <= kLimietMs ? ": met" : ": NOT MET") << "\n";
    }
    return bank.einde();
}
