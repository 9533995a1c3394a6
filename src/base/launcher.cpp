#include "base/launcher.h"

#include "base/filenames.h"
#include "base/paths.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// Starts the program, runs meanwhile while it works and waits for its end:
// its exit code (a crash counts as -1), nothing when it could not be started.
std::optional<int> draai(const QString &program, const QStringList &arguments, const QString &workingFolder,
                         const std::function<void()> &meanwhile)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1))
        return std::nullopt;
    try {
        if (meanwhile)
            meanwhile();
    } catch (...) {
        process.waitForFinished(-1);
        throw;
    }
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

bool Launcher::runAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    return runAndWaitForExitCode(program, arguments, workingFolder).has_value();
}

bool Launcher::runAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder,
                          const std::function<void()> &meanwhile)
{
    return draai(program, arguments, workingFolder, meanwhile).has_value();
}

std::optional<int> Launcher::runAndWaitForExitCode(const QString &program, const QStringList &arguments,
                                                   const QString &workingFolder)
{
    return draai(program, arguments, workingFolder, {});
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
    const QString gevonden = findIgnoringCase(folder, file);
    const QFileInfo info(gevonden);
    if (gevonden.isEmpty() || !info.isFile())
        return {};
    return info.absoluteFilePath();
}

QString OntbrekendProgrammaTekst(const QString &file)
{
    return QStringLiteral("Het bestand \"%1\" ontbreekt!").arg(file);
}
