#pragma once

#include "loftlists/entingenzetten.h"

#include <QDialog>

struct AppContext;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VeldVerlaten;

// "Zetten entingen": one vaccination date for all rings of the member shown
// in the loft-list window. Made once and kept: the tick and the date stay
// between showings.
class TfmEntingenZetten : public QDialog
{
    Q_OBJECT
public:
    explicit TfmEntingenZetten(AppContext &context, QWidget *parent = nullptr);

    // The date of the three edits, normalised; a date when it exists (the
    // message "Ongeldige datum!!!" otherwise). The edits then show the date
    // as it will be stored.
    bool ControleerDatum();
    // The date that OK accepted.
    const Entdatum &GetEntdatum() const { return m_datum; }
    bool IsOverschrijven() const;

    QLabel *lbLidnummer;
    QLabel *lbNaam;
    QCheckBox *chkEntingenOverschrijven;
    QLineEdit *edEntdatum_DD;
    QLineEdit *edEntdatum_MM;
    QLineEdit *edEntdatum_JJJJ;
    QLabel *lbDatum;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BitBtn1Click();

    AppContext &m_ctx;
    Entdatum m_datum;
    VeldVerlaten *m_verlaten;
};
