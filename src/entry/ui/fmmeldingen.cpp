/*
 * Drives the arrival report dialog: m_meld carries out the work on the flight, while this form
 * shows tbUDP1 (participants) and tbUDP4 (pigeons) in two linked grids and a set of linked fields.
 * A command first stores the row being typed with bewaarInvoer, then calls m_meld, then runs
 * vernieuw to bring grids, fields and labels in line with the tables. showEvent starts a session
 * and done ends it, with m_geactiveerd marking the time between. Two flags are shared by the
 * methods: m_gekoppeld tells whether the grids hang on their tables, and m_volgNiet silences the
 * participant handler while the form itself reloads them.
 */
#include "entry/ui/fmmeldingen.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/tablemodel.h"
#include "base/ui/doorschuiven.h"
#include "base/ui/knoppen.h"
#include "base/ui/tabelraster.h"
#include "base/ui/veldkoppeling.h"
#include "base/ui/vormgeving.h"
#include "base/ui/widgetfabriek.h"
#include "entry/ui/fmmeldlidnr.h"
#include "entry/ui/fmondinko2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmviewer.h"
#include "udp/ui/fmzoekudp.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A closed table counts as not being edited, so callers may ask without opening it first; the
// state is read only once the table is known to be open.
bool inBewerking(const Table &t)
{
    return t.isOpen() && (t.state() == Table::State::Edit || t.state() == Table::State::Insert);
}

} // namespace

