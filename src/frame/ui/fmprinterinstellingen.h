#pragma once

#include <QDialog>

#include <memory>

class MessageService;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class SharedPrinter;
class TPrinterFiltering;

// The printer dialog "Afdrukken": printer, copies and, by the kind of list,
// font size, orientation, bold type and output to a file. It prints nothing:
// a printing caller calls SetAfdrukSoort, shows it, and on OK reads the
// controls its kind shows. The printer picked here becomes the current
// printer of every later printout. The dialog is made once and keeps its
// state between showings.
class TfmPrinterInstellingen : public QDialog
{
    Q_OBJECT
public:
    TfmPrinterInstellingen(SharedPrinter &printer, MessageService &messages, QWidget *parent = nullptr);
    ~TfmPrinterInstellingen() override;

    // Kinds 1 to 10: 1 result list, 2 championship standing, 3 basketing
    // and arrival list, 4 collection statement, 5 and 6 financial
    // statements without and with a file option, 7 and 8 the distance cards,
    // 9 performance overview, 10 consignment note. Any other kind leaves the
    // reset state (printer and copies only).
    void SetAfdrukSoort(int soort);

    // What the caller reads after OK.
    int GetAantal() const;
    int GetLetterGrootte() const;
    int GetAfdrukstand() const; // 0 portrait, 1 landscape
    bool IsVet() const;
    bool IsNaarBestand() const;

    QComboBox *cbPrinters;
    QSpinBox *edAantal;
    QLabel *lbLettergrootte;
    QSpinBox *edLetterGrootte;
    QGroupBox *rgAfdrukstand;
    QRadioButton *rbStaand;
    QRadioButton *rbLiggend;
    QCheckBox *chkTekenstijlVet;
    QCheckBox *chkNaarBestand;
    QPushButton *bbOK;
    QPushButton *bbAnnuleren;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cbPrintersChange(int positie);

    SharedPrinter &m_printer;
    std::unique_ptr<TPrinterFiltering> m_filter;
    int m_standaardLettergrootte = 10;
};
