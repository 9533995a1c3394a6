#pragma once

#include "app/ui/fmhoofd.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"

#include "contextfixture.h"
#include "guiapp.h"
#include "modaal.h"

#include <QAction>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The example club of a first start (korvel-prepare: members 1234.0001 to
// 1234.0005, A01 still to be basketed, A02 flown and current) under the main
// window, with the settings as a start loads them; the main window's
// commands open the windows under test.
struct VoorbeeldclubTest : ContextTest
{
    std::unique_ptr<TfmHoofd> venster;

    void vulMap() override { ASSERT_EQ(QProcess::execute(QStringLiteral(KORVEL_PREPARE), {folder.path()}), 0); }

    void SetUp() override
    {
        ContextTest::SetUp();
        ASSERT_TRUE(hoofd.LeesInstallatie());
        inst->LaadEnBewaarBijStart();
        guiApp();
        maakVenster();
    }

    // The main window over the context, its tables open.
    void maakVenster()
    {
        venster = std::make_unique<TfmHoofd>(*ctx);
        venster->bediening().OpenTabellen();
        hoofd.SetVluchtcode(QStringLiteral("A02"));
    }

    // Opens window T with the main window's command and runs doe in it; a
    // window left open afterwards is cancelled.
    template <class T>
    void inVenster(const char *commando, std::function<void(T &)> doe)
    {
        EXPECT_TRUE(inModaal<T>([this, commando] { venster->actie(QString::fromLatin1(commando))->trigger(); }, doe))
            << commando;
    }
};
