#pragma once

#include "masterdata/copyvlu.h"

#include <QDialog>

struct AppContext;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Kopieer vlucht naar nieuwe vluchtcode": copies the flight on which the
// releases table stands to a new code in every data folder that holds it.
// Opened from the main window and from the releases dialog. The way of
// copying and the maximum stay between showings.
class TfmCopieerVlucht : public QDialog
{
    Q_OBJECT
public:
    explicit TfmCopieerVlucht(AppContext &context, QWidget *parent = nullptr);

    // Puts the releases table on the flight; when it has none, the message
    // and the table stays where it was. The dialog copies the row on which
    // the table stands.
    void ZoekVlucht(const QString &vluchtcode);
    // The start button.
    void bbStartCopierenClick();

    QLineEdit *edVluchtcodeTotaal;
    QLineEdit *edLosplaatsTotaal;
    QLineEdit *edDatumTotaal;
    QLineEdit *edVluchtcodeNieuw;
    QLineEdit *edLosplaatsNieuw;
    QLineEdit *edDatumNieuw;
    QRadioButton *rbAlleDuiven;
    QRadioButton *rbMaximumPerLiefhebber;
    QRadioButton *rbHokSelectie;
    QLineEdit *edMaximumPerLiefhebber;
    QComboBox *cbHokSelectie;
    QPushButton *bbStartCopieren;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    AppContext &m_ctx;
    VluchtKopie m_kopie;
    QButtonGroup *rgAantalduiven;
};
