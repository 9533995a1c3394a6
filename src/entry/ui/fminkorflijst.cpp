/*
 * Builds the basketing window of a flight and ties it to m_lijst and m_invoer, which do the work
 * on the tables while the window shows the result and moves the focus. Showing it queues
 * FormActivate, which activates the list; done() hands back the options and closes it. Commands
 * call one of the two and then have the grids read again. Bulk work detaches the grids, and
 * vernieuw attaches them again. The flags m_geactiveerd, m_bewaren and m_onderdrukDeelnemerWissel
 * hold back focus and selection signals that the window causes itself.
 */
#include "entry/ui/fminkorflijst.h"

#include "base/messages.h"
#include "base/pagepainter.h"
#include "base/tablemodel.h"
#include "base/ui/doorschuiven.h"
#include "base/ui/knoppen.h"
#include "base/ui/sharedprinter.h"
#include "base/ui/tabelraster.h"
#include "base/ui/veldkoppeling.h"
#include "base/ui/vormgeving.h"
#include "entry/inkorfafdruk.h"
#include "entry/klokdownload.h"
#include "entry/ui/fmduiftoevoegen.h"
#include "entry/ui/fmklokkenond.h"
#include "entry/ui/fmondinko2.h"
#include "entry/ui/fmringselect.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "masterdata/ui/fmvlusel.h"
#include "udp/ui/fmzoekudp.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The level grid's row labels and column headers, the one of the chosen
// cell marked in orange.
class RasterKoppen : public QIdentityProxyModel
{
public:
    RasterKoppen(NiveauRaster &raster, QObject *parent) : QIdentityProxyModel(parent), m_raster(raster)
    {
        setSourceModel(&raster);
    }

    // Sections count from 0 and the chosen cell from 1, so section 2 is marked when column 3 is
    // chosen. The roles not handled here come from the grid itself.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::BackgroundRole) {
            const bool gekozen = orientation == Qt::Horizontal ? section + 1 == m_raster.GekozenKolom()
                                                               : section + 1 == m_raster.GekozenRij();
            return gekozen ? QColor(255, 192, 111) : QApplication::palette().color(QPalette::Button);
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignTop);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    NiveauRaster &m_raster;
};

// The level grid's editor hands every keystroke to the grid at once: what is
// typed is in the grid whatever the user does next, also with a button that
// takes no focus and leaves the editor open.
class DirectDoorgeven : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // textEdited comes from the user's typing and not from setText, so a value that the grid puts
    // back into the editor does not start another commit. The cast is needed because commitData is
    // a signal of a non-const object.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *regel = qobject_cast<QLineEdit *>(editor)) {
            auto *zelf = const_cast<DirectDoorgeven *>(this);
            connect(regel, &QLineEdit::textEdited, zelf, [zelf, regel]() { Q_EMIT zelf->commitData(regel); });
        }
        return editor;
    }

    // The text the editor already shows is not set again, so that the
    // cursor stays where the user types.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // Each keystroke changes the grid, which makes the view offer the value to the open editor
        // again; this test ends that round.
        const auto *regel = qobject_cast<QLineEdit *>(editor);
        if (regel && regel->text() == index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }
};

// Makes a button with an icon in place of a caption, owned by ouder. Without a hint it gets no
// tooltip.
QToolButton *glyphKnop(QWidget *ouder, const char *naam, QStyle::StandardPixmap icoon, const char *hint)
{
    auto *k = new QToolButton(ouder);
    k->setObjectName(QString::fromLatin1(naam));
    k->setIcon(ouder->style()->standardIcon(icoon));
    if (hint)
        k->setToolTip(QString::fromUtf8(hint));
    return k;
}

// isAncestorOf does not count the widget itself, so that is compared first. A null widget, as
// focusChanged can report, is never inside.
bool binnen(const QWidget *gebied, const QWidget *w)
{
    return w && (w == gebied || gebied->isAncestorOf(w));
}

} // namespace

// The widgets come first, then the grid helpers and models, then the connections, because each
// connect needs a pointer that the build methods fill. No flight is opened here; that waits for
// FormActivate.
TfmInkorfLijst::TfmInkorfLijst(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_lijst(context), m_invoer(context, m_lijst)
{
    setObjectName(QStringLiteral("fmInkorfLijst"));
    setWindowTitle(QStringLiteral("Inkorflijsten"));
    auto *layout = new QVBoxLayout(this);

    auto *menu = new QMenuBar(this);
    QMenu *download = menu->addMenu(QStringLiteral("&Download"));
    download->setObjectName(QStringLiteral("mnDownload"));
    // The two menu items and the buttons bbTypes and bbBenzing run the same two downloads.
    mnTipesLadenVanServer = download->addAction(QStringLiteral("&Tipesklok laden van server"));
    mnTipesLadenVanServer->setObjectName(QStringLiteral("mnTipesLadenVanServer"));
    mnBenzingLadenVanServer = download->addAction(QStringLiteral("&Benzingklok laden van server"));
    mnBenzingLadenVanServer->setObjectName(QStringLiteral("mnBenzingLadenVanServer"));
    layout->setMenuBar(menu);

    bouwBoven();
    // bouwBoven keeps no pointer to its panel, so it is found by object name; the name there and
    // here have to stay the same.
    layout->addWidget(findChild<QWidget *>(QStringLiteral("Panel1")));
    auto *panel2 = new QWidget(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto *midden = new QHBoxLayout(panel2);
    midden->setContentsMargins(0, 0, 0, 0);
    // Both build methods set the pointers that are put in the layout just below, pnLeden and
    // PageControl1.
    bouwDeelnemers(panel2);
    bouwPaginas(panel2);
    midden->addWidget(pnLeden);
    midden->addWidget(PageControl1, 1);
    layout->addWidget(panel2, 1);

    auto *balk = new QStatusBar(this);
    StatusBar1 = new QLabel(balk);
    // As plain text, signs such as < in a message show as they are and are not read as markup.
    StatusBar1->setTextFormat(Qt::PlainText);
    balk->addWidget(StatusBar1, 1);
    layout->addWidget(balk);

    m_deelnemers = new TabelRaster(DBGrid1, &m_ctx.msg);
    m_klokken = new TabelRaster(DBGrid3, &m_ctx.msg);
    m_duiven = new TabelRaster(DBGrid2, &m_ctx.msg);
    // The view gets the wrapped model for its coloured headers, while the cells still come from
    // the grid of m_lijst.
    StringGrid1->setModel(new RasterKoppen(m_lijst.Raster(), this));
    StringGrid1->setItemDelegate(new DirectDoorgeven(StringGrid1));
    StringGrid1->installEventFilter(this);
    edVlucht->installEventFilter(this);

    // A selector of its own until the opener hands over the program's one.
    SetVluchtKiezer([this]() -> std::optional<VluchtKeuze> {
        // The selector is made at the first choice and kept for the next ones.
        if (!m_fmVluSel)
            m_fmVluSel = new TfmVluSel(m_ctx, this);
        return KiesVlucht(*m_fmVluSel);
    });
    m_lijst.SetVoortgang(&m_zandloper);
    m_lijst.SetBulkLuisteraar(this);

    // This signal comes for the whole application, other windows included, so the slot has to sort
    // out the moves that concern this form.
    connect(qApp, &QApplication::focusChanged, this, &TfmInkorfLijst::focusVeranderd);
    connect(StringGrid1, &QTableView::clicked, this, &TfmInkorfLijst::StringGrid1Click);
    // The selection model exists since setModel above, so this connect cannot come earlier. Model
    // rows and columns count from 0 and the grid's choice from 1: the top left cell is passed on
    // as (1, 1).
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &cel) {
        if (cel.isValid())
            m_lijst.Raster().SetGekozen(cel.row() + 1, cel.column() + 1);
    });
    connect(bbZoekVlucht, &QToolButton::clicked, this, &TfmInkorfLijst::WisselVlucht);
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
    // Connected to clicked and not to toggled: ToonDeelnemer sets these boxes for each
    // participant, and that must not be written back as a choice of the user.
    connect(chkZondagSpeler, &QCheckBox::clicked, this, [this](bool aan) { m_lijst.ZetZondagSpeler(aan); });
    connect(chkInvliegduiven, &QCheckBox::clicked, this, [this](bool aan) { m_lijst.ZetInvliegduiven(aan); });
    connect(bbAfrekenstrook, &QPushButton::clicked, this, &TfmInkorfLijst::bbAfrekenstrookClick);
    connect(bbInkorflijstToevoegen, &QToolButton::clicked, this, &TfmInkorfLijst::bbInkorflijstToevoegenClick);
    connect(bbInkorflijstBewerken, &QToolButton::clicked, this, &TfmInkorfLijst::bbInkorflijstBewerkenClick);
    connect(bbInkorflijstVerwijderen, &QToolButton::clicked, this, &TfmInkorfLijst::bbInkorflijstVerwijderenClick);
    connect(bbZoekLidInVlucht, &QToolButton::clicked, this, &TfmInkorfLijst::bbZoekLidInVluchtClick);
    connect(bbVergrootScherm, &QToolButton::clicked, this, [this]() { ZetLedenScherm(true); });
    connect(bbVerkleinScherm, &QToolButton::clicked, this, [this]() { ZetLedenScherm(false); });
    connect(bbKlokToevoegen, &QPushButton::clicked, this, &TfmInkorfLijst::bbKlokToevoegenClick);
    connect(bbDuifToevoegen, &QPushButton::clicked, this, &TfmInkorfLijst::bbDuifToevoegenClick);

    connect(bbInkorfLijst, &QPushButton::clicked, this, &TfmInkorfLijst::bbInkorfLijstClick);
    connect(bbKlokVerwijderen, &QPushButton::clicked, this, &TfmInkorfLijst::bbKlokVerwijderenClick);
    connect(bbDuifVerwijderen, &QPushButton::clicked, this, &TfmInkorfLijst::bbDuifVerwijderenClick);
    connect(DBGrid2, &QTableView::clicked, this, &TfmInkorfLijst::DBGrid2CellClick);
    DBGrid2->installEventFilter(this);
    // Comes after the build methods, as it binds the fields that bouwDuifgegevens made.
    koppelDuifvelden();

    connect(bbAfstandenKaart, &QPushButton::clicked, this, &TfmInkorfLijst::bbAfstandenKaartClick);
    // The clock makers' downloads of the current participant.
    const auto tipes = [this]() {
        Probeer(m_ctx.msg, [this] { KlokDownload(m_ctx, m_lijst).LaadTipesVanServer(); });
        vernieuw();
    };
    const auto benzing = [this]() {
        Probeer(m_ctx.msg, [this] { KlokDownload(m_ctx, m_lijst).LaadBenzingVanServer(); });
        vernieuw();
    };
    connect(bbBenzing, &QPushButton::clicked, this, benzing);
    connect(bbTypes, &QPushButton::clicked, this, tipes);
    connect(mnTipesLadenVanServer, &QAction::triggered, this, tipes);
    connect(mnBenzingLadenVanServer, &QAction::triggered, this, benzing);

    PageControl1->setCurrentWidget(tbAantallen);
    chkZondagSpeler->setChecked(false);
    chkInvliegduiven->setChecked(false);
    ZetLedenScherm(false);
    resize(1100, 700);
}

