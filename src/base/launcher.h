#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Starts the outside programs: always by their full path, with the arguments
// as a list, never through a shell. The exit code is not looked at.
class Launcher
{
public:
    virtual ~Launcher() = default;

    // Starts the program and waits for its end. False when it could not be
    // started at all.
    virtual bool runAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder = {});

    // As runAndWait, for the few callers that go on only after a successful
    // run: the program's exit code (a crash counts as -1), nothing when it
    // could not be started.
    virtual std::optional<int> runAndWaitForExitCode(const QString &program, const QStringList &arguments,
                                                     const QString &workingFolder = {});

    // As runAndWait, running meanwhile in this program while the other one works
    // (never when it could not be started). The wait for the end comes after
    // meanwhile, also when meanwhile throws.
    virtual bool runAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder,
                            const std::function<void()> &meanwhile);

    // Starts the program beside this one and returns at once. False when it
    // could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder = {});
};

// The file name of an outside program on this platform: "Nuwer" becomes
// "Nuwer.exe" on Windows and "nuwer" elsewhere, where a program file and the
// folder of the same name that some of these programs keep beside it
// ("Nuwer/Versie.txt") cannot share one name. The calculator is this
// system's own program and keeps its name: "Herlei" (Windows "Herlei.exe").
QString programmaBestand(const QString &name);

// The full path of the program file in the folder, found without regard to
// case and never a folder; empty when the folder does not hold it.
QString vindProgramma(const QString &folder, const QString &file);

// What the user is told when an outside program is not there: its file name
// as programmaBestand gives it.
QString OntbrekendProgrammaTekst(const QString &file);
