/*
 * Keeps a grid, a club box and a member number box on the members table that the application
 * context shares with the other windows. Showing the window opens the table, binds the grid and
 * has the engine supply the club; after that the two boxes move the table's cursor and the grid
 * follows. Buttons and menu items share handlers that act on the row under that cursor. Handlers
 * that open a dialog or work through the table first freeze or detach the grid and call koppel
 * afterwards, because grid, engine and member dialog all use the same cursor. Closing stores a row
 * that is still being edited.
 */
#include "masterdata/ui/fmledenbestand.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/tablemodel.h"
#include "base/ui/knoppen.h"
#include "base/ui/tabelraster.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "masterdata/ledenudp.h"
#include "masterdata/ui/fmledenonderhoud.h"
#include "masterdata/ui/fmversel.h"
#include "masterdata/ui/fmzoeklid.h"
#include "masterdata/ui/kaartknop.h"
#include "masterdata/ui/verenigingskeuze.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Order of the grid columns by field name. Code that needs a column number looks the name up here,
// so NietOpZondag is found at 10 and stays found when columns are moved; a field dropped from this
// list must also go from koppel, where indexOf would give -1.
const QStringList kKolommen = {
    QStringLiteral("Vernr"),     QStringLiteral("Lidnr"),        QStringLiteral("Naam"),
    QStringLiteral("Adres"),     QStringLiteral("Postcode"),     QStringLiteral("Plaats"),
    QStringLiteral("Latitude"),  QStringLiteral("Longitude"),    QStringLiteral("Status"),
    QStringLiteral("Groepen"),   QStringLiteral("NietOpZondag"), QStringLiteral("OpLedenlijst"),
    QStringLiteral("Telefoon1"), QStringLiteral("Telefoon2"),    QStringLiteral("Fax"),
    QStringLiteral("Mobiel"),    QStringLiteral("Email"),        QStringLiteral("Rekeningnr"),
    QStringLiteral("LL_Naam"),   QStringLiteral("Aantekeningen")};

} // namespace