TfmInkorfLijst::~TfmInkorfLijst()
{
    // Qt cuts the connection only in ~QObject, after the members are gone:
    // the focus moving while the children are deleted would otherwise run
    // the slot on a half-destroyed form.
    disconnect(qApp, &QApplication::focusChanged, this, &TfmInkorfLijst::focusVeranderd);
    // m_lijst is still alive in this body and is destroyed after it. Its pointers into the window
    // are taken back first, so that it cannot call a form that is being taken down.
    m_lijst.SetBulkLuisteraar(nullptr);
    m_lijst.SetVoortgang(nullptr);
}

// Builds the top row: the flight, the fancier, the print buttons and the downloads. The caller
// puts the panel in the window's layout.
void TfmInkorfLijst::bouwBoven()
{
    auto *panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto *rij = new QHBoxLayout(panel1);
    rij->addWidget(new QLabel(QStringLiteral("Vlucht"), panel1));
    edVlucht = new QLineEdit(panel1);
    edVlucht->setObjectName(QStringLiteral("edVlucht"));
    // The field cannot be typed in but does take the focus: a click on it, or leaving it empty,
    // opens the flight choice in eventFilter.
    edVlucht->setReadOnly(true);
    edVlucht->setMinimumWidth(260);
    Vormgeving::Vet(edVlucht, "red");
    rij->addWidget(edVlucht);
    bbZoekVlucht = glyphKnop(panel1, "bbZoekVlucht", QStyle::SP_FileDialogContentsView, "Andere vlucht kiezen");
    GeefToets(bbZoekVlucht, Qt::Key_C);
    rij->addWidget(bbZoekVlucht);
    edLiefhebberNaam = new QLineEdit(panel1);
    edLiefhebberNaam->setObjectName(QStringLiteral("edLiefhebberNaam"));
    edLiefhebberNaam->setReadOnly(true);
    // Display only, so the tab order passes it by.
    edLiefhebberNaam->setFocusPolicy(Qt::NoFocus);
    Vormgeving::BlauwVet(edLiefhebberNaam);
    Vormgeving::Grijs(edLiefhebberNaam, true);
    rij->addWidget(edLiefhebberNaam);
    auto *vinkjes = new QVBoxLayout;
    chkZondagSpeler = new QCheckBox(QStringLiteral("Speelt niet op zondag"), panel1);
    chkZondagSpeler->setObjectName(QStringLiteral("chkZondagSpeler"));
    chkInvliegduiven = new QCheckBox(QStringLiteral("Invliegduiven"), panel1);
    chkInvliegduiven->setObjectName(QStringLiteral("chkInvliegduiven"));
    vinkjes->addWidget(chkZondagSpeler);
    vinkjes->addWidget(chkInvliegduiven);
    rij->addLayout(vinkjes);
    // Each letter behind an ampersand is used once in this window, the letters given by GeefToets
    // included. With a letter used twice, Qt moves between the two controls instead of pressing
    // one. F, P, Q and Y are not taken.
    bbAfrekenstrook = MaakKnop(panel1, QStringLiteral("bbAfrekenstrook"), QStringLiteral("&Afrekenstrook"));
    bbInkorfLijst = MaakKnop(panel1, QStringLiteral("bbInkorfLijst"), QStringLiteral("&Inkorflijst"));
    bbAfstandenKaart = MaakKnop(panel1, QStringLiteral("bbAfstandenKaart"), QStringLiteral("Af&standenkaart"));
    bbAfstandenKaart->setToolTip(QStringLiteral("Afstandenkaart alle deelnemers van deze vlucht voor deze losplaats"));
    for (QPushButton *k : {bbAfrekenstrook, bbInkorfLijst, bbAfstandenKaart})
        rij->addWidget(k);
    auto *groep3 = new QGroupBox(QStringLiteral("Gegevens inlezen van Cloudserver klokfabrikant"), panel1);
    groep3->setObjectName(QStringLiteral("GroupBox3"));
    auto *groep3Layout = new QHBoxLayout(groep3);
    bbBenzing = MaakKnop(groep3, QStringLiteral("bbBenzing"), QStringLiteral("&Benzing"));
    bbTypes = MaakKnop(groep3, QStringLiteral("bbTypes"), QStringLiteral("&Types"));
    groep3Layout->addWidget(bbBenzing);
    groep3Layout->addWidget(bbTypes);
    rij->addWidget(groep3);
    rij->addStretch();
    bbOK = MaakKnop(panel1, QStringLiteral("bbOK"), QStringLiteral("&OK"));
    rij->addWidget(bbOK);
}

