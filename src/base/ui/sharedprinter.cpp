/*
 * Holds a list of printers with one current index and turns the current entry into a painter for a
 * printout. Namen, SetPrinterIndex and open call leesPrinters first, so after default construction
 * the system is queried at first use; a list given to the constructor is used as it is.
 */
#include "base/ui/sharedprinter.h"

#include "base/ui/printerpainter.h"

#include <QPrinter>
#include <QPrinterInfo>

SharedPrinter::SharedPrinter() : m_nogTeLezen(true)
{}

void SharedPrinter::leesSysteemprinters() const
{
    m_nogTeLezen = false;
    const QString standaard = QPrinterInfo::defaultPrinterName();
    const QList<QPrinterInfo> infos = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo &info : infos) {
        // The size before the append is the index this entry gets: 2 after two others.
        if (info.printerName() == standaard)
            m_index = int(m_printers.size());
        m_printers.append({info.printerName(), QString(), info.makeAndModel(), false});
    }
    if (m_printers.isEmpty())
        m_printers.append({PdfNaam, QString(), QString(), true});
    // No name matched the default, so the first entry becomes current.
    if (m_index < 0)
        m_index = 0;
}

SharedPrinter::SharedPrinter(QList<PrinterEntry> printers, int current) : m_printers(std::move(printers))
{
    // An index outside the list leaves m_index at -1, and open then returns null.
    SetPrinterIndex(current);
}

QStringList SharedPrinter::Namen() const
{
    leesPrinters();
    QStringList out;
    for (const PrinterEntry &p : m_printers)
        out.append(p.naam);
    return out;
}

void SharedPrinter::SetPrinterIndex(int index)
{
    leesPrinters();
    if (index >= 0 && index < m_printers.size())
        m_index = index;
}

std::unique_ptr<PagePainter> SharedPrinter::open(QWidget *parent, const QString &naam)
{
    leesPrinters();
    if (m_index < 0 || m_index >= m_printers.size())
        return nullptr;
    const PrinterEntry &entry = m_printers[m_index];
    // With a maker set, no file name is asked, even for a PDF entry.
    if (m_maker)
        return m_maker(entry, parent);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (entry.pdf) {
        const QString pad = m_pdfKiezer ? m_pdfKiezer(parent, naam) : QString();
        if (pad.isEmpty())
            return nullptr;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pad);
    } else {
        printer->setPrinterName(entry.naam);
    }
    printer->setPageSize(QPageSize(QPageSize::A4));
    return std::make_unique<PrinterPainter>(std::move(printer));
}
