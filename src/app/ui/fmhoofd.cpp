/*
 * Builds the main window of the program and ties its menu items, toolbar buttons, flight box and
 * mode buttons to the dialogs and services behind them. Actions are registered by name while the
 * menu and toolbar are built; setCommando then attaches a function to a name, and pasMenuStatusToe
 * enables or hides by the same names. Most dialogs are made on first use and kept, so the click
 * handlers reset or refill them before showing them. The current flight and group live in the
 * shared context, and toonVlucht copies the flight to the screen after a change. Start-up work
 * waits until the window has been drawn, and zorgVoorActivering makes sure it has run before a
 * command does.
 */
#include "app/ui/fmhoofd.h"

#include "app/ui/fminfo.h"
#include "app/ui/fmonderhoud.h"
#include "app/ui/stijlicoon.h"
#include "base/errors.h"
#include "base/messages.h"
#include "base/ui/klikveld.h"
#include "base/ui/knoppen.h"
#include "entry/ui/afstkrtvlucht.h"
#include "entry/ui/fminkorflijst.h"
#include "entry/ui/fmleesudp.h"
#include "entry/ui/fmmeldingen.h"
#include "entry/ui/fmvrachtbrieven.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fminstellingen.h"
#include "frame/ui/fmviewer.h"
#include "loftlists/ui/fmhoklijstenonderhoud.h"
#include "masterdata/ui/fmafstandenliefhebber.h"
#include "masterdata/ui/fmafstandenlosplaats.h"
#include "masterdata/ui/fmcopieervlucht.h"
#include "masterdata/ui/fmledenbestand.h"
#include "masterdata/ui/fmlosplaatsen.h"
#include "masterdata/ui/fmlossingen.h"
#include "masterdata/ui/fmoudevluchten.h"
#include "masterdata/ui/fmsplitsvlucht.h"
#include "masterdata/ui/fmverenigingen.h"
#include "masterdata/ui/fmvlusel.h"
#include "overviews/ui/fmhandmatigepunten.h"
#include "overviews/ui/fmkampioenschappen.h"
#include "overviews/ui/fmpresovafdrukken.h"
#include "overviews/ui/fmpresovsamenvoegen.h"
#include "overviews/ui/fmtotaalstaat.h"
#include "overviews/ui/fmverzamelstaat.h"
#include "results/ui/fmgroepselectie.h"
#include "results/ui/fmherrekenvluchten.h"
#include "results/ui/fmuitslag.h"
#include "results/ui/fmuitslagmetgroepen.h"
#include "transmission/ui/fmzenduitslag.h"
#include "transmission/ui/hoklijstuploader.h"
#include "udp/tudp.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <utility>

namespace {

// A click on the read-only flight box chooses the flight, as the button does.
using KlikbaarVeld = KlikVeld;

// A dialog of the window made when it is first opened and kept for the run
// (a child of the window), so that its state holds between showings and
// the start builds nothing that is not on screen.
template <typename T, typename... Args>
T &eenmalig(T *&dialoog, Args &&...args)
{
    // The pointer is taken by reference, so the new dialog is stored in the caller's member. The
    // arguments count on the first call only; later calls pass them for nothing and get the
    // existing dialog back, with whatever state the previous showing left in it.
    if (!dialoog)
        dialoog = new T(std::forward<Args>(args)...);
    return *dialoog;
}

} // namespace

