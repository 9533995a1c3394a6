#pragma once

#include "base/printerlist.h"

#include <QList>
#include <QStringList>

class MessageService;

// The printers that the printer dialog offers: every printer of the system
// except text, XPS, OneNote and file printers (by name, driver or port,
// ignoring case). Each printer is kept as a record "name;spooler
// position;visible position;J|N;", a hidden printer carrying the visible
// position of the last visible printer before it.
class TPrinterFiltering
{
public:
    // The current printer (its position in the list, -1 for none) is
    // preselected when it is visible, else the first visible printer.
    TPrinterFiltering(const QList<PrinterEntry> &printers, int huidigePrinter, MessageService &messages);

    QStringList GetZichtbarePrinters();
    // The list position of the printer shown at the visible position; -1
    // when none.
    int GetPrinterIndex(int zichtbarePositie) const;
    // The visible position to preselect; -1 for none.
    int GetStandaardIndex() const { return m_standaardIndex; }

    static bool IsVerborgen(const PrinterEntry &printer);

    QStringList Printers;
    QStringList ZichtbarePrinters;

private:
    void LeesPrinters(const QList<PrinterEntry> &printers, int huidigePrinter);

    MessageService &m_messages;
    int m_standaardIndex = -1;
};
