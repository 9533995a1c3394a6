#pragma once

#include "app/appcontext.h"
#include "app/datmod.h"
#include "base/filenames.h"
#include "app/hoofd.h"
#include "app/hoofdmodus.h"
#include "app/instellingen.h"
#include "base/launcher.h"
#include "app/sjabloon.h"

#include "recordingmessages.h"
#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include <memory>

// A program folder made as an installation makes it: the template archive,
// the club tables taken from it, an own club, and the shared objects of a
// run over it. The user's settings store lies in the folder as well.
struct ProgrammamapTest : ::testing::Test
{
    TempProgramFolder folder;
    RecordingMessages msg;
    Hoofd hoofd;
    HoofdModus modus{hoofd};
    std::unique_ptr<TDM> dm;
    std::unique_ptr<Instellingen> inst;
    Launcher launcher;
    std::unique_ptr<AppContext> ctx;

    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.file("instellingen"));
        QDir().mkpath("Data");
        QFile::copy(QStringLiteral(KORVEL_EMPTFIL_RES), FileNames::EmptFilRes);
        EmptFil().PakUit("Leden.*|Losplts.*|Lossing.*", "Data");
        hoofd.SetVereniging("1234", "De Zwaluw", "Aalten");
        dm = std::make_unique<TDM>(msg);
        inst = std::make_unique<Instellingen>(*dm, msg, modus);
        inst->LaadEnBewaarBijStart();
        ctx = std::make_unique<AppContext>(AppContext{msg, *dm, hoofd, *inst, launcher});
    }
};
