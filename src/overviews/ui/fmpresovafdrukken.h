#pragma once

#include "overviews/prestaties.h"

#include <QDialog>
#include <QStringList>

struct AppContext;
struct Prestatiebron;
class Afdrukdiensten;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TfmLidSel;

// "Prestatie-overzicht per lid": the performance overview of the member
// typed (club and member number) or chosen in the member picker, shown as
// text, printed or saved. The report is forgotten when the dialog closes.
class TfmPresOvAfdrukken : public QDialog
{
    Q_OBJECT
public:
    TfmPresOvAfdrukken(AppContext &context, Afdrukdiensten &diensten, QWidget *parent = nullptr);
    ~TfmPresOvAfdrukken() override;

    // Before every showing, with where the main window found the merged
    // data: the clubs to choose from (the own club chosen already, unless
    // the mode works for several clubs) and no member yet.
    void OpenPrestaties(const Prestatiebron &bron);

    // The lines of the report on screen; none before a member is chosen.
    const QStringList &Regels() const { return m_regels; }

    TfmLidSel &fmLidSel();

    QComboBox *cbVernr;
    QLineEdit *edLidnum;
    QPushButton *bbZoekLid;
    QLabel *lbNaam;
    QPushButton *bbAfdrukken;
    QCheckBox *chkPrijsPercentages;
    QPlainTextEdit *RichEdit1;

protected:
    void done(int result) override;

private:
    void cbVernrChange();
    void edLidnumChange();
    void bbZoekLidClick();
    void bbAfdrukkenClick();
    void MaakOverzicht();
    void zetLidnummer(const QString &lidnr);

    AppContext &m_ctx;
    Afdrukdiensten &m_diensten;
    PrestatieOverzicht m_overzicht;
    QStringList m_regels;
    bool m_doorProgramma = false; // edLidnum is being set by the dialog itself
    TfmLidSel *m_lidSel = nullptr;
};