// Fills pnLeden with the heading, the icon buttons and the participants grid. The width of the
// panel is left to ZetLedenScherm.
void TfmInkorfLijst::bouwDeelnemers(QWidget *ouder)
{
    pnLeden = new QWidget(ouder);
    pnLeden->setObjectName(QStringLiteral("pnLeden"));
    auto *kolom = new QVBoxLayout(pnLeden);
    kolom->setContentsMargins(0, 0, 0, 0);
    auto *panel7 = new QWidget(pnLeden);
    panel7->setObjectName(QStringLiteral("Panel7"));
    auto *knoppen = new QGridLayout(panel7);
    knoppen->setContentsMargins(0, 0, 0, 0);
    knoppen->addWidget(new QLabel(QStringLiteral("Deelnemers"), panel7), 0, 0, 1, 4);
    bbInkorflijstToevoegen = glyphKnop(panel7, "bbInkorflijstToevoegen", QStyle::SP_FileDialogNewFolder,
                                       "Deelnemer toevoegen aan deze vlucht");
    bbInkorflijstVerwijderen = glyphKnop(panel7, "bbInkorflijstVerwijderen", QStyle::SP_TrashIcon,
                                         "Deelnemer verwijderen uit deze vlucht");
    bbInkorflijstBewerken = glyphKnop(panel7, "bbInkorflijstBewerken", QStyle::SP_FileDialogDetailedView,
                                      "Wijzigen aantal ingekorfde duiven");
    bbZoekLidInVlucht = glyphKnop(panel7, "bbZoekLidInVlucht", QStyle::SP_FileDialogContentsView,
                                  "Zoek deelnemer op deze vlucht");
    bbVergrootScherm = glyphKnop(panel7, "bbVergrootScherm", QStyle::SP_ArrowRight,
                                 "Vergroot deelnemersscherm zodat namen zichtbaar worden");
    bbVerkleinScherm = glyphKnop(panel7, "bbVerkleinScherm", QStyle::SP_ArrowLeft, "Verklein deelnemersscherm");
    // The letters left free by the captions of the window; one key widens
    // and narrows the panel, as one of its two buttons shows at a time.
    GeefToets(bbInkorflijstToevoegen, Qt::Key_G);
    GeefToets(bbInkorflijstVerwijderen, Qt::Key_W);
    GeefToets(bbInkorflijstBewerken, Qt::Key_J);
    GeefToets(bbZoekLidInVlucht, Qt::Key_Z);
    GeefToets(bbVergrootScherm, Qt::Key_H);
    GeefToets(bbVerkleinScherm, Qt::Key_H);
    // Three a row, so that the narrow panel holds them whole; one of the
    // two width buttons shows at a time, in the same place.
    knoppen->addWidget(bbInkorflijstToevoegen, 1, 0);
    knoppen->addWidget(bbInkorflijstVerwijderen, 1, 1);
    knoppen->addWidget(bbInkorflijstBewerken, 1, 2);
    knoppen->addWidget(bbZoekLidInVlucht, 2, 0);
    knoppen->addWidget(bbVergrootScherm, 2, 1);
    knoppen->addWidget(bbVerkleinScherm, 2, 1);
    // The empty fourth column takes the spare width, so the buttons stay together on the left when
    // the panel is wide.
    knoppen->setColumnStretch(3, 1);
    kolom->addWidget(panel7);
    DBGrid1 = new QTableView(pnLeden);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Vormgeving::RijRaster(DBGrid1);
    kolom->addWidget(DBGrid1, 1);
}

// Builds the two pages: the level grid, and the clocks above the pigeons with their entry options
// and fields.
void TfmInkorfLijst::bouwPaginas(QWidget *ouder)
{
    PageControl1 = new QTabWidget(ouder);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 100px; }"));

    tbAantallen = new QWidget(PageControl1);
    tbAantallen->setObjectName(QStringLiteral("tbAantallen"));
    auto *aantallen = new QVBoxLayout(tbAantallen);
    StringGrid1 = new QTableView(tbAantallen);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->setDefaultSectionSize(50);
    // The row height follows the font: a font height of 16 pixels gives rows of 20.
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 4);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a cell starts editing at once; a single click just chooses the cell.
    StringGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed);
    aantallen->addWidget(StringGrid1);
    PageControl1->addTab(tbAantallen, QStringLiteral("Aanta&llen"));

    tbDuiven = new QWidget(PageControl1);
    tbDuiven->setObjectName(QStringLiteral("tbDuiven"));
    auto *duiven = new QVBoxLayout(tbDuiven);
    auto *panel5 = new QWidget(tbDuiven);
    panel5->setObjectName(QStringLiteral("Panel5"));
    auto *klokLayout = new QHBoxLayout(panel5);
    DBGrid3 = new QTableView(panel5);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    Vormgeving::RijRaster(DBGrid3);
    DBGrid3->setMaximumHeight(120);
    klokLayout->addWidget(DBGrid3, 1);
    auto *klokKnoppen = new QVBoxLayout;
    bbKlokToevoegen = MaakKnop(panel5, QStringLiteral("bbKlokToevoegen"), QStringLiteral("&Klok toevoegen"));
    bbKlokVerwijderen = MaakKnop(panel5, QStringLiteral("bbKlokVerwijderen"), QStringLiteral("KlokV&erwijderen"));
    klokKnoppen->addWidget(bbKlokToevoegen);
    klokKnoppen->addWidget(bbKlokVerwijderen);
    klokKnoppen->addStretch();
    klokLayout->addLayout(klokKnoppen);
    duiven->addWidget(panel5);

    auto *onder = new QHBoxLayout;
    pnDuiven = new QWidget(tbDuiven);
    pnDuiven->setObjectName(QStringLiteral("pnDuiven"));
    auto *duifKolom = new QVBoxLayout(pnDuiven);
    duifKolom->setContentsMargins(0, 0, 0, 0);
    DBGrid2 = new QTableView(pnDuiven);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    Vormgeving::RijRaster(DBGrid2);
    duifKolom->addWidget(DBGrid2);
    // The pigeons take the room the options leave.
    onder->addWidget(pnDuiven, 1);

    // The input options and the pigeon's fields stand side by side, so that
    // the page fits a laptop's screen below the clocks.
    auto *panel4 = new QWidget(tbDuiven);
    panel4->setObjectName(QStringLiteral("Panel4"));
    auto *kolommen = new QHBoxLayout(panel4);
    auto *opties = new QVBoxLayout;
    auto *duif = new QVBoxLayout;
    kolommen->addLayout(opties);
    kolommen->addLayout(duif);
    // The ids count from 0 in the order of the items, and they are the values kept in
    // InkorfOpties: for rgInvoerVelden 0 is all fields, 1 number and rings, 2 times. Putting the
    // items in another order would change the meaning of options already chosen.
    const auto radiogroep = [&](const char *naam, const char *titel, std::initializer_list<const char *> items,
                                bool naastElkaar) {
        auto *box = new QGroupBox(QString::fromUtf8(titel), panel4);
        box->setObjectName(QString::fromLatin1(naam));
        // The cast gives both branches of the condition one type; without it the two layout
        // pointers do not match.
        QBoxLayout *l = naastElkaar ? static_cast<QBoxLayout *>(new QHBoxLayout(box)) : new QVBoxLayout(box);
        auto *groep = new QButtonGroup(box);
        int id = 0;
        for (const char *item : items) {
            auto *r = new QRadioButton(QString::fromUtf8(item), box);
            groep->addButton(r, id++);
            l->addWidget(r);
        }
        // One button has to be on from the start, as checkedId gives -1 without one. FormActivate
        // puts the remembered choice in its place.
        groep->button(0)->setChecked(true);
        opties->addWidget(box);
        return groep;
    };
    rgVerkorteRingInvoer = radiogroep("rgVerkorteRingInvoer", "Ringnummers automatisch aanvullen",
                                      {"a.h.v. laatste ingevoerde ringnummer", "via hoklijst (laatste 3 cijfers)"},
                                      false);
    rgInvoerVelden = radiogroep("rgInvoerVelden", "Invoervelden", {"alle", "get+ringnrs.", "tijden"}, true);
    chkAankomstdagOverslaan = new QCheckBox(QStringLiteral("Aankomstdag overslaan bij invoeren"), panel4);
    chkAankomstdagOverslaan->setObjectName(QStringLiteral("chkAankomstdagOverslaan"));
    chkHoklijstControle = new QCheckBox(QStringLiteral("Hoklijstcontrole bij invoeren"), panel4);
    chkHoklijstControle->setObjectName(QStringLiteral("chkHoklijstControle"));
    chkGummiesInbrengen = new QCheckBox(QStringLiteral("Gummies inbrengen"), panel4);
    chkGummiesInbrengen->setObjectName(QStringLiteral("chkGummiesInbrengen"));
    for (QCheckBox *c : {chkAankomstdagOverslaan, chkHoklijstControle, chkGummiesInbrengen})
        opties->addWidget(c);
    opties->addStretch();
    GroupBox1 = new QGroupBox(QStringLiteral("Duifgegevens"), panel4);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // Fills the group with the pigeon's fields. groepBinnen later uses this same box to tell
    // whether the focus enters them.
    bouwDuifgegevens(GroupBox1);
    duif->addWidget(GroupBox1);
    auto *duifKnoppen = new QHBoxLayout;
    bbDuifToevoegen = MaakKnop(panel4, QStringLiteral("bbDuifToevoegen"), QStringLiteral("D&uif toevoegen"));
    bbDuifVerwijderen = MaakKnop(panel4, QStringLiteral("bbDuifVerwijderen"), QStringLiteral("Duif ve&rwijderen"));
    duifKnoppen->addWidget(bbDuifToevoegen);
    duifKnoppen->addWidget(bbDuifVerwijderen);
    duif->addLayout(duifKnoppen);
    auto *afstand = new QGridLayout;
    lbAfstand = new QLabel(panel4);
    lbSnelheid = new QLabel(panel4);
    for (QLabel *l : {lbAfstand, lbSnelheid})
        Vormgeving::Vet(l, "red");
    afstand->addWidget(new QLabel(QStringLiteral("Afstand:"), panel4), 0, 0);
    afstand->addWidget(lbAfstand, 0, 1);
    afstand->addWidget(new QLabel(QStringLiteral("Snelheid:"), panel4), 1, 0);
    afstand->addWidget(lbSnelheid, 1, 1);
    duif->addLayout(afstand);
    duif->addStretch();
    // Its edits would take room from the pigeons otherwise.
    panel4->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    onder->addWidget(panel4);
    duiven->addLayout(onder, 1);
    PageControl1->addTab(tbDuiven, QStringLiteral("Duive&n"));
}

