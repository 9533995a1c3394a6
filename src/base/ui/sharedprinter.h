#pragma once

#include "base/printerlist.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class PagePainter;
class QWidget;

// The application's one printer object: the list of the system's printers,
// read once, and the current printer, which the printer dialog and the text
// viewer change and every later printout uses until it is changed again.
//
// A machine without printers (no print system) gets one entry "PDF-bestand":
// printing to it asks for a file name and writes a PDF file.
class SharedPrinter
{
public:
    static inline const QString PdfNaam = QStringLiteral("PDF-bestand");

    // The system's printers, the system's default printer current. They
    // are read when first asked for (the first printout or printer list),
    // not when the object is made: reading them loads the print system.
    SharedPrinter();
    // A given list (tests, or a caller that knows better).
    SharedPrinter(QList<PrinterEntry> printers, int current);

    const QList<PrinterEntry> &Printers() const
    {
        leesPrinters();
        return m_printers;
    }
    QStringList Namen() const;
    // -1 when there is no printer.
    int GetPrinterIndex() const
    {
        leesPrinters();
        return m_index;
    }
    // Ignored for an index outside the list.
    void SetPrinterIndex(int index);

    // A painter on the current printer for one printout and its copies;
    // null when there is no printer or no PDF file was chosen. The painter
    // prints when its jobs end. naam is the list's own name ("uitslag-A02"),
    // which a PDF file is offered under.
    std::unique_ptr<PagePainter> open(QWidget *parent, const QString &naam);

    // Asks where PDF output goes, offering the list's name (the print
    // services put their file dialog here); without it there is none.
    void setPdfBestandKiezer(std::function<QString(QWidget *, const QString &naam)> kiezer)
    {
        m_pdfKiezer = std::move(kiezer);
    }
    // Replaces the painters made by open (tests record instead of printing).
    void setPainterMaker(std::function<std::unique_ptr<PagePainter>(const PrinterEntry &, QWidget *)> maker)
    {
        m_maker = std::move(maker);
    }

private:
    void leesPrinters() const
    {
        if (m_nogTeLezen)
            leesSysteemprinters();
    }
    void leesSysteemprinters() const;

    mutable bool m_nogTeLezen = false;
    mutable QList<PrinterEntry> m_printers;
    mutable int m_index = -1;
    std::function<QString(QWidget *, const QString &)> m_pdfKiezer;
    std::function<std::unique_ptr<PagePainter>(const PrinterEntry &, QWidget *)> m_maker;
};
