#pragma once

#include "frame/appcontext.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QStatusBar;

// "Seizoensafsluiting": at the end of a season empties the releases and
// deletes the season's flight files. The check boxes keep the last choice
// while the dialog is kept.
class TfmSeizoensAfsluiting : public QDialog
{
    Q_OBJECT
public:
    explicit TfmSeizoensAfsluiting(AppContext &context, QWidget *parent = nullptr);

    QCheckBox *chkLossingsgegevens;
    QCheckBox *chkVluchten;
    QCheckBox *chkRingenadministratie;
    QPushButton *bbOK;
    QPushButton *bbAnnuleren;
    QStatusBar *StatusBar1;

private:
    void bbOKClick();

    AppContext &m_ctx;
};
