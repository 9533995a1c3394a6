/*
 * Runs outside programs through QProcess, either waiting for their end or letting them go on by
 * themselves, and builds the platform's file name for a program.
 */
#include "app/launcher.h"

#include <QProcess>

bool Launcher::runAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1))
        return false;
    process.waitForFinished(-1);
    // True tells only that the program started; its exit code is not looked at.
    return true;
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
    return name;
#endif
}
