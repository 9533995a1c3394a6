// Outside programs that hang: the user's "Stoppen" and the caller's time
// limit end them by their process id, and the wait ends with them.
#include "base/launcher.h"
#include "base/textfile.h"

#include "standin.h"
#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace {

// A program that writes its process id and then sleeps far longer than any
// test runs.
QString hangendProgramma(const TempProgramFolder &map)
{
    const QString pad = map.file("hangt");
    schrijfStandIn(pad, standInHangt());
    return pad;
}

// The program of the pid file is gone: no process has its id any more.
bool beeindigd(const TempProgramFolder &map)
{
    const QStringList pid = readLines(map.file("pid"));
    return !pid.isEmpty() && ::kill(pid_t(pid.first().toLongLong()), 0) != 0 && errno == ESRCH;
}

// Says "Stoppen" from the given poll on, once the program has written its
// pid, and records what it was shown.
struct StoppendeWachter : ProgrammaWachter
{
    QString pidBestand;
    int stopBij = -1;
    int peilingen = 0;
    QStringList gezien;
    void begin(const QString &omschrijving) override { gezien << "begin " + omschrijving; }
    void voortgang(qint64 gedaan, qint64 totaal) override
    {
        if (gezien.isEmpty() || !gezien.last().startsWith("voortgang"))
            gezien << QStringLiteral("voortgang %1/%2").arg(gedaan).arg(totaal);
    }
    bool stoppen() override { return ++peilingen >= stopBij && QFile::exists(pidBestand); }
    void einde() override { gezien << "einde"; }
};

// Each way a hanging program is ended: the user's "Stoppen" in the waiting
// window, the caller's time limit without a window, and the caller's work
// meanwhile that fails (nobody will read what the program writes).
TEST(Launcher, AHangingProgramIsEndedAndTheWaitEndsWithIt)
{
    const struct
    {
        const char *naam;
        int stopBij; // -1: no waiting window
        int tijdslimiet;
        bool intussenFaalt;
        Launcher::Afloop afloop;
    } gevallen[] = {
        {"Stoppen", 3, 0, false, Launcher::Afloop::Gestopt},
        {"time limit", -1, 1000, false, Launcher::Afloop::TeLang},
        {"work meanwhile fails", -1, 0, true, Launcher::Afloop::NietGestart /* not looked at: it throws */},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        TempProgramFolder map;
        const QString programma = hangendProgramma(map);
        Launcher launcher;
        StoppendeWachter wachter;
        wachter.pidBestand = map.file("pid");
        wachter.stopBij = g.stopBij;
        if (g.stopBij >= 0)
            launcher.setWachter(&wachter);
        Launcher::Wachten wachten;
        wachten.omschrijving = "Het programma hangt";
        wachten.gedaan = [] { return qint64(2); };
        wachten.totaal = 5;
        wachten.tijdslimiet = std::chrono::milliseconds(g.tijdslimiet);
        if (g.intussenFaalt) {
            wachten.intussen = [&] {
                for (int i = 0; i < 1000 && !QFile::exists(map.file("pid")); ++i)
                    QThread::msleep(10);
                throw std::runtime_error("mislukt");
            };
            EXPECT_THROW(launcher.run(programma, {}, map.path(), wachten), std::runtime_error);
        } else {
            EXPECT_EQ(launcher.run(programma, {}, map.path(), wachten).afloop, g.afloop);
        }
        EXPECT_TRUE(beeindigd(map));
        if (g.stopBij >= 0) {
            EXPECT_EQ(wachter.gezien, (QStringList{"begin Het programma hangt", "voortgang 2/5", "einde"}));
        }
    }
}

TEST(Launcher, AProgramThatEndsGivesItsExitCode)
{
    TempProgramFolder map;
    const QString pad = map.file("klaar");
    schrijfStandIn(pad, "exit 3");
    Launcher launcher;
    const Launcher::Uitvoering u = launcher.run(pad, {}, map.path());
    EXPECT_EQ(u.afloop, Launcher::Afloop::Beeindigd);
    EXPECT_EQ(u.exitCode, 3);
    EXPECT_EQ(launcher.run(map.file("ontbreekt"), {}, map.path()).afloop, Launcher::Afloop::NietGestart);
}

} // namespace

// An outside program is a file found without regard to case: a folder of
// the program's exact name is passed over, not taken for "not there".
TEST(Launcher, AProgramIsAFileFoundWithoutRegardToCase)
{
    TempProgramFolder map;
    QDir().mkpath(map.file("Tramon.exe"));
    EXPECT_EQ(vindProgramma(map.path(), "Tramon.exe"), "");
    writeBytesAtomic(map.file("TRAMON.EXE"), "x");
    EXPECT_EQ(vindProgramma(map.path(), "Tramon.exe"), QFileInfo(map.file("TRAMON.EXE")).absoluteFilePath());
    EXPECT_EQ(vindProgramma(map.path(), "tramon.exe"), QFileInfo(map.file("TRAMON.EXE")).absoluteFilePath());
}
