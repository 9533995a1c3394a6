/*
 * Maintains the table of release sites with two dialogs: a list with actions on one site or on
 * all, and a form for one site. Both work on the same table object, so the form edits the row the
 * list has made current and no site is passed between them. The list sets the mode, runs the form
 * and reloads its grid afterwards. In the form, couplings tie the boxes to the fields of the row,
 * and exit checks guard some of them. Table work that may fail goes through Probeer, whose result
 * can hold back the steps that depend on it.
 */
#include "masterdata/ui/fmlosplaatsen.h"

#include "base/messages.h"
#include "base/tablemodel.h"
#include "base/ui/knoppen.h"
#include "base/ui/tabelraster.h"
#include "base/ui/veldkoppeling.h"
#include "base/ui/veldverlaten.h"
#include "base/ui/vormgeving.h"
#include "base/ui/widgetfabriek.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "masterdata/ui/kaartknop.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The sign of the longitude has a field of its own, since the mask of the Longitude box has room
// for digits and separators only.
const QString kPlusMin = QStringLiteral("LongitudePlusMin");

// True while the row has an edit or insert that is not posted yet. Post and cancel are called only
// after this test, so a row that is merely being looked at is left alone.
bool inBewerking(const Table &t)
{
    return t.state() == Table::State::Edit || t.state() == Table::State::Insert;
}

} // namespace

// ----- TfmLosplaatsenOnd -------------------------------------------------------------

