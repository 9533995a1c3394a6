#pragma once

#include "base/lidnummer.h"
#include "loftlists/hoklseri.h"

#include <QDialog>

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class VeldVerlaten;

// "Serie ringnummers toevoegen aan hoklijst": a run of consecutive rings for
// the member shown in the loft-list window. Made once and kept: the country
// keeps its text between showings.
class TfmHoklijstSerie : public QDialog
{
    Q_OBJECT
public:
    explicit TfmHoklijstSerie(AppContext &context, QWidget *parent = nullptr);

    // The member, shown as "club.member", and his name.
    void SetLid(const Lidnummer &lid, const QString &naam);

    QLabel *lbLidnummer;
    QLabel *lbNaam;
    QLineEdit *edDuifJaar1;
    QLineEdit *edDuifRing1;
    QLineEdit *edDuifJaar2;
    QLineEdit *edDuifRing2;
    QLineEdit *edLand;
    QPushButton *bbOK;
    QPushButton *bbAnnuleren;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Lidnummer m_lid;
    bool edDuifJaar1Exit();
    bool edDuifRing1Exit();
    void bbOKClick();

    AppContext &m_ctx;
    HoklijstSerie m_serie;
    VeldVerlaten *m_verlaten;
};