// Builds the widgets first, then links the fields to their columns, then hands m_meld its
// callbacks and connects the signals. The grids get no rows here: koppelRasters does that on the
// first vernieuw, after showEvent has activated the flight.
TfmMeldingen::TfmMeldingen(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_afdrukdiensten(afdrukdiensten), m_meld(context),
      m_fmMeldLidnr(new TfmMeldLidnr(this))
{
    setObjectName(QStringLiteral("fmMeldingen"));
    setWindowTitle(QStringLiteral("Meldingen"));
    TDM &dm = context.dm;
    auto *layout = new QVBoxLayout(this);

    auto *boven = new QHBoxLayout;
    edVlucht = MaakEdit(this, "edVlucht");
    edVlucht->setReadOnly(true);
    edVlucht->setMinimumWidth(300);
    bbZoekVlucht = MaakKnop(this, QStringLiteral("bbZoekVlucht"), QStringLiteral("&Vlucht"));
    bbImportNPO = MaakKnop(this, QStringLiteral("bbImportNPO"), QStringLiteral("&Importeren NPO"));
    bbImportNPO->setToolTip(QStringLiteral("alleen voor NPO: importeren bestand van webserver"));
    bbOK = MaakKnop(this, QStringLiteral("bbOK"), QStringLiteral("&OK"));
    edLiefhebberNaam = MaakEdit(this, "edLiefhebberNaam");
    edLiefhebberNaam->setReadOnly(true);
    boven->addWidget(edVlucht);
    boven->addWidget(bbZoekVlucht);
    boven->addWidget(edLiefhebberNaam);
    boven->addStretch();
    boven->addWidget(bbImportNPO);
    boven->addWidget(bbOK);
    layout->addLayout(boven);

    auto *pagina = new QTabWidget(this);
    pagina->setObjectName(QStringLiteral("PageControl1"));
    auto *tbDuiven = new QWidget(pagina);
    tbDuiven->setObjectName(QStringLiteral("tbDuiven"));
    pagina->addTab(tbDuiven, QStringLiteral("Duive&n"));
    layout->addWidget(pagina);
    auto *midden = new QHBoxLayout(tbDuiven);

    pnLeden = new QWidget(tbDuiven);
    auto *ledenLayout = new QVBoxLayout(pnLeden);
    ledenLayout->setContentsMargins(0, 0, 0, 0);
    ledenLayout->addWidget(new QLabel(QStringLiteral("Deelnemers"), pnLeden));
    DBGrid1 = new QTableView(pnLeden);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Vormgeving::RijRaster(DBGrid1);
    ledenLayout->addWidget(DBGrid1);
    auto *ledenKnoppen = new QHBoxLayout;
    bbInkorflijstToevoegen = MaakKnop(pnLeden, QStringLiteral("bbInkorflijstToevoegen"), QStringLiteral("+"));
    bbInkorflijstToevoegen->setToolTip(QStringLiteral("Deelnemer toevoegen aan deze vlucht"));
    BitBtn2 = MaakKnop(pnLeden, QStringLiteral("BitBtn2"), QStringLiteral("-"));
    BitBtn2->setToolTip(QStringLiteral("Deelnemer verwijderen uit deze vlucht"));
    bbVergrootScherm = MaakKnop(pnLeden, QStringLiteral("bbVergrootScherm"), QStringLiteral(">"));
    bbVergrootScherm->setToolTip(QStringLiteral("Vergroot deelnemersscherm zodat namen zichtbaar worden"));
    bbVerkleinScherm = MaakKnop(pnLeden, QStringLiteral("bbVerkleinScherm"), QStringLiteral("<"));
    bbVerkleinScherm->setToolTip(QStringLiteral("Verklein deelnemersscherm"));
    // The keys of the same buttons of the basketing list.
    GeefToets(bbInkorflijstToevoegen, Qt::Key_G);
    GeefToets(BitBtn2, Qt::Key_W);
    // Both width buttons can share one key because ZetLedenScherm shows one and hides the other,
    // so the key toggles the panel.
    GeefToets(bbVergrootScherm, Qt::Key_H);
    GeefToets(bbVerkleinScherm, Qt::Key_H);
    bbZoekLidInVlucht = MaakKnop(pnLeden, QStringLiteral("bbZoekLidInVlucht"), QStringLiteral("&Zoek"));
    bbZoekLidInVlucht->setToolTip(QStringLiteral("Zoek deelnemer op deze vlucht"));
    // Signs, not words: they need no more room than a square each, so that
    // the narrow panel holds the row.
    for (QPushButton *k : {bbInkorflijstToevoegen, BitBtn2, bbVergrootScherm, bbVerkleinScherm}) {
        // The height of the size hint serves as the minimum width, which gives the square.
        k->setMinimumWidth(k->sizeHint().height());
        ledenKnoppen->addWidget(k);
    }
    ledenLayout->addLayout(ledenKnoppen);
    // On a row of its own: the narrow panel leaves too little room for its
    // caption beside the others.
    ledenLayout->addWidget(bbZoekLidInVlucht);
    midden->addWidget(pnLeden);

    auto *rechts = new QVBoxLayout;
    auto *lid = new QHBoxLayout;
    lbLidnummer = MaakLabel(tbDuiven, "lbLidnummer");
    lbLiefhebberNaam = MaakLabel(tbDuiven, "lbLiefhebberNaam");
    Vormgeving::BlauwVet(lbLidnummer);
    lid->addWidget(lbLidnummer);
    lid->addWidget(lbLiefhebberNaam);
    lid->addStretch();
    rechts->addLayout(lid);
    DBGrid2 = new QTableView(tbDuiven);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    Vormgeving::RijRaster(DBGrid2);
    rechts->addWidget(DBGrid2);

    gbDuifgegevens = new QGroupBox(QStringLiteral("Duifgegevens"), tbDuiven);
    gbDuifgegevens->setObjectName(QStringLiteral("gbDuifgegevens"));
    auto *duif = new QGridLayout(gbDuifgegevens);
    dbeInkorfcentrum = MaakEdit(gbDuifgegevens, "dbeInkorfcentrum");
    dbeGetekende = MaakEdit(gbDuifgegevens, "dbeGetekende");
    dbeAankomsttijd = MaakEdit(gbDuifgegevens, "dbeAankomsttijd");
    DBEdit4 = MaakEdit(gbDuifgegevens, "DBEdit4");
    dbeRingJaar = MaakEdit(gbDuifgegevens, "dbeRingJaar");
    dbeRingNummer = MaakEdit(gbDuifgegevens, "dbeRingNummer");
    duif->addWidget(new QLabel(QStringLiteral("Inkorfcentrum"), gbDuifgegevens), 0, 0);
    duif->addWidget(dbeInkorfcentrum, 0, 1);
    duif->addWidget(new QLabel(QStringLiteral("Getekende"), gbDuifgegevens), 1, 0);
    duif->addWidget(dbeGetekende, 1, 1);
    duif->addWidget(new QLabel(QStringLiteral("Aankomsttijd"), gbDuifgegevens), 2, 0);
    duif->addWidget(dbeAankomsttijd, 2, 1);
    duif->addWidget(new QLabel(QStringLiteral("Aankomstdag (ddmm)"), gbDuifgegevens), 3, 0);
    duif->addWidget(DBEdit4, 3, 1);
    duif->addWidget(new QLabel(QStringLiteral("Ringnummer"), gbDuifgegevens), 4, 0);
    auto *ring = new QHBoxLayout;
    ring->addWidget(dbeRingJaar);
    ring->addWidget(dbeRingNummer);
    duif->addLayout(ring, 4, 1);
    rechts->addWidget(gbDuifgegevens);

    auto *duifKnoppen = new QHBoxLayout;
    bbDuifToevoegen = MaakKnop(tbDuiven, QStringLiteral("bbDuifToevoegen"), QStringLiteral("&Duif toevoegen"));
    bbDuifVerwijderen = MaakKnop(tbDuiven, QStringLiteral("bbDuifVerwijderen"), QStringLiteral("Duif ve&rwijderen"));
    duifKnoppen->addWidget(bbDuifToevoegen);
    duifKnoppen->addWidget(bbDuifVerwijderen);
    duifKnoppen->addStretch();
    rechts->addLayout(duifKnoppen);
    auto *uitkomst = new QGridLayout;
    lbAfstand = MaakLabel(tbDuiven, "lbAfstand");
    lbSnelheid = MaakLabel(tbDuiven, "lbSnelheid");
    uitkomst->addWidget(new QLabel(QStringLiteral("Afstand:"), tbDuiven), 0, 0);
    uitkomst->addWidget(lbAfstand, 0, 1);
    uitkomst->addWidget(new QLabel(QStringLiteral("Snelheid:"), tbDuiven), 1, 0);
    uitkomst->addWidget(lbSnelheid, 1, 1);
    rechts->addLayout(uitkomst);
    midden->addLayout(rechts);
    resize(720, 560);

    m_deelnemers = new TabelRaster(DBGrid1, &context.msg);
    m_duiven = new TabelRaster(DBGrid2, &context.msg);
    // Fields are tied to the table that holds their column. dbeInkorfcentrum stands among the
    // pigeon fields on screen but belongs to the participant row in tbUDP1, which is why
    // bewaarInvoer has to post both tables.
    m_duifVelden = new VeldKoppelingen(dm.tbUDP4, context.msg, this);
    m_deelnemerVelden = new VeldKoppelingen(dm.tbUDP1, context.msg, this);
    m_deelnemerVelden->koppel(dbeInkorfcentrum, QStringLiteral("Inkorfcentrum"));
    m_duifVelden->koppel(dbeGetekende, QStringLiteral("Getekende"));
    m_duifVelden->koppel(dbeAankomsttijd, QStringLiteral("Aankomsttijd"));
    m_duifVelden->koppel(DBEdit4, QStringLiteral("Aankomstdag"));
    m_duifVelden->koppel(dbeRingJaar, QStringLiteral("RingJaar"));
    m_duifVelden->koppel(dbeRingNummer, QStringLiteral("RingNummer"));

    m_meld.SetBulkLuisteraar(this);
    // m_zandloper is declared before m_meld in the class, so it is destroyed later and this
    // pointer stays valid for as long as m_meld lives.
    m_meld.SetVoortgang(&m_zandloper);
    m_meld.SetLidnummerVrager([this](const QString &actueel) -> std::optional<QString> {
        // The number must be handed over before exec, because the dialog puts it in its label
        // during its showEvent. Closing the dialog without OK gives nullopt, which differs from an
        // accepted but empty text.
        m_fmMeldLidnr->SetLidnummer(actueel);
        if (m_fmMeldLidnr->exec() != QDialog::Accepted)
            return std::nullopt;
        return m_fmMeldLidnr->edLidnummer->text();
    });
    // The participant dialog in its mode for the arrival reports, and the
    // participant search, both kept with the form.
    m_kiesDeelnemer = [this]() -> std::optional<QString> {
        // Made on first use and then reused; the form is its parent and deletes it. The mode is
        // set again before each showing.
        if (!m_fmOndInko2)
            m_fmOndInko2 = new TfmOndInko2(m_ctx, this);
        m_fmOndInko2->SetModus(2);
        if (m_fmOndInko2->exec() != QDialog::Accepted)
            return std::nullopt;
        return m_fmOndInko2->GetGekozenLidnummer();
    };
    m_zoekDeelnemer = [this]() -> std::optional<QString> {
        if (!m_fmZoekUDP)
            m_fmZoekUDP = new TfmZoekUDP(m_ctx, this);
        if (m_fmZoekUDP->exec() != QDialog::Accepted)
            return std::nullopt;
        return m_fmZoekUDP->GetLidnummer();
    };
    // Goes through m_kiesDeelnemer at the time of the call instead of copying the function, so
    // that a chooser set later with setDeelnemerKiezer is the one used.
    m_meld.SetDeelnemerKiezer([this]() { return m_kiesDeelnemer(); });

    // These are the same six fields that verlaten accepts; a field added to one place needs the
    // other, and a place in the Enter order of eventFilter.
    for (QLineEdit *e : {dbeInkorfcentrum, dbeGetekende, dbeAankomsttijd, DBEdit4, dbeRingJaar, dbeRingNummer})
        e->installEventFilter(this);
    // A changed pigeon mark makes the shown speed out of date, so it is wiped both in m_meld and
    // on screen. textEdited fires for typing only, not for setText, so filling the field from the
    // table does not wipe the speed.
    connect(dbeGetekende, &QLineEdit::textEdited, this, [this]() {
        m_meld.WisSnelheid();
        lbSnelheid->clear();
    });
    connect(dbeInkorfcentrum, &QLineEdit::textEdited, this, [this]() {
        m_meld.WisSnelheid();
        lbSnelheid->clear();
    });
    // A field typed to its full width moves on.
    const auto vol = [this](QLineEdit *veld, int breedte, QWidget *volgende) {
        // For example, the sixth character of an arrival time makes the size equal to 6 and moves
        // on to the ring year, two characters there move on to the ring number, and seven there to
        // the add button. The focus and state tests keep this to a field the user is in while the
        // pigeon row is being edited or inserted.
        connect(veld, &QLineEdit::textEdited, this, [this, veld, breedte, volgende](const QString &tekst) {
            if (veld->hasFocus() && tekst.size() == breedte && inBewerking(m_ctx.dm.tbUDP4))
                Doorschuiven::Verder(volgende);
        });
    };
    vol(dbeAankomsttijd, 6, dbeRingJaar);
    vol(dbeRingJaar, 2, dbeRingNummer);
    vol(dbeRingNummer, 7, bbDuifToevoegen);

    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbZoekVlucht, &QPushButton::clicked, this, [this]() {
        // What was typed belongs to the flight still on screen, so it is stored before another
        // flight can be chosen.
        bewaarInvoer();
        Probeer(m_ctx.msg, [this] { m_meld.WisselVlucht(); });
        vernieuw();
    });
    connect(bbImportNPO, &QPushButton::clicked, this, &TfmMeldingen::bbImportNPOClick);
    connect(bbInkorflijstToevoegen, &QPushButton::clicked, this, &TfmMeldingen::bbInkorflijstToevoegenClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TfmMeldingen::BitBtn2Click);
    connect(bbVergrootScherm, &QPushButton::clicked, this, [this]() { ZetLedenScherm(true); });
    connect(bbVerkleinScherm, &QPushButton::clicked, this, [this]() { ZetLedenScherm(false); });
    connect(bbZoekLidInVlucht, &QPushButton::clicked, this, &TfmMeldingen::bbZoekLidInVluchtClick);
    connect(bbDuifToevoegen, &QPushButton::clicked, this, &TfmMeldingen::bbDuifToevoegenClick);
    connect(bbDuifVerwijderen, &QPushButton::clicked, this, &TfmMeldingen::bbDuifVerwijderenClick);
    // A click on a pigeon also works out its distance and speed through duifGekozen; a change of
    // the current row by itself only refills the fields, see koppelRasters.
    connect(DBGrid2, &QAbstractItemView::clicked, this, &TfmMeldingen::duifGekozen);
}

