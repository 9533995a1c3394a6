#pragma once

#include "entry/inkrflst.h"

#include <QDialog>
#include <QStringList>

#include <array>

struct AppContext;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The participant dialog "Inkorfstaat toevoegen": club and member number of
// a participant and, when one is added to the basketing list, the number
// basketed, the fly-in tick and per level 1 to 14 the participation and
// result ticks, which it remembers for the next participant. It writes
// nothing of the flight; the caller reads its fields after OK.
//
// Modes: 0 adding to the basketing list, 1 changing the number basketed of
// the current participant (tbUDP1), 2 adding to the arrival reports (club
// and member number only).
class TfmOndInko2 : public QDialog
{
    Q_OBJECT
public:
    explicit TfmOndInko2(AppContext &context, QWidget *parent = nullptr);

    void SetModus(int modus) { m_modus = modus; }
    int GetModus() const { return m_modus; }
    // Club and member number as typed, without zeros added.
    QString GetGekozenLidnummer() const;
    // The fields the basketing list reads after OK in mode 0.
    DeelnemerInvoer GetInvoer() const;

    QLineEdit *edVernum;
    QLineEdit *edLidnum;
    QPushButton *bbZoekLid;
    QLineEdit *edVernum2;
    QLineEdit *edLidnum2;
    QLabel *lbAantalDuiven;
    QLineEdit *edAantalDuiven;
    QCheckBox *chkInvliegduiven;
    QGroupBox *GroupBox1;
    std::array<QCheckBox *, 14> chkMee{};
    std::array<QCheckBox *, 14> chkUits{};
    QPushButton *bbOK;
    QPushButton *bbAnnuleren;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void KiesVereniging();
    void KiesLid();
    void edLidnumChange();
    void edLidnumExit();
    void edAantalDuivenChange();
    void chkInvliegduivenClick();
    void LaadKeuzes();
    void BewaarKeuzes();

    AppContext &m_ctx;
    int m_modus = 0;
    QStringList m_verenigingen;
};
