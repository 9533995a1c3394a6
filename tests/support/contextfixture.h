#pragma once

#include "base/gebruikersinstellingen.h"
#include "base/launcher.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/hoofdmodus.h"
#include "frame/instellingen.h"

#include "recordingmessages.h"
#include "tempfolder.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

#include <memory>

// A program folder with a Data folder, an own club (1234 "De Zwaluw"
// Aalten) and the shared objects of a run over it. The user's settings
// store lies in the folder as well. A fixture that needs files in the
// folder before the data module is made puts them there in vulMap; one
// that needs its program folder elsewhere names the template of it.
struct ContextTest : ::testing::Test
{
    ContextTest() = default;
    explicit ContextTest(const QString &mapsjabloon) : folder(mapsjabloon) {}

    TempProgramFolder folder;
    RecordingMessages msg;
    Hoofd hoofd;
    HoofdModus modus{hoofd};
    std::unique_ptr<TDM> dm;
    std::unique_ptr<Instellingen> inst;
    Launcher launcher;
    std::unique_ptr<AppContext> ctx;

    virtual void vulMap() {}

    void SetUp() override
    {
        ZetInstellingenmap(folder.file("instellingen"));
        QDir().mkpath("Data");
        vulMap();
        hoofd.SetVereniging("1234", "De Zwaluw", "Aalten");
        dm = std::make_unique<TDM>(msg);
        inst = std::make_unique<Instellingen>(*dm, msg, modus);
        ctx = std::make_unique<AppContext>(AppContext{msg, *dm, hoofd, *inst, launcher});
    }
};
