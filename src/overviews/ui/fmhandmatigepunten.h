#pragma once

#include "overviews/handpunten.h"

#include <QDialog>

struct AppContext;
class KlikVeld;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TabelRaster;
class TfmLidSel;
class TfmVluSel;

// "Nieuwe fictieve vluchtcode": the code of a new fictitious flight,
// accepted only when it is a flight code that no release has yet.
class TfmHandmatigePuntenNieuw : public QDialog
{
    Q_OBJECT
public:
    TfmHandmatigePuntenNieuw(HandmatigePunten &punten, QWidget *parent = nullptr);
    // The code as accepted (completed, in capitals).
    QString GetVluchtcode() const { return m_code; }

    QLineEdit *edVluchtcode;
    QPushButton *bbOK;
    QPushButton *bbAnnuleren;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void bbOKClick();

    HandmatigePunten &m_punten;
    QString m_code;
};

// "Handmatig toekennen kampioenspunten": the points of the members in a
// fictitious flight, saved as the flight's member points file. The engine
// is HandmatigePunten.
class TfmHandmatigePunten : public QDialog
{
    Q_OBJECT
public:
    explicit TfmHandmatigePunten(AppContext &context, QWidget *parent = nullptr);
    ~TfmHandmatigePunten() override;

    // Empties the flight's code and description; the main window calls it
    // before every showing.
    void WisVelden();

    HandmatigePunten &punten() { return m_punten; }
    TfmVluSel &fmVluSel();
    TfmLidSel &fmLidSel();
    TfmHandmatigePuntenNieuw &fmHandmatigePuntenNieuw() { return *m_nieuw; }

    KlikVeld *edVluchtcode;
    QLineEdit *edOmschrijving;
    QPushButton *bbSelecteerVlucht;
    QPushButton *bbToevoegen;
    QPushButton *bbLidToevoegen;
    QPushButton *bbLidVerwijderen;
    QPushButton *bbOK;
    QPushButton *bbAnnuleren;
    QPlainTextEdit *Memo1;
    QTableView *DBGrid1;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void SelecteerVlucht();
    void bbToevoegenClick();
    void bbLidToevoegenClick();
    void bbLidVerwijderenClick();
    // False when saving failed (the flight then stays shown).
    bool BewaarPunten();
    void koppel();

    AppContext &m_ctx;
    HandmatigePunten m_punten;
    TabelRaster *m_raster;
    TfmHandmatigePuntenNieuw *m_nieuw;
    TfmVluSel *m_vluSel = nullptr;
    TfmLidSel *m_lidSel = nullptr;
};
