#pragma once

#include "entry/duifinvoer.h"
#include "entry/inkrflst.h"
#include "frame/ui/statusvoortgang.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

struct AppContext;
class Afdrukdiensten;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;
class TabelRaster;
class TfmDuifToevoegen;
class TfmKlokkenOnd;
class TfmOndInko2;
class TfmRingSelect;
class TfmVluSel;
class TfmZoekUDP;
class VeldKoppelingen;

// "Inkorflijsten": the basketing list of one flight. It opens the flight
// given by SetVluchtcode (or asks for one), shows the participants with
// their level grid, clocks and pigeons, and saves the flight to its stored
// file when another flight is chosen, before the settlement strip and when
// it closes. The work itself is the engine's (InkorfLijst); the form shows
// it and hands it what is typed.
//
// The form is made once and kept: the participant dialog, the flight and
// the search keep their state between showings.
class TfmInkorfLijst : public QDialog, private UdpBulkLuisteraar
{
    Q_OBJECT
public:
    explicit TfmInkorfLijst(AppContext &context, QWidget *parent = nullptr);
    ~TfmInkorfLijst() override;

    void SetVluchtcode(const QString &code) { m_lijst.SetVluchtcode(code); }
    void SetStartLidnummer(const QString &lidnummer) { m_lijst.SetStartLidnummer(lidnummer); }
    // The flight selector; the form asks it whenever a flight is chosen.
    void SetVluchtKiezer(std::function<std::optional<VluchtKeuze>()> kiezer);
    // The choice of a flight selector shown modally.
    static std::optional<VluchtKeuze> KiesVlucht(TfmVluSel &selector);

    // The print services of the program (printer, printer dialog); the form
    // makes its own when none is handed over.
    void SetAfdrukdiensten(Afdrukdiensten *diensten) { m_afdrukdiensten = diensten; }
    // What the button "Afstandenkaart" shows: the distance map of the open
    // flight (the main window hands it in with the print services).
    void SetAfstandenKaart(std::function<void()> kaart) { m_afstandenKaart = std::move(kaart); }
    void bbAfstandenKaartClick();

    InkorfLijst &Lijst() { return m_lijst; }
    DuifInvoer &Invoer() { return m_invoer; }
    // True once the activation of this showing has run.
    bool IsGeactiveerd() const { return m_geactiveerd; }

    TfmOndInko2 &fmOndInko2();
    TfmZoekUDP &fmZoekUDP();
    TfmKlokkenOnd &fmKlokkenOnd();
    TfmDuifToevoegen &fmDuifToevoegen();
    TfmRingSelect &fmRingSelect();

    void WisselVlucht();
    void ToonDeelnemer();
    void ZetLedenScherm(bool groot);
    // The rubber-ring fields are shown only when they are typed.
    void ToonGummies();

    // Panel1
    QLineEdit *edVlucht;
    QToolButton *bbZoekVlucht;
    QLineEdit *edLiefhebberNaam;
    QCheckBox *chkZondagSpeler;
    QCheckBox *chkInvliegduiven;
    QPushButton *bbAfrekenstrook;
    QPushButton *bbInkorfLijst;
    QPushButton *bbAfstandenKaart;
    QPushButton *bbOK;
    QPushButton *bbBenzing;
    QPushButton *bbTypes;
    QAction *mnTipesLadenVanServer;
    QAction *mnBenzingLadenVanServer;
    // Participant panel
    QWidget *pnLeden;
    QToolButton *bbInkorflijstToevoegen;
    QToolButton *bbInkorflijstVerwijderen;
    QToolButton *bbInkorflijstBewerken;
    QToolButton *bbZoekLidInVlucht;
    QToolButton *bbVergrootScherm;
    QToolButton *bbVerkleinScherm;
    QTableView *DBGrid1;
    // Pages
    QTabWidget *PageControl1;
    QWidget *tbAantallen;
    QTableView *StringGrid1;
    QWidget *tbDuiven;
    QTableView *DBGrid3;
    QPushButton *bbKlokToevoegen;
    QPushButton *bbKlokVerwijderen;
    QWidget *pnDuiven;
    QTableView *DBGrid2;
    QButtonGroup *rgVerkorteRingInvoer;
    QButtonGroup *rgInvoerVelden;
    QCheckBox *chkAankomstdagOverslaan;
    QCheckBox *chkHoklijstControle;
    QCheckBox *chkGummiesInbrengen;
    QGroupBox *GroupBox1;
    QLineEdit *dbeGetekende;
    QLineEdit *dbeGetekendeDuivin;
    QLabel *lbGetekendeDuivin;
    QComboBox *cbKloknummer;
    QLineEdit *dbeAankomsttijd;
    QLineEdit *dbeAankomstdag;
    QButtonGroup *DBRadioGroup1;
    QLineEdit *dbeRingJaar;
    QLineEdit *dbeRingNummer;
    QLabel *DBText1;
    QLineEdit *dbeGummi1;
    QLineEdit *dbeGummi2;
    QLabel *lbGummi1;
    QLabel *lbGummi2;
    QPushButton *bbDuifToevoegen;
    QPushButton *bbDuifVerwijderen;
    QLabel *lbAfstand;
    QLabel *lbSnelheid;
    QLabel *StatusBar1;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BulkBegint() override;
    void BulkKlaar() override;