// Shows the selector and packs its choice. Cancelling gives no value, which differs from a flight
// with empty fields.
std::optional<VluchtKeuze> TfmInkorfLijst::KiesVlucht(TfmVluSel &selector)
{
    if (selector.exec() != QDialog::Accepted)
        return std::nullopt;
    return VluchtKeuze{selector.GetVluchtcode(), selector.GetLosplaats(), selector.GetLosdatum()};
}

// Replaces the earlier choice function; the opener can call this after the constructor has set its
// own.
void TfmInkorfLijst::SetVluchtKiezer(std::function<std::optional<VluchtKeuze>()> kiezer)
{
    m_lijst.SetVluchtKiezer(std::move(kiezer));
}

// The dialogs of this window are made at first use and then kept, here and in the getters like
// this one. A dialog therefore still holds what it had the last time, and the commands set its
// mode or proposal again before exec.
TfmOndInko2 &TfmInkorfLijst::fmOndInko2()
{
    if (!m_fmOndInko2)
        m_fmOndInko2 = std::make_unique<TfmOndInko2>(m_ctx, this);
    return *m_fmOndInko2;
}

TfmZoekUDP &TfmInkorfLijst::fmZoekUDP()
{
    if (!m_fmZoekUDP)
        m_fmZoekUDP = std::make_unique<TfmZoekUDP>(m_ctx, this);
    return *m_fmZoekUDP;
}

TfmKlokkenOnd &TfmInkorfLijst::fmKlokkenOnd()
{
    if (!m_fmKlokkenOnd)
        m_fmKlokkenOnd = std::make_unique<TfmKlokkenOnd>(m_ctx, this);
    return *m_fmKlokkenOnd;
}

TfmDuifToevoegen &TfmInkorfLijst::fmDuifToevoegen()
{
    if (!m_fmDuifToevoegen)
        m_fmDuifToevoegen = std::make_unique<TfmDuifToevoegen>(m_ctx, this);
    return *m_fmDuifToevoegen;
}

// ---- Showing, following and closing ----------------------------------------------------

void TfmInkorfLijst::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as the return from minimised, and do
    // not open the list again. The zero timer lets the window appear first, so that work and
    // messages of the activation happen with the form on screen.
    if (!m_geactiveerd && !event->spontaneous())
        QTimer::singleShot(0, this, &TfmInkorfLijst::FormActivate);
}

void TfmInkorfLijst::FormActivate()
{
    // The window may be closed again before the timer fires, or two calls may be queued; then
    // there is nothing left to do.
    if (m_geactiveerd || !isVisible())
        return;
    // Set before the list is activated, so that a second call arriving in the meantime returns at
    // once.
    m_geactiveerd = true;
    Probeer(m_ctx.msg, [this] { m_lijst.Activeer(); });
    const InkorfOpties &o = m_lijst.Opties();
    // Setting these boxes fires the toggled handlers of koppelDuifvelden, which write back the
    // value just read, so the options do not change.
    chkHoklijstControle->setChecked(o.HoklijstControleBijInvoer);
    chkGummiesInbrengen->setChecked(o.GummiesInbrengen);
    // The box is cleared and hidden, so done() stores false for this option.
    chkAankomstdagOverslaan->setChecked(false);
    chkAankomstdagOverslaan->hide();
    // button() gives null for an id that does not exist. A stored value outside the group then
    // leaves the present choice standing.
    if (QAbstractButton *k = rgVerkorteRingInvoer->button(o.VerkorteRingInvoer))
        k->setChecked(true);
    if (QAbstractButton *k = rgInvoerVelden->button(o.InvoerVelden))
        k->setChecked(true);
    ZetLedenScherm(o.GrootLedenScherm);
    // The second number and its label show for group "Z" and are hidden for others. The test
    // follows Activeer, as the group is asked from the list.
    const bool zlu = m_lijst.GetGroep() == QLatin1String("Z");
    dbeGetekendeDuivin->setVisible(zlu);
    lbGetekendeDuivin->setVisible(zlu);
    ToonGummies();
    bbAfrekenstrook->show();
    vernieuw();
    edVlucht->setFocus();
}

// Called by m_lijst before bulk work. Without their models the grids do not follow each step of
// the table and send no selection signals in the meantime.
void TfmInkorfLijst::BulkBegint()
{
    ontkoppelRasters();
}

// Nothing is attached here. The next vernieuw does that, when the command that started the work is
// done.
void TfmInkorfLijst::BulkKlaar()
{}

void TfmInkorfLijst::ontkoppelRasters()
{
    // A bulk may start while the grids are already loose, as in bbAfstandenKaartClick, which
    // detaches them itself.
    if (!m_gekoppeld)
        return;
    m_deelnemers->ontkoppel();
    m_klokken->ontkoppel();
    m_duiven->ontkoppel();
    m_gekoppeld = false;
}

// Gives the three grids their models and columns. It runs again after each detaching, so
// everything that belongs to a model, such as titles and selection signals, has to be set here and
// not in the constructor.
void TfmInkorfLijst::koppelRasters()
{
    TDM &dm = m_ctx.dm;
    for (Table *t : {&dm.tbUDP1, &dm.tbUDP3, &dm.tbUDP4})
        t->ensureOpen();
    m_deelnemers->koppel(dm.tbUDP1, {QStringLiteral("Lidnummer"), QStringLiteral("Mee"), QStringLiteral("Naam")});
    // The selection model belongs to the model just set, so the connect follows koppel and is made
    // anew each time.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfmInkorfLijst::deelnemerGekozen);
    TableModel *klokken = m_klokken->koppel(
        dm.tbUDP3, {QStringLiteral("Kloknummer"), QStringLiteral("MKAanslagdag"), QStringLiteral("MKAanslagtijd"),
                    QStringLiteral("MKAfslagdag"), QStringLiteral("MKAfslagtijd"), QStringLiteral("LKAfslagtijd"),
                    QStringLiteral("KloktypeWeergave"), QStringLiteral("SerienummerKlok")});
    // MK: the master clock, LK: the fancier's clock.
    const char *kloktitels[] = {"Klok",          "Aanslagdag MK",   "Aanslagtijd MK", "Afslagdag MK",
                                "Afslagtijd MK", "Afslagtijd klok", "Type",           "Serienummer"};
    // The titles follow the order of the field list above; a column added there needs its title at
    // the same place and a higher count here.
    for (int i = 0; i < 8; ++i)
        klokken->setColumnTitle(i, QString::fromLatin1(kloktitels[i]));
    TableModel *duiven = m_duiven->koppel(dm.tbUDP4, {QStringLiteral("Getekende"), QStringLiteral("Aankomsttijd"),
                                                      QStringLiteral("Aankomstdag"), QStringLiteral("Kloknummer"),
                                                      QStringLiteral("Vaknummer"), QStringLiteral("RingJaar"),
                                                      QStringLiteral("RingNummer"), QStringLiteral("Chipring")});
    const char *titels[] = {"Get", "Tijd", "Dag", "Klok", "Vak", "Jr", "Ringnummer"};
    // Seven titles for eight columns: the last, Chipring, gets no title here.
    for (int i = 0; i < 7; ++i)
        duiven->setColumnTitle(i, QString::fromLatin1(titels[i]));
    // Times, clocks and rings show whole, without scrolling.
    m_klokken->kolommenOpVeldbreedte();
    m_duiven->kolommenOpVeldbreedte();
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfmInkorfLijst::duifGekozen);
    m_gekoppeld = true;
}

// The full refresh after a command: attaches the grids if a bulk left them loose, otherwise reads
// them again, and then shows the flight and the current participant. The grids come first, because
// the fields show the row the tables stand on.
void TfmInkorfLijst::vernieuw()
{
    if (!m_gekoppeld) {
        koppelRasters();
    } else {
        m_deelnemers->herlaad();
        m_klokken->herlaad();
        m_duiven->herlaad();
    }
    edVlucht->setText(m_lijst.GetVluchtTekst());
    ToonDeelnemer();
}

