#pragma once

#include <QDialog>

struct AppContext;
class Afdrukdiensten;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Afstandenkaart per liefhebber": the distances from one member's loft to
// every release site marked for the cards. The member is chosen by club and
// member number (the fourth typed digit looks him up and computes the card)
// or with the member picker.
class TfmAfstandenLiefhebber : public QDialog
{
    Q_OBJECT
public:
    TfmAfstandenLiefhebber(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent = nullptr);

    // Clears the card and fills the club list for the current mode.
    void FormActivate();
    // Computes and shows the card of the member on which the members table
    // stands.
    void BerekenKaart();
    void bbZoekLidClick();
    // Asks for printer and copies (print kind 8) and prints the card.
    void bbAfdrukkenClick();

    QComboBox *cbVernum;
    QLineEdit *edLidnum;
    QPushButton *bbZoekLid;
    QPushButton *bbAfdrukken;
    QPlainTextEdit *RichEdit1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void edLidnumEdited(const QString &tekst);

    AppContext &m_ctx;
    Afdrukdiensten &m_afdrukdiensten;
};
