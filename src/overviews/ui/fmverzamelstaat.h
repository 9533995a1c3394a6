#pragma once

#include "overviews/ui/staatdialoog.h"
#include "overviews/verzamelstaat.h"

#include <functional>
#include <memory>

struct AppContext;
class Afdrukdiensten;
class QCheckBox;
class QModelIndex;
class QPushButton;
class QTableView;
class TabelRaster;
class TfmInkorfLijst;

// "Verzamelstaat": per participant of a flight what he entered at a level
// (pigeons, fly-ins, result lists, poules 1 to 25) with a totals row, in a
// grid that a double click turns into the basketing list on that
// participant, and printed as a landscape table. The form loads the
// flight's stored file at every showing and builds the statement again at
// every level change and click of the fly-in check box.
class TfmVerzamelstaat : public StaatDialoog
{
    Q_OBJECT
public:
    TfmVerzamelstaat(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent = nullptr);
    ~TfmVerzamelstaat() override;

    void SetVluchtcode(const QString &code);
    // False until a flight has been loaded: the level and check-box
    // handlers then only set the check box.
    void SetGeladen(bool geladen) { m_geladen = geladen; }
    // The program's basketing list, which a double click opens (the form
    // makes its own when none is handed over).
    void SetInkorfLijst(std::function<TfmInkorfLijst &()> lijst) { m_inkorfLijst = std::move(lijst); }

    Verzamelstaat &Staat() { return m_staat; }

    QCheckBox *chkInvliegersWeergeven;
    QCheckBox *cbVerLijnen;
    QPushButton *bbAfdrukken;
    QTableView *DBGrid1;

protected:
    void done(int result) override;

private:
    void FormActivate() override;
    void SelecteerVlucht() override;
    void MaakVerzamelstaat();
    void ZetKolommen();
    void cbNiveauChange();
    void DBGrid1DblClick(const QModelIndex &index);
    void bbAfdrukkenClick();
    TfmInkorfLijst &fmInkorfLijst();

    Afdrukdiensten &m_diensten;
    Verzamelstaat m_staat;
    TabelRaster *m_raster;
    bool m_geladen = false;
    std::function<TfmInkorfLijst &()> m_inkorfLijst;
    std::unique_ptr<TfmInkorfLijst> m_eigenInkorfLijst;
};
