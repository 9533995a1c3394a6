#pragma once

#include "base/tekstafdruk.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class Afdrukdiensten;
class MessageService;
class QPlainTextEdit;
class QPushButton;

// "Kampioenschappen": shows a standing as plain fixed-width text, prints it
// on the current printer (the first AantalKopregels lines large, a line
// beginning with "+----" starting a new page) or saves it as a ".txt" file.
class TfmToonKampioenschap : public QDialog
{
    Q_OBJECT
public:
    TfmToonKampioenschap(Afdrukdiensten &diensten, MessageService &messages, QWidget *parent = nullptr);

    void SetAantalKopregels(int aantal) { m_aantalKopregels = aantal; }
    int GetAantalKopregels() const { return m_aantalKopregels; }
    void SetTekst(const QStringList &regels);
    QStringList Regels() const;

    // One copy as one job on the current printer (StandAfdrukOpmaak).
    void DrukAf(const Regelopmaak &opmaak);
    // Asks for a file name and saves the lines (".txt" added when missing).
    void BewaarAlsTekst();

    // The save dialog; replaced in tests.
    void setBestandKiezer(std::function<QString(QWidget *)> kiezer) { m_bestandKiezer = std::move(kiezer); }

    QPushButton *bbAfdrukken;
    QPlainTextEdit *RichEdit1;

private:
    void bbAfdrukkenClick();

    Afdrukdiensten &m_diensten;
    MessageService &m_messages;
    int m_aantalKopregels = 0;
    std::function<QString(QWidget *)> m_bestandKiezer;
};
