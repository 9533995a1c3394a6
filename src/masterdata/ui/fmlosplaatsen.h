#pragma once

#include "masterdata/ondlospl.h"

#include <QDialog>

#include <functional>

struct AppContext;
class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QUrl;
class QTableView;
class TabelRaster;
class VeldKoppelingen;
class VeldVerlaten;

// The add/edit dialog "Losplaats" of one release site. It works on the
// current row of the site table: mode 0 inserts a new site, mode 1 edits the
// current one. It is left only through OK (which posts) and Annuleren.
class TfmLosplaatsenOnd : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLosplaatsenOnd(AppContext &context, QWidget *parent = nullptr);

    // 0 add, 1 edit; called before every showing.
    void SetModus(int modus) { m_modus = modus; }

    QLineEdit *DBEdit1; // name
    QLineEdit *DBEdit4; // code
    QLineEdit *DBEdit2; // latitude
    QLineEdit *DBEdit5; // sign of the longitude
    QPushButton *bbPlusMin;
    QLineEdit *DBEdit3; // longitude
    QCheckBox *DBCheckBox1;
    QPushButton *bbOK;
    QPushButton *bbAnnuleren;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void bbPlusMinClick();
    void bbOKClick();
    bool DBEdit2Exit();
    bool DBEdit3Exit();
    bool DBEdit4Exit();

    AppContext &m_ctx;
    Losplaatsenbeheer m_beheer;
    VeldKoppelingen *m_velden;
    VeldVerlaten *m_verlaten;
    int m_modus = 0;
};

// The release-site list "Losplaatsen": adding, editing and deleting sites,
// deleting all, the distance-card mark for all, and the ".LP" import.
class TfmLosplaatsen : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLosplaatsen(AppContext &context, QWidget *parent = nullptr);

    // Opens a web address in the desktop's browser; false when nothing could
    // open it (replaced in tests).
    void setOpenAdres(std::function<bool(const QUrl &)> open) { m_openAdres = std::move(open); }

    QTableView *DBGrid1;
    TabelRaster *raster() const { return m_raster; }
    QPushButton *bbToevoegen;
    QPushButton *bbVerwijderen;
    QPushButton *bbGoogle;
    QPushButton *bbOK;
    QPushButton *bbAnnuleren;
    QAction *mnImporterenLosplaatsen;
    QAction *mnVerwijderLosplaatsen;
    QAction *mnAfstandenkaartenAan;
    QAction *mnAfstandenkaartenUit;
    TfmLosplaatsenOnd *fmLosplaatsenOnd;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void bbToevoegenClick();
    void DBGrid1DblClick();
    void bbVerwijderenClick();
    void mnVerwijderLosplaatsenClick();
    void mnImporterenLosplaatsenClick();
    void zetOpAfstandenkaart(bool waarde);
    void bbGoogleClick();

    AppContext &m_ctx;
    Losplaatsenbeheer m_beheer;
    TabelRaster *m_raster;
    std::function<bool(const QUrl &)> m_openAdres;
};
