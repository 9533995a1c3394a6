#pragma once

#include <QDialog>

class Afdrukdiensten;
class QPlainTextEdit;
class QPushButton;

// The print preview: shows a prepared text read-only (always as plain
// text), prints it with its first lines as heading lines, or saves it as a
// ".txt" file. Callers fill RichEdit1, set the heading lines and the job
// title, and show it.
class TfmAfdrukScherm : public QDialog
{
    Q_OBJECT
public:
    explicit TfmAfdrukScherm(Afdrukdiensten &diensten, QWidget *parent = nullptr);

    void SetKopRegels(int aantal) { m_kopRegels = aantal; }
    void SetAfdrukTitel(const QString &titel) { m_titel = titel; }
    // The list's own name, which a PDF file of it is offered under.
    void SetNaam(const QString &naam) { m_naam = naam; }
    void SetTekst(const QStringList &regels);
    QStringList Regels() const;

    // Prints the lines once, as one job on the current printer.
    void AfdrukkenTekst();
    // Asks for a file name and saves the lines (".txt" added when missing).
    void OpslaanTekst();

    QPushButton *bbAfdrukken;
    QPlainTextEdit *RichEdit1;

private:
    void bbAfdrukkenClick();

    Afdrukdiensten &m_diensten;
    int m_kopRegels = 0;
    QString m_titel;
    QString m_naam;
};
