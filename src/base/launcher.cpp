#include "base/launcher.h"

#include "base/filenames.h"
#include "base/paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace {

// How often the waiting window is asked whether to stop and shown the
// progress, in milliseconds.
constexpr int kPeiling = 50;
// A start either succeeds or fails at once; this only bounds the wait for it.
constexpr int kStartTijd = 30000;
// How long an ended program is given to go away.
constexpr int kEindTijd = 10000;

// Ends the program by its process id (a kill, which it cannot refuse) and
// waits until it is gone.
void beeindig(QProcess &process)
{
    process.kill();
    process.waitForFinished(kEindTijd);
}

// Tells the waiting window that the wait is over, however it ends.
struct Einde
{
    ProgrammaWachter *wachter;
    ~Einde()
    {
        if (wachter)
            wachter->einde();
    }
};

} // namespace

Launcher::Uitvoering Launcher::run(const QString &program, const QStringList &arguments, const QString &workingFolder,
                                   const Wachten &wachten)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(kStartTijd)) {
        if (process.state() != QProcess::NotRunning)
            beeindig(process);
        return {};
    }

    ProgrammaWachter *wachter = m_wachter;
    if (wachter)
        wachter->begin(wachten.omschrijving.isEmpty()
                           ? QStringLiteral("Wachten op het programma %1 ...").arg(QFileInfo(program).fileName())
                           : wachten.omschrijving);
    const Einde einde{wachter};
    QElapsedTimer klok;
    klok.start();
    try {
        if (wachten.intussen)
            wachten.intussen();
    } catch (...) {
        beeindig(process);
        throw;
    }
    for (;;) {
        // A program that ended before the call is no longer running, and
        // the wait then answers false at once.
        if (process.state() == QProcess::NotRunning || process.waitForFinished(kPeiling))
            break;
        if (wachter) {
            if (wachten.gedaan)
                wachter->voortgang(wachten.gedaan(), wachten.totaal);
            if (wachter->stoppen()) {
                beeindig(process);
                return {Afloop::Gestopt, -1};
            }
        }
        if (wachten.tijdslimiet.count() > 0 && klok.elapsed() >= wachten.tijdslimiet.count()) {
            beeindig(process);
            return {Afloop::TeLang, -1};
        }
    }
    return {Afloop::Beeindigd, process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
}

Launcher::Uitvoering Launcher::run(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    return run(program, arguments, workingFolder, Wachten());
}

bool Launcher::startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

QString programmaBestand(const QString &name)
{
#ifdef Q_OS_WIN
    return name + QStringLiteral(".exe");
#else
    if (name == FileNames::Herlei)
        return name;
    return name.toLower();
#endif
}

QString vindProgramma(const QString &folder, const QString &file)
{
    const QString gevonden = findIgnoringCase(folder, file, EntryKind::File);
    return gevonden.isEmpty() ? QString() : QFileInfo(gevonden).absoluteFilePath();
}

QString OntbrekendProgrammaTekst(const QString &file, const QString &folder)
{
    if (folder.isEmpty())
        return QStringLiteral("Het bestand \"%1\" ontbreekt!").arg(file);
    return QStringLiteral("Het bestand \"%1\" ontbreekt in de map \"%2\"!")
        .arg(file, QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath())));
}
