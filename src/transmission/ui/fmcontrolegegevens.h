#pragma once

#include "transmission/zenduitslag.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class VeldVerlaten;

// "Controle losdatum en vluchtcode": before a race package is built the
// flight code and the release date that will be sent, with the weekday of
// that date so that a wrong date stands out, and the costs per pigeon and
// per fancier and the number of boxes for the computing office.
class TfmControleGegevens : public QDialog
{
    Q_OBJECT
public:
    explicit TfmControleGegevens(QWidget *parent = nullptr);

    // The values shown at the next showing: the boxes then start at "0000".
    void Toon(const QString &vluchtcode, const QString &losdatum);
    // The three boxes, after OK.
    Kostenopgave GetKosten() const;
    QString GetVluchtcode() const;
    QString GetLosdatum() const;

    QLineEdit *edLosdatum;
    QLineEdit *edDag;
    QLineEdit *edVluchtcode;
    QLineEdit *edKostenDuif;
    QLineEdit *edKostenLiefh;
    QLineEdit *edAantalBoxen;
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Annuleren

private:
    void edLosdatumChange();
    void BitBtn1Click();

    VeldVerlaten *m_verlaten;
};
