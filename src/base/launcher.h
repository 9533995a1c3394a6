#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// What the user sees while the launcher waits for an outside program: that
// it works (and how far, where the caller can tell), and a "Stoppen" with
// which the user ends it. The desktop shows a small modal window; without
// one the launcher waits unseen. The launcher calls these on the thread that
// waits, a few times a second.
class ProgrammaWachter
{
public:
    virtual ~ProgrammaWachter() = default;
    // The program has started; the text says what it does.
    virtual void begin(const QString &omschrijving) = 0;
    // done of total steps; total 0 when the caller cannot tell.
    virtual void voortgang(qint64 gedaan, qint64 totaal) = 0;
    // Lets the window take the user's input; true once "Stoppen" was chosen.
    virtual bool stoppen() = 0;
    // The program has ended, however it ended.
    virtual void einde() = 0;
};

// Starts the outside programs: always by their full path, with the arguments
// as a list, never through a shell. It never waits without end: a program
// that hangs is ended by the user's "Stoppen" or by the caller's time limit.
class Launcher
{
public:
    enum class Afloop {
        Beeindigd,   // the program ended by itself
        NietGestart, // it could not be started
        Gestopt,     // the user chose "Stoppen" and it was ended
        TeLang,      // it ran past its time limit and was ended
    };
    struct Uitvoering
    {
        Afloop afloop = Afloop::NietGestart;
        // The exit code of a program that ended by itself (a crash counts as
        // -1); -1 otherwise.
        int exitCode = -1;
    };

    // How a run is waited for; everything is optional.
    struct Wachten
    {
        // What the waiting window says; empty: that it waits for the program.
        QString omschrijving;
        // After this long the program is ended; zero: no limit.
        std::chrono::milliseconds tijdslimiet{0};
        // Work of the caller that runs once, right after the start, while
        // the program works (never when it could not be started).
        std::function<void()> intussen;
        // How many of totaal steps the program has done, asked while it runs.
        std::function<qint64()> gedaan;
        qint64 totaal = 0;
    };

    virtual ~Launcher() = default;

    // The window shown while a program runs; nullptr for none.
    void setWachter(ProgrammaWachter *wachter) { m_wachter = wachter; }

    // Starts the program and waits for its end, showing the waiting window.
    // A program that is stopped or runs too long is ended by its process id
    // and waited for. When intussen throws, the program is ended as well and
    // the error goes on to the caller.
    virtual Uitvoering run(const QString &program, const QStringList &arguments, const QString &workingFolder,
                           const Wachten &wachten);
    Uitvoering run(const QString &program, const QStringList &arguments, const QString &workingFolder = {});

    // Starts the program beside this one and returns at once. False when it
    // could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder = {});

private:
    ProgrammaWachter *m_wachter = nullptr;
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
// as programmaBestand gives it and the folder it was looked for in (none
// when no folder was known to look in).
QString OntbrekendProgrammaTekst(const QString &file, const QString &folder);
