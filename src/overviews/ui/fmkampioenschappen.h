#pragma once

#include "overviews/kampioenschappen.h"
#include "overviews/kampstand.h"

#include <QDialog>

#include <functional>
#include <optional>

struct AppContext;
class Afdrukdiensten;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TabelRaster;
class TfmJaarlingen;
class TfmKampioenschapToevoegen;
class TfmKampioenschappenSamentellen;
class TfmToonKampioenschap;
class TfmVluSel;
class VeldKoppelingen;

// "Kampioenschappen": the championships of the current mode with their
// flights and title lines, and the buttons that compute their standings.
// Made once and kept: the points prefix, the pigeon filters, the yearling
// digit and the small dialogs keep their state for the whole run. The main
// window calls SetGroep before every showing.
class TfmKampioenschappen : public QDialog
{
    Q_OBJECT
public:
    TfmKampioenschappen(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent = nullptr);
    ~TfmKampioenschappen() override;

    void SetGroep(const QString &letter);

    Kampioenschapsstanden &standen() { return m_standen; }
    TfmToonKampioenschap &fmToonKampioenschap() { return *m_toon; }
    TfmKampioenschapToevoegen &fmKampioenschapToevoegen() { return *m_toevoegen; }
    TfmJaarlingen &fmJaarlingen() { return *m_jaarlingen; }
    TfmKampioenschappenSamentellen &fmKampioenschappenSamentellen() { return *m_samentellen; }
    // The flight selector of "Vlucht toevoegen", made on first use.
    TfmVluSel &fmVluSel();

    QTableView *DBGrid1;
    QLineEdit *dbeKampioenschap;
    QPushButton *bbKampioenschapToevoegen;
    QPushButton *bbKampioenschapVerwijderen;
    QTableView *DBGrid2;
    QPushButton *bbVluchtToevoegen;
    QPushButton *bbVluchtVerwijderen;
    QGroupBox *grbKampioenschap;
    QLineEdit *dbtKopregel1;
    QLineEdit *dbtKopregel2;
    QLineEdit *dbtAantalVervallen;
    QCheckBox *chkDuifkZonderSlechtste;
    QPushButton *bbOnaangewezen;
    QPushButton *bbAangewezen;
    QPushButton *bbOnaanAangew;
    QPushButton *bbKeizer;
    QPushButton *bbPerHok;
    QPushButton *bbDuifkampioenschap;
    QPushButton *bbJaarlingenkampioenschap;
    QPushButton *bbGemarkeerdeDuiven;
    QPushButton *bbTourenSamentellen;
    QCheckBox *chkKolomPerVlucht;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void koppelRasters();
    void ontkoppelRasters();
    void toonHuidig();
    void ZetKnoppen();
    void bbKampioenschapToevoegenClick();
    void bbKampioenschapVerwijderenClick();
    void bbVluchtToevoegenClick();
    void bbVluchtVerwijderenClick();
    void bbTourenSamentellenCick();
    // Computes a standing of the current championship and shows it.
    void toonStand(const std::function<std::optional<QStringList>(const Kampioenschap &)> &bereken);
    void toon(const QStringList &tekst);
    void zetOpties();

    AppContext &m_ctx;
    Kampioenschapbeheer m_beheer;
    Kampioenschapsstanden m_standen;
    TabelRaster *m_raster1;
    TabelRaster *m_raster2;
    VeldKoppelingen *m_velden;
    TfmToonKampioenschap *m_toon;
    TfmKampioenschapToevoegen *m_toevoegen;
    TfmJaarlingen *m_jaarlingen;
    TfmKampioenschappenSamentellen *m_samentellen;
    TfmVluSel *m_vluSel = nullptr;
};
