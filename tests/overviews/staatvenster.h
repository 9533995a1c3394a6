#pragma once

#include "base/recordingpainter.h"
#include "base/ui/sharedprinter.h"

#include "modaal.h"

#include <memory>

// What the statement windows' tests share: a printer that records, a PDF
// printer writing to a given file, and waiting for a window to be ready.

inline std::unique_ptr<SharedPrinter> opnemendePrinter(RecordingPainter &rec)
{
    auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{"Kantoor", "", ""}}, 0);
    printer->setPainterMaker(
        [&rec](const PrinterEntry &, QWidget *) { return std::make_unique<RecordingPainterRef>(rec); });
    return printer;
}

// The one printer of a machine without a print system: every printout
// goes to a PDF file picked in the file dialog.
inline std::unique_ptr<SharedPrinter> pdfPrinter()
{
    return std::make_unique<SharedPrinter>(QList<PrinterEntry>{{SharedPrinter::PdfNaam, "", "", true}}, 0);
}

// Runs doe on the next modal dialog of class T once klaar says it is ready.
// Unlike waiting inside opModaal, this never blocks the event loop of a
// dialog that T itself opened: the dialog under test may still be inside a
// nested showing (its flight selector) when T is already the active window.
template <class T>
void opModaalZodra(std::function<bool(T &)> klaar, std::function<void(T &)> doe)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, klaar, doe]() {
        auto *dialoog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialoog || !dialoog->isVisible() || !klaar(*dialoog))
            return;
        timer->stop();
        timer->deleteLater();
        activeer(dialoog);
        doe(*dialoog);
    });
    timer->start();
}
