#pragma once

#include <QDialog>

#include <initializer_list>

struct AppContext;
class KlikVeld;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QStatusBar;
class TfmVluSel;

// What the two statement forms of a flight share: the top row with the
// flight box (a click chooses the flight, as its button does) and the level
// list, the status bar, the flight selector, and an activation that runs at
// every showing once the form is on the screen (it may show the flight
// selector itself).
class StaatDialoog : public QDialog
{
    Q_OBJECT
public:
    KlikVeld *edVlucht;
    QPushButton *bbSelecteerVlucht;
    QComboBox *cbNiveau;
    QStatusBar *StatusBar1;

protected:
    StaatDialoog(AppContext &context, const QString &naam, const QString &titel, QWidget *parent);

    // The form's own controls go into the top row, then the body below it.
    void voegToe(std::initializer_list<QWidget *> bediening);
    void maakAf(QWidget *inhoud);

    virtual void FormActivate() = 0;
    virtual void SelecteerVlucht() = 0;
    void status(const QString &tekst);
    TfmVluSel &fmVluSel();

    void showEvent(QShowEvent *event) override;
    void done(int result) override;

    AppContext &m_ctx;

private:
    QHBoxLayout *m_paneel;
    bool m_activatieGepland = false;
    TfmVluSel *m_vluSel = nullptr;
};
