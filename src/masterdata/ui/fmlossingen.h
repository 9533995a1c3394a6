#pragma once

#include "masterdata/losbst.h"
#include "masterdata/ui/fmlosplaatsen.h"

#include <QDialog>

#include <functional>

struct AppContext;
class QAction;
class QPushButton;
class QTableView;
class TabelRaster;
class TfmLossingOnd;

// The release list "Lossingen": adding, editing and deleting releases, the
// release import from a clock file, and the copy of a flight to another
// code. When it closes the release table stands on the row the user left it
// on, which the main window makes its current flight.
class TfmLossingen : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLossingen(AppContext &context, QWidget *parent = nullptr);

    // The release import of a clock file (variant 1 for the clock-file
    // import dialog, any other value for the menu's).
    void ImporteerLossing(const QString &bestand, int variant) { m_beheer.ImporteerLossing(bestand, variant); }

    // Copies the flight of the given code to another code.
    void setKopieerVlucht(std::function<void(const QString &vluchtcode)> kopieer) { m_kopieer = std::move(kopieer); }

    QTableView *DBGrid1;
    TabelRaster *raster() const { return m_raster; }
    QPushButton *bbToevoegen;
    QPushButton *bbVerwijderen;
    QPushButton *bbBewerken;
    QAction *mnImporterenUDP;
    QAction *mnCopieerVlucht;
    QAction *mnAfsluiten;
    TfmLossingOnd *fmLossingOnd;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void bbToevoegenClick();
    void bbBewerkenClick();
    void bbVerwijderenClick();
    void mnImporterenUDPClick();
    void mnCopieerVluchtClick();

    AppContext &m_ctx;
    Lossingenbeheer m_beheer;
    TabelRaster *m_raster;
    std::function<void(const QString &)> m_kopieer;
};
