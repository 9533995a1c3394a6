#pragma once

#include "masterdata/lidnrwyz.h"

#include <QDialog>

struct AppContext;
class QLineEdit;
class QPushButton;
class TfmVerSel;

// "Lidnummer wijzigingen": a new key for the member being edited. Only the
// edit buffer of the members table changes; the member edit dialog stores
// or drops it.
class TfmLidnummerWijzigingen : public QDialog
{
    Q_OBJECT
public:
    TfmLidnummerWijzigingen(AppContext &context, TfmVerSel &verSel, QWidget *parent = nullptr);

    QLineEdit *edVernrOud;
    QLineEdit *edLidnrOud;
    QLineEdit *edVernrNieuw;
    QLineEdit *edLidnrNieuw;
    QPushButton *bbOK;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void KiesVereniging();
    void edLidnrNieuwChange();
    void bbOKClick();

    AppContext &m_ctx;
    TfmVerSel &m_verSel;
    LidnummerWijziging m_engine;
};