// Shows the current participant above the grids, then his clocks, his pigeon and its speed. It
// reads no grid again; callers that changed rows do that first.
void TfmInkorfLijst::ToonDeelnemer()
{
    edLiefhebberNaam->setText(m_lijst.GetLiefhebberNaam());
    chkInvliegduiven->setChecked(m_lijst.IsInvliegduiven());
    // The box is enabled while the mark is on, so it can be taken off here but not put on.
    chkInvliegduiven->setEnabled(m_lijst.IsInvliegduiven());
    chkZondagSpeler->setChecked(m_lijst.IsZondagSpeler());
    // The clock numbers have to be in the list before toonDuif shows the pigeon's own clock.
    vulKlokkeuze();
    toonDuif();
    // The first pigeon's speed when it has an arrival time.
    m_invoer.WisSnelheid();
    const QString tijd = dbeAankomsttijd->text();
    // A time is complete with six characters, such as 142530. Six blanks have the right length but
    // are no time, hence the second test.
    if (tijd.size() == 6 && !tijd.trimmed().isEmpty())
        m_invoer.BerekenSnelheid();
    toonSnelheid();
}

// Runs when another row of the participants grid becomes current. m_lijst switches first; then the
// clocks and pigeons are read again and the fields follow.
void TfmInkorfLijst::deelnemerGekozen()
{
    if (m_onderdrukDeelnemerWissel)
        return;
    m_lijst.ToonDeelnemer();
    m_klokken->herlaad();
    m_duiven->herlaad();
    ToonDeelnemer();
}

void TfmInkorfLijst::focusVeranderd(QWidget *oud, QWidget *nieuw)
{
    // The pigeon fields have their own test for entering, so this runs before the returns below,
    // which concern the level grid.
    groepBinnen(oud, nieuw);
    // Leaving the level grid for another control of this form saves it, as
    // does the grid losing the focus while the form stays active (its page
    // was turned); a message box or dialog opening over the form is no
    // leaving.
    if (m_bewaren || !m_geactiveerd || !binnen(StringGrid1, oud) || binnen(StringGrid1, nieuw))
        return;
    // With a new control, its window has to be this form. Without one, the form itself still has
    // to be the active window; if another window took over, the user has not left the grid.
    if (nieuw ? nieuw->window() != this : QApplication::activeWindow() != this)
        return;
    // Saving can move the focus, for instance with a message, and would come back in here; the
    // flag stops that second run.
    m_bewaren = true;
    m_lijst.BewaarNiveauRaster();
    {
        // Reading the participants again sets the current row, which would look like a choice of
        // the user. The flag keeps deelnemerGekozen from switching the participant for it.
        m_onderdrukDeelnemerWissel = true;
        m_deelnemers->herlaad();
        m_onderdrukDeelnemerWissel = false;
    }
    m_bewaren = false;
}

