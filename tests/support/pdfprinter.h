#pragma once

#include "base/ui/printerpainter.h"
#include "base/ui/sharedprinter.h"

#include <QPrinter>
#include <QString>

#include <memory>

// Every print of the printer goes to the PDF file pdf, whatever printers
// the machine has, so that a test can read what was printed.
inline void DrukAfNaarPdf(SharedPrinter &printer, const QString &pdf)
{
    printer.setPainterMaker([pdf](const PrinterEntry &, QWidget *) -> std::unique_ptr<PagePainter> {
        auto qprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        qprinter->setOutputFormat(QPrinter::PdfFormat);
        qprinter->setOutputFileName(pdf);
        return std::make_unique<PrinterPainter>(std::move(qprinter));
    });
}
