#pragma once

#include <QDialog>
#include <QStringList>

class MessageService;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Extra tekst onder uitslag": the editor of the text that is printed under
// a flight's result lists. OK writes the text to the file the editor was
// loaded from (an empty text gives an empty file); closing it otherwise
// keeps the file as it was.
class TfmExtraTekst : public QDialog
{
    Q_OBJECT
public:
    explicit TfmExtraTekst(MessageService &messages, QWidget *parent = nullptr);

    // Empties the editor and loads the file when it exists; the path is the
    // file OK writes.
    void LaadTekstBestand(const QString &pad);
    // The lines as the editor holds them.
    QStringList Regels() const;

    QLabel *lbBestandsnaam;
    QPlainTextEdit *RichEdit1;
    QPushButton *BitBtn1;

private:
    void BitBtn1Click();

    MessageService &m_messages;
};
