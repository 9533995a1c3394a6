#pragma once

#include "app/hoofdbediening.h"
#include "frame/appcontext.h"
#include "overviews/hoofdcommandos.h"
#include "udp/vluchtexport.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>

class Afdrukdiensten;
class TfmAfstandenLiefhebber;
class TfmAfstandenLosplaats;
class TfmCopieerVlucht;
class TfmSplitsVlucht;
class TfmInkorfLijst;
class TfmVrachtbrieven;
class TfmZendUitslag;
class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class TfmLeesUDP;
class TfmLosplaatsen;
class TfmLossingen;
class TfmMeldingen;
class TfmVluSel;
class TfmLedenBestand;
class TfmHerrekenVluchten;
class TfmHoklijstenOnderhoud;
class HoklijstUploader;
class TfmUitslag;
class TfmGroepSelectie;
class TfmUitslagMetGroepen;
class TfmTotaalStaat1;
class TfmVerenigingen;
class TfmKampioenschappen;
class TfmHandmatigePunten;
class TfmVerzamelstaat;
class TfmPresOvSamenvoegen;
class TfmPresOvAfdrukken;

// The main window: every function of the program is reached from its menu,
// tool bar, mode buttons and flight box. It runs the start-up sequence when
// it is first shown and ends the program when it closes.
class TfmHoofd : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfmHoofd(AppContext &context, QWidget *parent = nullptr);
    ~TfmHoofd() override;

    HoofdBediening &bediening() { return m_bediening; }
    // The printer object and the shared print dialogs of the run.
    Afdrukdiensten &afdrukdiensten() { return *m_afdrukdiensten; }
    // The distance cards, made on first use and kept (the card stays in view
    // between openings).
    TfmAfstandenLosplaats &fmAfstandenLosplaats();
    TfmAfstandenLiefhebber &fmAfstandenLiefhebber();
    // Splitting and copying a flight, made on first use and kept (their
    // choices hold between showings); the releases dialog copies through
    // the same one.
    TfmSplitsVlucht &fmSplitsVlucht();
    TfmCopieerVlucht &fmCopieerVlucht();
    TfmInkorfLijst &fmInkorfLijst();
    // The consignment note, also asked for by the results sending before a
    // D-file leaves.
    TfmVrachtbrieven &fmVrachtbrieven();
    TfmHerrekenVluchten &fmHerrekenVluchten();
    // The sending of a flight, made on first use and kept.
    TfmZendUitslag &fmZendUitslag();
    // The loft lists, made on first use and kept (the last ring typed
    // carries over to the next showing).
    TfmHoklijstenOnderhoud &fmHoklijstenOnderhoud();

    // The mode switch with the menus of the new mode.
    void KiesGroep(const QString &letter);

    // A menu item or tool button by its control name (for the dialogs that
    // later hang their command on it, and for tests).
    QAction *actie(const QString &name) const { return m_acties.value(name); }
    QToolButton *modusKnop(const QString &name) const { return m_modusKnoppen.value(name); }
    // Hangs a command on a menu item or tool button, in place of the one it
    // had. Every command of the window goes through here: an item whose
    // function this version does not hold yet says so (nogNiet), until the
    // dialog that brings it hangs its own command here.
    void setCommando(const QString &name, std::function<void()> command);
    bool heeftCommando(const QString &name) const { return m_commandos.contains(name); }

    // The statement dialog and the performance overview per member, shown
    // by their items once they exist: the first with the preparation of the
    // item chosen, the second after OpenPrestaties found merged data.
    void setToonTotaalStaat(std::function<void(const TotaalStaatVoorbereiding &)> toon)
    {
        m_toonTotaalStaat = std::move(toon);
    }
    void setToonPrestaties(std::function<void(const Prestatiebron &)> toon) { m_toonPrestaties = std::move(toon); }

    // The dialog that the season-start check shows (replaced in tests).
    void setToonOudeVluchten(std::function<void()> show) { m_toonOudeVluchten = std::move(show); }

    // The current flight chosen in the flight selector (the flight box and
    // the button beside it).
    void KiesActieveVlucht();
    // The export of a flight as a D-file ("D") or W-file ("W").
    void ExporteerUDP(const QString &soort);

    // The dialogs of the releases, kept for the whole run.
    TfmVluSel *fmVluSel();
    TfmLossingen *fmLossingen();
    TfmLosplaatsen *fmLosplaatsen();
    // The clock-file import and the arrival reports, kept for the whole run.
    TfmLeesUDP *fmLeesUDP();
    TfmMeldingen *fmMeldingen();

    // The result computation without a screen, which refuses a W-file of a
    // flight whose result has errors (the result engine's silent computation
    // unless replaced).
    void setUitslagcontrole(Vluchtexport::Uitslagcontrole controle) { m_uitslagcontrole = std::move(controle); }

    // Runs the start-up sequence now. The first showing does it by itself,
    // once the window has been drawn on screen; a command given before then
    // runs it first.
    void FormActivate();
    // Start work that the window does not show (loading the settings): run
    // at the head of the first start-up sequence. An error in it ends the
    // program, as an error before the window does.
    void setStartwerk(std::function<void()> werk) { m_startwerk = std::move(werk); }
    // Told once the first start-up sequence has run.
    void setNaStart(std::function<void()> klaar) { m_naStart = std::move(klaar); }
    bool IsEindeGevraagd() const { return m_eindeGevraagd; }
    // The start work failed: the program ends with an error code.
    bool IsStartMislukt() const { return m_startMislukt; }

    QLineEdit *edVlucht;
    QPushButton *bbSelecteerVlucht;
    QLabel *statusPanelen[5];

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void bouwMenu();
    void bouwWerkbalk();
    void bouwBovenpaneel();
    QAction *maakActie(const QString &name, const QString &caption, const QString &hint = {});
    void bouwCommandos();
    // The control says that the function of the menu item is not part of
    // this version yet, unless a command hangs on it already.
    void nogNiet(const QString &name, const QString &item);
    void mnTotaalStaatClick(const QString &item);
    void mnAfdrukkenPrestatieOverzichtenClick();
    void mnHelpBestandClick();
    void pasMenuStatusToe();
    void toonVlucht();
    void vensterTeksten();
    void toolbutGroepenClick();
    void mnLossingsgegevensClick();
    void mnUDP_InlezenClick();
    void toolbutMeldingenClick();
    void toonFoutlijst(const QStringList &fouten);
    void mnUpdateControleClick();
    void mnUitslagClick();
    void mnUitslagMetGroepenClick();
    void beeindig();
    // Runs the start-up sequence when it waits for the window's first
    // drawing; false when that sequence asked the program to end.
    bool zorgVoorActivering();
    // The statement dialog, shown by the statement items and by the
    // basketing list's settlement slip.
    TfmTotaalStaat1 &fmTotaalStaat1();

    AppContext &m_ctx;
    HoofdBediening m_bediening;
    std::unique_ptr<Afdrukdiensten> m_afdrukdiensten;
    std::unique_ptr<TfmAfstandenLosplaats> m_fmAfstandenLosplaats;
    std::unique_ptr<TfmAfstandenLiefhebber> m_fmAfstandenLiefhebber;
    std::unique_ptr<TfmSplitsVlucht> m_fmSplitsVlucht;
    std::unique_ptr<TfmCopieerVlucht> m_fmCopieerVlucht;
    std::unique_ptr<TfmInkorfLijst> m_fmInkorfLijst;
    std::unique_ptr<TfmVrachtbrieven> m_fmVrachtbrieven;
    std::unique_ptr<TfmHerrekenVluchten> m_fmHerrekenVluchten;
    std::unique_ptr<TfmZendUitslag> m_fmZendUitslag;
    std::unique_ptr<TfmHoklijstenOnderhoud> m_fmHoklijstenOnderhoud;
    std::unique_ptr<HoklijstUploader> m_hoklijstUploader;
    QHash<QString, QAction *> m_acties;
    QHash<QString, QMetaObject::Connection> m_commandos;
    std::function<void(const TotaalStaatVoorbereiding &)> m_toonTotaalStaat;
    std::function<void(const Prestatiebron &)> m_toonPrestaties;
    QHash<QString, QToolButton *> m_modusKnoppen;
    QButtonGroup *m_modusGroep = nullptr;
    QToolBar *ToolBar1 = nullptr;
    bool m_geactiveerd = false;
    bool m_activeringWacht = false;
    bool m_activeringGepost = false;
    std::function<void()> m_startwerk;
    std::function<void()> m_naStart;
    bool m_eindeGevraagd = false;
    bool m_startMislukt = false;
    std::function<void()> m_toonOudeVluchten;
    Vluchtexport::Uitslagcontrole m_uitslagcontrole;
    TfmLedenBestand *m_ledenbestand = nullptr;
    TfmVluSel *m_vluSel = nullptr;
    TfmLossingen *m_lossingen = nullptr;
    TfmLosplaatsen *m_losplaatsen = nullptr;
    TfmLeesUDP *m_leesUDP = nullptr;
    TfmMeldingen *m_meldingen = nullptr;
    // The result window keeps its last computation between showings.
    TfmUitslag *m_fmUitslag = nullptr;
    TfmGroepSelectie *m_fmGroepSelectie = nullptr;
    TfmUitslagMetGroepen *m_fmUitslagMetGroepen = nullptr;
    TfmTotaalStaat1 *m_fmTotaalStaat1 = nullptr;
    TfmVerenigingen *m_verenigingen = nullptr;
    TfmKampioenschappen *m_kampioenschappen = nullptr;
    TfmHandmatigePunten *m_handmatigePunten = nullptr;
    TfmVerzamelstaat *m_verzamelstaat = nullptr;
    TfmPresOvSamenvoegen *m_presOvSamenvoegen = nullptr;
    TfmPresOvAfdrukken *m_presOvAfdrukken = nullptr;
};

// Turns a wheel notch over a data grid that has the focus into an arrow key,
// so the grid moves one row per notch instead of scrolling.
class MuiswielFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
