#pragma once

// The running test again, in a child process of the test program under the
// stand-in for a system other than this one (weigering.cpp): for what only
// shows when the system refuses what it grants here, on a disk that ignores
// case, or in the order of the calls that make files durable. The child runs
// the same test body with IsWeigerkind() true and turns the settings on
// itself, once its preparation is done, or has them from its start; the
// parent waits for it. Where the stand-in is built (KORVEL_WEIGERING, Linux
// only).

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <utility>

inline bool IsWeigerkind()
{
    return qEnvironmentVariableIsSet("KORVEL_WEIGERKIND");
}

#ifdef KORVEL_WEIGERING
// The environment of a program started under the stand-in: loaded first,
// also where the program is built with the address sanitizer, which would
// otherwise refuse to start behind it. LD_PRELOAD splits its list at blanks,
// so it names the library alone and the loader finds it on the library path,
// which may hold any folder.
inline QList<std::pair<QString, QString>> WeigeringVooraf()
{
    const QFileInfo standIn(QString::fromUtf8(KORVEL_WEIGERING));
    const QString paden = qEnvironmentVariable("LD_LIBRARY_PATH");
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    return {{QStringLiteral("LD_PRELOAD"), standIn.fileName()},
            {QStringLiteral("LD_LIBRARY_PATH"),
             standIn.absolutePath() + (paden.isEmpty() ? QString() : QLatin1Char(':') + paden)},
            {QStringLiteral("ASAN_OPTIONS"),
             (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0")}};
}

// Runs the current test in the child, with the settings given in its
// environment from its start (such as the folder of a disk that ignores
// case); fails the test with the child's output when the test failed there.
inline void DraaiAlsWeigerkind(const QList<std::pair<QString, QString>> &instellingen = {})
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    omgeving.insert(QStringLiteral("KORVEL_WEIGERKIND"), QStringLiteral("1"));
    for (const auto &[naam, waarde] : WeigeringVooraf() + instellingen)
        omgeving.insert(naam, waarde);
    QProcess kind;
    kind.setProcessEnvironment(omgeving);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    kind.start(QStringLiteral("/proc/self/exe"),
               {QStringLiteral("--gtest_filter=%1.%2")
                    .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    ASSERT_TRUE(kind.waitForFinished(300000));
    const QByteArray uitvoer = kind.readAll();
    EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit) << uitvoer.toStdString();
    EXPECT_EQ(kind.exitCode(), 0) << uitvoer.toStdString();
    EXPECT_TRUE(uitvoer.contains("[  PASSED  ] 1 test")) << uitvoer.toStdString();
}
#endif

// The lines of the log that KORVEL_SYSTEEMLOG names, in the order of the
// calls: the call, the paths it acted on and its result, such as
// "fsync /a/Data/.~kvX1b2c3 = 0" or "unlink /a/Data/Weg.txt = -1 ENOENT"
// (a control character of a path as \xNN, a backslash as \\). A log that
// nothing was written to has none.
inline QStringList SysteemLog(const QString &bestand)
{
    QFile log(bestand);
    QStringList regels;
    if (log.open(QIODevice::ReadOnly))
        for (const QByteArray &regel : log.readAll().split('\n'))
            if (!regel.isEmpty())
                regels << QFile::decodeName(regel);
    return regels;
}
