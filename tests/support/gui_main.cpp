// The main of a dialog test program: one application object for the whole
// run, made before the first test and destroyed before the program exits,
// with Qt's Dutch texts, Dutch dates and numbers and the handling of the
// windows as the programs have them.
#include "base/nederlands.h"
#include "base/ui/vensters.h"
#include "base/vertaling.h"

#include "guiapp.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
Vensterbeheer *g_vensterbeheer = nullptr;
}

Vensterbeheer &programmaVensterbeheer()
{
    return *g_vensterbeheer;
}

int main(int argc, char **argv)
{
    // The dialogs are tried on the screen of a small laptop, 1366 by 768,
    // unless the platform was given a screen of its own.
    // Qt reads the platform's arguments as Latin-1, so the file's path is
    // given so, also where it runs through a folder named beyond ASCII.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QString::fromUtf8(KORVEL_LAPTOPSCHERM).toLatin1());
    MaakNederlandsStandaard();
    QApplication app(argc, argv);
    LaadQtVertaling();
    Vensterbeheer vensters;
    g_vensterbeheer = &vensters;
    app.installEventFilter(&vensters);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