TfmMeldingen::~TfmMeldingen()
{
    // m_meld is a member and is still alive here, so it must let go of this form before the form
    // is torn down, or a bulk job could call back into a half-destroyed object.
    m_meld.SetBulkLuisteraar(nullptr);
}

// ---- Showing and closing -----------------------------------------------------------------

void TfmMeldingen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt can send a show event again for a dialog that is already open, for instance after it was
    // minimised. The flag keeps such an event from activating the flight a second time; done
    // clears it for the next real opening.
    if (m_geactiveerd)
        return;
    m_geactiveerd = true;
    edLiefhebberNaam->clear();
    lbLiefhebberNaam->clear();
    lbLidnummer->clear();
    edVlucht->setFocus();
    // The order matters: Activeer comes first, since the panel width and the contents that
    // vernieuw shows are both asked from m_meld afterwards.
    Probeer(m_ctx.msg, [this] { m_meld.Activeer(); });
    ZetLedenScherm(m_meld.IsGrootLedenScherm());
    vernieuw();
    bbDuifToevoegen->setFocus();
}

void TfmMeldingen::done(int resultaat)
{
    // OK, Escape and the close box all end up in done, so typed values are stored however the
    // dialog is left. The flag skips the closing work when no session is running.
    if (m_geactiveerd) {
        // The typed row has to be posted before Sluit, while its table is still the one of this
        // session. The panel width is handed to m_meld too, where showEvent asks for it.
        bewaarInvoer();
        m_meld.SetGrootLedenScherm(m_groot);
        Probeer(m_ctx.msg, [this] { m_meld.Sluit(); });
        // Unlinked last, so the next opening finds m_gekoppeld false and vernieuw links the grids
        // afresh.
        ontkoppelRasters();
        edVlucht->clear();
        m_geactiveerd = false;
    }
    QDialog::done(resultaat);
}

