// Korvel's start, from the process start to its main window shown, against
// the smallest Qt Widgets program doing the same (one empty window, shown
// maximized). Both are whole processes on the offscreen platform, started in
// turn (15 times each) in a program folder prepared as for a newcomer;
// KORVEL_START_METING makes Korvel end once its window is shown. A second row
// runs Korvel on until the start-up sequence behind the window (settings,
// tables, season and calculator checks) has run as well ("klaar"), against
// the same window. Prints min and median and their ratios beside the target
// (1.5), and the file syncs of each kind of start when strace is there to
// count them.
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
// A start may take half as long again as the smallest window's.
constexpr double kDoel = 1.5;

int kleinsteVenster(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget venster;
    venster.showMaximized();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}

// Starts the program in the folder and waits for it; a start that does not
// end well throws, with what the program said.
void draai(const QString &programma, const QStringList &argumenten, const QProcessEnvironment &omgeving,
           const QString &map)
{
    QProcess p;
    p.setProcessEnvironment(omgeving);
    p.setWorkingDirectory(map);
    p.start(programma, argumenten);
    const bool klaar = p.waitForFinished(60000);
    Grens::eis(klaar && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
               QStringLiteral("%1 %2 (exit code %3): %4")
                   .arg(programma, klaar ? QStringLiteral("ended") : QStringLiteral("did not end"))
                   .arg(p.exitCode())
                   .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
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
    Grens::Bank bank(out);
    const QString korvel = QStringLiteral(KORVEL_PROGRAMMA);
    const QString zelf = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath();
    // One start first: the first start of a folder writes what later ones find.
    QProcessEnvironment totKlaar = omgeving;
    totKlaar.insert(QStringLiteral("KORVEL_START_METING"), QStringLiteral("klaar"));
    try {
        bank.bezig(QStringLiteral("preparing the program folder"));
        draai(QStringLiteral(KORVEL_PREPARE), {map.path()}, omgeving, map.path());
        draai(korvel, {}, totKlaar, map.path());
    } catch (const std::exception &e) {
        bank.faalBank(QStringLiteral("the first start: ") + QString::fromUtf8(e.what()));
        return bank.einde();
    }
    Grens::Rij &venster = bank.rij(QStringLiteral("Korvel to its main window"), kDoel);
    Grens::Rij &opgestart = bank.rij(QStringLiteral("Korvel to its window with the start-up sequence run"), kDoel);
    const auto klein = [&] { draai(zelf, {QStringLiteral("klein")}, omgeving, map.path()); };
    for (int r = 0; r < kRondes; ++r) {
        // Both rows against the same starts of the smallest window: each
        // row's limit is measured beside its own start.
        bank.ronde(
            venster, r, [&] { draai(korvel, {}, omgeving, map.path()); }, klein);
        bank.ronde(
            opgestart, r, [&] { draai(korvel, {}, totKlaar, map.path()); }, klein);
    }
    // Every start ended well, and a start shows nothing else to compare:
    // each side's window came up and the program ended as asked.
    for (Grens::Rij *rij : {&venster, &opgestart})
        bank.vergelijk(*rij, rij->eigen.tijden.size() == size_t(kRondes) && rij->grens.tijden.size() == size_t(kRondes),
                       QStringLiteral("not every start ended well"));
    for (Grens::Rij *rij : {&venster, &opgestart})
        bank.druk(*rij);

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
    return bank.einde();
}
