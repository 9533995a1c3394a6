#pragma once

#include <QCoreApplication>

// The application object of a test program without windows, made at the
// first call and kept until the program ends: timers, sockets and processes
// need its event loop. In a dialog test program it is the one its main made.
inline QCoreApplication &kernApp()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char naam[] = "korvel_test";
        static char *argv[] = {naam, nullptr};
        static QCoreApplication app(argc, argv);
    }
    return *QCoreApplication::instance();
}