void TfmMeldingen::ZetLedenScherm(bool groot)
{
    // m_groot remembers the choice until done passes it on. The two widths differ by 100 pixels,
    // the room for the names.
    m_groot = groot;
    pnLeden->setFixedWidth(groot ? 204 : 104);
    bbVergrootScherm->setVisible(!groot);
    bbVerkleinScherm->setVisible(groot);
}

// ---- The grids and the panel -----------------------------------------------------------

void TfmMeldingen::BulkBegint()
{
    // Called by m_meld before a bulk job, so that the grids do not follow each row it touches.
    // BulkKlaar does nothing: the vernieuw at the end of the command finds the grids unlinked and
    // links them again.
    ontkoppelRasters();
}

void TfmMeldingen::ontkoppelRasters()
{
    // Makes a second call harmless, as when a bulk job has already unlinked the grids before done
    // does so.
    if (!m_gekoppeld)
        return;
    m_deelnemers->ontkoppel();
    m_duiven->ontkoppel();
    m_gekoppeld = false;
}

void TfmMeldingen::koppelRasters()
{
    TDM &dm = m_ctx.dm;
    // Both tables must be open before a grid is linked to them; a bulk job or a change of flight
    // may have left them closed.
    for (Table *t : {&dm.tbUDP1, &dm.tbUDP4})
        t->ensureOpen();
    m_deelnemers->koppel(dm.tbUDP1, {QStringLiteral("Lidnummer"), QStringLiteral("Mee"), QStringLiteral("Naam")});
    // Connected after koppel and on every linking, because a view has no selection model until a
    // model is set, and a new model brings a new one.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfmMeldingen::deelnemerGekozen);
    TableModel *duiven = m_duiven->koppel(dm.tbUDP4, {QStringLiteral("Getekende"), QStringLiteral("Aankomsttijd"),
                                                      QStringLiteral("Aankomstdag"), QStringLiteral("Kloknummer"),
                                                      QStringLiteral("Vaknummer"), QStringLiteral("RingJaar"),
                                                      QStringLiteral("RingNummer")});
    // Titles go with the columns by position, so this list must keep the order and the number of
    // the seven field names above.
    const char *titels[] = {"Get", "Tijd", "Dag", "Klok", "Vak", "Jr", "Ringnummer"};
    for (int i = 0; i < 7; ++i)
        duiven->setColumnTitle(i, QString::fromLatin1(titels[i]));
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this]() { m_duifVelden->Toon(); });
    m_gekoppeld = true;
}

