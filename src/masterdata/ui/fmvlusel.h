#pragma once

#include "masterdata/vlusel.h"

#include <QDialog>

struct AppContext;
class QLineEdit;
class QPushButton;
class QTableView;
class TabelRaster;

// The flight selector "Selecteer vluchtcode" that every dialog working on one
// flight shows first. After exec() returned Accepted the three accessors
// describe the same release; whatever the result, the release table is left
// unfiltered on the chosen code and the code is remembered for the next
// showing.
class TfmVluSel : public QDialog
{
    Q_OBJECT
public:
    explicit TfmVluSel(AppContext &context, QWidget *parent = nullptr);

    QString GetVluchtcode() const { return m_selectie.GetVluchtcode(); }
    QString GetLosplaats() const { return m_selectie.GetLosplaats(); }
    QString GetLosdatum() const { return m_selectie.GetLosdatum(); }

    QLineEdit *edVlucode;
    QPushButton *bbOK;
    QTableView *DBGrid1;
    TabelRaster *raster() const { return m_raster; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    void edVlucodeChange(const QString &text);
    void neemRij();
    void bbOKClick();

    AppContext &m_ctx;
    Vluchtselectie m_selectie;
    TabelRaster *m_raster;
};
