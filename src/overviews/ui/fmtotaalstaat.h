#pragma once

#include "overviews/totaalstaat.h"
#include "overviews/ui/staatdialoog.h"

#include <memory>

struct AppContext;
struct TotaalStaatVoorbereiding;
class Afdrukdiensten;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TfmLidSel;

// The financial statements of a flight ("Totaalstaat per niveau", "alle
// niveau's", "per lid", "ZLU") as fixed-width text, printed on the current
// printer or saved. The form loads the flight's stored file afresh at every
// showing; the statement is built again by a level change, the split check
// box, a new flight and, per member, the member choice. The computing is
// the engine's (TotaalStaat).
//
// Made once and kept for the run: the strip layout is remembered between
// runs in the user's settings.
class TfmTotaalStaat1 : public StaatDialoog
{
    Q_OBJECT
public:
    TfmTotaalStaat1(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent = nullptr);
    ~TfmTotaalStaat1() override;

    // ----- what the openers set before showing -----
    void SetSoortStaat(int soort) { m_soortStaat = soort; }
    int GetSoortStaat() const { return m_soortStaat; }
    void SetActief(bool actief) { m_actief = actief; }
    void SetAfrekenstrook(bool aan) { m_afrekenstrook = aan; }
    void SetVluchtcode(const QString &code);
    // The club numbers: the own club (selected) in V and A to D, the mode's
    // list (none selected) in N, Z and S.
    void VulVerenigingen();
    // An item of "Financiële overzichten", prepared in its order.
    void Bereid(const TotaalStaatVoorbereiding &voorbereiding);
    // The basketing list's "Afrekenstrook": the statement per member of the
    // participant, his club the only club to choose.
    void BereidAfrekenstrook(const QString &vluchtcode, const QString &lidnummer);

    TotaalStaat &Staat() { return m_staat; }
    // The lines of the text box.
    QStringList Regels() const;

    QPushButton *bbAfdrukken;
    QLabel *lbLidnummer;
    QComboBox *cbVernr;
    QLineEdit *edLidnum;
    QPushButton *bbZoekLid;
    QGroupBox *rgAfdrukLayout;
    QRadioButton *rbLiggend;
    QRadioButton *rbStaand;
    QCheckBox *chkPerVereniging;
    QPlainTextEdit *RichEdit1;

protected:
    void done(int result) override;

private:
    void FormActivate() override;
    void SelecteerVlucht() override;
    bool laadGekozenVlucht();
    void BerekenStaat();
    void StaatPerLid();
    void toon(const QStringList &regels);
    void edLidnumChange(const QString &tekst);
    void cbVernrChange();
    void bbZoekLidClick();
    void bbAfdrukkenClick();
    void drukAfrekenstroken(int exemplaren);
    // The kind of list with the flight code, which a PDF file is offered
    // under ("totaalstaat-A02").
    QString lijstNaam(const QString &soort) const;
    int afdrukLayout() const;
    TfmLidSel &fmLidSel();

    Afdrukdiensten &m_diensten;
    TotaalStaat m_staat;
    int m_soortStaat = 1;
    bool m_actief = false;
    bool m_afrekenstrook = false;
    TfmLidSel *m_lidSel = nullptr;
};
