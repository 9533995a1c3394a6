#pragma once

#include "entry/ondklok.h"

#include <QDialog>

struct AppContext;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Aan- en afslag klok": one clock of the current participant of the
// basketing list, with the master clock's set and unset moments offered
// from the release and the participant's unset time typed. After storing
// the clock its deviation is checked. OK closes the dialog also when the
// clock was refused.
class TfmKlokkenOnd : public QDialog
{
    Q_OBJECT
public:
    explicit TfmKlokkenOnd(AppContext &context, QWidget *parent = nullptr);

    void ResetKloktype();
    void SetKloknummer(int nummer);
    void SetVluchtcode(const QString &code) { m_vluchtcode = code; }

    QLineEdit *edKloknummer;
    QComboBox *cbxMKAanslag;
    QComboBox *cbxMKAfslag;
    QLineEdit *mskLKAfslag;
    QButtonGroup *rgKloktype;
    QPushButton *bbOK;
    QPushButton *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void ZetAfslagtijdLiefhebber();
    void VoegKlokToe();

    KlokInvoer m_klok;
    QString m_vluchtcode;
};