void TfmMeldingen::vernieuw()
{
    // Linking or reloading a grid can move its current row. Without the flag that would run
    // deelnemerGekozen, which stores and reloads in its turn, in the middle of this refresh.
    m_volgNiet = true;
    if (!m_gekoppeld) {
        koppelRasters();
    } else {
        m_deelnemers->herlaad();
        m_duiven->herlaad();
    }
    m_volgNiet = false;
    toonPaneel();
}

void TfmMeldingen::toonPaneel()
{
    // Everything is read back from m_meld and the current table rows; nothing is kept in the form.
    // The pigeon fields disappear as a group when m_meld says there is nothing to show in them.
    edVlucht->setText(m_meld.GetVluchtTekst());
    edLiefhebberNaam->setText(m_meld.GetLiefhebberNaam());
    lbLiefhebberNaam->setText(m_meld.GetLiefhebberNaam());
    lbLidnummer->setText(m_meld.GetLidLabel());
    gbDuifgegevens->setVisible(m_meld.IsDuifgegevensZichtbaar());
    m_duifVelden->Toon();
    m_deelnemerVelden->Toon();
    toonSnelheid();
}

void TfmMeldingen::toonSnelheid()
{
    lbAfstand->setText(m_meld.GetAfstand());
    lbSnelheid->setText(m_meld.GetSnelheid());
}

