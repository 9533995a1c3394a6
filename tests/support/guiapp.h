#pragma once

#include <QApplication>

// The one application object of a dialog test program (offscreen platform).
inline QApplication &guiApp()
{
    static int argc = 1;
    static char name[] = "korvel-test";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
