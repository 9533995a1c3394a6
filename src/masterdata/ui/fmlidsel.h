#pragma once

#include "masterdata/lidsel.h"

#include <QDialog>

struct AppContext;
class QLineEdit;
class QPushButton;
class QTableView;
class TabelRaster;

// The member picker "Zoeken lidnummer": a grid over the members table with
// search-as-you-type on club and member number. OK, Enter or a double click
// takes the member the grid lights; the members table then stands on it
// (GetVernr, GetLidnr read it). Closing the window is the cancel.
//
// A caller may preset the club with SetVereniging (and filter the members
// table to that club itself, removing its filter afterwards).
class TfmLidSel : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLidSel(AppContext &context, QWidget *parent = nullptr);
    ~TfmLidSel() override;

    // Puts a club number into the club field and the member number typed
    // so far into the member field, as a caller does before showing; no
    // check runs on them. The grid then stands on that member, or the first
    // one after it.
    void SetVereniging(const QString &vernr, const QString &lidnr = {});

    QString GetVernr() const { return m_engine.GetVernr(); }
    QString GetLidnr() const { return m_engine.GetLidnr(); }
    // Club and member number together, 8 characters; empty without a row.
    QString GetLidnummer() const { return GetVernr() + GetLidnr(); }

    QLineEdit *edVernum;
    QLineEdit *edLidnum;
    QPushButton *bbOK;
    QTableView *DBGrid1;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edVernumChange();
    void edLidnumChange();

    AppContext &m_ctx;
    LidSelectie m_engine;
    TabelRaster *m_raster;
};
