#pragma once

// A program folder of its own, made the current folder for the run, with
// the shared objects of a run over it (own club 1234 "Bench" of Ede) and
// the user's settings store inside it.

#include "benchvlucht.h"

#include "base/launcher.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/hoofdmodus.h"
#include "frame/instellingen.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

// With KORVEL_BENCH_KEEP set the run's folder is kept and named on stderr, so
// that the files a run writes can be compared between two builds.
inline void keepFolderWhenAsked(QTemporaryDir &dir)
{
    if (qEnvironmentVariableIsEmpty("KORVEL_BENCH_KEEP"))
        return;
    dir.setAutoRemove(false);
    std::fprintf(stderr, "folder kept: %s\n", qPrintable(dir.path()));
}

struct BenchRun
{
    QTemporaryDir dir;
    // Before Hoofd, which takes the current folder as the program folder.
    bool klaar = [this] {
        keepFolderWhenAsked(dir);
        QDir::setCurrent(dir.path());
        QDir().mkpath(QStringLiteral("Data"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("instellingen")));
        return true;
    }();
    SilentMessages msg;
    Hoofd hoofd;
    TDM dm{msg};
    HoofdModus modus{hoofd};
    Instellingen instellingen{dm, msg, modus};
    Launcher launcher;
    AppContext ctx{msg, dm, hoofd, instellingen, launcher};

    BenchRun() { hoofd.SetVereniging(QStringLiteral("1234"), QStringLiteral("Bench"), QStringLiteral("Ede")); }
};
