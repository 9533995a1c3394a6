#pragma once

#include <QString>

// One printer of the system's list, as the printer choice sees it. The list
// of a machine without any printer holds one entry for output to a PDF file,
// so every list can still be printed there.
struct PrinterEntry
{
    QString naam;
    QString poort;  // empty where the platform does not tell it
    QString driver; // make and model
    bool pdf = false;
};
