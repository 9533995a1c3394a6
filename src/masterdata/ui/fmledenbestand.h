#pragma once

#include "masterdata/ledenbst.h"

#include <QDialog>
#include <QHash>

#include <functional>

struct AppContext;
class QAction;
class QLineEdit;
class QPushButton;
class QTableView;
class QUrl;
class TabelRaster;
class TfmLedenOnderhoud;
class TfmVerSel;
class TfmZoekLid;

// "Ledenbestand": the members of the current mode in a grid, positioned by
// club and member number, with adding, editing, deleting, the members-list
// mark, the search, the import and export of member records, the member
// printing and the web map. Created once and kept for the run.
class TfmLedenBestand : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLedenBestand(AppContext &context, QWidget *parent = nullptr);

    // Reads the participant records of a clock file into the members table
    // (also called by the clock-file import, without overwriting).
    void ImporteerLeden(const QString &bestand, bool overschrijven);

    // How addresses are opened (replaced in tests).
    void setOpenAdres(std::function<bool(const QUrl &)> open) { m_openAdres = std::move(open); }

    QAction *actie(const QString &naam) const { return m_acties.value(naam); }

    QLineEdit *edVernum;
    QLineEdit *edLidnum;
    QTableView *DBGrid1;
    QPushButton *bbZoeken;
    QPushButton *bbToevoegen;
    QPushButton *bbBewerken;
    QPushButton *bbVerwijderen;
    QPushButton *bbAfdrukken;
    QPushButton *bbGoogle;
    TfmLedenOnderhoud *fmLedenOnderhoud;
    TfmZoekLid *fmZoekLid;
    TfmVerSel *fmVerSel;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bouwMenu(class QMenuBar *balk);
    void koppel();
    void positioneer();
    void KiesVereniging();
    void bbZoekenClick();
    void bbToevoegenClick();
    void BewerkLid();
    void bbVerwijderenClick();
    void mnVerwijderenAlleLedenClick();
    void ZetOpLedenlijst(bool aan);
    void mnImporterenUDPClick();
    void mnExporterenUDPClick();
    void AfdrukkenLeden();
    void bbGoogleClick();

    AppContext &m_ctx;
    Ledenbestand m_engine;
    TabelRaster *m_raster;
    QHash<QString, QAction *> m_acties;
    std::function<bool(const QUrl &)> m_openAdres;
};
