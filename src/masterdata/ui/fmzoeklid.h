#pragma once

#include "masterdata/zoeklid.h"

#include <QDialog>

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TabelRaster;

// "Zoeken liefhebber": finds members by parts of name, address, postcode,
// place and club number, marks them in the members table and shows those
// found. After OK GetLidnummer gives the chosen member. Created once and
// kept: the fields, the chosen member and the last search last between
// showings.
class TfmZoekLid : public QDialog
{
    Q_OBJECT
public:
    explicit TfmZoekLid(AppContext &context, QWidget *parent = nullptr);

    QString GetLidnummer() const { return m_lidnummer; }

    QLineEdit *edVernr;
    QLineEdit *edNaam;
    QLineEdit *edAdres;
    QLineEdit *edPostcode;
    QLineEdit *edWoonplaats;
    QPushButton *bbStartZoeken;
    QTableView *DBGrid1;
    QLabel *StatusBar1[4];

    void ZoekLeden();
    void KiesLid();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void koppel();

    AppContext &m_ctx;
    LedenZoeker m_engine;
    TabelRaster *m_raster;
    QString m_lidnummer;
};