TfmLedenBestand::TfmLedenBestand(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_engine(context)
{
    setObjectName(QStringLiteral("fmLedenBestand"));
    setWindowTitle(QStringLiteral("Ledenbestand"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    resize(1000, 600);

    // fmVerSel has to exist before the member dialog, which takes a reference to it. One club
    // chooser thus serves both this window and the number change that is reached through the
    // member dialog.
    fmVerSel = new TfmVerSel(context, this);
    fmLedenOnderhoud = new TfmLedenOnderhoud(context, *fmVerSel, this);
    fmZoekLid = new TfmZoekLid(context, this);

    auto *layout = new QVBoxLayout(this);
    auto *balk = new QMenuBar(this);
    layout->setMenuBar(balk);
    bouwMenu(balk);

    auto *boven = new QHBoxLayout;
    edVernum = new QLineEdit(this);
    edVernum->setObjectName(QStringLiteral("edVernum"));
    // The club is not typed: showEvent fills it in, or KiesVereniging sets the one that was
    // picked.
    edVernum->setReadOnly(true);
    edLidnum = new QLineEdit(this);
    edLidnum->setObjectName(QStringLiteral("edLidnum"));
    // Both boxes hold four characters at most and both send their events through eventFilter,
    // which tells them apart by pointer.
    for (QLineEdit *e : {edVernum, edLidnum}) {
        e->setMaxLength(4);
        e->setFixedWidth(60);
        Vormgeving::BlauwVet(e);
        e->installEventFilter(this);
        boven->addWidget(e);
    }
    bbZoeken = MaakKnop(this, boven, QStringLiteral("bbZoeken"), QStringLiteral("&Zoeken"));
    bbToevoegen = MaakKnop(this, boven, QStringLiteral("bbToevoegen"), QStringLiteral("&Toevoegen"));
    bbBewerken = MaakKnop(this, boven, QStringLiteral("bbBewerken"), QStringLiteral("B&ewerken"));
    bbVerwijderen = MaakKnop(this, boven, QStringLiteral("bbVerwijderen"), QStringLiteral("&Verwijderen"));
    bbAfdrukken = MaakKnop(this, boven, QStringLiteral("bbAfdrukken"), QStringLiteral("&Afdrukmenu"));
    bbGoogle = MaakKnop(this, boven, QStringLiteral("bbGoogle"), QStringLiteral("&Google Maps"));
    boven->addStretch();
    layout->addLayout(boven);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Vormgeving::RijRaster(DBGrid1);
    layout->addWidget(DBGrid1);
    // No table is attached yet; koppel does that once showEvent has opened it.
    m_raster = new TabelRaster(DBGrid1, &context.msg);

    m_openAdres = OpenInBrowser;

    // Leaving the club box through this focus change has two effects in eventFilter: the old
    // number is emptied and the entry into the number box positions the list.
    connect(edVernum, &QLineEdit::textChanged, this, [this]() { edLidnum->setFocus(); });
    // The list follows while the number is typed: entering 0123 positions at 0, 01, 012 and 0123.
    // An emptied box is skipped, so the clear() in eventFilter does not move the list by itself.
    connect(edLidnum, &QLineEdit::textChanged, this, [this]() {
        if (!edLidnum->text().isEmpty())
            positioneer();
    });
    connect(bbZoeken, &QPushButton::clicked, this, &TfmLedenBestand::bbZoekenClick);
    connect(bbToevoegen, &QPushButton::clicked, this, &TfmLedenBestand::bbToevoegenClick);
    connect(bbBewerken, &QPushButton::clicked, this, &TfmLedenBestand::BewerkLid);
    // Queued: editing detaches the grid, which is not done inside its own
    // signal.
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfmLedenBestand::BewerkLid, Qt::QueuedConnection);
    connect(bbVerwijderen, &QPushButton::clicked, this, &TfmLedenBestand::bbVerwijderenClick);
    connect(bbAfdrukken, &QPushButton::clicked, this, &TfmLedenBestand::AfdrukkenLeden);
    connect(bbGoogle, &QPushButton::clicked, this, &TfmLedenBestand::bbGoogleClick);
}

void TfmLedenBestand::bouwMenu(QMenuBar *balk)
{
    // Makes one menu item, files it in m_acties under its object name so that actie() can find it,
    // and connects it. The handler type is left open because both member functions and lambdas are
    // passed. Names must differ, as a second insert under the same name replaces the first.
    auto item = [this](QMenu *menu, const char *naam, const char *tekst, auto handler) {
        QAction *a = menu->addAction(QString::fromUtf8(tekst));
        a->setObjectName(QString::fromLatin1(naam));
        m_acties.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu *bestand = balk->addMenu(QStringLiteral("&Bestand"));
    bestand->setObjectName(QStringLiteral("mBestand"));
    item(bestand, "mnVerwijderenAlleLeden", "&Verwijderen alle leden", &TfmLedenBestand::mnVerwijderenAlleLedenClick);
    item(bestand, "mnImporterenUDP", "Leden &importeren uit UDP", &TfmLedenBestand::mnImporterenUDPClick);
    item(bestand, "mnExporterenUDP", "Leden &exporteren naar UDP", &TfmLedenBestand::mnExporterenUDPClick);
    QMenu *markering = bestand->addMenu(QStringLiteral("&Markering ledenlijst"));
    markering->setObjectName(QStringLiteral("mnMarkeringLedenlijst"));
    item(markering, "mnOpLedenlijstAan", "&Aanzetten voor alle leden", [this]() { ZetOpLedenlijst(true); });
    item(markering, "mnOpLedenlijstUit", "&Uitzetten voor alle leden", [this]() { ZetOpLedenlijst(false); });
    bestand->addSeparator();
    item(bestand, "mnAfdrukken", "Af&drukken", &TfmLedenBestand::AfdrukkenLeden);
    bestand->addSeparator();
    // accept runs into the done override, so leaving through the menu also stores a pending row.
    item(bestand, "mnAfsluiten", "&Afsluiten", &QDialog::accept);
    QMenu *bewerken = balk->addMenu(QStringLiteral("Be&werken"));
    bewerken->setObjectName(QStringLiteral("mBewerken"));
    item(bewerken, "mnToevoegen", "&Toevoegen", &TfmLedenBestand::bbToevoegenClick);
    item(bewerken, "mnBewerken", "Be&werken", &TfmLedenBestand::BewerkLid);
    item(bewerken, "mnVerwijderen", "&Verwijderen", &TfmLedenBestand::bbVerwijderenClick);
}

// Binds the grid to the members table and then sets captions and widths on the result. Called at
// each showing and again after work for which the grid was frozen or detached, so anything that
// must hold for the bound grid belongs here.
void TfmLedenBestand::koppel()
{
    TableModel *model = m_raster->koppel(m_ctx.dm.tbLeden, kKolommen);
    model->setColumnTitle(int(kKolommen.indexOf(QStringLiteral("NietOpZondag"))), QStringLiteral("NOZ"));
    model->setColumnTitle(int(kKolommen.indexOf(QStringLiteral("OpLedenlijst"))), QStringLiteral("LLijst"));
    // The captions of the member dialog, not the field names.
    model->setColumnTitle(int(kKolommen.indexOf(QStringLiteral("Telefoon1"))), QStringLiteral("Telefoon privé"));
    model->setColumnTitle(int(kKolommen.indexOf(QStringLiteral("Telefoon2"))), QStringLiteral("Telefoon werk"));
    model->setColumnTitle(int(kKolommen.indexOf(QStringLiteral("LL_Naam"))), QStringLiteral("LadiesLeague naam"));
    for (const char *kolom : {"Latitude", "Longitude", "Status"})
        DBGrid1->setColumnWidth(int(kKolommen.indexOf(QString::fromLatin1(kolom))), 70);
}

// The window is kept between showings, so the table, the grid and both boxes are prepared anew
// here. The table must be open before koppel binds to it, and an error in one step skips the steps
// after it.
void TfmLedenBestand::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Probeer(m_ctx.msg, [this]() {
        Table &leden = m_ctx.dm.tbLeden;
        leden.ensureOpen();
        koppel();
        const QString vast = m_engine.Voorbereiden();
        {
            // Without the blockers, setting the club would send textChanged and pull the focus to
            // the number box, while the focus is decided below.
            const QSignalBlocker a(edVernum), b(edLidnum);
            edVernum->setText(vast);
            edLidnum->clear();
        }
        Vormgeving::Grijs(edVernum, m_engine.IsVerenigingVast());
        // With a fixed club only the number is left to enter. The explicit call is needed because
        // focus given before the window is active can arrive later with the active-window reason,
        // on which eventFilter does not position.
        if (m_engine.IsVerenigingVast()) {
            edLidnum->setFocus();
            positioneer();
        } else {
            edVernum->setFocus();
        }
    });
}

// Accepting, rejecting and the window's close button come together here. A row in edit or insert
// state is posted before the dialog closes, since the table lives on after this window.
void TfmLedenBestand::done(int result)
{
    Table &leden = m_ctx.dm.tbLeden;
    if (leden.state() == Table::State::Edit || leden.state() == Table::State::Insert)
        Probeer(m_ctx.msg, [&leden]() { leden.post(); });
    QDialog::done(result);
}

bool TfmLedenBestand::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edVernum) {
        // The choosing gesture opens the club chooser unless the club is fixed. Returning true
        // ends the event here, so the box does not handle the same key or click again.
        if (IsKiesgebaar(event) && !m_engine.IsVerenigingVast()) {
            KiesVereniging();
            return true;
        }
        // A number belongs to the club it was typed for, so it goes when the club box loses the
        // focus, whatever the reason. The event itself still goes on to the box.
        if (event->type() == QEvent::FocusOut)
            edLidnum->clear();
    } else if (watched == edLidnum && event->type() == QEvent::FocusIn) {
        // Only a move into the box positions: the box gets the focus back
        // too when a dialog opened from here (a member added, edited or
        // searched) or a menu closes, and the list then stays on the member
        // that dialog left it on.
        const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
        if (reden != Qt::ActiveWindowFocusReason && reden != Qt::PopupFocusReason)
            positioneer();
    }
    return QDialog::eventFilter(watched, event);
}

