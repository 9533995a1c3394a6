// The live speed of the basketing list (not a test): one calculator run per
// arrival time typed, the start of the calculator program included, timed
// over 100 runs against the limit of 50 ms a run. /bin/true, started 100
// times through the same launcher in the same run, shows what a process
// start alone costs on this machine; the figures and both ratios are
// printed.
#include "benchrun.h"

#include "entry/duifinvoer.h"
#include "entry/inkrflst.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRuns = 100;
constexpr double kLimietMs = 50.0;

struct Tijden
{
    double gemiddeld = 0;
    double mediaan = 0;
    double hoogste = 0;
};

Tijden tijden(std::vector<double> ms)
{
    Tijden t;
    for (double m : ms)
        t.gemiddeld += m;
    t.gemiddeld /= double(ms.size());
    std::sort(ms.begin(), ms.end());
    t.mediaan = ms[ms.size() / 2];
    t.hoogste = ms.back();
    return t;
}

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
    lijst.GaNaarDeelnemer(BenchVlucht::lidnummer(0));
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
    std::vector<double> speed;
    int correct = 0;
    QElapsedTimer timer;
    duiven.first();
    for (int i = 0; i < kRuns; ++i) {
        if (duiven.eof())
            duiven.first();
        timer.start();
        const bool goed = invoer.BerekenSnelheid();
        speed.push_back(timer.nsecsElapsed() / 1e6);
        if (goed && !invoer.Snelheid().isEmpty())
            ++correct;
        duiven.next();
    }

    std::vector<double> start;
    const QString waar = QStringLiteral("/bin/true");
    for (int i = 0; i < kRuns; ++i) {
        timer.start();
        run.launcher.run(waar, {}, run.dir.path());
        start.push_back(timer.nsecsElapsed() / 1e6);
    }

    const Tijden s = tijden(speed);
    const Tijden b = tijden(start);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(2);
    out << kRuns << " live speeds (one calculator run each): mean " << s.gemiddeld << " ms, median " << s.mediaan
        << " ms, max " << s.hoogste << " ms; " << correct << " correct answers\n";
    out << kRuns << " starts of /bin/true:                  mean " << b.gemiddeld << " ms, median " << b.mediaan
        << " ms, max " << b.hoogste << " ms\n";
    out << "limit " << kLimietMs << " ms a run: ratio " << s.gemiddeld / kLimietMs << " (mean), "
        << s.hoogste / kLimietMs << " (max); a run costs " << s.gemiddeld / b.gemiddeld
        << "x a bare process start\n";
    const bool goed = correct == kRuns && run.msg.shown == 0 && s.gemiddeld < kLimietMs;
    if (correct != kRuns || run.msg.shown != 0)
        out << "not every run gave a correct answer (" << run.msg.shown << " messages)\n";
    return goed ? 0 : 1;
}