TfmLosplaatsenOnd::TfmLosplaatsenOnd(AppContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(context),
      m_beheer(context.dm, context.msg), m_velden(new VeldKoppelingen(context.dm.tbLosplaatsen, context.msg, this)),
      m_verlaten(new VeldVerlaten(this))
{
    // The window flags given to QDialog above name a title but no close button, so the mouse
    // leaves the form through OK or Annuleren.
    setObjectName(QStringLiteral("fmLosplaatsenOnd"));
    setWindowTitle(QStringLiteral("Losplaats"));
    auto *layout = new QVBoxLayout(this);
    auto *raster = new QGridLayout;
    DBEdit1 = MaakEdit(this, "DBEdit1");
    DBEdit4 = MaakEdit(this, "DBEdit4");
    DBEdit2 = MaakEdit(this, "DBEdit2");
    DBEdit3 = MaakEdit(this, "DBEdit3");
    DBEdit5 = MaakEdit(this, "DBEdit5");
    // The sign is shown but not typed. In this form it changes through bbPlusMin, which writes
    // nothing but + or -.
    DBEdit5->setReadOnly(true);
    DBEdit5->setFocusPolicy(Qt::NoFocus);
    DBEdit5->setMaximumWidth(24);
    // This plus is bound to no field: it is fixed text in front of the latitude, in the place
    // where the longitude has its sign.
    auto *plus = new QLineEdit(QStringLiteral("+"), this);
    plus->setReadOnly(true);
    plus->setFocusPolicy(Qt::NoFocus);
    plus->setMaximumWidth(24);
    bbPlusMin = MaakKnop(this, QStringLiteral("bbPlusMin"), QStringLiteral("+/-"));
    bbPlusMin->setToolTip(QStringLiteral("Oost of west: het teken van de longitude wisselen"));
    // Ties the minus key to the button, as the mask of the longitude takes no minus sign itself.
    GeefToets(bbPlusMin, Qt::Key_Minus);

    raster->addWidget(new QLabel(QStringLiteral("Losplaats"), this), 0, 0);
    raster->addWidget(DBEdit1, 0, 1, 1, 3);
    raster->addWidget(new QLabel(QStringLiteral("Code"), this), 1, 0);
    raster->addWidget(DBEdit4, 1, 1, 1, 3);
    raster->addWidget(new QLabel(QStringLiteral("Latitude"), this), 2, 0);
    raster->addWidget(plus, 2, 1);
    raster->addWidget(DBEdit2, 2, 3);
    raster->addWidget(new QLabel(QStringLiteral("Longitude"), this), 3, 0);
    raster->addWidget(DBEdit5, 3, 1);
    raster->addWidget(bbPlusMin, 3, 2);
    raster->addWidget(DBEdit3, 3, 3);
    layout->addLayout(raster);
    DBCheckBox1 = new QCheckBox(QStringLiteral("Afdrukken op afstandenkaart"), this);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    layout->addWidget(DBCheckBox1);

    const OkAnnuleren knoppen = MaakOkAnnuleren(this, layout);
    bbOK = knoppen.ok;
    bbAnnuleren = knoppen.annuleren;

    m_velden->koppel(DBEdit1, QStringLiteral("Losplaats"));
    m_velden->koppel(DBEdit4, QStringLiteral("Losplaatscode"));
    m_velden->koppelMasker(DBEdit2, QStringLiteral("Latitude"), QStringLiteral("00:00:00,0"));
    m_velden->koppelMasker(DBEdit3, QStringLiteral("Longitude"), QStringLiteral("00:00:00,0"));
    m_velden->koppel(DBEdit5, kPlusMin);
    m_velden->koppel(DBCheckBox1, QStringLiteral("OpAfstandenkaart"));
    // These functions return whether the box may be left. The two for the coordinates can refuse;
    // the one for the code completes it and always lets the user go on.
    m_verlaten->bij(DBEdit2, [this]() { return DBEdit2Exit(); });
    m_verlaten->bij(DBEdit3, [this]() { return DBEdit3Exit(); });
    m_verlaten->bij(DBEdit4, [this]() { return DBEdit4Exit(); });
    m_verlaten->okKnop(bbOK);
    m_verlaten->annuleerKnop(bbAnnuleren);

    connect(bbPlusMin, &QPushButton::clicked, this, &TfmLosplaatsenOnd::bbPlusMinClick);
    connect(bbOK, &QPushButton::clicked, this, &TfmLosplaatsenOnd::bbOKClick);
    connect(bbAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmLosplaatsenOnd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Table &t = m_ctx.dm.tbLosplaatsen;
    // The list uses the same form object for each showing, so what m_verlaten remembers from the
    // last one is dropped first.
    m_verlaten->Vergeet();
    Probeer(m_ctx.msg, [&]() {
        t.ensureOpen();
        // Adding inserts the row here already, so that the coupled boxes have a row to write to.
        // If the user gives up, done cancels the insert.
        if (m_modus == 0) {
            t.insert();
            t.setValue(kPlusMin, QStringLiteral("+"));
        } else if (t.str(kPlusMin).isEmpty()) {
            // An existing site without a sign gets a +. This puts the row in editing before
            // anything is typed, so OK posts it even if no box was touched. A site that has its
            // sign stays out of editing until the first change.
            m_velden->Bewerk();
            t.setValue(kPlusMin, QStringLiteral("+"));
        }
    });
    // Comes after the row is prepared, so that the boxes show the new or completed row with its
    // sign.
    m_velden->Toon();
    DBEdit1->setFocus();
}

void TfmLosplaatsenOnd::bbPlusMinClick()
{
    Table &t = m_ctx.dm.tbLosplaatsen;
    // A site opened for change need not be in editing yet, and the sign is written straight to the
    // table, past the boxes.
    m_velden->Bewerk();
    // A + becomes -, and anything else, an empty field as well as a -, becomes +.
    t.setValue(kPlusMin, t.str(kPlusMin) == QLatin1String("+") ? QStringLiteral("-") : QStringLiteral("+"));
    // The value went into the table directly, so the box with the sign has to be filled again to
    // show it.
    m_velden->Toon();
}

bool TfmLosplaatsenOnd::DBEdit2Exit()
{
    // Checks the field in the table and not the box, so the coupling must have written the typed
    // text to the row before this runs.
    return m_beheer.ControleerLatitude(m_ctx.dm.tbLosplaatsen.str(QStringLiteral("Latitude")));
}

bool TfmLosplaatsenOnd::DBEdit3Exit()
{
    const Table &t = m_ctx.dm.tbLosplaatsen;
    // Sign and number are stored apart but judged together, so both go along.
    return m_beheer.ControleerLongitude(t.str(kPlusMin), t.str(QStringLiteral("Longitude")));
}

bool TfmLosplaatsenOnd::DBEdit4Exit()
{
    Table &t = m_ctx.dm.tbLosplaatsen;
    const QString code = t.str(QStringLiteral("Losplaatscode"));
    const QString aangevuld = Losplaatsenbeheer::LosplaatscodeAanvullen(code);
    // Only a real difference touches the row. Writing back a code that is already complete would
    // start an edit, and OK would then post a row nobody changed.
    if (aangevuld != code) {
        m_velden->Bewerk();
        t.setValue(QStringLiteral("Losplaatscode"), aangevuld);
        m_velden->Toon();
    }
    return true;
}

void TfmLosplaatsenOnd::bbOKClick()
{
    // Enter can press OK while the focus is still in a box, so the exit checks are run from here
    // too. A refusal keeps the form open.
    if (!m_verlaten->Verlaat())
        return;
    Table &t = m_ctx.dm.tbLosplaatsen;
    // Tested before the post, so a site without a name is not stored by OK. The row stays in
    // editing and the focus is on the name for another try.
    if (t.str(QStringLiteral("Losplaats")).isEmpty()) {
        DBEdit1->setFocus();
        m_ctx.msg.showMessage(QStringLiteral("Ongeldige losplaats!"));
        return;
    }
    // A name that exists: the table says so and the row stays in editing.
    if (Probeer(m_ctx.msg, [&]() {
            // A site that was opened and not changed is not in editing. There is then nothing to
            // post, Probeer succeeds and the form closes.
            if (inBewerking(t))
                t.post();
        }))
        accept();
}

void TfmLosplaatsenOnd::done(int result)
{
    // Annuleren and Escape drop what was typed; no field is checked any more.
    m_verlaten->Vergeet();
    Table &t = m_ctx.dm.tbLosplaatsen;
    // After OK the row has been posted already. The table may also be closed here, because the
    // form is shown even when opening it failed; hence isOpen before the state.
    if (result != QDialog::Accepted && t.isOpen() && inBewerking(t))
        t.cancel();
    QDialog::done(result);
}

// ----- TfmLosplaatsen ----------------------------------------------------------------

TfmLosplaatsen::TfmLosplaatsen(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_beheer(context.dm, context.msg)
{
    setObjectName(QStringLiteral("fmLosplaatsen"));
    setWindowTitle(QStringLiteral("Losplaatsen"));
    auto *layout = new QVBoxLayout(this);
    auto *balk = new QMenuBar(this);
    QMenu *bestand = balk->addMenu(QStringLiteral("&Bestand"));
    mnImporterenLosplaatsen = bestand->addAction(QStringLiteral("&Importeren losplaatsen"));
    mnImporterenLosplaatsen->setObjectName(QStringLiteral("mnImporterenLosplaatsen"));
    mnVerwijderLosplaatsen = bestand->addAction(QStringLiteral("&Verwijderen alle losplaatsen"));
    mnVerwijderLosplaatsen->setObjectName(QStringLiteral("mnVerwijderLosplaatsen"));
    QMenu *markering = bestand->addMenu(QStringLiteral("&Markering afstandenkaart"));
    mnAfstandenkaartenAan = markering->addAction(QStringLiteral("&Aanzetten voor alle losplaatsen"));
    mnAfstandenkaartenAan->setObjectName(QStringLiteral("mnAfstandenkaartenAan"));
    mnAfstandenkaartenUit = markering->addAction(QStringLiteral("&Uitzetten voor alle losplaatsen"));
    mnAfstandenkaartenUit->setObjectName(QStringLiteral("mnAfstandenkaartenUit"));
    layout->setMenuBar(balk);

    DBGrid1 = new QTableView(this);
    Vormgeving::RijRaster(DBGrid1);
    m_raster = new TabelRaster(DBGrid1, &context.msg);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // With this policy Qt builds the context menu from the actions of the grid, so adding
    // pmGoogleMaps to it is enough.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *pmGoogleMaps = new QAction(QStringLiteral("&Google Maps"), DBGrid1);
    pmGoogleMaps->setObjectName(QStringLiteral("pmGoogleMaps"));
    DBGrid1->addAction(pmGoogleMaps);
    layout->addWidget(DBGrid1);

    auto *knoppen = new QHBoxLayout;
    bbToevoegen = MaakKnop(this, QStringLiteral("bbToevoegen"), QStringLiteral("&Toevoegen"));
    bbVerwijderen = MaakKnop(this, QStringLiteral("bbVerwijderen"), QStringLiteral("&Verwijderen"));
    bbGoogle = MaakKnop(this, QStringLiteral("bbGoogle"), QStringLiteral("&Google Maps"));
    for (QPushButton *k : {bbToevoegen, bbVerwijderen, bbGoogle})
        knoppen->addWidget(k);
    layout->addLayout(knoppen);
    const OkAnnuleren afsluiten = MaakOkAnnuleren(this, layout);
    bbOK = afsluiten.ok;
    bbAnnuleren = afsluiten.annuleren;
    resize(560, 480);

    // One form, owned by this dialog, serves both adding and editing. It keeps the mode it was
    // last given, so SetModus has to come before each exec.
    fmLosplaatsenOnd = new TfmLosplaatsenOnd(context, this);
    // This is the default; setOpenAdres can put another function in its place, and bbGoogleClick
    // passes on the one set at that moment.
    m_openAdres = OpenInBrowser;

    connect(bbToevoegen, &QPushButton::clicked, this, &TfmLosplaatsen::bbToevoegenClick);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TfmLosplaatsen::DBGrid1DblClick);
    connect(bbVerwijderen, &QPushButton::clicked, this, &TfmLosplaatsen::bbVerwijderenClick);
    connect(bbGoogle, &QPushButton::clicked, this, &TfmLosplaatsen::bbGoogleClick);
    connect(pmGoogleMaps, &QAction::triggered, this, &TfmLosplaatsen::bbGoogleClick);
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(mnImporterenLosplaatsen, &QAction::triggered, this, &TfmLosplaatsen::mnImporterenLosplaatsenClick);
    connect(mnVerwijderLosplaatsen, &QAction::triggered, this, &TfmLosplaatsen::mnVerwijderLosplaatsenClick);
    connect(mnAfstandenkaartenAan, &QAction::triggered, this, [this]() { zetOpAfstandenkaart(true); });
    connect(mnAfstandenkaartenUit, &QAction::triggered, this, [this]() { zetOpAfstandenkaart(false); });
}

void TfmLosplaatsen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Table &t = m_ctx.dm.tbLosplaatsen;
    // If the table cannot be opened, the coupling and the titles are skipped, as the model comes
    // from koppel.
    if (!Probeer(m_ctx.msg, [&t]() { t.ensureOpen(); }))
        return;
    TableModel *model = m_raster->koppel(t, {QStringLiteral("Losplaatscode"), QStringLiteral("Losplaats"),
                                             QStringLiteral("LatitudeDisp"), QStringLiteral("LongitudeDisp"),
                                             QStringLiteral("OpAfstandenkaart")});
    // The numbers are positions in the field list above: 0 is Losplaatscode, 2 LatitudeDisp, 3
    // LongitudeDisp and 4 OpAfstandenkaart. Column 1, Losplaats, is given no title here. Adding or
    // moving a field in that list means changing these numbers too.
    model->setColumnTitle(0, QStringLiteral("Code"));
    model->setColumnTitle(2, QStringLiteral("Latitude"));
    model->setColumnTitle(3, QStringLiteral("Longitude"));
    model->setColumnTitle(4, QStringLiteral("Afst.k"));
}

void TfmLosplaatsen::bbToevoegenClick()
{
    fmLosplaatsenOnd->SetModus(0);
    fmLosplaatsenOnd->exec();
    // Reloaded after a cancelled add as well, since the form works on the table directly and not
    // through the grid.
    m_raster->herlaad();
}

void TfmLosplaatsen::DBGrid1DblClick()
{
    // A double click can come while the table has no row, and mode 1 needs a current row to edit.
    if (!m_ctx.dm.tbLosplaatsen.hasRow())
        return;
    fmLosplaatsenOnd->SetModus(1);
    fmLosplaatsenOnd->exec();
    m_raster->herlaad();
}

void TfmLosplaatsen::bbVerwijderenClick()
{
    Table &t = m_ctx.dm.tbLosplaatsen;
    if (!t.isOpen() || !t.hasRow())
        return;
    // No is the default button, and any answer other than Yes leaves the site in place. The name
    // of the site goes along so the user sees which one is meant.
    if (m_ctx.msg.ask(QStringLiteral("Verwijderen?"), t.str(QStringLiteral("Losplaats")), MessageService::Kind::Question,
                      MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
        return;
    Probeer(m_ctx.msg, [&]() { t.del(); });
    // The result of Probeer is not used, so the grid is reloaded after a failed delete too and
    // shows what the table holds.
    m_raster->herlaad();
}

void TfmLosplaatsen::mnVerwijderLosplaatsenClick()
{
    if (m_ctx.msg.ask(QStringLiteral("Weet je zeker dat je alle losplaatsen wilt verwijderen uit het "
                                     "losplaatsenbestand?"),
                      QStringLiteral("Verwijderen alle losplaatsen"), MessageService::Kind::Question,
                      MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
        return;
    Probeer(m_ctx.msg, [&]() { m_beheer.VerwijderAlle(); });
    m_raster->herlaad();
}

void TfmLosplaatsen::mnImporterenLosplaatsenClick()
{
    // The filter lists the four spellings of the two letters, because matching of file names can
    // be case-sensitive, as on Linux.
    const QString bestand = m_ctx.bestanden.Kies(this, {.doel = Bestandsdoel::LosplaatsenImport,
                                                        .titel = QStringLiteral("Importeren losplaatsen"),
                                                        .filter = QStringLiteral("LP (*.LP *.lp *.Lp *.lP)")});
    if (!bestand.isEmpty()) {
        // No is not a way to cancel: the import still runs, with overschrijven false. Only an
        // empty file name, when nothing was chosen, skips it.
        const bool overschrijven = m_ctx.msg.ask(QStringLiteral("Bestaande gegevens overschrijven?"),
                                                 QStringLiteral("Overschrijven?"), MessageService::Kind::Question,
                                                 MessageService::Yes | MessageService::No,
                                                 MessageService::No) == MessageService::Yes;
        Probeer(m_ctx.msg, [&] { m_beheer.ImporteerLosplaatsen(bestand, overschrijven); });
    }
    // Stands outside the if, so it also runs when no file was chosen or the import failed.
    m_ctx.hoofd.HerstelWerkmap();
    m_raster->herlaad();
}

void TfmLosplaatsen::zetOpAfstandenkaart(bool waarde)
{
    // Both menu items for the mark come here, one with true and one with false, and the engine
    // applies the value to the sites.
    Probeer(m_ctx.msg, [&]() { m_beheer.ZetOpAfstandenkaart(waarde); });
    m_raster->herlaad();
}

void TfmLosplaatsen::bbGoogleClick()
{
    const Table &t = m_ctx.dm.tbLosplaatsen;
    // Without a row the coordinates go out as empty strings and the flag as false. The flag is
    // true only for a -, so a site with no sign counts as one with a +. The stored fields are
    // passed, not the Disp fields that the grid shows.
    ToonOpKaart(m_ctx.msg, m_ctx.hoofd.GetKaartAdres(), t.hasRow() ? t.str(QStringLiteral("Latitude")) : QString(),
                t.hasRow() ? t.str(QStringLiteral("Longitude")) : QString(),
                t.hasRow() && t.str(QStringLiteral("LongitudePlusMin")) == QLatin1String("-"), m_openAdres);
}

void TfmLosplaatsen::done(int result)
{
    // OK stores what is still pending, Annuleren drops it.
    Table &t = m_ctx.dm.tbLosplaatsen;
    // With nothing pending the function does nothing and klaar is true, so the dialog just closes.
    const bool klaar = Probeer(m_ctx.msg, [&]() {
        if (t.isOpen() && inBewerking(t)) {
            if (result == QDialog::Accepted)
                t.post();
            else
                t.cancel();
        }
    });
    // When the post fails the dialog stays open, so the user can correct the row or drop it with
    // Annuleren, instead of losing it with the window.
    if (klaar)
        QDialog::done(result);
}