    void bouwBoven();
    void bouwDeelnemers(QWidget *ouder);
    void bouwPaginas(QWidget *ouder);
    void FormActivate();
    void koppelRasters();
    void ontkoppelRasters();
    void vernieuw();
    void deelnemerGekozen();
    void focusVeranderd(QWidget *oud, QWidget *nieuw);
    void nogNiet(const QString &wat);

    void bbInkorflijstToevoegenClick();
    void bbInkorflijstBewerkenClick();
    void bbInkorflijstVerwijderenClick();
    void bbZoekLidInVluchtClick();
    void bbAfrekenstrookClick();
    void bbKlokToevoegenClick();
    void bbDuifToevoegenClick();
    void StringGrid1Click();

    // The pigeon fields of the group box "Duifgegevens".
    void bouwDuifgegevens(QWidget *ouder);
    void koppelDuifvelden();
    void vulKlokkeuze();
    void toonDuif();
    void duifGewijzigd();
    void toonSnelheid();
    void zetFocus(DuifInvoer::Veld veld, bool later);
    void duifGekozen();
    bool duifveldToets(QObject *veld, int toets);
    void duifveldBinnen(QObject *veld);
    void duifveldVerlaten(QObject *veld);
    void groepBinnen(QWidget *oud, QWidget *nieuw);
    void dbeAankomsttijdEnter();
    void dbeAankomstdagEnter();
    void DBGrid2CellClick();
    void bbKlokVerwijderenClick();
    void bbDuifVerwijderenClick();
    void bbInkorfLijstClick();
    Afdrukdiensten &afdrukdiensten();

    AppContext &m_ctx;
    StatusVoortgang m_zandloper{nullptr};
    InkorfLijst m_lijst;
    DuifInvoer m_invoer;
    VeldKoppelingen *m_duifvelden = nullptr;
    Afdrukdiensten *m_afdrukdiensten = nullptr;
    std::unique_ptr<Afdrukdiensten> m_eigenAfdrukdiensten;
    TabelRaster *m_deelnemers;
    TabelRaster *m_klokken;
    TabelRaster *m_duiven;
    bool m_gekoppeld = false;
    bool m_geactiveerd = false;
    bool m_bewaren = false;
    bool m_groot = false;
    // Set while the form moves the participant list itself, so that the
    // move does not show the participant a second time.
    bool m_onderdrukDeelnemerWissel = false;
    TfmVluSel *m_fmVluSel = nullptr;
    std::unique_ptr<TfmOndInko2> m_fmOndInko2;
    std::unique_ptr<TfmZoekUDP> m_fmZoekUDP;
    std::unique_ptr<TfmKlokkenOnd> m_fmKlokkenOnd;
    std::unique_ptr<TfmDuifToevoegen> m_fmDuifToevoegen;
    std::unique_ptr<TfmRingSelect> m_fmRingSelect;
    std::function<void()> m_afstandenKaart;
};
