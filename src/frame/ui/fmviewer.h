#pragma once

#include <QDialog>

class MessageService;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class SharedPrinter;

// The text viewer: shows a text file (error lists, distance maps, send
// reports) as plain text and prints it on a printer chosen in the viewer
// itself. The choice is the current printer of every later printout and is
// remembered in the user's settings ("PrinterIndexViewer").
class TfmViewer : public QDialog
{
    Q_OBJECT
public:
    TfmViewer(SharedPrinter &printer, MessageService &messages, QWidget *parent = nullptr);

    // Replaces the text by the file's lines (Windows-1252). False, with the
    // text emptied, when the file cannot be read.
    bool LaadBestand(const QString &pad);
    void SetTekst(const QStringList &regels);
    QStringList Regels() const;

    // Prints the text once on the current printer.
    void bbPrintenClick();

    QPlainTextEdit *RichEdit1;
    QComboBox *cbPrinters;
    QPushButton *bbPrinten;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cbPrintersChange(int index);

    SharedPrinter &m_printer;
    MessageService &m_messages;
    // The name a PDF file of the text is offered under: that of the file
    // shown.
    QString m_naam;
};
