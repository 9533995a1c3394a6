#pragma once

#include "results/uitsgrp.h"

#include <QDialog>

#include <functional>

struct AppContext;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Selecteren en berekenen groepen": makes the copies of the current flight
// for the groups A to D and computes their results in one go, with a log
// line per group; the program is in mode "V" afterwards. The engine is
// GroepenVerwerking.
class TfmUitslagMetGroepen : public QDialog
{
    Q_OBJECT
public:
    // kiesGroep is the main window's mode switch (its mode buttons show the
    // group being done).
    TfmUitslagMetGroepen(AppContext &context, std::function<void(const QString &)> kiesGroep, QWidget *parent = nullptr);

    void SetVluchtcode(const QString &code);
    void FormActivate();
    void bbStartVerwerkenClick();

    QLabel *lbVlucht;
    QPushButton *bbStartVerwerken;
    QPlainTextEdit *RichEdit1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_ctx;
    GroepenVerwerking m_verwerking;
};
