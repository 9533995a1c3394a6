#pragma once

#include <QApplication>

// The application object of a dialog test program; the program's main
// (gui_main.cpp, chosen with GUI in korvel_add_test) made it.
inline QApplication &guiApp()
{
    return *static_cast<QApplication *>(QCoreApplication::instance());
}
