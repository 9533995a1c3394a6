#pragma once

#include "base/ui/sharedprinter.h"

#include <QStringList>

#include <memory>

class MessageService;
class QWidget;
class TfmAfdrukScherm;
class TfmPrinterInstellingen;
class TfmViewer;

// The printing services of one run: the shared printer object and the three
// shared dialogs over it (printer dialog, print preview, text viewer), each
// made on first use and kept for the whole run, so that their state (the
// printer chosen, a kind's settings) holds between showings. The main window
// owns it and hands it to every dialog that prints.
class Afdrukdiensten
{
public:
    // Without a printer object, the system's printers are read.
    Afdrukdiensten(MessageService &messages, QWidget *parent, std::unique_ptr<SharedPrinter> printer = nullptr);
    ~Afdrukdiensten();

    SharedPrinter &printer() { return *m_printer; }
    TfmPrinterInstellingen &printerInstellingen();
    TfmAfdrukScherm &afdrukScherm();
    TfmViewer &viewer();

    // Prints the lines as a plain text (the first kopregels large and bold)
    // on the current printer, every copy a job of its own; a failure is
    // shown. False when nothing was printed: no copies, no printer, the PDF
    // file not chosen, or a failure. Portrait with 55 lines a page unless
    // told otherwise.
    bool DrukTekst(QWidget *parent, const QStringList &regels, int kopregels, const QString &titel, int exemplaren,
                   bool liggend = false, int regelsPerPagina = 55);

private:
    MessageService &m_messages;
    QWidget *m_parent;
    std::unique_ptr<SharedPrinter> m_printer;
    std::unique_ptr<TfmPrinterInstellingen> m_printerInstellingen;
    std::unique_ptr<TfmAfdrukScherm> m_afdrukScherm;
    std::unique_ptr<TfmViewer> m_viewer;
};
