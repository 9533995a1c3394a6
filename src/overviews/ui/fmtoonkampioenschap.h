#pragma once

#include "base/tekstafdruk.h"

#include <QDialog>
#include <QStringList>

class Afdrukdiensten;
class QPlainTextEdit;
class QPushButton;

// "Kampioenschappen": shows a standing as plain fixed-width text, prints it
// on the current printer (the first AantalKopregels lines large, a line
// beginning with "+----" starting a new page) or saves it as a ".txt" file.
class TfmToonKampioenschap : public QDialog
{
    Q_OBJECT
public:
    explicit TfmToonKampioenschap(Afdrukdiensten &diensten, QWidget *parent = nullptr);

    void SetAantalKopregels(int aantal) { m_aantalKopregels = aantal; }
    // The list's own name, which a PDF file of it is offered under.
    void SetNaam(const QString &naam) { m_naam = naam; }
    int GetAantalKopregels() const { return m_aantalKopregels; }
    void SetTekst(const QStringList &regels);
    QStringList Regels() const;

    // One copy as one job on the current printer (StandAfdrukOpmaak).
    void DrukAf(const Regelopmaak &opmaak);
    // Asks for a file name and saves the lines (".txt" added when missing).
    void BewaarAlsTekst();

    QPushButton *bbAfdrukken;
    QPlainTextEdit *RichEdit1;

private:
    void bbAfdrukkenClick();

    Afdrukdiensten &m_diensten;
    int m_aantalKopregels = 0;
    QString m_naam;
};
