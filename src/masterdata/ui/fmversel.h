#pragma once

#include "masterdata/versel.h"

#include <QDialog>

struct AppContext;
class QLineEdit;
class QPushButton;
class QTableView;
class TabelRaster;

// The club picker "Vereniging": a grid over "~VerSel.db", which the caller
// has filled (VerSelectie::Vul), with search-as-you-type on the number.
// After OK the table stands on the chosen club (GetVernum reads it; empty
// for an empty table). It has no close box: it is left through OK or a
// double click, or Escape, which is the cancel.
class TfmVerSel : public QDialog
{
    Q_OBJECT
public:
    explicit TfmVerSel(AppContext &context, QWidget *parent = nullptr);
    ~TfmVerSel() override;

    QString GetVernum() const { return m_engine.GetVernum(); }

    QLineEdit *edVernum;
    QTableView *DBGrid1;
    QPushButton *BitBtn1;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void edVernumChange();

    AppContext &m_ctx;
    VerSelectie m_engine;
    TabelRaster *m_raster;
};