// The engine moves the table's cursor to the place that fits both texts, and only then can the
// grid follow it. When the engine fails, the grid is left alone.
void TfmLedenBestand::positioneer()
{
    Probeer(m_ctx.msg, [this]() {
        m_engine.Positioneer(edVernum->text(), edLidnum->text());
        m_raster->volg();
    });
}

void TfmLedenBestand::KiesVereniging()
{
    if (fmVerSel->exec() != QDialog::Accepted)
        return;
    // setText sends textChanged only when the text differs. Picking the club that is already there
    // gives no signal, which is why the focus and the position are also set explicitly below.
    edVernum->setText(fmVerSel->GetVernum());
    if (edVernum->text().size() == 4) {
        edLidnum->setFocus();
        positioneer();
    }
}

// The grid is frozen before the search dialog opens and bound again after it, also after a cancel.
// The move to the chosen member comes before koppel, so the grid is bound with the cursor already
// on that member.
void TfmLedenBestand::bbZoekenClick()
{
    m_raster->bevries();
    const bool gekozen = fmZoekLid->exec() == QDialog::Accepted;
    Probeer(m_ctx.msg, [&]() {
        if (gekozen)
            m_engine.GaNaarLid(fmZoekLid->GetLidnummer());
        koppel();
    });
}

void TfmLedenBestand::bbToevoegenClick()
{
    // The grid reads its rows through the table's cursor, which would end
    // the edit; it shows what it showed, without reading, while the member
    // is edited.
    m_raster->bevries();
    // Preparing puts a new row in the table and fills the fields, so it comes before exec. The
    // result of exec is not needed: the dialog itself stores the row or drops it.
    Probeer(m_ctx.msg, [this]() {
        fmLedenOnderhoud->VoorbereidenNieuw();
        fmLedenOnderhoud->exec();
    });
    // Kept in its own Probeer, so that an error while preparing or editing does not skip the
    // rebinding and leave the grid frozen.
    Probeer(m_ctx.msg, [this]() { koppel(); });
}

