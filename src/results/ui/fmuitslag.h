#pragma once

#include "base/messages.h"
#include "results/uitslagberekening.h"

#include <QDialog>

#include <functional>


struct AppContext;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class TabelRaster;
class TfmVluSel;

// The result window: computes the chosen flight each time it is shown and
// shows its ranked result and its error report. The computation itself is
// UitslagBerekening; the window reads its results.
class TfmUitslag : public QDialog, private ProgressSink
{
    Q_OBJECT
public:
    explicit TfmUitslag(AppContext &context, QWidget *parent = nullptr);
    ~TfmUitslag() override;

    // The flight that the next showing computes.
    void SetVluchtcode(const QString &code) { m_berekening.SetVluchtcode(code); }
    UitslagBerekening &berekening() { return m_berekening; }

    // The window's activation: computes the flight, or lets the user choose
    // one when none is set.
    void FormActivate();
    void SelecteerVlucht();
    void HerberekenUitslag();
    // True once a computation of this showing has ended.
    bool IsBerekend() const { return m_berekend; }
    // What the button "Krant uitslag" shows: the newspaper list (the main
    // window hands it in with the print services).
    void SetKrantUitslag(std::function<void()> krant) { m_krantUitslag = std::move(krant); }
    void bbKranteUitslagClick();

    QLineEdit *edVlucht;
    QPushButton *bbSelecteerVlucht;
    QPushButton *bbAfdrukken;
    QLineEdit *edAantalDeelnemers;
    QLineEdit *edAantalDuiven;
    QPushButton *bbKranteUitslag;
    QPushButton *bbExtraTekst;
    QCheckBox *chkExtraTekstAfdrukken;
    QPushButton *bbTeletekst;
    QPushButton *bbHoklijstControle;
    QPushButton *bbMeldingslijst;
    QButtonGroup *rgMeldingenVoor;
    QLineEdit *edAfdelSectorNr;
    QTabWidget *PageControl1;
    QWidget *tbUitslag;
    QWidget *tbFouten;
    QWidget *tbPrijsverdeling;
    QWidget *tbSeries;
    QWidget *tbBetaalstaat;
    QTableView *DBGrid1;
    QStatusBar *StatusBar1;
    QPlainTextEdit *RichEdit1;
    QPlainTextEdit *richedPrijsverdeling;
    QPlainTextEdit *richedSeries;
    QPlainTextEdit *richedBetaalstaat;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void status(const QString &tekst) override;
    void progress(qint64, qint64) override {}
    void bindRaster();
    void toonUitkomst();
    void nogNiet(const QString &onderdeel);

    AppContext &m_ctx;
    UitslagBerekening m_berekening;
    TabelRaster *m_raster;
    TfmVluSel *m_vluSel = nullptr;
    bool m_berekend = false;
    std::function<void()> m_krantUitslag;
};
