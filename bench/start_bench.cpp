// Korvel's start, from the process start to its main window shown, against
// the smallest Qt Widgets program doing the same (one empty window, shown
// maximized). Both are whole processes on the offscreen platform, started in
// turn (15 times each) in a program folder prepared as for a newcomer;
// KORVEL_START_METING makes Korvel end once its window is shown. A second row
// runs Korvel on until the start-up sequence behind the window (settings,
// tables, season and calculator checks) has run as well ("klaar"), against
// the same window. Prints min and median and their ratios, and the file
// syncs of each kind of start when strace is there to count them.
//
//   start_bench            the measurement
//   start_bench klein      the smallest window (run by the measurement)
#include "grens.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kRondes = 15;

int kleinsteVenster(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget venster;
    venster.showMaximized();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}

double draai(const QString &programma, const QStringList &argumenten, const QProcessEnvironment &omgeving,
             const QString &map, bool *goed)
{
    QProcess p;
    p.setProcessEnvironment(omgeving);
    p.setWorkingDirectory(map);
    QElapsedTimer klok;
    klok.start();
    p.start(programma, argumenten);
    const bool klaar = p.waitForFinished(60000);
    const double t = double(klok.nsecsElapsed()) / 1e9;
    if (!klaar || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *goed = false;
        QTextStream(stderr) << programma << ": " << p.readAllStandardError() << "\n";
    }
    return t;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "klein")
        return kleinsteVenster(argc, argv);

    QTemporaryDir map;
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    omgeving.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    omgeving.insert(QStringLiteral("HOME"), map.path());
    omgeving.insert(QStringLiteral("XDG_CONFIG_HOME"), map.filePath(QStringLiteral("config")));
    omgeving.insert(QStringLiteral("KORVEL_START_METING"), QStringLiteral("1"));
    QTextStream out(stdout);
    bool goed = true;
    draai(QStringLiteral(KORVEL_PREPARE), {map.path()}, omgeving, map.path(), &goed);
    const QString korvel = QStringLiteral(KORVEL_PROGRAMMA);
    const QString zelf = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath();
    // One start first: the first start of a folder writes what later ones find.
    QProcessEnvironment totKlaar = omgeving;
    totKlaar.insert(QStringLiteral("KORVEL_START_METING"), QStringLiteral("klaar"));
    draai(korvel, {}, totKlaar, map.path(), &goed);
    Grens::Reeks eigen, klaar, grens;
    for (int r = 0; r < kRondes; ++r) {
        const auto venster = [&]() { eigen.voegToe(draai(korvel, {}, omgeving, map.path(), &goed)); };
        const auto opgestart = [&]() { klaar.voegToe(draai(korvel, {}, totKlaar, map.path(), &goed)); };
        const auto klein = [&]() { grens.voegToe(draai(zelf, {QStringLiteral("klein")}, omgeving, map.path(), &goed)); };
        if (r % 2) {
            klein();
            opgestart();
            venster();
        } else {
            venster();
            opgestart();
            klein();
        }
    }
    if (!goed) {
        out << "FAULT: a start failed\n";
        return 1;
    }
    out << "load " << Grens::belasting() << "\n";
    Grens::druk(out, QStringLiteral("Korvel to its main window"), eigen, grens, 1000, "ms");
    Grens::druk(out, QStringLiteral("Korvel to its window with the start-up sequence run"), klaar, grens, 1000, "ms");

    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (!strace.isEmpty()) {
        for (const auto &[soort, env] : {std::pair{"to its window", omgeving}, std::pair{"with its sequence", totKlaar}}) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(map.path());
            p.start(strace, {QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("-e"),
                             QStringLiteral("trace=fsync,fdatasync"), korvel});
            p.waitForFinished(60000);
            const QStringList regels = QString::fromLocal8Bit(p.readAllStandardError()).split(QLatin1Char('\n'));
            int syncs = 0;
            for (const QString &regel : regels) {
                const QStringList d = regel.simplified().split(QLatin1Char(' '));
                if (d.size() >= 5 && (d.last() == QLatin1String("fsync") || d.last() == QLatin1String("fdatasync")))
                    syncs += d[3].toInt();
            }
            out << "file syncs of one start " << soort << ": " << syncs << "\n";
        }
    }
    return 0;
}