// Handles keys and focus for the pigeon fields, the colour of the pigeon grid's header, and the
// clicks on the flight field. Events that are not used up go on to QDialog.
bool TfmInkorfLijst::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int toets = static_cast<QKeyEvent *>(event)->key();
        // Returning true uses up the Enter key. Otherwise the dialog would take it as a press on
        // its default button.
        if ((toets == Qt::Key_Return || toets == Qt::Key_Enter) && duifveldToets(watched, toets))
            return true;
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // The pigeon grid's headers show that it has the focus.
        if (watched == DBGrid2)
            DBGrid2->horizontalHeader()->setStyleSheet(
                event->type() == QEvent::FocusIn ? QStringLiteral("QHeaderView::section { background-color: #b4b4b4; }")
                                                 : QString());
        // A message box or dialog over the form, and the form's own
        // activation, neither enter nor leave a field.
        const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
        // This leaves the switch, not the method, so the test for edVlucht below still runs.
        if (reden == Qt::ActiveWindowFocusReason || reden == Qt::PopupFocusReason || !m_geactiveerd)
            break;
        if (event->type() == QEvent::FocusIn)
            duifveldBinnen(watched);
        else
            duifveldVerlaten(watched);
        break;
    }
    default:
        break;
    }
    if (watched == edVlucht) {
        // The field is read-only, so a click on it serves as a button for choosing another flight.
        if (event->type() == QEvent::MouseButtonRelease) {
            WisselVlucht();
            return true;
        }
        // Leaving the field while it is empty asks for a flight, but just for a move by Tab,
        // Shift+Tab or the mouse. A focus change made by the program itself does not open the
        // choice.
        if (event->type() == QEvent::FocusOut && m_geactiveerd && isVisible() && edVlucht->text().isEmpty()) {
            const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
            if (reden == Qt::TabFocusReason || reden == Qt::BacktabFocusReason || reden == Qt::MouseFocusReason) {
                // The focus is still moving during this event, so the choice waits until the move
                // is finished.
                QTimer::singleShot(0, this, [this]() {
                    WisselVlucht();
                    edVlucht->setFocus();
                });
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The way out for OK, Cancel and Escape alike. The options go back to m_lijst before Sluit, so
// that the list has them when it closes. A window that was never activated has nothing to hand
// back.
void TfmInkorfLijst::done(int result)
{
    if (m_geactiveerd) {
        // The closing saves the grid itself.
        m_bewaren = true;
        InkorfOpties &o = m_lijst.Opties();
        o.HoklijstControleBijInvoer = chkHoklijstControle->isChecked();
        o.GummiesInbrengen = chkGummiesInbrengen->isChecked();
        o.AankomstdagOverslaan = chkAankomstdagOverslaan->isChecked();
        o.GrootLedenScherm = m_groot;
        o.VerkorteRingInvoer = rgVerkorteRingInvoer->checkedId();
        o.InvoerVelden = rgInvoerVelden->checkedId();
        // An error while closing the list is shown, after which the window closes all the same.
        Probeer(m_ctx.msg, [this] { m_lijst.Sluit(); });
        ontkoppelRasters();
        edVlucht->clear();
        m_bewaren = false;
        // With the flag down, the next time the window is shown activates the list again, for a
        // window object that is kept and reused.
        m_geactiveerd = false;
    }
    QDialog::done(result);
}

// Switches between the narrow and the wide participants panel, 104 or 204 pixels. m_groot
// remembers the choice, which done() stores as an option.
void TfmInkorfLijst::ZetLedenScherm(bool groot)
{
    m_groot = groot;
    pnLeden->setFixedWidth(groot ? 204 : 104);
    // At least this wide; the pigeons take what room the window has beyond,
    // so that their columns show without scrolling.
    pnDuiven->setMinimumWidth(groot ? 329 : 254);
    bbVergrootScherm->setVisible(!groot);
    bbVerkleinScherm->setVisible(groot);
}

void TfmInkorfLijst::bbAfstandenKaartClick()
{
    // The opener supplies the function that makes the map. Without it the user is told so, and the
    // grids stay attached.
    if (!m_afstandenKaart) {
        nogNiet(QStringLiteral("De afstandenkaart van deze vlucht"));
        return;
    }
    // The map walks the participants; the grids follow again afterwards,
    // on the first participant.
    ontkoppelRasters();
    m_afstandenKaart();
    // The list has to take over the row where the tables stand now, before vernieuw shows it.
    m_lijst.ToonDeelnemer();
    vernieuw();
}

void TfmInkorfLijst::nogNiet(const QString &wat)
{
    ToonNogNiet(m_ctx.msg, wat);
}

// ---- Commands --------------------------------------------------------------------------

void TfmInkorfLijst::WisselVlucht()
{
    // An error in the switch is shown, and the refresh then runs in either case, because the grids
    // may have been detached on the way.
    Probeer(m_ctx.msg, [this] { m_lijst.WisselVlucht(); });
    vernieuw();
}

void TfmInkorfLijst::bbInkorflijstToevoegenClick()
{
    TfmOndInko2 &dialoog = fmOndInko2();
    // The dialog is shared with the changing of the number, so the mode is set each time: 0 for
    // adding, 1 for changing.
    dialoog.SetModus(0);
    if (dialoog.exec() != QDialog::Accepted)
        return;
    m_lijst.ToevoegenNaKeuze(dialoog.GetInvoer());
    vernieuw();
    // After adding, the user goes on with the numbers per level, so that page and its grid come to
    // the front.
    PageControl1->setCurrentWidget(tbAantallen);
    StringGrid1->setFocus();
}

void TfmInkorfLijst::bbInkorflijstBewerkenClick()
{
    TfmOndInko2 &dialoog = fmOndInko2();
    dialoog.SetModus(1);
    const bool ok = dialoog.exec() == QDialog::Accepted;
    // Unlike adding, a cancelled dialog is also passed on, as no value, and the list decides what
    // that means.
    m_lijst.WijzigAantal(ok ? std::optional<QString>(dialoog.edAantalDuiven->text()) : std::nullopt);
    vernieuw();
}

void TfmInkorfLijst::bbInkorflijstVerwijderenClick()
{
    m_lijst.VerwijderDeelnemer();
    vernieuw();
}

void TfmInkorfLijst::bbZoekLidInVluchtClick()
{
    // The search dialog gives a member number and does not move the form itself; GaNaarDeelnemer
    // makes that member current.
    TfmZoekUDP &zoek = fmZoekUDP();
    if (zoek.exec() != QDialog::Accepted)
        return;
    m_lijst.GaNaarDeelnemer(zoek.GetLidnummer());
    vernieuw();
}

void TfmInkorfLijst::bbAfrekenstrookClick()
{
    Probeer(m_ctx.msg, [this] { m_lijst.Afrekenstrook(); });
    vernieuw();
}

void TfmInkorfLijst::bbKlokToevoegenClick()
{
    std::optional<int> nummer;
    // When no number can be proposed, the error is shown and the focus goes to adding a
    // participant. The clock dialog stays closed, so nummer holds a value where it is read.
    if (!Probeer(m_ctx.msg, [&] { nummer = m_lijst.VoorstelKloknummer(); })) {
        bbInkorflijstToevoegen->setFocus();
    } else {
        TfmKlokkenOnd &klok = fmKlokkenOnd();
        klok.ResetKloktype();
        klok.SetKloknummer(*nummer);
        klok.SetVluchtcode(m_lijst.GetVluchtcode());
        klok.exec();
        bbDuifToevoegen->setFocus();
    }
    // The numbers are collected again in m_lijst first, as vulKlokkeuze fills the box from that
    // list. This runs also after a cancelled dialog.
    m_lijst.VulKloknummers();
    m_klokken->herlaad();
    vulKlokkeuze();
}

void TfmInkorfLijst::bbDuifToevoegenClick()
{
    // Without basketed pigeons nothing can be added, and the button does nothing.
    if (!m_lijst.HeeftIngekorfd())
        return;
    TfmDuifToevoegen &duif = fmDuifToevoegen();
    duif.SetVoorstel(m_lijst.GetAantalIngekorfd(), m_lijst.VolgendeGetekende());
    duif.exec();
    // The result of the dialog is not looked at: it also closes with OK after a refused number, so
    // the list and the fields are brought up to date in each case.
    m_lijst.NaDuifToevoegen();
    duifGewijzigd();
    // With the option for number and rings (1) the time is skipped and the focus goes to the ring;
    // otherwise entry starts at the arrival time.
    zetFocus(m_lijst.Opties().InvoerVelden == 1 ? m_invoer.RingVeld() : DuifInvoer::Veld::Aankomsttijd, false);
}

void TfmInkorfLijst::StringGrid1Click()
{
    // Without a participant there are no numbers to fill in, so the focus goes to the button that
    // adds one. The click is still passed on to the list.
    if (m_lijst.GetLidnummer().isEmpty())
        bbInkorflijstToevoegen->setFocus();
    m_lijst.RasterGeklikt();
}

// ---- Clocks, pigeons, rings and arrival times ------------------------------------------

TfmRingSelect &TfmInkorfLijst::fmRingSelect()
{
    if (!m_fmRingSelect)
        m_fmRingSelect = std::make_unique<TfmRingSelect>(this);
    return *m_fmRingSelect;
}

// Builds the fields of one pigeon in a grid of four columns. They are bound to the table later, in
// koppelDuifvelden.
void TfmInkorfLijst::bouwDuifgegevens(QWidget *ouder)
{
    auto *rooster = new QGridLayout(ouder);
    const auto veld = [ouder](const char *naam, int breedte) {
        auto *e = new QLineEdit(ouder);
        e->setObjectName(QString::fromLatin1(naam));
        e->setFixedWidth(breedte);
        Vormgeving::BlauwVet(e);
        return e;
    };
    const auto label = [ouder](const char *tekst) { return new QLabel(QString::fromUtf8(tekst), ouder); };

    dbeGetekende = veld("dbeGetekende", 50);
    lbGetekendeDuivin = label("Getekende duivin");
    lbGetekendeDuivin->setObjectName(QStringLiteral("lbGetekendeDuivin"));
    dbeGetekendeDuivin = veld("dbeGetekendeDuivin", 50);
    rooster->addWidget(label("Get"), 0, 0);
    rooster->addWidget(dbeGetekende, 0, 1);
    rooster->addWidget(lbGetekendeDuivin, 0, 2);
    rooster->addWidget(dbeGetekendeDuivin, 0, 3);

    cbKloknummer = new QComboBox(ouder);
    cbKloknummer->setObjectName(QStringLiteral("cbKloknummer"));
    rooster->addWidget(label("Klok"), 1, 0);
    rooster->addWidget(cbKloknummer, 1, 1);

    dbeAankomsttijd = veld("dbeAankomsttijd", 70);
    dbeAankomstdag = veld("dbeAankomstdag", 50);
    rooster->addWidget(label("Tijd"), 2, 0);
    rooster->addWidget(dbeAankomsttijd, 2, 1);
    rooster->addWidget(label("Aankomstdag (ddmm)"), 2, 2);
    rooster->addWidget(dbeAankomstdag, 2, 3);

    auto *geslacht = new QGroupBox(QStringLiteral("Geslacht"), ouder);
    geslacht->setObjectName(QStringLiteral("DBRadioGroup1"));
    auto *knoppen = new QHBoxLayout(geslacht);
    DBRadioGroup1 = new QButtonGroup(geslacht);
    int id = 0;
    // The ids are 0 for X, 1 for M and 2 for V; toonDuif and the click handler in koppelDuifvelden
    // use the same numbers.
    for (const char *tekst : {"&X", "&M", "&V"}) {
        auto *r = new QRadioButton(QString::fromLatin1(tekst), geslacht);
        DBRadioGroup1->addButton(r, id++);
        knoppen->addWidget(r);
    }
    rooster->addWidget(geslacht, 3, 0, 1, 4);

    dbeRingJaar = veld("dbeRingJaar", 30);
    dbeRingNummer = veld("dbeRingNummer", 80);
    DBText1 = new QLabel(ouder);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    auto *ring = new QHBoxLayout;
    ring->addWidget(dbeRingJaar);
    ring->addWidget(dbeRingNummer);
    ring->addWidget(DBText1, 1);
    rooster->addWidget(label("Ring"), 4, 0);
    rooster->addLayout(ring, 4, 1, 1, 3);

    lbGummi1 = label("Gummi 1");
    lbGummi1->setObjectName(QStringLiteral("lbGummi1"));
    lbGummi2 = label("Gummi 2");
    lbGummi2->setObjectName(QStringLiteral("lbGummi2"));
    dbeGummi1 = veld("dbeGummi1", 70);
    dbeGummi2 = veld("dbeGummi2", 70);
    rooster->addWidget(lbGummi1, 5, 0);
    rooster->addWidget(dbeGummi1, 5, 1);
    rooster->addWidget(lbGummi2, 5, 2);
    rooster->addWidget(dbeGummi2, 5, 3);
    // Hidden until FormActivate knows the group of the list.
    dbeGetekendeDuivin->hide();
    lbGetekendeDuivin->hide();
}

// Binds the pigeon's fields to the columns of tbUDP4 and adds what happens while typing. The
// bindings come first: Qt calls the slots of a signal in the order of connecting, so the handlers
// below find the typed value already in the row.
void TfmInkorfLijst::koppelDuifvelden()
{
    m_duifvelden = new VeldKoppelingen(m_ctx.dm.tbUDP4, m_ctx.msg, this);
    m_duifvelden->koppel(dbeGetekende, QStringLiteral("Getekende"));
    m_duifvelden->koppel(dbeGetekendeDuivin, QStringLiteral("GetekendeDuivin"));
    m_duifvelden->koppel(cbKloknummer, QStringLiteral("Kloknummer"));
    m_duifvelden->koppel(dbeAankomsttijd, QStringLiteral("Aankomsttijd"));
    m_duifvelden->koppel(dbeAankomstdag, QStringLiteral("Aankomstdag"));
    m_duifvelden->koppel(dbeRingJaar, QStringLiteral("RingJaar"));
    m_duifvelden->koppel(dbeRingNummer, QStringLiteral("RingNummer"));
    m_duifvelden->koppel(DBText1, QStringLiteral("RingNummerDuits"));
    m_duifvelden->koppel(dbeGummi1, QStringLiteral("Gummi1"));
    m_duifvelden->koppel(dbeGummi2, QStringLiteral("Gummi2"));

    // idClicked comes from the user and not from setChecked, so showing a pigeon writes nothing.
    connect(DBRadioGroup1, &QButtonGroup::idClicked, this, [this](int id) {
        Table &duif = m_ctx.dm.tbUDP4;
        if (!duif.isOpen() || !duif.hasRow())
            return;
        m_duifvelden->Bewerk();
        // M and V are stored as letters, X as an empty text, which toonDuif shows as X again.
        duif.setValue(QStringLiteral("Geslacht"), id == 1   ? QStringLiteral("M")
                                                  : id == 2 ? QStringLiteral("V")
                                                            : QString());
    });

    // What the fields do while they are typed in (after the value is in
    // the row), on Enter, and when they are entered and left.
    for (QLineEdit *e : {dbeGetekende, dbeGetekendeDuivin}) {
        // The speed shown belongs to the pigeon as it was, so it is cleared once the number
        // changes.
        connect(e, &QLineEdit::textEdited, this, [this]() {
            m_invoer.WisSnelheid();
            toonSnelheid();
        });
    }
    connect(dbeAankomsttijd, &QLineEdit::textEdited, this, [this](const QString &tekst) {
        // Nothing happens until the sixth character, so 14253 waits and 142530 is processed. Text
        // that arrives while the field has no focus is left alone.
        if (!dbeAankomsttijd->hasFocus() || tekst.size() != 6)
            return;
        const DuifInvoer::Veld naar = m_invoer.VerwerkAankomsttijd();
        duifGewijzigd();
        // m_invoer may name another field to go to; with no preference the arrival day is next.
        zetFocus(naar != DuifInvoer::Veld::Geen ? naar : DuifInvoer::Veld::Aankomstdag, false);
    });
    connect(dbeRingJaar, &QLineEdit::textEdited, this, [this](const QString &tekst) {
        if (dbeRingJaar->hasFocus() && tekst.size() == 2)
            Doorschuiven::Verder(dbeRingNummer);
    });
    connect(dbeRingNummer, &QLineEdit::textEdited, this, [this](const QString &tekst) {
        if (!dbeRingNummer->hasFocus())
            return;
        // With the loft list option (1), three typed digits are looked up there. With the other
        // option the handler waits for the whole number.
        if (tekst.size() == 3 && m_lijst.Opties().VerkorteRingInvoer == 1) {
            m_invoer.ZoekRingInHoklijst(tekst);
            duifGewijzigd();
        }
        // Reads the field again in place of tekst, as the lookup may have filled in the full
        // number. Seven characters move the focus on; three digits without a match stay where they
        // are.
        if (dbeRingNummer->text().size() == 7)
            Doorschuiven::Verder(bbDuifToevoegen);
    });
    connect(dbeGummi1, &QLineEdit::textEdited, this, [this](const QString &tekst) {
        if (dbeGummi1->hasFocus() && tekst.size() == 6)
            Doorschuiven::Verder(dbeGummi2);
    });
    connect(dbeGummi2, &QLineEdit::textEdited, this, [this](const QString &tekst) {
        if (dbeGummi2->hasFocus() && tekst.size() == 6)
            Doorschuiven::Verder(bbDuifToevoegen);
    });
    // These fields send their keys and focus changes to eventFilter. The clock box is not among
    // them, so Enter there follows the normal course of the dialog.
    for (QWidget *w : {static_cast<QWidget *>(dbeGetekende), static_cast<QWidget *>(dbeGetekendeDuivin),
                       static_cast<QWidget *>(dbeAankomsttijd), static_cast<QWidget *>(dbeAankomstdag),
                       static_cast<QWidget *>(dbeRingJaar), static_cast<QWidget *>(dbeRingNummer),
                       static_cast<QWidget *>(dbeGummi1), static_cast<QWidget *>(dbeGummi2)})
        w->installEventFilter(this);

    // The entry options take effect at once.
    InkorfOpties &o = m_lijst.Opties();
    // A change in the group fires twice, once for the button that goes off and once for the one
    // that goes on; the second carries the new choice.
    connect(rgVerkorteRingInvoer, &QButtonGroup::idToggled, this, [&o](int id, bool aan) {
        if (aan)
            o.VerkorteRingInvoer = id;
    });
    connect(rgInvoerVelden, &QButtonGroup::idToggled, this, [&o](int id, bool aan) {
        if (aan)
            o.InvoerVelden = id;
    });
    connect(chkHoklijstControle, &QCheckBox::toggled, this, [&o](bool aan) { o.HoklijstControleBijInvoer = aan; });
    connect(chkGummiesInbrengen, &QCheckBox::toggled, this, [&o](bool aan) { o.GummiesInbrengen = aan; });
    // Showing and hiding hangs on a click of the user; when the option is loaded, FormActivate
    // calls ToonGummies itself.
    connect(chkGummiesInbrengen, &QCheckBox::clicked, this, [this]() {
        if (isActiveWindow())
            ToonGummies();
    });

    // When a ring has to be chosen from several lines, m_invoer asks through this function, which
    // keeps the dialog out of the entry logic.
    m_invoer.SetRingKiezer([this](const QStringList &regels) { return fmRingSelect().Kies(regels); });
}

void TfmInkorfLijst::ToonGummies()
{
    const bool zichtbaar = chkGummiesInbrengen->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(lbGummi1), static_cast<QWidget *>(lbGummi2),
                       static_cast<QWidget *>(dbeGummi1), static_cast<QWidget *>(dbeGummi2)})
        w->setVisible(zichtbaar);
}

void TfmInkorfLijst::vulKlokkeuze()
{
    // Clearing and filling the box changes its current item. With the signals blocked that is not
    // taken for a choice and written to the pigeon; Toon then puts the pigeon's own clock back.
    const QSignalBlocker stil(cbKloknummer);
    cbKloknummer->clear();
    for (int nummer : m_lijst.Kloknummers())
        cbKloknummer->addItem(QString::number(nummer));
    m_duifvelden->Toon();
}

// Shows the current pigeon in the fields, or empties and locks them without one.
void TfmInkorfLijst::toonDuif()
{
    const Table &duif = m_ctx.dm.tbUDP4;
    // A row being inserted counts as a pigeon although it is not stored yet, so that its fields
    // can be filled in.
    const bool heeftDuif = duif.isOpen() && (duif.hasRow() || duif.state() == Table::State::Insert);
    m_duifvelden->Toon();
    const QString geslacht = heeftDuif ? duif.str(QStringLiteral("Geslacht")) : QString();
    // Anything other than M or V, an empty value included, shows as X.
    const int id = geslacht == QLatin1String("M") ? 1 : geslacht == QLatin1String("V") ? 2 : 0;
    {
        const QSignalBlocker stil(DBRadioGroup1);
        DBRadioGroup1->button(id)->setChecked(true);
    }
    // Without a pigeon there is nothing to type in; the fields stay where
    // they are, so the focus does not jump.
    for (QLineEdit *e : {dbeGetekende, dbeGetekendeDuivin, dbeAankomsttijd, dbeAankomstdag, dbeRingJaar, dbeRingNummer,
                         dbeGummi1, dbeGummi2})
        e->setReadOnly(!heeftDuif);
    cbKloknummer->setEnabled(heeftDuif);
    for (QAbstractButton *b : DBRadioGroup1->buttons())
        b->setEnabled(heeftDuif);
}

// The refresh after a change to the pigeon. The grid goes first, since the posting can change or
// move the row that the fields then show.
void TfmInkorfLijst::duifGewijzigd()
{
    // The grid reads its rows again (an edited row is posted on the way).
    m_duiven->herlaad();
    toonDuif();
}

void TfmInkorfLijst::toonSnelheid()
{
    lbAfstand->setText(m_invoer.Afstand());
    lbSnelheid->setText(m_invoer.Snelheid());
}

// Translates a field named by m_invoer into its widget and moves the focus there. With later true
// the move waits until the present focus change is over; Geen leaves the focus alone.
void TfmInkorfLijst::zetFocus(DuifInvoer::Veld veld, bool later)
{
    QWidget *doel = nullptr;
    switch (veld) {
    case DuifInvoer::Veld::Geen:
        return;
    case DuifInvoer::Veld::Aankomsttijd:
        doel = dbeAankomsttijd;
        break;
    case DuifInvoer::Veld::Aankomstdag:
        doel = dbeAankomstdag;
        break;
    case DuifInvoer::Veld::RingJaar:
        doel = dbeRingJaar;
        break;
    case DuifInvoer::Veld::RingNummer:
        doel = dbeRingNummer;
        break;
    case DuifInvoer::Veld::Gummi1:
        doel = dbeGummi1;
        break;
    case DuifInvoer::Veld::DuifToevoegen:
        doel = bbDuifToevoegen;
        break;
    case DuifInvoer::Veld::KlokToevoegen:
        doel = bbKlokToevoegen;
        break;
    }
    if (!later) {
        doel->setFocus();
        return;
    }
    // Asked for while the focus is moving: it goes there once the move is
    // done.
    QTimer::singleShot(0, this, [doel = QPointer<QWidget>(doel), this]() {
        if (doel && isVisible())
            doel->setFocus();
    });
}

// Moving to another pigeon clears the speed without computing a new one; that is done by a click
// in the grid.
void TfmInkorfLijst::duifGekozen()
{
    m_invoer.WisSnelheid();
    toonDuif();
    toonSnelheid();
}

// The row is already current when the click arrives, so the time field holds the clicked pigeon's
// time, and its speed can be computed from there.
void TfmInkorfLijst::DBGrid2CellClick()
{
    m_invoer.WisSnelheid();
    const QString tijd = dbeAankomsttijd->text();
    if (tijd.size() == 6 && !tijd.trimmed().isEmpty())
        m_invoer.BerekenSnelheid();
    toonDuif();
    toonSnelheid();
}

// Sends the user to the button for adding when he enters the pigeon fields of a participant
// without basketed pigeons. Moves between the fields themselves are left out, as the old control
// is then inside the box too.
void TfmInkorfLijst::groepBinnen(QWidget *oud, QWidget *nieuw)
{
    // Only a move within the form into the pigeon fields: the return from a
    // message box is no entering.
    if (!m_geactiveerd || !oud || !nieuw || oud->window() != this || nieuw->window() != this ||
        binnen(GroupBox1, oud) || !binnen(GroupBox1, nieuw))
        return;
    // The focus change is still going on here, so the redirect is queued.
    if (!m_lijst.HeeftIngekorfd())
        zetFocus(DuifInvoer::Veld::DuifToevoegen, true);
}

// Gives Enter a meaning for each field: process it and go to the next one. False means that the
// object is not one of these fields, and the key then goes its normal way.
bool TfmInkorfLijst::duifveldToets(QObject *veld, int)
{
    if (veld == dbeGetekende || veld == dbeGetekendeDuivin) {
        zetFocus(m_lijst.Opties().InvoerVelden == 1 ? m_invoer.RingVeld() : DuifInvoer::Veld::Aankomsttijd, false);
    } else if (veld == dbeAankomsttijd) {
        dbeAankomsttijdEnter();
    } else if (veld == dbeAankomstdag) {
        dbeAankomstdagEnter();
    } else if (veld == dbeRingJaar) {
        dbeRingNummer->setFocus();
    } else if (veld == dbeRingNummer || veld == dbeGummi2) {
        bbDuifToevoegen->setFocus();
    } else if (veld == dbeGummi1) {
        dbeGummi2->setFocus();
    } else {
        return false;
    }
    return true;
}

// Two fields prepare something when they are entered. The call comes from the focus event, or
// directly from dbeAankomsttijdEnter when the focus stays in place.
void TfmInkorfLijst::duifveldBinnen(QObject *veld)
{
    if (veld == dbeAankomsttijd)
        m_invoer.AankomsttijdBinnen();
    else if (veld == dbeRingNummer)
        m_invoer.RingNummerBinnen();
}

// Processes a field when the focus leaves it, then shows the row as m_invoer left it. For other
// objects it returns before the refresh, so leaving the grid, for example, reads nothing again.
void TfmInkorfLijst::duifveldVerlaten(QObject *veld)
{
    DuifInvoer::Veld naar = DuifInvoer::Veld::Geen;
    if (veld == dbeAankomsttijd)
        naar = m_invoer.AankomsttijdVerlaten();
    else if (veld == dbeAankomstdag)
        m_invoer.AankomstdagVerlaten();
    else if (veld == dbeRingJaar)
        m_invoer.RingJaarVerlaten();
    else if (veld == dbeRingNummer)
        naar = m_invoer.RingNummerVerlaten();
    else
        return;
    duifGewijzigd();
    toonSnelheid();
    // The old field is just losing the focus, so a correction such as going back to it has to wait
    // for the end of the move.
    zetFocus(naar, true);
}

// Enter in the time field. A filled time is processed first, and m_invoer may send the focus
// elsewhere, which ends it here. Otherwise the entry option decides: on to the ring, or with times
// only (2) on to the time of the next pigeon.
void TfmInkorfLijst::dbeAankomsttijdEnter()
{
    if (!dbeAankomsttijd->text().isEmpty()) {
        const DuifInvoer::Veld naar = m_invoer.VerwerkAankomsttijd();
        duifGewijzigd();
        if (naar != DuifInvoer::Veld::Geen) {
            zetFocus(naar, false);
            return;
        }
        dbeAankomstdag->setFocus();
    }
    if (m_lijst.Opties().InvoerVelden != 2) {
        zetFocus(m_invoer.RingVeld(), false);
        return;
    }
    // Times only: the times of consecutive pigeons are typed one after the
    // other.
    const Table &duif = m_ctx.dm.tbUDP4;
    // The number is read before the processing and the step below, because these can change the
    // current row and VolgendeDuif has to start from this pigeon. Without a row it is 0.
    const int getekende = duif.isOpen() && duif.hasRow() ? duif.integer(QStringLiteral("Getekende")) : 0;
    m_invoer.VerwerkAankomsttijd();
    m_invoer.VolgendeDuif(getekende);
    duifGewijzigd();
    dbeAankomsttijd->setFocus();
    // With an empty time the focus never left the field, so setFocus brings no focus event; the
    // preparation is therefore called directly.
    m_invoer.AankomsttijdBinnen();
}

// Enter in the day field: m_invoer processes the day and names the next field. The key is not a
// focus change in progress, so the focus can move at once.
void TfmInkorfLijst::dbeAankomstdagEnter()
{
    const DuifInvoer::Veld naar = m_invoer.AankomstdagEnter();
    duifGewijzigd();
    toonSnelheid();
    zetFocus(naar, false);
}

void TfmInkorfLijst::bbKlokVerwijderenClick()
{
    m_invoer.VerwijderKlok();
    m_klokken->herlaad();
    // The box of the pigeon's fields may still offer the removed clock, so it is filled again
    // after the grid.
    vulKlokkeuze();
}

void TfmInkorfLijst::bbDuifVerwijderenClick()
{
    m_invoer.VerwijderDuif();
    duifGewijzigd();
}

// ---- The basketing and arrival list ------------------------------------------------------

Afdrukdiensten &TfmInkorfLijst::afdrukdiensten()
{
    // The print services handed over by the opener go first. Without them the window makes its own
    // at first use and keeps those.
    if (m_afdrukdiensten)
        return *m_afdrukdiensten;
    if (!m_eigenAfdrukdiensten)
        m_eigenAfdrukdiensten = std::make_unique<Afdrukdiensten>(m_ctx.msg, m_ctx.bestanden, this);
    return *m_eigenAfdrukdiensten;
}

// Asks for the printer and the number of copies, then prints the list of the open flight.
// Cancelling the dialog, a number below 1 or no painter ends it without printing.
void TfmInkorfLijst::bbInkorfLijstClick()
{
    Afdrukdiensten &diensten = afdrukdiensten();
    TfmPrinterInstellingen &dialoog = diensten.printerInstellingen();
    dialoog.SetAfdrukSoort(3);
    if (dialoog.exec() != QDialog::Accepted)
        return;
    const int exemplaren = dialoog.GetAantal();
    if (exemplaren < 1)
        return;
    std::unique_ptr<PagePainter> painter = diensten.printer().open(this, QStringLiteral("inkorflijst-") +
                                                                             m_lijst.GetVluchtcode());
    if (!painter)
        return;
    // Every copy is a print job of its own.
    for (int i = 0; i < exemplaren; ++i) {
        // One painter serves all copies. The first copy that fails ends the loop, so the error is
        // shown once and not for each remaining copy.
        if (!::DrukInkorfLijst(*painter, m_ctx.dm, m_lijst.GetVluchtcode(), m_ctx.hoofd.GetVersie())) {
            ToonFout(m_ctx.msg, QStringLiteral("Het afdrukken is mislukt.\n\n") + painter->lastError());
            break;
        }
    }
    // Printing works with the same tables as the window, so clocks and pigeons are read again
    // afterwards, also when it failed.
    m_klokken->herlaad();
    duifGewijzigd();
}
