#pragma once

#include "base/ui/vensters.h"

#include <QApplication>

// The application object of a dialog test program; the program's main
// (gui_main.cpp, chosen with GUI in korvel_add_test) made it.
inline QApplication &guiApp()
{
    return *static_cast<QApplication *>(QCoreApplication::instance());
}

// The handling of the windows that the program's main installed on the
// application object.
Vensterbeheer &programmaVensterbeheer();

// While it lives, a handling of the windows that remembers no dialog shown
// before, in place of the program's: each dialog opens as it does the first
// time.
class VerseVensters
{
public:
    VerseVensters()
    {
        guiApp().removeEventFilter(&programmaVensterbeheer());
        guiApp().installEventFilter(&m_vensters);
    }
    ~VerseVensters()
    {
        guiApp().removeEventFilter(&m_vensters);
        guiApp().installEventFilter(&programmaVensterbeheer());
    }
    VerseVensters(const VerseVensters &) = delete;
    VerseVensters &operator=(const VerseVensters &) = delete;

private:
    Vensterbeheer m_vensters;
};