// Menu, toolbar and top panel come first because the rest of the constructor depends on them:
// setCommando silently does nothing for a name that has no action yet, and the connections below
// need edVlucht and bbSelecteerVlucht to exist. Start-up work such as reading the version and club
// texts is left to FormActivate.
TfmHoofd::TfmHoofd(AppContext &context, QWidget *parent)
    : QMainWindow(parent), m_ctx(context), m_bediening(context),
      m_afdrukdiensten(std::make_unique<Afdrukdiensten>(context.msg, context.bestanden, this))
{
    setObjectName(QStringLiteral("fmHoofd"));
    setWindowTitle(QStringLiteral("Verenigingsprogramma Tordel"));
    bouwMenu();
    bouwWerkbalk();
    bouwBovenpaneel();

    const int widths[5] = {180, 200, 150, 150, 50};
    for (int i = 0; i < 5; ++i) {
        statusPanelen[i] = new QLabel(this);
        statusPanelen[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        // Plain text keeps a label from treating a club name with markup-like characters as rich
        // text, which QLabel's automatic detection could otherwise do.
        statusPanelen[i]->setTextFormat(Qt::PlainText);
        statusPanelen[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(statusPanelen[i]);
    }

    // The members list and the club list keep their state between showings.
    const auto ledenbestand = [this]() { eenmalig(m_ledenbestand, m_ctx, this).exec(); };
    setCommando(QStringLiteral("mnLedenadministratie"), ledenbestand);
    setCommando(QStringLiteral("ToolButton1"), ledenbestand);
    setCommando(QStringLiteral("mnVerenigingen"), [this]() { eenmalig(m_verenigingen, m_ctx, this).exec(); });

    // The handler captures this window while the context is held by reference only, so the
    // destructor has to take the handler away again.
    m_ctx.hoofd.setKiesGroepHandler([this](const QString &letter) { KiesGroep(letter); });
    // Kept as a function because it is handed to Opstarten in FormActivate, which gets the means
    // to show the dialog without knowing the window. The dialog is local and starts fresh each
    // time.
    m_toonOudeVluchten = [this]() {
        TfmOudeVluchten dialog(m_ctx.msg, this);
        dialog.exec();
    };

    // The releases and the current flight.
    setCommando(QStringLiteral("mnLosplaatsen"), [this]() { fmLosplaatsen()->exec(); });
    setCommando(QStringLiteral("mnLossingsgegevens"), [this]() { mnLossingsgegevensClick(); });
    setCommando(QStringLiteral("toolbutLossingen"), [this]() { mnLossingsgegevensClick(); });
    setCommando(QStringLiteral("mnExporterenUDP_D"), [this]() { ExporteerUDP(QStringLiteral("D")); });
    setCommando(QStringLiteral("mnExporterenUDP_W"), [this]() { ExporteerUDP(QStringLiteral("W")); });
    setCommando(QStringLiteral("toolbutUDPuitNIC"), [this]() { Vluchtexport(m_ctx).UdpUitNic(); });
    // The clock-file import and the arrival reports.
    setCommando(QStringLiteral("mnUDP_Inlezen"), [this]() { mnUDP_InlezenClick(); });
    setCommando(QStringLiteral("toolbutUDPlezen"), [this]() { mnUDP_InlezenClick(); });
    setCommando(QStringLiteral("toolbutMeldingen"), [this]() { toolbutMeldingenClick(); });
    // The cast holds because bouwBovenpaneel creates the field as a KlikbaarVeld and stores it in
    // the edVlucht pointer. Assigning another kind of line edit there would make this line
    // undefined behaviour.
    static_cast<KlikbaarVeld *>(edVlucht)->onClick = [this]() {
        // This click and the button below do not go through setCommando, so they have to check the
        // start-up themselves. A false result means the program is about to end and no dialog
        // should open.
        if (zorgVoorActivering())
            KiesActieveVlucht();
    };
    connect(bbSelecteerVlucht, &QPushButton::clicked, this, [this]() {
        if (zorgVoorActivering())
            KiesActieveVlucht();
    });
    // Every change of the flight box keeps the code for the next run.
    connect(edVlucht, &QLineEdit::textChanged, this, [this]() { m_ctx.hoofd.SchrijfActieveVlucht(); });
    VerbindOnderhoud(*this, m_ctx);
    for (const char *naam : {"mnInkorfLijsten", "toolbutInkorfLijsten"})
        setCommando(QString::fromLatin1(naam), [this]() {
            TfmInkorfLijst &lijst = fmInkorfLijst();
            lijst.SetVluchtcode(m_ctx.hoofd.GetVluchtcode());
            // The maximized flag is added to the present window state, so other state flags stay
            // as they are.
            lijst.setWindowState(lijst.windowState() | Qt::WindowMaximized);
            lijst.exec();
        });
    setCommando(QStringLiteral("mnHerrekenUitslagen"), [this]() {
        // The dialog is kept between showings, so the report of the previous run would still be
        // visible without this.
        fmHerrekenVluchten().RichEdit1->clear();
        fmHerrekenVluchten().exec();
    });
    setCommando(QStringLiteral("mnVrachtbrief"), [this]() {
        fmVrachtbrieven().SetVluchtcode(m_ctx.hoofd.GetVluchtcode());
        fmVrachtbrieven().exec();
    });
    for (const char *naam : {"mnUitslag", "ToolButton7"})
        setCommando(QString::fromLatin1(naam), [this]() { mnUitslagClick(); });
    setCommando(QStringLiteral("mnUitslagMetGroepen"), [this]() { mnUitslagMetGroepenClick(); });
    // The championships and the manual points keep their state for the run.
    for (const char *naam : {"mnKampioenschappen", "toolbutKampioenschappen"})
        setCommando(QString::fromLatin1(naam), [this]() {
            TfmKampioenschappen &kampioenschappen = eenmalig(m_kampioenschappen, m_ctx, afdrukdiensten(), this);
            kampioenschappen.SetGroep(m_ctx.hoofd.GetGroep());
            kampioenschappen.exec();
        });
    setCommando(QStringLiteral("mnHandmatigeExtraPunten"), [this]() {
        TfmHandmatigePunten &punten = eenmalig(m_handmatigePunten, m_ctx, this);
        punten.WisVelden();
        punten.exec();
    });
    // The sending of a flight, on the current flight.
    for (const char *naam : {"mnUitslagEmail", "toolbutVerzenden"})
        setCommando(QString::fromLatin1(naam), [this]() {
            TfmZendUitslag &zend = fmZendUitslag();
            zend.KiesVlucht(m_ctx.hoofd.GetVluchtcode());
            zend.edVlucht->clear();
            zend.exec();
        });
    setCommando(QStringLiteral("mnHoklijsten"), [this]() { fmHoklijstenOnderhoud().exec(); });
    // The financial statements and the collection statement, kept for the
    // run; the basketing list shows the statement per member as well.
    setToonTotaalStaat([this](const TotaalStaatVoorbereiding &v) {
        TfmTotaalStaat1 &staat = fmTotaalStaat1();
        staat.Bereid(v);
        staat.setWindowState(staat.windowState() | Qt::WindowMaximized);
        staat.exec();
    });
    setCommando(QStringLiteral("mnVerzamelstaat"), [this]() {
        // The pointer is tested here as well as inside eenmalig, so that the link to the basketing
        // list is set once, at creation. The list itself is not made until the statement calls the
        // function.
        if (!m_verzamelstaat)
            eenmalig(m_verzamelstaat, m_ctx, afdrukdiensten(), this).SetInkorfLijst([this]() -> TfmInkorfLijst & {
                return fmInkorfLijst();
            });
        TfmVerzamelstaat &verzamelstaat = *m_verzamelstaat;
        // A kept dialog still holds the flight of its last showing. The loaded flag, flight code
        // and flight box are therefore all set anew before it opens.
        verzamelstaat.SetGeladen(false);
        verzamelstaat.SetVluchtcode(m_ctx.hoofd.GetVluchtcode());
        verzamelstaat.edVlucht->clear();
        verzamelstaat.setWindowState(verzamelstaat.windowState() | Qt::WindowMaximized);
        verzamelstaat.exec();
    });
    // The performance overviews, each made once for the run.
    setCommando(QStringLiteral("mnPrestatieOverzichtenSamenvoegen"),
                [this]() { eenmalig(m_presOvSamenvoegen, m_ctx, this).exec(); });
    m_toonPrestaties = [this](const Prestatiebron &bron) {
        TfmPresOvAfdrukken &afdrukken = eenmalig(m_presOvAfdrukken, m_ctx, afdrukdiensten(), this);
        afdrukken.OpenPrestaties(bron);
        afdrukken.exec();
    };
    // The W export refuses a flight whose result does not compute cleanly.
    m_uitslagcontrole = [this](const QString &code) { return ControleerUitslag(m_ctx, code); };
    bouwCommandos();
    // Has to follow the building of actions and mode buttons, because names without an action or
    // button are passed over.
    pasMenuStatusToe();
}

// One selection dialog serves the whole window: choosing the current flight, the UDP export, and
// the flight choosers given to the other dialogs. Callers run exec and read the getters only after
// Accepted; on a cancel they leave their own flight alone.
TfmVluSel *TfmHoofd::fmVluSel()
{
    if (!m_vluSel)
        m_vluSel = new TfmVluSel(m_ctx, this);
    return m_vluSel;
}

TfmLossingen *TfmHoofd::fmLossingen()
{
    if (!m_lossingen) {
        m_lossingen = new TfmLossingen(m_ctx, this);
        // Set once, together with the creation. The copy dialog is not made until a copy is asked
        // for, and the flight code arrives as an argument, so it need not be the current flight of
        // the main window.
        m_lossingen->setKopieerVlucht([this](const QString &vluchtcode) {
            fmCopieerVlucht().ZoekVlucht(vluchtcode);
            fmCopieerVlucht().exec();
        });
    }
    return m_lossingen;
}

TfmLosplaatsen *TfmHoofd::fmLosplaatsen()
{
    if (!m_losplaatsen)
        m_losplaatsen = new TfmLosplaatsen(m_ctx, this);
    return m_losplaatsen;
}

TfmLeesUDP *TfmHoofd::fmLeesUDP()
{
    if (!m_leesUDP) {
        m_leesUDP = new TfmLeesUDP(m_ctx, *m_afdrukdiensten, this);
        m_leesUDP->setTramonZoeker([this]() { m_bediening.ZoekTramon(); });
        // An empty optional tells the dialog that the user cancelled; otherwise the code, release
        // place and release date are passed on in that order.
        m_leesUDP->setVluchtKiezer([this]() -> std::optional<LossingTekst> {
            TfmVluSel *selectie = fmVluSel();
            if (selectie->exec() != QDialog::Accepted)
                return std::nullopt;
            return LossingTekst{selectie->GetVluchtcode(), selectie->GetLosplaats(), selectie->GetLosdatum()};
        });
    }
    return m_leesUDP;
}

TfmMeldingen *TfmHoofd::fmMeldingen()
{
    if (!m_meldingen) {
        m_meldingen = new TfmMeldingen(m_ctx, *m_afdrukdiensten, this);
        // Same wiring as in fmLeesUDP, but with the VluchtKeuze type this dialog expects.
        m_meldingen->setVluchtKiezer([this]() -> std::optional<VluchtKeuze> {
            TfmVluSel *selectie = fmVluSel();
            if (selectie->exec() != QDialog::Accepted)
                return std::nullopt;
            return VluchtKeuze{selectie->GetVluchtcode(), selectie->GetLosplaats(), selectie->GetLosdatum()};
        });
    }
    return m_meldingen;
}

// Clears the kept dialog, looks up the current flight and shows it. Afterwards the current flight
// is taken over again and redrawn however the dialog was closed, so the main window follows what
// happened to the flights while it was open.
void TfmHoofd::mnUDP_InlezenClick()
{
    TfmLeesUDP *dialoog = fmLeesUDP();
    dialoog->WisVelden();
    dialoog->ZoekVlucht(m_ctx.hoofd.GetVluchtcode());
    // Comes after clearing and looking up, so the dialog opens with the button disabled whatever
    // those two calls did to it.
    dialoog->bbStartToevoegen->setEnabled(false);
    dialoog->exec();
    m_bediening.NeemVluchtVanLossingen();
    toonVlucht();
}

void TfmHoofd::toolbutMeldingenClick()
{
    TfmMeldingen *dialoog = fmMeldingen();
    dialoog->SetVluchtcode(m_ctx.hoofd.GetVluchtcode());
    dialoog->exec();
}

// The dialog's result is not looked at: the flight is taken over again after a cancel too, since
// the dialog may have been used before it was closed.
void TfmHoofd::mnLossingsgegevensClick()
{
    fmLossingen()->exec();
    m_bediening.NeemVluchtVanLossingen();
    toonVlucht();
}

// The context is changed first and the screen second. On a cancel neither is touched, so the
// flight box and the stored flight stay in step.
void TfmHoofd::KiesActieveVlucht()
{
    TfmVluSel *selectie = fmVluSel();
    if (selectie->exec() != QDialog::Accepted)
        return;
    m_bediening.ZetActieveVlucht(selectie->GetVluchtcode(), selectie->GetLosplaats(), selectie->GetLosdatum());
    toonVlucht();
}

// Exports one flight as a D or W file. The order is: choose the flight, check its code, for W also
// check its result, choose the file, write it. Each of these steps can end the export, and nothing
// is written before a file name has been chosen. The chosen flight does not become the current
// flight of the window.
void TfmHoofd::ExporteerUDP(const QString &soort)
{
    TfmVluSel *selectie = fmVluSel();
    if (selectie->exec() != QDialog::Accepted)
        return;
    const QString code = selectie->GetVluchtcode();
    // The code becomes part of the file names.
    if (!TUdp::ControleerVluchtcode(code, m_ctx.msg))
        return;
    Hoofd &h = m_ctx.hoofd;
    const Vluchtexport::Doel doel = Vluchtexport::Standaardnaam(soort, code, h.GetGroep(), h.GetVerenigingsnummer());

    if (soort == QLatin1String("W")) {
        // The result is computed silently first; a report line refuses the file.
        const QStringList rapport = m_uitslagcontrole ? m_uitslagcontrole(code) : ControleerUitslag(m_ctx, code);
        // Takes away one override cursor before a message or file dialog can appear; Qt ignores
        // the call when none is set.
        QApplication::restoreOverrideCursor();
        if (!rapport.isEmpty()) {
            m_ctx.msg.inform(Vluchtexport::WFoutmelding(code, rapport), QStringLiteral("Waarschuwing!"),
                             MessageService::Kind::Error);
            return;
        }
    }

    const QString bestand = m_ctx.bestanden.Kies(this, {.soort = Bestandskiezer::Soort::Opslaan,
                                                        .doel = Bestandsdoel::UdpExport,
                                                        .titel = QStringLiteral("Opslaan UDP-bestand"),
                                                        .naam = doel.bestandsnaam,
                                                        .filter = QStringLiteral("UDP (*.UDP *.udp)")});
    // Stands before the test for an empty name, so it also runs when the user cancels the file
    // dialog.
    h.HerstelWerkmap();
    if (bestand.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList fouten;
    {
        // The guard restores the cursor when the inner block ends, also if Schrijf throws. The
        // block closes before the outcome is shown, so the error list or message does not appear
        // under a wait cursor.
        const auto klaar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // Schrijf reports problems through the returned list; an empty list counts as success. The
        // module comes from the same Standaardnaam call as the proposed file name, even if the
        // user chose another name.
        fouten = Vluchtexport(m_ctx).Schrijf(bestand, code, soort, doel.module);
    }
    if (!fouten.isEmpty())
        toonFoutlijst(fouten);
    else
        m_ctx.msg.showMessage(QStringLiteral("Aanmaken UDP-bestand voltooid"));
}

void TfmHoofd::toonFoutlijst(const QStringList &fouten)
{
    // The writer's error list, as "FoutLst2.txt" holds it; the file was not
    // made.
    TfmViewer &viewer = afdrukdiensten().viewer();
    viewer.SetTekst(fouten);
    viewer.exec();
}

TfmAfstandenLosplaats &TfmHoofd::fmAfstandenLosplaats()
{
    // Held by a unique_ptr and also given the window as parent. This does not delete twice:
    // members are destroyed before the QMainWindow base clears its children, and a deleted child
    // removes itself from its parent. The same holds for the other dialogs here that are kept in a
    // unique_ptr.
    if (!m_fmAfstandenLosplaats)
        m_fmAfstandenLosplaats = std::make_unique<TfmAfstandenLosplaats>(m_ctx, *m_afdrukdiensten, this);
    return *m_fmAfstandenLosplaats;
}

TfmAfstandenLiefhebber &TfmHoofd::fmAfstandenLiefhebber()
{
    if (!m_fmAfstandenLiefhebber)
        m_fmAfstandenLiefhebber = std::make_unique<TfmAfstandenLiefhebber>(m_ctx, *m_afdrukdiensten, this);
    return *m_fmAfstandenLiefhebber;
}

TfmSplitsVlucht &TfmHoofd::fmSplitsVlucht()
{
    if (!m_fmSplitsVlucht)
        m_fmSplitsVlucht = std::make_unique<TfmSplitsVlucht>(m_ctx, this);
    return *m_fmSplitsVlucht;
}

TfmCopieerVlucht &TfmHoofd::fmCopieerVlucht()
{
    if (!m_fmCopieerVlucht)
        m_fmCopieerVlucht = std::make_unique<TfmCopieerVlucht>(m_ctx, this);
    return *m_fmCopieerVlucht;
}

TfmHerrekenVluchten &TfmHoofd::fmHerrekenVluchten()
{
    if (!m_fmHerrekenVluchten)
        m_fmHerrekenVluchten = std::make_unique<TfmHerrekenVluchten>(m_ctx, this);
    return *m_fmHerrekenVluchten;
}

// Creates the sending dialog and gives it everything it needs from the main window: a flight
// chooser, the consignment note, the settings and the result check. These links are made once, so
// the functions must look up changing data when they are called and not when they are set.
TfmZendUitslag &TfmHoofd::fmZendUitslag()
{
    if (!m_fmZendUitslag) {
        m_fmZendUitslag = std::make_unique<TfmZendUitslag>(m_ctx, afdrukdiensten(), this);
        TfmZendUitslag &zend = *m_fmZendUitslag;
        zend.SetVluchtKiezer([this]() -> std::optional<VluchtKeuze> {
            TfmVluSel *selectie = fmVluSel();
            if (selectie->exec() != QDialog::Accepted)
                return std::nullopt;
            return VluchtKeuze{selectie->GetVluchtcode(), selectie->GetLosplaats(), selectie->GetLosdatum()};
        });
        // Gives true only when the consignment note was accepted. The dialog is the same one the
        // menu opens, so its flight code is overwritten here; the menu command sets its own code
        // again before showing it.
        zend.SetVrachtbrief([this](const QString &vluchtcode) {
            fmVrachtbrieven().SetVluchtcode(vluchtcode);
            return fmVrachtbrieven().exec() == QDialog::Accepted;
        });
        zend.SetInstellingen([this](int item) {
            TfmInstellingen &instellingen = fmInstellingen(*this, m_ctx);
            // The start page is set before exec because exec blocks until the settings dialog is
            // closed.
            instellingen.SetStartPagina(item);
            instellingen.exec();
        });
        // The race package computes the result as the W export does.
        zend.Zender().SetUitslagcontrole([this](const QString &code) {
            return m_uitslagcontrole ? m_uitslagcontrole(code) : ControleerUitslag(m_ctx, code);
        });
    }
    return *m_fmZendUitslag;
}

TfmHoklijstenOnderhoud &TfmHoofd::fmHoklijstenOnderhoud()
{
    if (!m_fmHoklijstenOnderhoud) {
        m_fmHoklijstenOnderhoud = std::make_unique<TfmHoklijstenOnderhoud>(m_ctx, afdrukdiensten(), this);
        // The uploader must exist before the dialog can be used, since both functions below
        // dereference it without a test. Creating dialog, uploader and links in one block keeps
        // them together: either call of fmHoklijstenOnderhoud finds all of them in place.
        m_hoklijstUploader = std::make_unique<HoklijstUploader>(m_ctx);
        m_fmHoklijstenOnderhoud->setCommando(QStringLiteral("mnUploadenHoklijsten"),
                                             [this]() { m_hoklijstUploader->Uploaden(m_fmHoklijstenOnderhoud.get()); });
        // The dialog asks this function whether an upload is running, and so needs no knowledge of
        // the uploader itself.
        m_fmHoklijstenOnderhoud->setBezig([this]() { return m_hoklijstUploader->IsBezig(); });
    }
    return *m_fmHoklijstenOnderhoud;
}

TfmVrachtbrieven &TfmHoofd::fmVrachtbrieven()
{
    if (!m_fmVrachtbrieven)
        m_fmVrachtbrieven = std::make_unique<TfmVrachtbrieven>(m_ctx, afdrukdiensten(), this);
    return *m_fmVrachtbrieven;
}

// Creates the basketing list once and links it to the shared flight chooser, the print services,
// the distance card and the financial statement. The collection statement reaches the same list
// through this method, so both work on one instance.
TfmInkorfLijst &TfmHoofd::fmInkorfLijst()
{
    if (!m_fmInkorfLijst) {
        m_fmInkorfLijst = std::make_unique<TfmInkorfLijst>(m_ctx, this);
        m_fmInkorfLijst->SetVluchtKiezer([this]() { return TfmInkorfLijst::KiesVlucht(*fmVluSel()); });
        m_fmInkorfLijst->SetAfdrukdiensten(m_afdrukdiensten.get());
        // The flight code is read from the list at the moment the card is asked for, so the card
        // follows the flight shown in the list and not the current flight of the main window.
        m_fmInkorfLijst->SetAfstandenKaart(
            [this]() { ToonAfstandenkaartVlucht(m_ctx, afdrukdiensten(), m_fmInkorfLijst->Lijst().GetVluchtcode()); });
        m_fmInkorfLijst->Lijst().SetToonAfrekenstrook([this](const QString &code, const QString &lidnummer) {
            TfmTotaalStaat1 &staat = fmTotaalStaat1();
            // This is the same statement dialog the financial overviews use. Its contents depend
            // on the last preparation, so BereidAfrekenstrook here, or Bereid in the constructor's
            // function, has to run before every showing.
            staat.BereidAfrekenstrook(code, lidnummer);
            staat.setWindowState(staat.windowState() | Qt::WindowMaximized);
            staat.exec();
        });
    }
    return *m_fmInkorfLijst;
}

TfmTotaalStaat1 &TfmHoofd::fmTotaalStaat1()
{
    return eenmalig(m_fmTotaalStaat1, m_ctx, afdrukdiensten(), this);
}

TfmHoofd::~TfmHoofd()
{
    // The context is not owned by the window. A handler left behind would keep calling into a
    // destroyed object.
    m_ctx.hoofd.setKiesGroepHandler(nullptr);
}

// Makes an action owned by the window and registers it under its name. That name is the key for
// setCommando and for the menu status, so a change of spelling here quietly cuts the action off
// from its command unless it is changed there too.
QAction *TfmHoofd::maakActie(const QString &name, const QString &caption, const QString &hint)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    // Without a hint Qt derives the tooltip from the caption. The button toolbutMeldingen has an
    // empty hint and so shows "Meldingen".
    if (!hint.isEmpty())
        a->setToolTip(hint);
    m_acties.insert(name, a);
    return a;
}

void TfmHoofd::bouwMenu()
{
    QMenuBar *bar = menuBar();
    // Adds a submenu when a parent is given, otherwise a menu on the bar. The menu's own action is
    // registered as well, which lets pasMenuStatusToe disable or hide a whole menu by name.
    auto menu = [&](QMenu *parent, const QString &name, const QString &caption) {
        QMenu *m = parent ? parent->addMenu(caption) : bar->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        m_acties.insert(name, m->menuAction());
        return m;
    };
    auto item = [&](QMenu *m, const QString &name, const QString &caption) {
        QAction *a = maakActie(name, caption);
        m->addAction(a);
        return a;
    };

    QMenu *bestand = menu(nullptr, QStringLiteral("mnBestand"), QStringLiteral("&Bestand"));
    QMenu *beveiliging = menu(bestand, QStringLiteral("mnBeveiligingGegevens"), QStringLiteral("&Beveiliging gegevens"));
    item(beveiliging, QStringLiteral("mnBackup"), QStringLiteral("&Maken beveiliging"));
    item(beveiliging, QStringLiteral("mnRestore"), QStringLiteral("&Terugzetten beveiliging"));
    item(bestand, QStringLiteral("mnIndexeren"), QStringLiteral("&Indexeren bestanden"));
    bestand->addSeparator();
    item(bestand, QStringLiteral("mnAfsluiten"), QStringLiteral("&Afsluiten"));

    QMenu *basis = menu(nullptr, QStringLiteral("mnBasisGegevens"), QStringLiteral("B&asisgegevens"));
    item(basis, QStringLiteral("mnLedenadministratie"), QStringLiteral("&Ledenadministratie"));
    item(basis, QStringLiteral("mnHoklijsten"), QStringLiteral("&Ringenadministratie"));
    item(basis, QStringLiteral("mnLosplaatsen"), QStringLiteral("L&osplaatsen"));
    QMenu *kaarten = menu(basis, QStringLiteral("mnAfstandenKaarten"), QStringLiteral("&Afstandenkaarten"));
    item(kaarten, QStringLiteral("mnAfstandenkaartLiefhebber"), QStringLiteral("per &liefhebber"));
    item(kaarten, QStringLiteral("mnAfstandenkaartLosplaats"), QStringLiteral("per l&osplaats"));
    item(basis, QStringLiteral("mnVerenigingen"), QStringLiteral("&Verenigingen"));
    basis->addSeparator();
    item(basis, QStringLiteral("mnInstellingen"), QStringLiteral("&Instellingen"));

    QMenu *vluchten = menu(nullptr, QStringLiteral("mnVluchten"), QStringLiteral("&Vluchtgegevens"));
    item(vluchten, QStringLiteral("mnLossingsgegevens"), QStringLiteral("&Lossingsgegevens"));
    item(vluchten, QStringLiteral("mnTramon"), QStringLiteral("&Tramon voor Windows"));
    item(vluchten, QStringLiteral("mnUDP_Inlezen"), QStringLiteral("&UDP inlezen"));
    item(vluchten, QStringLiteral("mnInkorfLijsten"), QStringLiteral("&Inkorflijsten"));
    item(vluchten, QStringLiteral("mnVrachtbrief"), QStringLiteral("&Vrachtbrief"));

    QMenu *lijsten = menu(nullptr, QStringLiteral("mnAfdrukken"), QStringLiteral("&Lijsten"));
    item(lijsten, QStringLiteral("mnUitslag"), QStringLiteral("&Uitslag"));
    item(lijsten, QStringLiteral("mnKampioenschappen"), QStringLiteral("&Kampioenschappen"));
    lijsten->addSeparator();
    item(lijsten, QStringLiteral("mnVerzamelstaat"), QStringLiteral("&Verzamelstaat"));
    QMenu *financieel = menu(lijsten, QStringLiteral("mnFinancieleOverzichten"),
                             QStringLiteral("&Financiële overzichten"));
    item(financieel, QStringLiteral("mnTotaalstaatPerNiveau"), QStringLiteral("Totaalstaat per &niveau"));
    item(financieel, QStringLiteral("mnTotaalstaatAlleNiveaus"), QStringLiteral("Totaalstaat &alle niveau's"));
    item(financieel, QStringLiteral("mnTotaalstaatPerLid"), QStringLiteral("Totaalstaat per &lid"));
    item(financieel, QStringLiteral("mnTotaalstaatZLU"), QStringLiteral("Totaalstaat &ZLU"));

    QMenu *extra = menu(nullptr, QStringLiteral("mnExtra"), QStringLiteral("&Extra"));
    item(extra, QStringLiteral("mnUitslagEmail"), QStringLiteral("&Uitslag naar Tordel"));
    item(extra, QStringLiteral("mnExporterenUDP_D"), QStringLiteral("Exporteren UDP (&D-bestand na inkorven)"));
    item(extra, QStringLiteral("mnExporterenUDP_W"), QStringLiteral("Exporteren UDP (&W-bestand na kloklichten)"));
    extra->addSeparator();
    item(extra, QStringLiteral("mnHerrekenUitslagen"), QStringLiteral("&Herreken alle vluchten"));
    item(extra, QStringLiteral("mnUitslagMetGroepen"), QStringLiteral("Selecteren en &berekenen groepen"));
    item(extra, QStringLiteral("mnHandmatigeExtraPunten"), QStringLiteral("Handmatig toekennen &kampioenspunten"));
    item(extra, QStringLiteral("mnSplitsVlucht"), QStringLiteral("Sp&lits vlucht in oud en jong"));
    item(extra, QStringLiteral("mnCopieerVlucht"), QStringLiteral("K&opieer vlucht naar andere vluchtcode"));
    extra->addSeparator();
    QMenu *prestaties = menu(extra, QStringLiteral("mnPrestatieOverzichten"), QStringLiteral("&Prestatie-overzichten"));
    item(prestaties, QStringLiteral("mnPrestatieOverzichtenSamenvoegen"),
         QStringLiteral("&Samenvoegen gegevens voor prestatie-overzichten"));
    item(prestaties, QStringLiteral("mnAfdrukkenPrestatieOverzichten"), QStringLiteral("&Prestatie-overzicht per lid"));
    item(extra, QStringLiteral("mnSeizoensafsluiting"), QStringLiteral("&Seizoensafsluiting"));

    QMenu *help = menu(nullptr, QStringLiteral("mnHelp"), QStringLiteral("&Help"));
    item(help, QStringLiteral("mnHelpBestand"), QStringLiteral("Verenigingsprogramma &help"));
    help->addSeparator();
    item(help, QStringLiteral("mnUpdateControle"), QStringLiteral("&Controleren op updates"));
    help->addSeparator();
    item(help, QStringLiteral("mnInfo"), QStringLiteral("&Info"));

    // The commands are attached after the items above have been made, because setCommando needs
    // the action to be there. Those with a dialog create it inside the function, so building the
    // menu opens or makes no dialog.
    setCommando(QStringLiteral("mnAfsluiten"), [this]() { close(); });
    setCommando(QStringLiteral("mnTramon"), [this]() { m_bediening.StartTramon(); });
    setCommando(QStringLiteral("mnUpdateControle"), [this]() { mnUpdateControleClick(); });
    setCommando(QStringLiteral("mnAfstandenkaartLiefhebber"), [this]() { fmAfstandenLiefhebber().exec(); });
    setCommando(QStringLiteral("mnAfstandenkaartLosplaats"), [this]() { fmAfstandenLosplaats().exec(); });
    setCommando(QStringLiteral("mnSplitsVlucht"), [this]() {
        fmSplitsVlucht().ZoekVlucht(m_ctx.hoofd.GetVluchtcode());
        fmSplitsVlucht().exec();
    });
    setCommando(QStringLiteral("mnCopieerVlucht"), [this]() {
        fmCopieerVlucht().ZoekVlucht(m_ctx.hoofd.GetVluchtcode());
        fmCopieerVlucht().exec();
    });
    setCommando(QStringLiteral("mnInfo"), [this]() {
        // A local dialog, made anew at each showing, so it carries nothing over from an earlier
        // one.
        TfmInfo info(m_ctx.hoofd, this);
        info.exec();
    });
}

void TfmHoofd::bouwWerkbalk()
{
    ToolBar1 = addToolBar(QStringLiteral("Werkbalk"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(32, 32));
    struct Knop
    {
        const char *name;
        const char *caption;
        const char *hint;
        QStyle::StandardPixmap icon;
    };
    // The order of the rows is the order on the toolbar. A row with a null name is a separator,
    // and its other fields are not read.
    const Knop knoppen[] = {
        {"ToolButton1", "Leden", "Onderhoud ledenadministratie", QStyle::SP_DirHomeIcon},
        {"ToolButton8", "Instellingen", "Instellingen", QStyle::SP_FileDialogDetailedView},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {"toolbutLossingen", "Lossingen", "Onderhoud lossingsgegevens", QStyle::SP_FileDialogListView},
        {"toolbutTramon", "Tramon", "Tramon voor Windows (indien geinstalleerd)", QStyle::SP_ComputerIcon},
        {"toolbutUDPlezen", "UDP lezen", "UDP inlezen", QStyle::SP_DialogOpenButton},
        {"toolbutUDPuitNIC", "UDP uit Nic", "UDP overnemen van NIC-module", QStyle::SP_DriveNetIcon},
        {"toolbutInkorfLijsten", "Inkorflijsten", "Inkorflijsten", QStyle::SP_FileIcon},
        {"toolbutMeldingen", "Meldingen", "", QStyle::SP_MessageBoxInformation},
        {"toolbutGroepen", "Selecteer", "Selecteer gegevens van deze vlucht voor deze groep",
         QStyle::SP_DialogApplyButton},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {"ToolButton7", "Uitslag", "Berekenen uitslag", QStyle::SP_FileDialogContentsView},
        {"toolbutKampioenschappen", "Kampioen", "Kampioenschappen", QStyle::SP_DialogYesButton},
        {"toolbutVerzenden", "Verzenden", "Uitslag naar Tordel", QStyle::SP_ArrowRight},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {"ToolButton11", "Sluiten", "Afsluiten programma", QStyle::SP_DialogCloseButton},
    };
    for (const Knop &k : knoppen) {
        if (!k.name) {
            ToolBar1->addSeparator();
            continue;
        }
        QAction *a = maakActie(QString::fromLatin1(k.name), QString::fromUtf8(k.caption), QString::fromUtf8(k.hint));
        a->setIcon(UitgesteldStijlIcoon(k.icon, this));
        ToolBar1->addAction(a);
    }
    // Buttons that repeat a menu item have an action and a name of their own, so each needs its
    // own setCommando call; changing the command of the menu item does not change the button.
    setCommando(QStringLiteral("ToolButton11"), [this]() { close(); });
    setCommando(QStringLiteral("toolbutTramon"), [this]() { m_bediening.StartTramon(); });
    setCommando(QStringLiteral("toolbutGroepen"), [this]() { toolbutGroepenClick(); });
}

void TfmHoofd::bouwBovenpaneel()
{
    auto *centraal = new QWidget(this);
    auto *layout = new QVBoxLayout(centraal);
    auto *rij = new QHBoxLayout;

    auto *vluchtBox = new QGroupBox(QStringLiteral("Actuele vlucht"), centraal);
    auto *vluchtLayout = new QHBoxLayout(vluchtBox);
    auto *veld = new KlikbaarVeld(vluchtBox);
    edVlucht = veld;
    edVlucht->setObjectName(QStringLiteral("edVlucht"));
    edVlucht->setReadOnly(true);
    edVlucht->setMinimumWidth(320);
    bbSelecteerVlucht = MaakKnop(vluchtBox, QStringLiteral("bbSelecteerVlucht"), QStringLiteral("&Selecteer vlucht"));
    vluchtLayout->addWidget(edVlucht);
    vluchtLayout->addWidget(bbSelecteerVlucht);
    rij->addWidget(vluchtBox);

    auto *gbGroepen = new QGroupBox(QStringLiteral("Programma"), centraal);
    gbGroepen->setObjectName(QStringLiteral("gbGroepen"));
    auto *modusLayout = new QHBoxLayout(gbGroepen);
    m_modusGroep = new QButtonGroup(this);
    // Exclusive means that checking one mode button unchecks the previous one, so the row shows a
    // single mode.
    m_modusGroep->setExclusive(true);
    struct Modus
    {
        const char *name;
        const char *letter;
        const char *caption;
        const char *hint;
    };
    const Modus modi[] = {
        {"spbVereniging", "V", "Vereniging", "Totale vereniging"},
        {"spbGroepA", "A", "Groep A", "Groep A"},
        {"spbGroepB", "B", "Groep B", "Groep B"},
        {"spbGroepC", "C", "Groep C", "Groep C"},
        {"spbGroepD", "D", "Groep D", "Groep D"},
        {"spbInko", "N", "Inkorf", "Nationaal inkorfcentrum"},
        {"spbSamenspel", "S", "Samenspel", "Samenspel"},
        {"spbZLU", "Z", "ZLU", "ZLU inkorfcentrum"},
    };
    // Alt with the mode's place in the row: the letters of the captions
    // are the menus'.
    int plaats = 0;
    for (const Modus &m : modi) {
        auto *knop = new QToolButton(gbGroepen);
        knop->setObjectName(QString::fromLatin1(m.name));
        knop->setText(QString::fromLatin1(m.caption));
        knop->setToolTip(QString::fromLatin1(m.hint));
        // Qt numbers the digit keys consecutively, so the key follows from the place: the first
        // mode gets Key_1 + 0, Alt+1, and the eighth Key_1 + 7, Alt+8. Inserting a mode shifts the
        // keys after it, and a tenth would fall outside the digits.
        GeefToets(knop, Qt::Key(Qt::Key_1 + plaats++));
        knop->setCheckable(true);
        knop->setAutoRaise(true);
        m_modusGroep->addButton(knop);
        modusLayout->addWidget(knop);
        m_modusKnoppen.insert(knop->objectName(), knop);
        const QString letter = QString::fromLatin1(m.letter);
        // Uses clicked and not toggled, so a button checked from code does not choose the group a
        // second time. The letter is copied into the function because the loop variable is gone by
        // the time of a click.
        connect(knop, &QToolButton::clicked, this, [this, letter]() {
            if (zorgVoorActivering())
                KiesGroep(letter);
        });
    }
    // Checking from code emits no clicked signal, so this sets the look of the row without
    // starting a group change during construction.
    m_modusKnoppen.value(QStringLiteral("spbVereniging"))->setChecked(true);
    rij->addWidget(gbGroepen);
    rij->addStretch();
    layout->addLayout(rij);
    layout->addStretch();
    setCentralWidget(centraal);
}

// Attaches a command to the action with this name, replacing an earlier one. An unknown name is
// skipped without a message, so a mistyped name shows up only as a menu item that does nothing.
void TfmHoofd::setCommando(const QString &name, std::function<void()> command)
{
    QAction *a = actie(name);
    if (!a)
        return;
    // Signal connections add up. Without the disconnect, an action given a new command would run
    // the old one as well.
    if (auto oud = m_commandos.find(name); oud != m_commandos.end())
        disconnect(oud.value());
    // A command is an operation the user started: the failure that ends it
    // is shown here, once.
    m_commandos.insert(name, connect(a, &QAction::triggered, this, [this, command = std::move(command)]() {
                           // A click can come before the delayed start-up has run. The sequence is
                           // then run first, and the command is dropped if that sequence asked for
                           // the end of the program.
                           if (zorgVoorActivering())
                               Probeer(m_ctx.msg, command);
                       }));
}

// Applies the enabled and visible tables of m_bediening to the window. A name may belong to an
// action or to a mode button, so both are tried; a name that matches neither is skipped. Actions
// that do not occur in a table keep their present state.
void TfmHoofd::pasMenuStatusToe()
{
    const MenuStatus &status = m_bediening.GetMenuStatus();
    for (auto it = status.enabled.cbegin(); it != status.enabled.cend(); ++it) {
        if (QAction *a = actie(it.key()))
            a->setEnabled(it.value());
        if (QToolButton *k = modusKnop(it.key()))
            k->setEnabled(it.value());
    }
    for (auto it = status.visible.cbegin(); it != status.visible.cend(); ++it) {
        if (QAction *a = actie(it.key()))
            a->setVisible(it.value());
        if (QToolButton *k = modusKnop(it.key()))
            k->setVisible(it.value());
    }
    if (ToolBar1)
        ToolBar1->update();
}

// Changes the group and then refreshes the menus. The refresh stands outside the try block, so it
// also happens after a reported KorvelError, when the screen must still match the state
// m_bediening was left in. Other exceptions pass on to the caller.
void TfmHoofd::KiesGroep(const QString &letter)
{
    try {
        m_bediening.KiesGroep(letter);
    } catch (const KorvelError &e) {
        ToonFout(m_ctx.msg, e);
    }
    pasMenuStatusToe();
}

// Copies the flight text of m_bediening to the screen. A changed text also stores the flight
// through the textChanged connection made in the constructor, so call this after the flight has
// been set, not before.
void TfmHoofd::toonVlucht()
{
    edVlucht->setText(m_bediening.GetVluchtTekst());
    edVlucht->update();
    bbSelecteerVlucht->setFocus();
}

// Called from FormActivate after the start work has succeeded, because the version and club
// details are read from the context at that moment. The first three status panels are filled here;
// the other two are left as they are.
void TfmHoofd::vensterTeksten()
{
    Hoofd &h = m_ctx.hoofd;
    statusPanelen[0]->setText(QStringLiteral("Versie ") + h.GetVersie());
    statusPanelen[1]->setText(h.GetVerenigingsnaam());
    statusPanelen[2]->setText(h.GetVerenigingsplaats());
    setWindowTitle(QStringLiteral("Tordel Verenigingsprogramma Versie: ") + h.GetVersie() +
                   QString(14, QLatin1Char(' ')) + h.GetVerenigingsnummer() + QStringLiteral("  ") +
                   h.GetVerenigingsnaam() + QStringLiteral("  ") + h.GetVerenigingsplaats());
}

void TfmHoofd::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Both flags are needed: one stops a new start-up when the window is shown again later, the
    // other stops a second timer when it is shown twice before the sequence has run.
    if (!m_geactiveerd && !m_activeringWacht) {
        // The start-up sequence follows the window's first drawing; a window
        // that is not drawn (hidden behind others) runs it a little later.
        m_activeringWacht = true;
        QTimer::singleShot(500, this, &TfmHoofd::zorgVoorActivering);
    }
}

bool TfmHoofd::event(QEvent *event)
{
    // The base class handles the event first, so the window's paint event has been dealt with
    // before the start-up is queued. The zero timer then lets the event loop finish the drawing
    // before any start-up dialog appears.
    const bool verwerkt = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && m_activeringWacht && !m_activeringGepost) {
        m_activeringGepost = true;
        QTimer::singleShot(0, this, &TfmHoofd::zorgVoorActivering);
    }
    return verwerkt;
}

// Runs the start-up sequence if it is still waiting. The 500 ms timer, the paint timer and an
// early click can all arrive here; the first one runs the sequence and the others find the flag
// cleared and get true at once. False goes to the call that ran the sequence and found that the
// program should end.
bool TfmHoofd::zorgVoorActivering()
{
    if (!m_activeringWacht)
        return true;
    FormActivate();
    return !m_eindeGevraagd;
}

void TfmHoofd::FormActivate()
{
    // The flags change before any work is done. The start-up can show dialogs, whose event loops
    // let a waiting timer call zorgVoorActivering again; with the flag still set, the sequence
    // would start a second time inside itself.
    m_geactiveerd = true;
    m_activeringWacht = false;
    if (m_startwerk) {
        // The member is emptied before the function runs, so the work is done once even if it
        // throws or comes back here.
        const std::function<void()> werk = std::exchange(m_startwerk, nullptr);
        try {
            werk();
        } catch (...) {
            const KorvelError e = OnverwachteFout(std::current_exception());
            // A failure already shown to the user is marked as reported and is not shown twice.
            if (!e.isReported())
                m_ctx.msg.inform(e.message(), QStringLiteral("Programma fout"), MessageService::Kind::Error);
            m_eindeGevraagd = true;
            m_startMislukt = true;
            // The close is queued so that this method and its callers can return first. The return
            // below skips the rest of the sequence, including m_naStart, because nothing after
            // this can rely on the start work.
            QTimer::singleShot(0, this, &TfmHoofd::beeindig);
            return;
        }
    }
    vensterTeksten();
    try {
        // Opstarten stands on the left of the operator so that it always runs. With the flag
        // first, an end that had already been requested would skip it through short-circuit
        // evaluation.
        m_eindeGevraagd = m_bediening.Opstarten(m_toonOudeVluchten) || m_eindeGevraagd;
    } catch (...) {
        // Unlike a failure of the start work, an error here is reported and the window stays in
        // use: menus and flight are still brought up to date below.
        const KorvelError e = OnverwachteFout(std::current_exception());
        if (!e.isReported())
            m_ctx.msg.inform(e.message(), QStringLiteral("Programma fout"), MessageService::Kind::Error);
    }
    pasMenuStatusToe();
    toonVlucht();
    if (m_eindeGevraagd)
        QTimer::singleShot(0, this, &TfmHoofd::beeindig);
    // Runs once, after the window has been brought up to date, and also when an end has been
    // queued above. The exchange empties the member before the function is called.
    if (m_naStart)
        std::exchange(m_naStart, nullptr)();
}

void TfmHoofd::beeindig()
{
    // The end asked for by the start-up or the update check: the program
    // ends without the window's own close handling.
    m_eindeGevraagd = true;
    close();
}

void TfmHoofd::closeEvent(QCloseEvent *event)
{
    // A window closed before its start-up sequence ran has worked on
    // nothing: the sequence is dropped and the flight kept as it was.
    const bool wachtte = std::exchange(m_activeringWacht, false);
    if (!m_eindeGevraagd && !wachtte)
        m_ctx.hoofd.SchrijfActieveVlucht();
    event->accept();
    // Ends the event loop explicitly, so the program does not depend on this being the last open
    // window.
    QApplication::quit();
}

void TfmHoofd::toolbutGroepenClick()
{
    // The selection works on the current flight, so without one the user gets a message and the
    // dialog is neither made nor shown.
    if (m_ctx.hoofd.GetVluchtcode().isEmpty()) {
        m_ctx.msg.showMessage(QStringLiteral("Er is geen vlucht geselecteerd!!"));
        return;
    }
    if (!m_fmGroepSelectie)
        m_fmGroepSelectie = new TfmGroepSelectie(m_ctx, this);
    m_fmGroepSelectie->SetVluchtcode(m_ctx.hoofd.GetVluchtcode());
    m_fmGroepSelectie->lbVlucht->clear();
    m_fmGroepSelectie->exec();
}

void TfmHoofd::mnUitslagMetGroepenClick()
{
    if (!m_fmUitslagMetGroepen) {
        // The mode buttons show the group being done.
        m_fmUitslagMetGroepen = new TfmUitslagMetGroepen(
            m_ctx,
            [this](const QString &letter) {
                // The letter picks the button by name: "V" gives spbVereniging, "A" gives
                // spbGroepA. A letter without such a button leaves the row as it is, but the group
                // is still chosen below.
                const QString knop = letter == QLatin1String("V") ? QStringLiteral("spbVereniging")
                                                                  : QStringLiteral("spbGroep") + letter;
                if (QToolButton *k = modusKnop(knop))
                    k->setChecked(true);
                // Called explicitly because setChecked emits no clicked signal. Button and group
                // are thus changed by two separate steps, and leaving one out would let them drift
                // apart.
                KiesGroep(letter);
            },
            this);
    }
    m_fmUitslagMetGroepen->SetVluchtcode(m_ctx.hoofd.GetVluchtcode());
    m_fmUitslagMetGroepen->exec();
}

void TfmHoofd::mnUitslagClick()
{
    if (!m_fmUitslag)
        m_fmUitslag = new TfmUitslag(m_ctx, *m_afdrukdiensten, this);
    m_fmUitslag->SetVluchtcode(m_ctx.hoofd.GetVluchtcode());
    // The kept dialog still shows the flight text of its last use, so the box is emptied after the
    // new code has been handed over.
    m_fmUitslag->edVlucht->clear();
    m_fmUitslag->exec();
}

void TfmHoofd::mnUpdateControleClick()
{
    // The end is queued and not carried out here, so the command that started the check can return
    // through Probeer before the window closes.
    if (m_bediening.ControleerOpUpdates())
        QTimer::singleShot(0, this, &TfmHoofd::beeindig);
}

// Turns the mouse wheel into arrow keys for item views: a wheel event moves the selection in the
// grid instead of scrolling it. The target is the widget with the keyboard focus, which need not
// be the one under the mouse. Without a focused item view the event goes its normal way.
bool MuiswielFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    QWidget *focus = QApplication::focusWidget();
    auto *grid = qobject_cast<QAbstractItemView *>(focus);
    // Only the sign matters: 120 becomes one Up key and -120 one Down key, and a larger value
    // still moves one step. A purely horizontal movement gives 0 and is passed on.
    const int distance = wheel->angleDelta().y();
    if (!grid || distance == 0)
        return QObject::eventFilter(watched, event);
    QKeyEvent key(QEvent::KeyPress, distance > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    // sendEvent delivers the key before it returns, which is why the event can live on the stack;
    // a posted event would have to be allocated.
    QApplication::sendEvent(grid, &key);
    // Returning true stops the wheel event here. Otherwise the watched widget would scroll as well
    // as the selection moving.
    return true;
}
