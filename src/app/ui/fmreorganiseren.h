#pragma once

#include "frame/appcontext.h"

#include <QDialog>

class QPushButton;
class QStatusBar;

// "Indexeren bestanden": rebuilds the indexes of the lasting tables of "Data"
// and of every mode folder.
class TfmReorganiseren : public QDialog
{
    Q_OBJECT
public:
    explicit TfmReorganiseren(AppContext &context, QWidget *parent = nullptr);

    QPushButton *bbStartReoganiseren;
    QStatusBar *StatusBar1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void bbStartReoganiserenClick();

    AppContext &m_ctx;
};
