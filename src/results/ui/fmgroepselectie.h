#pragma once

#include "results/groepsel.h"

#include <QDialog>

struct AppContext;
class QLabel;
class QPushButton;

// "Groep selectie": copies the current flight of the club into the folder
// of the group of the current mode, with the group's members only. The
// engine is GroepSelectie.
class TfmGroepSelectie : public QDialog
{
    Q_OBJECT
public:
    explicit TfmGroepSelectie(AppContext &context, QWidget *parent = nullptr);

    void SetVluchtcode(const QString &code) { m_selectie.SetVluchtcode(code); }
    // Shows the flight and the group that the selection is for.
    void SetGroep(const QString &letter);
    // The dialog's activation: the group of the current mode.
    void FormActivate();

    QLabel *lbVlucht;
    QLabel *lbGroep;
    QPushButton *bbStartSelectie;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void bbStartSelectieClick();

    AppContext &m_ctx;
    GroepSelectie m_selectie;
};