void TfmMeldingen::deelnemerGekozen()
{
    if (m_volgNiet)
        return;
    // The row typed for the previous participant is stored before m_meld turns to the new one.
    bewaarInvoer();
    m_meld.ToonDeelnemer();
    // bewaarInvoer has left m_volgNiet false, so it is raised again for this reload. Only the
    // pigeons are reloaded, as the participant grid is where the change came from.
    m_volgNiet = true;
    m_duiven->herlaad();
    m_volgNiet = false;
    toonPaneel();
}

void TfmMeldingen::duifGekozen()
{
    bewaarInvoer();
    // The fields are refilled first, so that the arrival time passed on is the one of the clicked
    // pigeon and not of the row shown before.
    m_duifVelden->Toon();
    m_meld.DuifGekozen(dbeAankomsttijd->text());
    toonSnelheid();
}

void TfmMeldingen::bewaarInvoer()
{
    TDM &dm = m_ctx.dm;
    // A table that is not being edited is skipped, so this can be called at any moment. A refusal
    // is not reported to the caller, which simply carries on with its command.
    for (Table *t : {&dm.tbUDP4, &dm.tbUDP1}) {
        if (!inBewerking(*t))
            continue;
        try {
            t->post();
        } catch (const KorvelError &e) {
            // The table's rule has shown and cancelled a duplicate; any other
            // refusal is shown here and the typed values are dropped.
            ToonFout(m_ctx.msg, e);
            // The state is asked again because the row may already have been cancelled while the
            // refusal was handled.
            if (inBewerking(*t))
                t->cancel();
        }
    }
    // Unlinked grids are left alone; vernieuw fills them when it links them. The flag goes back to
    // false here, so a caller that needs it raised must set it after this call.
    if (m_gekoppeld) {
        m_volgNiet = true;
        m_duiven->herlaad();
        m_deelnemers->herlaad();
        m_volgNiet = false;
    }
}

// ---- Fields ------------------------------------------------------------------------

void TfmMeldingen::verlaten(QWidget *veld)
{
    if (veld != dbeAankomsttijd && veld != DBEdit4 && veld != dbeRingJaar && veld != dbeRingNummer &&
        veld != dbeGetekende && veld != dbeInkorfcentrum)
        return;
    // The row is stored before the time or the day is handled, so m_meld works with the table as
    // it stands after the posting.
    bewaarInvoer();
    if (veld == dbeAankomsttijd) {
        m_meld.AankomsttijdVerlaten(dbeAankomsttijd->text());
        toonSnelheid();
    } else if (veld == DBEdit4) {
        // The day is passed together with the time, while leaving the time field passes the time
        // alone.
        m_meld.AankomstdagVerlaten(DBEdit4->text(), dbeAankomsttijd->text());
        toonSnelheid();
    }
}