// Reached from the button, the menu and, queued, a double click in the grid. By the time it runs
// there may be no row, so it checks for one itself.
void TfmLedenBestand::BewerkLid()
{
    if (!m_ctx.dm.tbLeden.isOpen() || !m_ctx.dm.tbLeden.hasRow())
        return;
    m_raster->bevries();
    Probeer(m_ctx.msg, [this]() {
        if (fmLedenOnderhoud->VoorbereidenBewerken())
            fmLedenOnderhoud->exec();
    });
    Probeer(m_ctx.msg, [this]() { koppel(); });
}

// Works on the row under the cursor, and anything but Yes leaves it there. The grid stays bound,
// so a reload is enough; it is reached only when the deletion raised no error.
void TfmLedenBestand::bbVerwijderenClick()
{
    if (!m_ctx.dm.tbLeden.isOpen() || !m_ctx.dm.tbLeden.hasRow())
        return;
    if (m_ctx.msg.ask(QStringLiteral("Verwijderen?"), m_engine.VerwijderTitel(), MessageService::Kind::Question,
                      MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
        return;
    Probeer(m_ctx.msg, [this]() {
        m_engine.VerwijderLid();
        m_raster->herlaad();
    });
}

void TfmLedenBestand::mnVerwijderenAlleLedenClick()
{
    if (m_ctx.msg.ask(QStringLiteral("Weet u zeker dat u alle leden wilt verwijderen uit het ledenbestand?"),
                      QStringLiteral("Verwijderen alle leden"), MessageService::Kind::Question,
                      MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
        return;
    // Made after the question, so the user answers with the normal cursor; it lasts until the
    // function ends.
    Vormgeving::WachtCursor wacht;
    Probeer(m_ctx.msg, [this]() {
        m_engine.VerwijderAlleLeden();
        m_raster->herlaad();
    });
}

// Serves both menu items, true for on and false for off. The grid is detached while the engine
// changes the members, and bound again in a separate Probeer so that an error in the change does
// not skip it.
void TfmLedenBestand::ZetOpLedenlijst(bool aan)
{
    Vormgeving::WachtCursor wacht;
    m_raster->ontkoppel();
    Probeer(m_ctx.msg, [this, aan]() { m_engine.ZetOpLedenlijst(aan); });
    Probeer(m_ctx.msg, [this]() { koppel(); });
}

void TfmLedenBestand::ImporteerLeden(const QString &bestand, bool overschrijven)
{
    Vormgeving::WachtCursor wacht;
    m_raster->ontkoppel();
    Probeer(m_ctx.msg,
            [&]() { LedenImport(m_ctx.dm.tbLeden, m_ctx.hoofd, m_ctx.msg).ImporteerLeden(bestand, overschrijven); });
    // The import can also run while this window is hidden. The grid then stays detached, and the
    // next showEvent binds it.
    if (isVisible())
        Probeer(m_ctx.msg, [this]() { koppel(); });
}

void TfmLedenBestand::mnImporterenUDPClick()
{
    const QString bestand = m_ctx.bestanden.Kies(this, {.doel = Bestandsdoel::LedenImport,
                                                        .titel = QStringLiteral("Leden importeren uit UDP"),
                                                        .map = m_ctx.instellingen.edTramonDir,
                                                        .filter = QStringLiteral("UDP (W*.UDP W*.udp w*.UDP w*.udp)")});
    // An empty name means that no file was chosen, and the question about overwriting is then not
    // asked. Any answer but Yes keeps the existing data.
    if (!bestand.isEmpty()) {
        const bool overschrijven = m_ctx.msg.ask(QStringLiteral("Bestaande gegevens overschrijven?"),
                                                 QStringLiteral("Overschrijven?"), MessageService::Kind::Question,
                                                 MessageService::Yes | MessageService::No,
                                                 MessageService::No) == MessageService::Yes;
        ImporteerLeden(bestand, overschrijven);
    }
    // Runs after a cancelled choice as well as after an import.
    m_ctx.hoofd.HerstelWerkmap();
}

// The lines are built in memory before a file name is asked for. The grid therefore needs to be
// detached only while the table is read, and shows its rows again behind the file chooser.
void TfmLedenBestand::mnExporterenUDPClick()
{
    LedenExport exporteur(m_ctx.dm.tbLeden, m_ctx.hoofd);
    QStringList regels;
    m_raster->ontkoppel();
    Probeer(m_ctx.msg, [&]() { regels = exporteur.MaakRegels(); });
    Probeer(m_ctx.msg, [this]() { koppel(); });
    QString naam;
    // Supplies the suggested name. When that fails, the method ends before the file chooser opens.
    if (!Probeer(m_ctx.msg, [&]() { naam = exporteur.Bestandsnaam(); }))
        return;
    const QString bestand = m_ctx.bestanden.Kies(this, {.soort = Bestandskiezer::Soort::Opslaan,
                                                        .doel = Bestandsdoel::LedenExport,
                                                        .titel = QStringLiteral("Opslaan naar bestand"),
                                                        .naam = naam});
    if (!bestand.isEmpty()) {
        bool gelukt = true;
        {
            // The inner block ends the wait cursor before the closing message appears. The write
            // has its own catch instead of Probeer, because success and failure each get one fixed
            // message here.
            Vormgeving::WachtCursor wacht;
            try {
                LedenExport::Schrijf(bestand, regels);
            } catch (const KorvelError &) {
                gelukt = false;
            }
        }
        m_ctx.msg.showMessage(gelukt ? QStringLiteral("Opslaan bestand is voltooid")
                                     : QStringLiteral("Het bestand kon niet worden opgeslagen!"));
    }
    m_ctx.hoofd.HerstelWerkmap();
}

void TfmLedenBestand::AfdrukkenLeden()
{
    Probeer(m_ctx.msg, [this]() { m_engine.AfdrukkenLeden(); });
}

void TfmLedenBestand::bbGoogleClick()
{
    // A loft lies east: its longitude has no sign of its own.
    const Table &t = m_ctx.dm.tbLeden;
    // Without a current row both coordinates go in as empty texts, so no field is read then.
    // Passing m_openAdres along makes an opener set through setOpenAdres count here too.
    ToonOpKaart(m_ctx.msg, m_ctx.hoofd.GetKaartAdres(), t.hasRow() ? t.str(QStringLiteral("Latitude")) : QString(),
                t.hasRow() ? t.str(QStringLiteral("Longitude")) : QString(), false, m_openAdres);
}
