#pragma once

#include "base/ui/sharedprinter.h"

#include <QStringList>

#include <functional>
#include <memory>

class Bestandskiezer;
class MessageService;
class PagePainter;
class QPlainTextEdit;
class QWidget;
class TfmAfdrukScherm;
class TfmPrinterInstellingen;
class TfmViewer;

// The printing services of one run: the shared printer object and the three
// shared dialogs over it (printer dialog, print preview, text viewer), each
// made on first use and kept for the whole run, so that their state (the
// printer chosen, a kind's settings) holds between showings. The main window
// owns it and hands it to every dialog that prints.
// The read-only box of fixed-width lines ("RichEdit1") of the print preview
// and the standings: Courier New, no wrapping, always plain text.
QPlainTextEdit *MaakTekstvak(QWidget *parent);
QStringList TekstvakRegels(const QPlainTextEdit *vak);
// The name a PDF file of a list is offered under: the list's own name with
// ".pdf", every character that is no letter, digit, blank, "-" or "_" made
// "_", so that no value in it (a flight code, a championship's name) leads
// out of the folder chosen. Empty for no name.
QString PdfNaam(const QString &naam);

class Afdrukdiensten
{
public:
    // Without a printer object, the system's printers are read. A PDF file
    // for the printer "PDF-bestand" is chosen in the file dialog.
    Afdrukdiensten(MessageService &messages, Bestandskiezer &bestanden, QWidget *parent,
                   std::unique_ptr<SharedPrinter> printer = nullptr);
    ~Afdrukdiensten();

    SharedPrinter &printer() { return *m_printer; }
    TfmPrinterInstellingen &printerInstellingen();
    TfmAfdrukScherm &afdrukScherm();
    TfmViewer &viewer();

    // Prints the lines as a plain text (the first kopregels large and bold)
    // on the current printer, every copy a job of its own; a failure is
    // shown. False when nothing was printed: no copies, no printer, the PDF
    // file not chosen, or a failure. Portrait with 55 lines a page unless
    // told otherwise. naam is the list's own name, which a PDF file is
    // offered under ("uitslag-A02").
    bool DrukTekst(QWidget *parent, const QString &naam, const QStringList &regels, int kopregels, const QString &titel,
                   int exemplaren, bool liggend = false, int regelsPerPagina = 55);
    // The same for any layout: it is run once per copy on the current
    // printer, each run a job of its own, and returns false (the painter's
    // lastError saying why) when its job failed.
    bool Druk(QWidget *parent, const QString &naam, int exemplaren, const std::function<bool(PagePainter &)> &opmaak);

    // Asks for a file name (the save dialog "Opslaan naar bestand") and
    // saves the lines whole, ".txt" added when the name lacks it; then
    // "Opslaan bestand is voltooid" or "Het bestand kon niet worden
    // opgeslagen!". Nothing when no name was chosen.
    void BewaarTekstAls(QWidget *parent, const QStringList &regels);

private:
    MessageService &m_messages;
    Bestandskiezer &m_bestanden;
    QWidget *m_parent;
    std::unique_ptr<SharedPrinter> m_printer;
    std::unique_ptr<TfmPrinterInstellingen> m_printerInstellingen;
    std::unique_ptr<TfmAfdrukScherm> m_afdrukScherm;
    std::unique_ptr<TfmViewer> m_viewer;
};