// Handles leaving a field and the Enter key for the six fields watched. Enter needs no storing of
// its own: moving the focus makes Qt send a FocusOut, which brings the field to verlaten.
bool TfmMeldingen::eventFilter(QObject *watched, QEvent *event)
{
    auto *veld = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::FocusOut && veld) {
        verlaten(veld);
    } else if (event->type() == QEvent::KeyPress && veld) {
        // Both the main Enter key and the one on the keypad count. From the arrival time the step
        // goes straight to the ring year and passes over the day.
        const int toets = static_cast<QKeyEvent *>(event)->key();
        if (toets == Qt::Key_Return || toets == Qt::Key_Enter) {
            QWidget *volgende = nullptr;
            if (veld == dbeInkorfcentrum)
                volgende = dbeGetekende;
            else if (veld == dbeGetekende)
                volgende = dbeAankomsttijd;
            else if (veld == dbeAankomsttijd || veld == DBEdit4)
                volgende = dbeRingJaar;
            else if (veld == dbeRingJaar)
                volgende = dbeRingNummer;
            else if (veld == dbeRingNummer)
                volgende = bbDuifToevoegen;
            if (volgende) {
                volgende->setFocus();
                // Swallows the key, since a QDialog would otherwise take Enter as a press of its
                // default button.
                return true;
            }
        }
    }
    // A FocusOut is passed on as well, so the edit field still does its own work on losing the
    // focus.
    return QDialog::eventFilter(watched, event);
}

// ---- Commands ---------------------------------------------------------------------

void TfmMeldingen::bbDuifToevoegenClick()
{
    bewaarInvoer();
    const bool toegevoegd = m_meld.DuifToevoegen();
    // Comes before the focus is set, because toonPaneel decides whether the group holding
    // dbeInkorfcentrum is visible.
    vernieuw();
    // After an addition the user goes on typing in the first field. Without a participant the
    // focus returns to the button; when there is one but no pigeon was added, the focus is left
    // alone.
    if (toegevoegd)
        dbeInkorfcentrum->setFocus();
    else if (m_meld.GetLidnummer().isEmpty())
        bbDuifToevoegen->setFocus();
}

void TfmMeldingen::bbDuifVerwijderenClick()
{
    bewaarInvoer();
    m_meld.DuifVerwijderen();
    vernieuw();
}

void TfmMeldingen::bbInkorflijstToevoegenClick()
{
    bewaarInvoer();
    m_meld.DeelnemerToevoegen();
    vernieuw();
}

void TfmMeldingen::BitBtn2Click()
{
    bewaarInvoer();
    m_meld.VerwijderDeelnemer();
    vernieuw();
}

void TfmMeldingen::bbZoekLidInVluchtClick()
{
    bewaarInvoer();
    const std::optional<QString> lidnummer = m_zoekDeelnemer();
    // A cancelled search needs no vernieuw, as bewaarInvoer has already reloaded the grids and the
    // current participant has not changed.
    if (!lidnummer)
        return;
    m_meld.GaNaarDeelnemer(*lidnummer);
    vernieuw();
}

void TfmMeldingen::bbImportNPOClick()
{
    bewaarInvoer();
    // "*.*" names every file, as on Windows: also the arrival files that
    // have no extension.
    const QString pad = m_ctx.bestanden.Kies(this, {.doel = Bestandsdoel::NpoImport,
                                                    .titel = QStringLiteral("Importeren NPO"),
                                                    .filter = QStringLiteral("*.* (*)")});
    bool log = false;
    // A cancelled file choice gives an empty path and is passed on as nullopt. log stays false if
    // the import breaks off with an error, so the viewer opens only when the import itself reports
    // a list.
    Probeer(m_ctx.msg, [&] { log = m_meld.ImporteerNPO(pad.isEmpty() ? std::nullopt : std::optional<QString>(pad)); });
    // The grids are linked and filled again before the viewer opens, because exec holds this
    // method until the list is closed.
    vernieuw();
    if (!log)
        return;
    TfmViewer &viewer = m_afdrukdiensten.viewer();
    viewer.LaadBestand(QDir(m_ctx.hoofd.GetProgrammamap()).filePath(FileNames::Foutlst));
    viewer.exec();
}
