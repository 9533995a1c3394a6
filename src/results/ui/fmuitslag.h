#pragma once

#include "base/messages.h"
#include "results/meldingslijst.h"
#include "results/uitslagberekening.h"

#include <QDialog>

struct AppContext;
class Afdrukdiensten;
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
class TfmExtraTekst;
class TfmVluSel;

// The result window: computes the chosen flight each time it is shown and
// shows its ranked result, its error report and, in the modes V and S, the
// prize distribution, the won series and the payment statement; it prints
// or saves the tab in view and edits the flight's extra text. The
// computation itself is UitslagBerekening, the lists UitslagLijst; the
// window reads their results.
class TfmUitslag : public QDialog, private ProgressSink
{
    Q_OBJECT
public:
    TfmUitslag(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent = nullptr);
    ~TfmUitslag() override;

    // The flight that the next showing computes.
    void SetVluchtcode(const QString &code) { m_berekening.SetVluchtcode(code); }
    UitslagBerekening &berekening() { return m_berekening; }
    // The name of a list of the flight shown, as a PDF file of it is offered
    // under: the kind of list and the flight code ("uitslag-A02").
    QString LijstNaam(const QString &soort) const;

    // The window's activation: computes the flight, or lets the user choose
    // one when none is set.
    void FormActivate();
    void SelecteerVlucht();
    void HerberekenUitslag();
    // True once a computation of this showing has ended.
    bool IsBerekend() const { return m_berekend; }
    // "Krant uitslag": the newspaper list in the print preview.
    void bbKranteUitslagClick();
    // "Teletekst uitslag": the teletext list in the print preview.
    void bbTeletekstClick();
    // "Meldingslijst": the report list of the clubs chosen under
    // "Meldingslijst voor" in the print preview; the typed number is
    // written back as the list used it.
    void bbMeldingslijstClick();
    // "Hoklijst controle": the flight's pigeons that are not on their
    // loft list, above the error report of the computation.
    void bbHoklijstControleClick() { ControleerHoklijst(); }
    void ControleerHoklijst();
    // "Allen" hides the number box; another choice shows it and gives it
    // the focus.
    void rgMeldingenVoorClick(int item);

    // "Afdrukken": the printer dialog, then the tab in view printed (every
    // copy a job of its own) or saved as a text file.
    void bbAfdrukkenClick();
    void DrukUitslag(int exemplaren);
    void UitslagNaarBestand();
    // The extra text of the flight in its editor.
    void bbExtraTekstClick();
    TfmExtraTekst &fmExtraTekst();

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
    void done(int result) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void status(const QString &tekst) override;
    void progress(qint64, qint64) override {}
    void bindRaster();
    // The window as it stands with no flight computed.
    void toonGeenUitslag();
    void toonUitkomst();
    // Whether there is something to print: the result table holds a line,
    // or the text tab in view holds more than its headings. When there is
    // not, the user is told so and nothing is opened.
    bool uitslagTeDrukken();
    bool tabbladTeDrukken(QWidget *blad);
    // A poule tab whose list the computation made of its headings alone.
    bool alleenKoppen(const QWidget *blad) const;
    // The text box of a text tab; nullptr for the result's own tab.
    QPlainTextEdit *tekstvakOp(const QWidget *blad) const;
    void FormShow();
    void FormClose();
    // Writes the lines under the chosen name, ".txt" added when missing.
    void slaOp(const QStringList &regels);
    QStringList tekstVan(const QPlainTextEdit *vak) const;

    AppContext &m_ctx;
    Afdrukdiensten &m_diensten;
    UitslagBerekening m_berekening;
    Meldingslijst m_meldingslijst;
    TfmExtraTekst *m_extraTekst = nullptr;
    TabelRaster *m_raster;
    TfmVluSel *m_vluSel = nullptr;
    bool m_berekend = false;
};
