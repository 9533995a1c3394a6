#pragma once

#include "masterdata/verenig.h"

#include <QDialog>

struct AppContext;
class QAction;
class QLineEdit;
class QPushButton;
class QTableView;
class TabelRaster;
class TfmVerSel;

// "Verenigingen": the clubs of the modes N, Z and S with their name, place
// and organisation. Every close writes the mode's "Veren.cfg".
class TfmVerenigingen : public QDialog
{
    Q_OBJECT
public:
    explicit TfmVerenigingen(AppContext &context, QWidget *parent = nullptr);

    QTableView *DBGrid1;
    QLineEdit *DBEdit1;
    QLineEdit *DBEdit2;
    QLineEdit *DBEdit3;
    QLineEdit *DBEdit4;
    QPushButton *BitBtn1;
    QPushButton *bbToevoegen;
    QPushButton *bbVerwijderen;
    QAction *mnImporterenVerenigingen;
    TfmVerSel *fmVerSel;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void koppel();
    void laad();
    bool bewaar();
    void bbToevoegenClick();
    void bbVerwijderenClick();
    void mnImporterenVerenigingenClick();

    AppContext &m_ctx;
    Verenigingen m_engine;
    TabelRaster *m_raster;
    QString m_geladen; // the club whose fields the edits show
};
