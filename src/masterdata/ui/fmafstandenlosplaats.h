#pragma once

#include <QDialog>

#include <functional>

struct AppContext;
class Afdrukdiensten;
class CalculatorClient;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

// "Afstandenkaart per losplaats": the distances from one release site to
// every member's loft, computed by the calculator, shown and printed. The
// card stays in view between openings until another site is picked or a
// new card is computed.
class TfmAfstandenLosplaats : public QDialog
{
    Q_OBJECT
public:
    TfmAfstandenLosplaats(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent = nullptr);

    // Fills the site list (key order) and selects the first site.
    void FormActivate();
    // Positions the sites table on the chosen site and computes its card;
    // nothing without a site.
    void BerekenGekozenLosplaats();
    // Computes and shows the card of the site on which the sites table stands.
    void BerekenKaart();
    // Asks for printer and copies (print kind 7) and prints the card.
    void bbAfdrukkenClick();

    QComboBox *cbLosplaats;
    QPushButton *bbBereken;
    QPushButton *bbAfdrukken;
    QPlainTextEdit *RichEdit1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_ctx;
    Afdrukdiensten &m_afdrukdiensten;
};

// The card view of both distance cards: read-only plain text in a fixed
// pitch font, always with a vertical scroll bar, no wrapping.
QPlainTextEdit *maakKaartVenster(QWidget *parent);
// Prints the card view's lines after the printer dialog of the given kind;
// the first kopregels lines large and bold, every copy its own job.
void drukKaartAf(Afdrukdiensten &afdrukdiensten, QWidget *parent, const QString &naam, QPlainTextEdit *kaart, int soort,
                 int kopregels);
// Runs one computation of a card with the calculator client of the program
// folder under the hourglass. When the calculator gives no answers the card
// view is emptied and the reason shown; false then.
bool rekenKaart(AppContext &context, QPlainTextEdit *kaart, const std::function<void(CalculatorClient &)> &reken);
