/*
 * Lets the user pick a member, edit that member's rings, and import, clear, reorganise and print
 * loft lists. The grid's model, the bound edits and m_onderhoud share one register,
 * m_ctx.dm.tbHoklijsten, with its current row and edit state. Choosing a member runs through
 * zetLidnum, which hides the rings, and ToonHoklijstLid, which attaches the grid again and counts.
 * Commands that change or walk the register call bewaar first, so that a half-typed row is stored
 * or the command stops. After a change herlaadRaster and toonRij bring grid and edits back in
 * step.
 */
#include "loftlists/ui/fmhoklijstenonderhoud.h"

#include "base/filenames.h"
#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/pagepainter.h"
#include "base/tablemodel.h"
#include "base/ui/doorschuiven.h"
#include "base/ui/knoppen.h"
#include "base/ui/veldkoppeling.h"
#include "base/ui/vormgeving.h"
#include "base/ui/widgetfabriek.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmafdrukscherm.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "frame/ui/statusvoortgang.h"
#include "loftlists/entingenzetten.h"
#include "loftlists/hoklijst.h"
#include "loftlists/hoklimport.h"
#include "loftlists/koppeltabellen.h"
#include "loftlists/reorganisatie.h"
#include "loftlists/ringselectiesonderhoud.h"
#include "loftlists/ui/fmentingenzetten.h"
#include "loftlists/ui/fmhoklijstserie.h"
#include "loftlists/ui/fmonderhoudringselecties.h"
#include "masterdata/ui/fmlidsel.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTitelOnbekendLid = QStringLiteral("Onbekend lidnummer");

// The grid's columns and their titles.
struct Kolom
{
    const char *veld;
    // Decoded as UTF-8 in koppelRaster, because a title such as "Geënt" is not plain ASCII; veld
    // is read as Latin-1.
    const char *titel;
};
// The order here is the order of the columns: koppelRaster uses the position of an entry for the
// field list as well as for its title.
const Kolom kKolommen[] = {{"Land", "Land"},         {"RingJaar", "Jaar"}, {"RingNummer", "Ringnummer"},
                           {"Geslacht", "M/V"},      {"Kleur", "Kleur"},   {"Geent", "Geënt"},
                           {"Entdatum", "Entdatum"}, {"Markering", "Mrk"}, {"Selectie1", "S1"},
                           {"Selectie2", "S2"},      {"Selectie3", "S3"},  {"Selectie4", "S4"},
                           {"Selectie5", "S5"},      {"Selectie6", "S6"},  {"Selectie7", "S7"},
                           {"Selectie8", "S8"},      {"Selectie9", "S9"},  {"Selectie10", "S10"}};

// The values the two radio groups stand for, by button id.
const QStringList kGeslachten{QString(), QStringLiteral("M"), QStringLiteral("V")};
// The position in the list is the button id: id 1 stores "X" and id 0 the empty text. toonRij goes
// the other way with indexOf, so a stored text that is not listed gives -1 and checks no button.
const QStringList kMarkeringen{QString(), QStringLiteral("X")};

// The run over all members in a progress dialog: the member being printed,
// and "Stoppen" ends the run before the next member.
class AlleLedenVoortgang : public ProgressSink
{
public:
    explicit AlleLedenVoortgang(QProgressDialog &dialoog) : m_dialoog(dialoog) {}
    void status(const QString &text) override { m_dialoog.setLabelText(text); }
    void progress(qint64 done, qint64 total) override
    {
        // A progress bar ignores a value outside its range, so the maximum goes first: with the
        // default maximum of 100, step 150 of 200 would not be shown.
        m_dialoog.setMaximum(int(total));
        m_dialoog.setValue(int(done));
        // The run is one long call in the GUI thread. Handling events here lets the dialog repaint
        // and notice a click on its cancel button, which cancelled() then reports.
        QApplication::processEvents();
    }
    bool cancelled() const override { return m_dialoog.wasCanceled(); }

private:
    // Refers to the dialog on the stack of DrukAlleLeden, which is declared there before this
    // object and so outlives it.
    QProgressDialog &m_dialoog;
};

} // namespace

// Builds the three columns, binds the edits to fields of the register and connects the signals,
// and ends with the rings switched off; a first member is chosen in showEvent. The scratch table
// m_tbTmpHok only gets its name and definition here; ReorganiseerHoklijsten creates it when it is
// needed.
TfmHoklijstenOnderhoud::TfmHoklijstenOnderhoud(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_diensten(afdrukdiensten), m_onderhoud(context), m_afdruk(context, m_onderhoud),
      m_tbTmpHok(QString(), FileNames::TmpHok, TmpHokDefinitie())
{
    setObjectName(QStringLiteral("fmHoklijstenOnderhoud"));
    setWindowTitle(QStringLiteral("Hoklijsten"));
    resize(1100, 640);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bouwMenu());
    auto *kolommen = new QHBoxLayout;
    layout->addLayout(kolommen, 1);

    // ----- left: the member -----
    auto *links = new QVBoxLayout;
    auto *liefhebber = new QGroupBox(QStringLiteral("Liefhebber"), this);
    auto *lg = new QGridLayout(liefhebber);
    auto *navigator = new QWidget(liefhebber);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto *nav = new QHBoxLayout(navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    nbFirst = MaakKnop(navigator, QStringLiteral("nbFirst"), QStringLiteral("|<"));
    nbPrior = MaakKnop(navigator, QStringLiteral("nbPrior"), QStringLiteral("<"));
    nbNext = MaakKnop(navigator, QStringLiteral("nbNext"), QStringLiteral(">"));
    nbLast = MaakKnop(navigator, QStringLiteral("nbLast"), QStringLiteral(">|"));
    // Alt with the keys that move through a list.
    const struct
    {
        QPushButton *knop;
        const char *hint;
        Qt::Key toets;
    } navigatie[] = {{nbFirst, "Eerste lid", Qt::Key_Home},
                     {nbPrior, "Vorige lid", Qt::Key_Left},
                     {nbNext, "Volgende lid", Qt::Key_Right},
                     {nbLast, "Laatste lid", Qt::Key_End}};
    for (const auto &n : navigatie) {
        // A click on these buttons leaves the keyboard focus in the edit the user is in, so the
        // click itself triggers no FocusOut handling in eventFilter.
        n.knop->setFocusPolicy(Qt::NoFocus);
        n.knop->setToolTip(QString::fromLatin1(n.hint));
        GeefToets(n.knop, n.toets);
        nav->addWidget(n.knop);
    }
    lg->addWidget(navigator, 0, 0, 1, 4);
    lg->addWidget(new QLabel(QStringLiteral("Lidnummer"), liefhebber), 1, 0);
    edVernum = MaakEdit(liefhebber, QStringLiteral("edVernum"));
    edVernum->setFixedWidth(60);
    // The club number is not typed: showEvent fills it in, and DrukAlleLeden does so after a run.
    edVernum->setReadOnly(true);
    edVernum->setFocusPolicy(Qt::NoFocus);
    edLidnum = MaakEdit(liefhebber, QStringLiteral("edLidnum"));
    edLidnum->setFixedWidth(60);
    // Four characters make a complete member number; edLidnumChange starts the lookup at the
    // fourth.
    edLidnum->setMaxLength(4);
    for (QLineEdit *e : {edVernum, edLidnum})
        Vormgeving::BlauwVet(e);
    lg->addWidget(edVernum, 1, 1);
    lg->addWidget(edLidnum, 1, 2);
    bbZoekLid = MaakKnop(liefhebber, QStringLiteral("bbZoekLid"), QStringLiteral("..."));
    bbZoekLid->setToolTip(QStringLiteral("Zoeken lidnummer in ledenbestand"));
    GeefToets(bbZoekLid, Qt::Key_Z);
    lg->addWidget(bbZoekLid, 1, 3);
    lbNaam = MaakLabel(liefhebber, QStringLiteral("lbNaam"));
    Vormgeving::Vet(lbNaam, "red");
    lg->addWidget(lbNaam, 2, 0, 1, 4);
    lg->addWidget(new QLabel(QStringLiteral("Aantal duiven"), liefhebber), 3, 0);
    lbAantalDuiven = MaakLabel(liefhebber, QStringLiteral("lbAantalDuiven"));
    lg->addWidget(lbAantalDuiven, 3, 1);
    lg->addWidget(new QLabel(QStringLiteral("Aantal geënt"), liefhebber), 4, 0);
    lbAantalGeent = MaakLabel(liefhebber, QStringLiteral("lbAantalGeent"));
    lg->addWidget(lbAantalGeent, 4, 1);
    auto *totalen = new QGroupBox(QStringLiteral("Liefhebbertotalen per selectieveld"), liefhebber);
    auto *tg = new QGridLayout(totalen);
    // The arrays count from 0, while object names, titles and field names count from 1: n = 0
    // belongs to Selectie1.
    for (int n = 0; n < 10; ++n) {
        lbHokSelectie[n] = MaakLabel(totalen, QStringLiteral("lbHokSelectie%1").arg(n + 1));
        lbAantalHokSelectie[n] = MaakLabel(totalen, QStringLiteral("lbAantalHokSelectie%1").arg(n + 1));
        tg->addWidget(lbHokSelectie[n], n, 0);
        tg->addWidget(lbAantalHokSelectie[n], n, 1);
    }
    lg->addWidget(totalen, 5, 0, 1, 4);
    links->addWidget(liefhebber);
    bbControleerAantallen = MaakKnop(this, QStringLiteral("bbControleerAantallen"),
                                     QStringLiteral("&Opnieuw totaliseren aantallen"));
    bbSerieToevoegen = MaakKnop(this, QStringLiteral("bbSerieToevoegen"), QStringLiteral("&Serie toevoegen"));
    bbSerieToevoegen->setToolTip(QStringLiteral("Serie ringnummers toevoegen aan hoklijst van deze liefhebber"));
    links->addWidget(bbControleerAantallen);
    links->addWidget(bbSerieToevoegen);
    bbAfdrukkenHoklijst = MaakKnop(this, QStringLiteral("bbAfdrukkenHoklijst"), QStringLiteral("Afdrukken &hoklijst"));
    bbAfdrukkenHoklijstNPO = MaakKnop(this, QStringLiteral("bbAfdrukkenHoklijstNPO"), QStringLiteral("&NPO"));
    bbAfdrukkenEntingslijst = MaakKnop(this, QStringLiteral("bbAfdrukkenEntingslijst"),
                                       QStringLiteral("Afdrukken ent&ingslijst"));
    bbAfdrukkenEntingslijstNPO = MaakKnop(this, QStringLiteral("bbAfdrukkenEntingslijstNPO"), QStringLiteral("N&PO"));
    bbAfdrukkenTotaallijst = MaakKnop(this, QStringLiteral("bbAfdrukkenTotaallijst"),
                                      QStringLiteral("Afdrukken &totaallijst"));
    auto *afdrukken = new QGridLayout;
    afdrukken->addWidget(bbAfdrukkenHoklijst, 0, 0);
    afdrukken->addWidget(bbAfdrukkenHoklijstNPO, 0, 1);
    afdrukken->addWidget(bbAfdrukkenEntingslijst, 1, 0);
    afdrukken->addWidget(bbAfdrukkenEntingslijstNPO, 1, 1);
    afdrukken->addWidget(bbAfdrukkenTotaallijst, 2, 0);
    links->addLayout(afdrukken);
    links->addStretch();
    kolommen->addLayout(links);

    // ----- middle: the pigeon -----
    auto *duif = new QGroupBox(QStringLiteral("Duif"), this);
    auto *dg = new QGridLayout(duif);
    bbDuifToevoegen = MaakKnop(duif, QStringLiteral("bbDuifToevoegen"), QStringLiteral("&Duif toevoegen"));
    bbDuifToevoegen->setToolTip(QStringLiteral("Toevoegen ringnummer aan hoklijst"));
    BitBtn1 = MaakKnop(duif, QStringLiteral("BitBtn1"), QStringLiteral("Duif ve&rwijderen"));
    BitBtn1->setToolTip(QStringLiteral("Gemarkeerde ringnummers verwijderen uit hoklijst"));
    dg->addWidget(bbDuifToevoegen, 0, 0, 1, 2);
    dg->addWidget(BitBtn1, 0, 2, 1, 2);
    dg->addWidget(new QLabel(QStringLiteral("Ringnummer"), duif), 1, 0);
    dbeRingJaar = MaakEdit(duif, QStringLiteral("dbeRingJaar"));
    dbeRingJaar->setFixedWidth(40);
    dbeRingNummer = MaakEdit(duif, QStringLiteral("dbeRingNummer"));
    dbeRingNummer->setFixedWidth(90);
    dg->addWidget(dbeRingJaar, 1, 1);
    dg->addWidget(dbeRingNummer, 1, 2, 1, 2);
    // Makes a titled box with one radio button per text, and returns the box for the layout and
    // the group for the logic. The position of a text becomes the button id and has to match the
    // value list: "&Vrouw" is at 2, as "V" is in kGeslachten.
    auto radiogroep = [this, duif](const QString &titel, const QStringList &knoppen, const QString &naam) {
        auto *box = new QGroupBox(titel, duif);
        box->setObjectName(naam);
        auto *bl = new QVBoxLayout(box);
        auto *groep = new QButtonGroup(box);
        for (int i = 0; i < knoppen.size(); ++i) {
            auto *r = new QRadioButton(knoppen[i], box);
            r->setObjectName(naam + QString::number(i));
            groep->addButton(r, i);
            bl->addWidget(r);
        }
        return std::pair{box, groep};
    };
    auto [geslacht, geslachtGroep] = radiogroep(
        QStringLiteral("Geslacht"), {QStringLiteral("Onbekend"), QStringLiteral("&Man"), QStringLiteral("&Vrouw")},
        QStringLiteral("rgGeslacht"));
    auto [markering, markeringGroep] = radiogroep(
        QStringLiteral("Markering"), {QStringLiteral("Uit"), QStringLiteral("Aan")}, QStringLiteral("rgMarkering"));
    rgGeslacht = geslachtGroep;
    rgMarkering = markeringGroep;
    dg->addWidget(geslacht, 2, 0, 1, 2);
    dg->addWidget(markering, 2, 2, 1, 2);
    dg->addWidget(new QLabel(QStringLiteral("Kleur"), duif), 3, 0);
    dbeKleur = MaakEdit(duif, QStringLiteral("dbeKleur"));
    dbeKleur->setFixedWidth(120);
    dg->addWidget(dbeKleur, 3, 1, 1, 3);
    dg->addWidget(new QLabel(QStringLiteral("Land"), duif), 4, 0);
    dbeLand = MaakEdit(duif, QStringLiteral("dbeLand"));
    dbeLand->setFixedWidth(60);
    dg->addWidget(dbeLand, 4, 1, 1, 3);
    dbcGeent = new QCheckBox(QStringLiteral("Geënt en verklaring duif op naam"), duif);
    dbcGeent->setObjectName(QStringLiteral("dbcGeent"));
    dg->addWidget(dbcGeent, 5, 0, 1, 4);
    auto *entdatum = new QGroupBox(QStringLiteral("Entdatum (DD MM JJJJ)"), duif);
    auto *el = new QHBoxLayout(entdatum);
    dbEntdatum_DD = MaakEdit(entdatum, QStringLiteral("dbEntdatum_DD"));
    dbEntdatum_DD->setFixedWidth(40);
    dbeEntdatum_MM = MaakEdit(entdatum, QStringLiteral("dbeEntdatum_MM"));
    dbeEntdatum_MM->setFixedWidth(40);
    dbeEntdatum_JJJJ = MaakEdit(entdatum, QStringLiteral("dbeEntdatum_JJJJ"));
    dbeEntdatum_JJJJ->setFixedWidth(60);
    for (QLineEdit *e : {dbEntdatum_DD, dbeEntdatum_MM, dbeEntdatum_JJJJ})
        el->addWidget(e);
    el->addStretch();
    dg->addWidget(entdatum, 6, 0, 1, 4);
    auto *selecties = new QGroupBox(QStringLiteral("Selectievelden"), duif);
    auto *sl = new QGridLayout(selecties);
    for (int n = 0; n < 10; ++n) {
        dbcHokSelectie[n] = new QCheckBox(selecties);
        dbcHokSelectie[n]->setObjectName(QStringLiteral("dbcHokSelectie%1").arg(n + 1));
        // Fills two columns of five from top to bottom: n = 3 comes in row 3 of column 0, n = 7 in
        // row 2 of column 1.
        sl->addWidget(dbcHokSelectie[n], n % 5, n / 5);
    }
    dg->addWidget(selecties, 7, 0, 1, 4);
    dg->setRowStretch(8, 1);
    kolommen->addWidget(duif);

    // ----- right: the rings -----
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    // Key presses in the grid pass through eventFilter, which turns Ctrl+Delete into the removal
    // of the selected rings.
    DBGrid1->installEventFilter(this);
    kolommen->addWidget(DBGrid1, 1);

    StatusBar1 = maakStatusbalk(this);
    layout->addWidget(StatusBar1);

    // The edits follow the register's current row.
    Table &hok = m_ctx.dm.tbHoklijsten;
    m_velden = new VeldKoppelingen(hok, m_ctx.msg, this);
    m_velden->koppel(dbeRingJaar, QStringLiteral("RingJaar"));
    m_velden->koppel(dbeRingNummer, QStringLiteral("RingNummer"));
    m_velden->koppel(dbeKleur, QStringLiteral("Kleur"));
    m_velden->koppel(dbeLand, QStringLiteral("Land"));
    m_velden->koppel(dbcGeent, QStringLiteral("Geent"));
    m_velden->koppel(dbEntdatum_DD, QStringLiteral("Entdatum_DD"));
    m_velden->koppel(dbeEntdatum_MM, QStringLiteral("Entdatum_MM"));
    m_velden->koppel(dbeEntdatum_JJJJ, QStringLiteral("Entdatum_JJJJ"));
    for (int n = 0; n < 10; ++n)
        m_velden->koppel(dbcHokSelectie[n], Hoklijst::SelectieVeld(n + 1));
    // The radio groups are not bound through koppel, so a click writes the field itself, after
    // Bewerk. The value is looked up by id: 1 in the first group gives "M". The signal follows a
    // click and not setChecked, so filling the buttons in toonRij writes nothing back.
    const auto radio = [this](QButtonGroup *groep, const QString &veld, const QStringList &waarden) {
        connect(groep, &QButtonGroup::idClicked, this, [this, veld, waarden](int id) {
            Probeer(m_ctx.msg, [&]() {
                m_velden->Bewerk();
                m_ctx.dm.tbHoklijsten.setValue(veld, waarden.value(id));
            });
        });
    };
    radio(rgGeslacht, QStringLiteral("Geslacht"), kGeslachten);
    radio(rgMarkering, QStringLiteral("Markering"), kMarkeringen);

    // textEdited reports typing only. The setText calls in zetLidnum and showEvent do not emit it,
    // so a number filled in by code starts no second lookup.
    connect(edLidnum, &QLineEdit::textEdited, this, &TfmHoklijstenOnderhoud::edLidnumChange);
    connect(bbZoekLid, &QPushButton::clicked, this, &TfmHoklijstenOnderhoud::bbZoekLidClick);
    connect(nbFirst, &QPushButton::clicked, this, [this]() { DBNavigator1Click(&Table::first); });
    connect(nbPrior, &QPushButton::clicked, this, [this]() { DBNavigator1Click(&Table::prior); });
    connect(nbNext, &QPushButton::clicked, this, [this]() { DBNavigator1Click(&Table::next); });
    connect(nbLast, &QPushButton::clicked, this, [this]() { DBNavigator1Click(&Table::last); });
    connect(bbDuifToevoegen, &QPushButton::clicked, this, &TfmHoklijstenOnderhoud::bbDuifToevoegenClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfmHoklijstenOnderhoud::bbDuifVerwijderenClick);
    connect(bbControleerAantallen, &QPushButton::clicked, this, &TfmHoklijstenOnderhoud::TelAantallen);
    connect(bbSerieToevoegen, &QPushButton::clicked, this, &TfmHoklijstenOnderhoud::bbSerieToevoegenClick);
    connect(dbeRingJaar, &QLineEdit::textEdited, this, &TfmHoklijstenOnderhoud::dbeRingJaarChange);
    connect(dbeRingNummer, &QLineEdit::textEdited, this, &TfmHoklijstenOnderhoud::dbeRingNummerChange);
    // clicked and not toggled: toonRij also sets this box by code, and that must not count as the
    // user unticking it.
    connect(dbcGeent, &QCheckBox::clicked, this, &TfmHoklijstenOnderhoud::dbcGeentClick);
    connect(DBGrid1, &QTableView::clicked, this, &TfmHoklijstenOnderhoud::DBGrid1CellClick);
    // These edits report key presses and focus changes to eventFilter, where the rules for
    // entering and leaving a field are applied.
    for (QWidget *w : {dbeRingJaar, dbeRingNummer, dbeKleur, dbeLand, static_cast<QLineEdit *>(dbEntdatum_DD),
                       dbeEntdatum_MM, dbeEntdatum_JJJJ})
        w->installEventFilter(this);
    connect(bbAfdrukkenHoklijst, &QPushButton::clicked, this,
            [this]() { MaakLijst(HoklijstSoort::Hoklijst, QStringLiteral("Hoklijst")); });
    connect(bbAfdrukkenEntingslijst, &QPushButton::clicked, this,
            [this]() { MaakLijst(HoklijstSoort::Entingslijst, QStringLiteral("Entingslijst")); });
    connect(bbAfdrukkenTotaallijst, &QPushButton::clicked, this, [this]() { MaakLijst(HoklijstSoort::Totaallijst); });
    connect(bbAfdrukkenHoklijstNPO, &QPushButton::clicked, this, [this]() { DrukNPO(HoklijstSoort::NPOHoklijst); });
    connect(bbAfdrukkenEntingslijstNPO, &QPushButton::clicked, this,
            [this]() { DrukNPO(HoklijstSoort::NPOEntingslijst); });

    // No member is chosen yet, so the edits start disabled and the grid without a model.
    dataSourceUit();
}

// Defaulted here, where the headers of the kept dialogs are included: unique_ptr needs the
// complete type to delete its object.
TfmHoklijstenOnderhoud::~TfmHoklijstenOnderhoud() = default;

// Adds an item to the menu and files it in m_acties under its object name, so that code can reach
// it by that name later on.
QAction *TfmHoklijstenOnderhoud::maakActie(QMenu *menu, const QString &naam, const QString &tekst)
{
    QAction *a = menu->addAction(tekst);
    a->setObjectName(naam);
    m_acties.insert(naam, a);
    return a;
}

QMenuBar *TfmHoklijstenOnderhoud::bouwMenu()
{
    auto *balk = new QMenuBar(this);
    QMenu *bestand = balk->addMenu(QStringLiteral("&Bestand"));
    connect(maakActie(bestand, QStringLiteral("mnImporterenHoklijst"),
                      QStringLiteral("&Importeren hoklijst uit UDP-bestand")),
            &QAction::triggered, this, &TfmHoklijstenOnderhoud::mnImporterenHoklijstClick);
    connect(maakActie(bestand, QStringLiteral("mnImporterenTramonLid"),
                      QStringLiteral("Importeren hoklijst uit &Tramon van lid")),
            &QAction::triggered, this, [this]() { mnImporterenTramonClick(false); });
    connect(maakActie(bestand, QStringLiteral("mnImporterenTramon"),
                      QStringLiteral("Importeren hoklijsten uit Tramon &alle leden")),
            &QAction::triggered, this, [this]() { mnImporterenTramonClick(true); });
    bestand->addSeparator();
    // Per submenu: the member's list in the preview (kinds 1 to 3) or the
    // member's NPO form, and the run over all members.
    struct Item
    {
        const char *naam;
        const char *tekst;
        int soort;
        bool alleLeden;
    };
    const struct
    {
        const char *menu;
        std::initializer_list<Item> items;
    } afdrukken[] = {
        {"Afdrukken &hoklijsten",
         {{"mnAfdrukkenHoklijst", "Afdrukken hoklijst van &lid", HoklijstSoort::Hoklijst, false},
          {"mnAfdrukkenAlleHoklijsten", "Afdrukken hoklijsten &alle leden", HoklijstSoort::Hoklijst, true},
          {"mnAfdrukkenNPOHoklijst", "Afdrukken &NPO hoklijst", HoklijstSoort::NPOHoklijst, false},
          {"mnAfdrukkenAlleNPOHoklijsten", "Afdrukken NPO &hoklijsten alle leden", HoklijstSoort::NPOHoklijst, true}}},
        {"Afdrukken &entingslijsten",
         {{"mnAfdrukkenEntingslijst", "Afdrukken entingslijst van &lid", HoklijstSoort::Entingslijst, false},
          {"mnAfdrukkenAlleEntingslijsten", "Afdrukken entingslijsten &alle leden", HoklijstSoort::Entingslijst, true},
          {"mnAfdrukkenNPOEntingslijst", "Afdrukken &NPO entingslijst van lid", HoklijstSoort::NPOEntingslijst, false},
          {"mnAfdrukkenAlleNPOEntingslijsten", "Afdrukken NPO &entingslijsten alle leden",
           HoklijstSoort::NPOEntingslijst, true}}},
        {"Afdrukken t&otaallijsten",
         {{"mnAfdrukkenTotaallijst", "Afdrukken totaallijst van &lid", HoklijstSoort::Totaallijst, false},
          {"mnAfdrukkenAlleTotaallijsten", "Afdrukken totaallijsten &alle leden", HoklijstSoort::Totaallijst, true}}},
    };
    // One entry of the table gives one menu item. alleLeden is tested before soort, so the NPO
    // kinds for all members go to DrukAlleLeden too. Of the items for one member, kinds from
    // NPOHoklijst upwards go to DrukNPO and the lower ones to the preview, so the numbering of
    // HoklijstSoort matters here.
    for (const auto &groep : afdrukken) {
        QMenu *sub = bestand->addMenu(QString::fromLatin1(groep.menu));
        for (const Item &item : groep.items) {
            QAction *a = maakActie(sub, QString::fromLatin1(item.naam), QString::fromLatin1(item.tekst));
            // Copied by value into the lambdas: the table of items is local to this method, while
            // the lambdas run at a later click.
            const int soort = item.soort;
            if (item.alleLeden)
                connect(a, &QAction::triggered, this, [this, soort]() { DrukAlleLeden(soort); });
            else if (soort >= HoklijstSoort::NPOHoklijst)
                connect(a, &QAction::triggered, this, [this, soort]() { DrukNPO(soort); });
            else
                connect(a, &QAction::triggered, this, [this, soort]() { MaakLijst(soort); });
        }
    }
    bestand->addSeparator();
    nogNiet(maakActie(bestand, QStringLiteral("mnUploadenHoklijsten"),
                      QStringLiteral("&Uploaden hoklijsten naar Tordelserver")),
            QStringLiteral("mnUploadenHoklijsten"), QStringLiteral("Uploaden hoklijsten naar Tordelserver"));
    connect(maakActie(bestand, QStringLiteral("mnReorganisatieHoklijsten"), QStringLiteral("&Reorganisatie hoklijsten")),
            &QAction::triggered, this, &TfmHoklijstenOnderhoud::mnReorganisatieHoklijstenClick);

    QMenu *bewerken = balk->addMenu(QStringLiteral("B&ewerken"));
    connect(maakActie(bewerken, QStringLiteral("Verwijderenhoklijstvanlid"),
                      QStringLiteral("&Verwijderen hoklijst van lid")),
            &QAction::triggered, this, &TfmHoklijstenOnderhoud::VerwijderenhoklijstvanlidClick);
    connect(maakActie(bewerken, QStringLiteral("Verwijderenallehoklijsten"),
                      QStringLiteral("Verwijderen hoklijsten &alle leden")),
            &QAction::triggered, this, &TfmHoklijstenOnderhoud::VerwijderenallehoklijstenClick);
    bewerken->addSeparator();
    connect(maakActie(bewerken, QStringLiteral("mnZetEntingen"), QStringLiteral("&Zet entingen van lid")),
            &QAction::triggered, this, &TfmHoklijstenOnderhoud::mnZetEntingenClick);
    connect(maakActie(bewerken, QStringLiteral("mnVerwijderEntingen"), QStringLiteral("Verwijder &entingen lid")),
            &QAction::triggered, this, &TfmHoklijstenOnderhoud::mnVerwijderEntingenClick);
    bewerken->addSeparator();
    connect(
        maakActie(bewerken, QStringLiteral("mnOnderhoudRingSelecties"), QStringLiteral("&Onderhoud ringselecties lid")),
        &QAction::triggered, this, &TfmHoklijstenOnderhoud::mnOnderhoudRingSelectiesClick);
    return balk;
}

// ----- commands of a later version ----------------------------------------------

void TfmHoklijstenOnderhoud::nogNiet(QAction *item, const QString &naam, const QString &functie)
{
    // The placeholder behind the item: a message naming the function, until setCommando files
    // another command under the same name.
    m_commandos.insert(naam,
                       [this, functie]() { ToonNogNiet(m_ctx.msg, QStringLiteral("De functie \"%1\"").arg(functie)); });
    // The connection holds the name and not the function. voer looks the command up at the moment
    // of the click, so one set later through setCommando takes over without a new connection.
    connect(item, &QAction::triggered, this, [this, naam]() { voer(naam); });
}

void TfmHoklijstenOnderhoud::setCommando(const QString &naam, std::function<void()> commando)
{
    m_commandos.insert(naam, std::move(commando));
}

void TfmHoklijstenOnderhoud::voer(const QString &naam)
{
    // The name has to be registered first, through nogNiet or setCommando: for an unknown name
    // value() gives an empty std::function, and calling that throws.
    m_commandos.value(naam)();
}

// ----- the kept dialogs ------------------------------------------------------------

TfmLidSel &TfmHoklijstenOnderhoud::fmLidSel()
{
    // Made at first use and then kept, so the dialog holds its state between showings. It has this
    // window as parent as well as a unique_ptr. Members are destroyed before the QWidget base, and
    // the dialog then leaves the list of children, so it is deleted once.
    if (!m_fmLidSel)
        m_fmLidSel = std::make_unique<TfmLidSel>(m_ctx, this);
    return *m_fmLidSel;
}

TfmHoklijstSerie &TfmHoklijstenOnderhoud::fmHoklijstSerie()
{
    // Kept in the same way; bbSerieToevoegenClick hands over the current member with SetLid before
    // each showing.
    if (!m_fmHoklijstSerie)
        m_fmHoklijstSerie = std::make_unique<TfmHoklijstSerie>(m_ctx, this);
    return *m_fmHoklijstSerie;
}

TfmEntingenZetten &TfmHoklijstenOnderhoud::fmEntingenZetten()
{
    // Because the dialog is kept, mnZetEntingenClick sets its member labels before each showing;
    // otherwise those of an earlier member would still be there.
    if (!m_fmEntingenZetten)
        m_fmEntingenZetten = std::make_unique<TfmEntingenZetten>(m_ctx, this);
    return *m_fmEntingenZetten;
}

TfmOnderhoudRingSelecties &TfmHoklijstenOnderhoud::fmOnderhoudRingSelecties()
{
    if (!m_fmOnderhoudRingSelecties)
        m_fmOnderhoudRingSelecties = std::make_unique<TfmOnderhoudRingSelecties>(m_ctx, this);
    return *m_fmOnderhoudRingSelecties;
}

// ----- showing the register ---------------------------------------------------------

void TfmHoklijstenOnderhoud::koppelRaster()
{
    // A grid that already has its model is left alone, and is not reloaded either. In
    // ToonHoklijstLid the reload then comes from TelAantallen.
    if (m_model)
        return;
    QStringList velden;
    for (const Kolom &k : kKolommen)
        velden << QString::fromLatin1(k.veld);
    m_model = new TableModel(m_ctx.dm.tbHoklijsten, velden, &m_ctx.msg, this);
    for (int i = 0; i < velden.size(); ++i)
        m_model->setColumnTitle(i, QString::fromUtf8(kKolommen[i].titel));
    // setModel gives the view a new selection model, so the connection to currentRowChanged is
    // made after it and again at each attach.
    DBGrid1->setModel(m_model);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfmHoklijstenOnderhoud::rijGekozen);
    // An edit in the grid stores the row; the edits and the order follow.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this]() {
        toonRij();
        // The reload waits for the event loop, so the model has finished its own edit and signal
        // before its rows are replaced.
        QTimer::singleShot(0, this, &TfmHoklijstenOnderhoud::herlaadRaster);
    });
    herlaadRaster();
}

void TfmHoklijstenOnderhoud::ontkoppelRaster()
{
    if (!m_model)
        return;
    // The view lets go of the model before it is deleted. m_model must become null as well:
    // herlaadRaster and rijGekozen test it, and a queued reload may still arrive after this.
    DBGrid1->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

// Reads the rows again and selects the register's current row in the grid. Without a model, or
// with a row being edited, the call returns and the grid keeps its old contents, so callers need
// not test for that.
void TfmHoklijstenOnderhoud::herlaadRaster()
{
    // Reading the rows moves the register; a row being edited stays in the
    // edits until it is stored.
    if (!m_model || m_onderhoud.IsBewerken())
        return;
    m_model->reload();
    // Every row is read now, while nothing is being edited: the grid then
    // paints from what it read and never moves the register under a row
    // being added.
    for (int r = 0; r < m_model->rowCount(); ++r)
        m_model->index(r, 0).data();
    // A negative row leaves the grid without a selection.
    const int rij = m_model->currentRow();
    // Setting the current index would emit currentRowChanged and run rijGekozen, which moves the
    // register and shows the row from inside this reload. The blocker ends with the method.
    const QSignalBlocker blokkeer(DBGrid1->selectionModel());
    DBGrid1->clearSelection();
    if (rij >= 0) {
        DBGrid1->setCurrentIndex(m_model->index(rij, 0));
        DBGrid1->selectRow(rij);
    }
}

void TfmHoklijstenOnderhoud::rijGekozen(const QModelIndex &index)
{
    if (!m_model || !index.isValid())
        return;
    // Asked before setCurrentRow: after a successful move the edit state is gone and could no
    // longer tell that the grid needs a reload.
    const bool bewerkt = m_onderhoud.IsBewerken();
    Probeer(m_ctx.msg, [&]() { m_model->setCurrentRow(index.row()); });
    // A row that was being edited was stored by the move: the grid shows it
    // once the click is done.
    if (bewerkt)
        QTimer::singleShot(0, this, &TfmHoklijstenOnderhoud::herlaadRaster);
    // Runs after a failed move too, so the edits show the row the register is on and not the one
    // that was clicked.
    toonRij();
}

void TfmHoklijstenOnderhoud::toonRij()
{
    // dsHoklijsten is the switch that dataSourceUit turns off. The table must be open as well
    // before its fields can be read, and both conditions together decide whether the edits are
    // live.
    const bool aan = m_ctx.dm.dsHoklijsten.isEnabled() && m_ctx.dm.tbHoklijsten.isOpen();
    for (QWidget *w :
         {static_cast<QWidget *>(dbeRingJaar), static_cast<QWidget *>(dbeRingNummer), static_cast<QWidget *>(dbeKleur),
          static_cast<QWidget *>(dbeLand), static_cast<QWidget *>(dbcGeent), static_cast<QWidget *>(dbEntdatum_DD),
          static_cast<QWidget *>(dbeEntdatum_MM), static_cast<QWidget *>(dbeEntdatum_JJJJ)})
        w->setEnabled(aan);
    for (QCheckBox *c : dbcHokSelectie)
        c->setEnabled(aan);
    for (QAbstractButton *b : rgGeslacht->buttons() + rgMarkering->buttons())
        b->setEnabled(aan);
    if (aan) {
        m_velden->Toon();
    } else {
        // Emptied by code, so that no data of an earlier member stays visible. clear() and
        // setChecked() emit neither textEdited nor clicked, so the handlers of this window do not
        // run.
        for (QLineEdit *e :
             {dbeRingJaar, dbeRingNummer, dbeKleur, dbeLand, dbEntdatum_DD, dbeEntdatum_MM, dbeEntdatum_JJJJ})
            e->clear();
        dbcGeent->setChecked(false);
        for (QCheckBox *c : dbcHokSelectie)
            c->setChecked(false);
    }
    Table &hok = m_ctx.dm.tbHoklijsten;
    const auto zetRadio = [&](QButtonGroup *groep, const QString &veld, const QStringList &waarden) {
        // The button that fits the stored text: "V" gives 2, an unlisted text or no row gives -1.
        // IsBewerken is tested beside hasRow so that a row being added to an empty list shows its
        // buttons as well.
        const int id = aan && (hok.hasRow() || m_onderhoud.IsBewerken()) ? waarden.indexOf(hok.str(veld)) : -1;
        const bool exclusief = groep->exclusive();
        // An exclusive group does not let its checked button be unchecked. Without lifting that
        // rule, a row that matches no button would go on showing the choice of the row before it.
        groep->setExclusive(false);
        for (QAbstractButton *b : groep->buttons())
            b->setChecked(groep->id(b) == id);
        groep->setExclusive(exclusief);
    };
    zetRadio(rgGeslacht, QStringLiteral("Geslacht"), kGeslachten);
    zetRadio(rgMarkering, QStringLiteral("Markering"), kMarkeringen);
}

void TfmHoklijstenOnderhoud::dataSourceUit()
{
    // The switch goes off first because toonRij reads it to decide on emptying the edits. The grid
    // is detached as well, so that the caller can walk or rewrite the register without the model
    // reading along.
    m_ctx.dm.dsHoklijsten.setEnabled(false);
    ontkoppelRaster();
    toonRij();
}

// The gate in front of the commands. True means that no row was being edited or that it has just
// been stored; false means that storing failed, and the caller then returns before it does
// anything else.
bool TfmHoklijstenOnderhoud::bewaar()
{
    if (!m_onderhoud.IsBewerken())
        return true;
    if (!Probeer(m_ctx.msg, [this]() { m_onderhoud.Bewaar(); }))
        return false;
    // Reloads are skipped while a row is being edited, so the stored row gets into the grid only
    // now.
    herlaadRaster();
    toonRij();
    return true;
}

// ----- the member -------------------------------------------------------------------

bool TfmHoklijstenOnderhoud::lidBekend()
{
    // Worked out from the two edits at each call and not remembered, because the number may have
    // changed since the last command.
    return m_onderhoud.ZoekLid(edVernum->text(), edLidnum->text());
}

void TfmHoklijstenOnderhoud::onbekendLid()
{
    m_ctx.msg.inform(kTitelOnbekendLid, kTitelOnbekendLid, MessageService::Kind::Warning);
}

// Puts a number in the edit without showing its rings: name, edits and grid are emptied. The
// caller follows with ToonHoklijstLid when the rings are to be seen.
void TfmHoklijstenOnderhoud::zetLidnum(const QString &lidnr)
{
    edLidnum->setText(lidnr);
    lbNaam->clear();
    dataSourceUit();
}

void TfmHoklijstenOnderhoud::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window can be shown again after closing, so the flag that done sets to silence the leave
    // rules is taken back here.
    m_sluiten = false;
    m_ctx.dm.dsHoklijsten.setEnabled(true);
    // Only the import for all members depends on this test; the item for one member stays enabled
    // and tells by a message when there is no Tramon folder.
    actie(QStringLiteral("mnImporterenTramon"))->setEnabled(m_ctx.hoofd.IsTramonAanwezig());
    edVernum->setText(m_ctx.hoofd.GetVerenigingsnummer());
    edLidnum->clear();
    edLidnum->setFocus();
    for (int n = 0; n < 10; ++n) {
        // The titles come from the settings and are read at each showing, so a changed title
        // appears without making the window again.
        const QString titel = Hoklijst::SelectieTitel(n + 1, m_ctx.instellingen.edHokSelectie[n]);
        lbHokSelectie[n]->setText(titel);
        dbcHokSelectie[n]->setText(titel);
    }
    Probeer(m_ctx.msg, [this]() {
        Table &leden = m_ctx.dm.tbLeden;
        leden.open();
        // Starts with the member that the member table stands on. Without a row the number is
        // empty, and ToonHoklijstLid runs with that.
        zetLidnum(leden.hasRow() ? leden.str(QStringLiteral("Lidnr")) : QString());
        ToonHoklijstLid();
    });
}

void TfmHoklijstenOnderhoud::ToonHoklijstLid()
{
    // An unknown number leaves lbNaam as it is; callers that change the number have cleared it
    // already. The steps below run all the same.
    if (m_onderhoud.ZoekLid(edVernum->text(), edLidnum->text()))
        lbNaam->setText(m_onderhoud.Naam());
    bbDuifToevoegen->setFocus();
    m_onderhoud.ToonLid(edVernum->text(), edLidnum->text());
    toonAantalDuiven();
    // Has to come after ToonLid: a model attached earlier would read the rows of the previous
    // view.
    koppelRaster();
    TelAantallen();
}

void TfmHoklijstenOnderhoud::TelAantallen()
{
    // A row still being typed is stored first, so that it is included in the count. When that
    // fails the old totals stay in place.
    if (!bewaar())
        return;
    toonAantallen(m_onderhoud.TelAantallen());
}

// Shared by the count and the print commands. The latter pass the totals that came with their
// AfdrukLid, so the labels agree with what is printed without a separate count.
void TfmHoklijstenOnderhoud::toonAantallen(const HoklijstTotalen &totalen)
{
    lbAantalGeent->setText(totalen.GeentTekst());
    for (int n = 0; n < 10; ++n)
        lbAantalHokSelectie[n]->setText(totalen.SelectieTekst(n));
    // Gathering the totals may have moved the register, so grid and edits are set to its current
    // row again.
    herlaadRaster();
    toonRij();
}

void TfmHoklijstenOnderhoud::toonAantalDuiven()
{
    lbAantalDuiven->setText(QString::number(m_onderhoud.AantalDuiven()));
}

void TfmHoklijstenOnderhoud::WisAantallen()
{
    lbAantalGeent->clear();
    for (QLabel *l : lbAantalHokSelectie)
        l->clear();
}

void TfmHoklijstenOnderhoud::edLidnumChange(const QString &tekst)
{
    // Each change first hides the rings, so a partly typed number does not stand next to the rings
    // of another member. After "012" the grid stays empty; at "0123" the member is looked up.
    lbNaam->clear();
    dataSourceUit();
    if (tekst.size() != 4)
        return;
    if (!lidBekend())
        onbekendLid();
    // Runs for an unknown number too: the warning above does not end the method, and the window
    // then shows the view for that number.
    Probeer(m_ctx.msg, [this]() { ToonHoklijstLid(); });
}

void TfmHoklijstenOnderhoud::bbZoekLidClick()
{
    Table &leden = m_ctx.dm.tbLeden;
    FilterCondition club;
    club.field = QStringLiteral("Vernr");
    club.value = edVernum->text();
    Probeer(m_ctx.msg, [&]() {
        leden.open();
        // The member table is shared by the whole program part, so it is limited to the club in
        // edVernum before the dialog gets to it.
        leden.setFilter({club});
    });
    TfmLidSel &kies = fmLidSel();
    kies.SetVereniging(edVernum->text(), edLidnum->text());
    // After cancelling, the number, the name and the rings stay as they are.
    if (kies.exec() != QDialog::Accepted)
        return;
    zetLidnum(kies.GetLidnr());
    Probeer(m_ctx.msg, [this]() { ToonHoklijstLid(); });
}

// One handler for the four navigator buttons; stap is the method of Table to run, such as
// &Table::next. The step starts from the row the member table stands on, and the row it reaches
// supplies the number to show.
void TfmHoklijstenOnderhoud::DBNavigator1Click(void (Table::*stap)())
{
    Table &leden = m_ctx.dm.tbLeden;
    // Opening, moving and showing share one Probeer: when the table cannot be opened or moved, the
    // window keeps the member it had.
    Probeer(m_ctx.msg, [&]() {
        leden.open();
        (leden.*stap)();
        zetLidnum(leden.hasRow() ? leden.str(QStringLiteral("Lidnr")) : QString());
        ToonHoklijstLid();
    });
}

// ----- the rings ---------------------------------------------------------------------

void TfmHoklijstenOnderhoud::bbDuifToevoegenClick()
{
    if (!bewaar())
        return;
    // Counted here already, because bewaar may just have stored a new ring and the return for an
    // unknown member skips the count further down.
    toonAantalDuiven();
    if (!lidBekend()) {
        onbekendLid();
        edLidnum->setFocus();
        return;
    }
    const bool toegevoegd = Probeer(m_ctx.msg,
                                    [this]() { m_onderhoud.DuifToevoegen(edVernum->text(), edLidnum->text()); });
    toonAantalDuiven();
    // Shown after a failure as well, so that the edits agree with the register; only the move of
    // the focus depends on success.
    toonRij();
    if (!toegevoegd)
        return;
    // The cursor where the new ring is typed: its number when the year came
    // from the ring before it.
    QLineEdit *ring = dbeRingJaar->text().size() == 2 ? dbeRingNummer : dbeRingJaar;
    // With TabFocusReason a line edit selects its contents, so typing replaces them. A year such
    // as "24" already there sends the cursor to the number, an empty year to the year itself.
    ring->setFocus(Qt::TabFocusReason);
}

void TfmHoklijstenOnderhoud::bbDuifVerwijderenClick()
{
    if (!m_model)
        return;
    // Bookmarks of the selected rows are collected before anything is deleted: grid row numbers
    // would shift with each deletion, so they cannot serve as the list of rings to remove.
    QList<Table::Bookmark> rijen;
    const QModelIndexList gekozen = DBGrid1->selectionModel()->selectedRows();
    Probeer(m_ctx.msg, [&]() {
        for (const QModelIndex &i : gekozen)
            if (m_model->setCurrentRow(i.row()))
                rijen << m_ctx.dm.tbHoklijsten.bookmark();
        // In the same Probeer as the loop: an error while collecting ends the block before this
        // call, and then nothing is deleted.
        m_onderhoud.VerwijderRingen(rijen);
    });
    DBGrid1->clearSelection();
    herlaadRaster();
    toonRij();
    toonAantalDuiven();
}

void TfmHoklijstenOnderhoud::dbeRingJaarChange(const QString &tekst)
{
    // Two characters complete the year, as in "24". The cursor jumps on to the number only while a
    // row is being edited.
    if (tekst.size() >= 2 && m_onderhoud.IsBewerken())
        Doorschuiven::Verder(dbeRingNummer);
}

void TfmHoklijstenOnderhoud::dbeRingNummerChange(const QString &tekst)
{
    // Seven characters make a full number: "123456" returns here, "1234567" goes on.
    if (tekst.size() < 7)
        return;
    // Two outcomes are kept apart: Probeer tells whether the call ran without an error, vol
    // whether the ring is complete. Both must hold before the window moves on to the next pigeon.
    bool vol = false;
    if (!Probeer(m_ctx.msg, [&]() { vol = m_onderhoud.RingNummerVol(); }) || !vol)
        return;
    herlaadRaster();
    toonRij();
    toonAantalDuiven();
    // The next pigeon can be added from the keyboard. Moving the focus also sends a FocusOut to
    // the number, so its leave rule in eventFilter runs after this.
    bbDuifToevoegen->setFocus();
}

void TfmHoklijstenOnderhoud::dbcGeentClick(bool aan)
{
    // Ticking needs nothing extra, as the box is bound to its field through m_velden. Only
    // unticking has a further rule, in GeentUitgevinkt, after which the edits are shown again.
    if (aan)
        return;
    Probeer(m_ctx.msg, [this]() { m_onderhoud.GeentUitgevinkt(); });
    toonRij();
}

void TfmHoklijstenOnderhoud::DBGrid1CellClick()
{
    toonAantalDuiven();
    // A click in the grid empties the totals; they come back with the next count or with a print
    // command.
    WisAantallen();
}

// Serves three groups: the grid for its delete key, the ring edits for Enter, entering and
// leaving, and the date edits for leaving only. Returning true keeps an event from the widget;
// false or the base class lets it through.
bool TfmHoklijstenOnderhoud::eventFilter(QObject *watched, QEvent *event)
{
    const bool ringveld = watched == dbeRingJaar || watched == dbeRingNummer || watched == dbeKleur || watched == dbeLand;
    const bool datumveld = watched == dbEntdatum_DD || watched == dbeEntdatum_MM || watched == dbeEntdatum_JJJJ;
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        // Deleting from the grid asks first.
        const auto *toets = static_cast<QKeyEvent *>(event);
        if (toets->key() == Qt::Key_Delete && toets->modifiers() & Qt::ControlModifier) {
            if (m_ctx.msg.ask(QStringLiteral("Record verwijderen?"), QStringLiteral("Bevestigen"),
                              MessageService::Kind::Question, MessageService::Yes | MessageService::No,
                              MessageService::No) == MessageService::Yes)
                bbDuifVerwijderenClick();
            // Also after the answer No: the key has been dealt with and does not reach the table
            // view.
            return true;
        }
        return false;
    }
    if (!ringveld && !datumveld)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int toets = static_cast<QKeyEvent *>(event)->key();
        // Enter moves on through the ring: from the year to the number, from the other ring edits
        // to the add button. Returning true below keeps the key from the dialog, where it could
        // press a default button.
        if (ringveld && (toets == Qt::Key_Return || toets == Qt::Key_Enter)) {
            if (watched == dbeRingJaar)
                dbeRingNummer->setFocus();
            else
                bbDuifToevoegen->setFocus();
            return true;
        }
        break;
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
        // A focus that returns with the window or after a popup is not a new entry. Without this
        // exception, closing the warning would give the focus back to the edit and bring up the
        // same warning again.
        if (ringveld && reden != Qt::ActiveWindowFocusReason && reden != Qt::PopupFocusReason && !lidBekend()) {
            onbekendLid();
            edLidnum->setFocus();
        }
        break;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
        // No leave rule runs while the window closes or is hidden, or when only another window or
        // a popup took the focus, since the user has not finished with the field then. m_sluiten
        // covers the FocusOut that comes from hiding the window after done has stored the row.
        if (m_sluiten || !isVisible() || reden == Qt::ActiveWindowFocusReason || reden == Qt::PopupFocusReason)
            break;
        const bool bewerkt = m_onderhoud.IsBewerken();
        const bool gelukt = Probeer(m_ctx.msg, [&]() {
            // The year has a rule of its own, while number, colour and country share
            // RingNummerVerlaten. The date edits pass the name of their field, so one rule serves
            // all three.
            if (watched == dbeRingJaar)
                m_onderhoud.RingJaarVerlaten();
            else if (ringveld)
                m_onderhoud.RingNummerVerlaten();
            else if (watched == dbEntdatum_DD)
                m_onderhoud.EntdatumVerlaten(QStringLiteral("Entdatum_DD"));
            else if (watched == dbeEntdatum_MM)
                m_onderhoud.EntdatumVerlaten(QStringLiteral("Entdatum_MM"));
            else
                m_onderhoud.EntdatumVerlaten(QStringLiteral("Entdatum_JJJJ"));
        });
        // Being edited before the rule and not after it means that the rule ended the edit, so the
        // grid and the number of pigeons are behind. Without an edit beforehand nothing needs to
        // be reloaded.
        if (gelukt && bewerkt && !m_onderhoud.IsBewerken()) {
            herlaadRaster();
            toonAantalDuiven();
        }
        toonRij();
        break;
    }
    default:
        break;
    }
    // Focus events go on after the rules have run, because the edit needs them for its own cursor
    // and selection.
    return QDialog::eventFilter(watched, event);
}

// ----- the member's loft list as a whole ----------------------------------------------

void TfmHoklijstenOnderhoud::bbSerieToevoegenClick()
{
    if (!bewaar())
        return;
    if (!lidBekend()) {
        onbekendLid();
        edLidnum->setFocus();
        return;
    }
    TfmHoklijstSerie &serie = fmHoklijstSerie();
    serie.SetLid(Lidnummer{edVernum->text(), edLidnum->text()}, lbNaam->text());
    serie.exec();
    // Done whatever the result of exec, as rings may have been added before the dialog was closed.
    toonAantalDuiven();
    TelAantallen();
}

void TfmHoklijstenOnderhoud::VerwijderenhoklijstvanlidClick()
{
    if (!bewaar())
        return;
    // The check stands first in the condition, so when it refuses, the question is not asked. No
    // is the default answer, so that Enter alone deletes nothing.
    if (HoklijstOnderhoud::KanHoklijstLidVerwijderen(edVernum->text(), edLidnum->text()) &&
        m_ctx.msg.ask(QStringLiteral("Wilt u de hoklijst van ") + lbNaam->text() + QStringLiteral(" verwijderen?"),
                      QStringLiteral("Hoklijst verwijderen?"), MessageService::Kind::Question,
                      MessageService::Yes | MessageService::No, MessageService::No) == MessageService::Yes) {
        const Vormgeving::WachtCursor wacht;
        Probeer(m_ctx.msg, [this]() { m_onderhoud.VerwijderHoklijstLid(); });
    }
    Probeer(m_ctx.msg, [this]() { ToonHoklijstLid(); });
}

void TfmHoklijstenOnderhoud::VerwijderenallehoklijstenClick()
{
    if (!bewaar())
        return;
    // The conditions are taken from left to right: deleting starts only after Yes, and the message
    // follows only when deleting succeeded.
    if (m_ctx.msg.ask(QStringLiteral("Wilt u alle hoklijsten verwijderen?"),
                      QStringLiteral("Alle hoklijsten verwijderen?"), MessageService::Kind::Question,
                      MessageService::Yes | MessageService::No, MessageService::No) == MessageService::Yes &&
        Probeer(m_ctx.msg, [this]() { m_onderhoud.VerwijderAlleHoklijsten(); }))
        m_ctx.msg.showMessage(QStringLiteral("Alle hoklijsten zijn verwijderd"));
    // Runs after No or a failure as well, so the window always ends with the member's current
    // list.
    Probeer(m_ctx.msg, [this]() { ToonHoklijstLid(); });
}

void TfmHoklijstenOnderhoud::mnZetEntingenClick()
{
    if (!bewaar())
        return;
    TfmEntingenZetten &dialoog = fmEntingenZetten();
    dialoog.lbLidnummer->setText(Lidnummer{edVernum->text(), edLidnum->text()}.Weergave());
    dialoog.lbNaam->setText(lbNaam->text());
    if (dialoog.exec() != QDialog::Accepted)
        return;
    // The date is read only after Accepted, so it is the one that passed the check behind the OK
    // button.
    Probeer(m_ctx.msg, [&]() { ZetEntingen(m_ctx.dm.tbHoklijsten, dialoog.GetEntdatum(), dialoog.IsOverschrijven()); });
    herlaadRaster();
    toonRij();
}

void TfmHoklijstenOnderhoud::mnVerwijderEntingenClick()
{
    if (!bewaar())
        return;
    if (m_ctx.msg.ask(QStringLiteral("Wilt u alle entingen van deze liefhebber verwijderen?"),
                      QStringLiteral("Entingen van liefhebber verwijderen?"), MessageService::Kind::Question,
                      MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
        return;
    Probeer(m_ctx.msg, [this]() { VerwijderEntingen(m_ctx.dm.tbHoklijsten); });
    herlaadRaster();
    toonRij();
}

void TfmHoklijstenOnderhoud::mnOnderhoudRingSelectiesClick()
{
    if (!bewaar())
        return;
    TfmOnderhoudRingSelecties &dialoog = fmOnderhoudRingSelecties();
    Table &leden = m_ctx.dm.tbLeden;
    // The labels come from the current row of the member table and not from the edits, so the
    // table must be open and on a row; otherwise they are emptied.
    const bool opLid = leden.isOpen() && leden.hasRow();
    dialoog.lbLidnummer->setText(
        opLid ? Lidnummer{leden.str(QStringLiteral("Vernr")), leden.str(QStringLiteral("Lidnr"))}.Weergave() : QString());
    dialoog.lbNaam->setText(opLid ? leden.str(QStringLiteral("Naam")) : QString());
    if (dialoog.exec() != QDialog::Accepted)
        return;
    // No member number is passed: ZetRingSelecties works on the rings in the register's view, so
    // the view set for this member decides whose rings change.
    Probeer(m_ctx.msg,
            [&]() { ZetRingSelecties(m_ctx.dm.tbHoklijsten, dialoog.GetAangevinkt(), dialoog.GetAanzetten()); });
    // Changed flags change the totals per selection field, so counting again takes the place of a
    // plain reload.
    TelAantallen();
}

// ----- imports and the reorganisation --------------------------------------------------

void TfmHoklijstenOnderhoud::mnImporterenHoklijstClick()
{
    if (!bewaar())
        return;
    const QString pad = m_ctx.bestanden.Kies(this, {.doel = Bestandsdoel::HoklijstImport});
    // Stands before the test for an empty path, so it also runs after a cancelled choice.
    m_ctx.hoofd.HerstelWerkmap();
    if (!pad.isEmpty()) {
        // Grid and edits let go of the register before the import writes to it; ToonHoklijstLid
        // attaches them again at the end.
        dataSourceUit();
        int toegevoegd = 0;
        bool gelukt = false;
        {
            // The wait cursor lives as long as this block, so it is gone by the time the message
            // with the result appears.
            const Vormgeving::WachtCursor wacht;
            // The file is read inside the lambda, so an error while reading is reported in the
            // same way as one while importing, and no number of added rings is shown.
            gelukt = Probeer(m_ctx.msg,
                             [&]() { toegevoegd = ImporteerHoklijstUdp(m_ctx.dm, m_ctx.msg, LeesHoklijstImport(pad)); });
        }
        if (gelukt)
            m_ctx.msg.showMessage(QString::number(toegevoegd) + QStringLiteral(" ringen toegevoegd"));
    }
    Probeer(m_ctx.msg, [this]() { ToonHoklijstLid(); });
}

void TfmHoklijstenOnderhoud::mnImporterenTramonClick(bool alleLeden)
{
    if (!bewaar())
        return;
    const QString stammap = m_ctx.hoofd.GetTramonStammap();
    if (stammap.isEmpty()) {
        m_ctx.msg.showMessage(QStringLiteral("Tramon is niet gevonden: er zijn geen koppeltabellen om in te lezen."));
        return;
    }
    // Yes is the default answer here, unlike in the commands that delete, where it is No.
    if (m_ctx.msg.ask(alleLeden
                          ? QStringLiteral("Zijn de koppeltabellen van alle liefhebbers bijgewerkt en up-to-date in "
                                           "Tramon?")
                          : QStringLiteral("Is de koppeltabel van deze liefhebber bijgewerkt en up-to-date in Tramon?"),
                      alleLeden ? QStringLiteral("Importeren hoklijsten") : QStringLiteral("Importeren hoklijst"),
                      MessageService::Kind::Question, MessageService::Yes | MessageService::No,
                      MessageService::Yes) != MessageService::Yes)
        return;
    // The lookup comes before the import of one member because ImporteerLid below is given the
    // numbers from the current row of tbLeden. The run over all members does not need it.
    if (!alleLeden && !lidBekend()) {
        onbekendLid();
        return;
    }
    // Declared outside the block because the message at the end still reads its two counters.
    KoppeltabelImport import(m_ctx.dm, stammap);
    dataSourceUit();
    bool gelukt = false;
    {
        const Vormgeving::WachtCursor wacht;
        StatusVoortgang voortgang(StatusBar1);
        gelukt = Probeer(m_ctx.msg, [&]() {
            if (alleLeden)
                import.ImporteerAlleLeden(voortgang);
            else
                import.ImporteerLid(m_ctx.dm.tbLeden.str(QStringLiteral("Vernr")),
                                    m_ctx.dm.tbLeden.str(QStringLiteral("Lidnr")));
        });
        // Clears the text left by the progress, after a failed import too, since Probeer returns
        // in both cases.
        StatusBar1->clearMessage();
    }
    m_ctx.dm.dsLeden.setEnabled(true);
    Probeer(m_ctx.msg, [this]() { ToonHoklijstLid(); });
    if (gelukt)
        m_ctx.msg.showMessage(QStringLiteral(" Toegevoegd %1 liefhebbers met %2 duiven")
                                  .arg(import.AantalLiefhebbers)
                                  .arg(import.AantalRingen));
}

void TfmHoklijstenOnderhoud::mnReorganisatieHoklijstenClick()
{
    if (!bewaar())
        return;
    // Remembered because dataSourceUit turns the switch off. If the rings were hidden already, for
    // instance after a print run over all members, they stay hidden afterwards.
    const bool aan = m_ctx.dm.dsHoklijsten.isEnabled();
    dataSourceUit();
    bool gelukt = false;
    {
        const Vormgeving::WachtCursor wacht;
        gelukt = Probeer(m_ctx.msg, [this]() { ReorganiseerHoklijsten(m_ctx.dm.tbHoklijsten, m_tbTmpHok); });
    }
    // The register shows the member again, as it did.
    Probeer(m_ctx.msg, [this]() { Hoklijst::ZetLidWeergave(m_ctx.dm.tbHoklijsten, edVernum->text(), edLidnum->text()); });
    // Only after the member's view is back: the reorganisation leaves the register unfiltered, and
    // a grid attached earlier would read the rings of all members.
    m_ctx.dm.dsHoklijsten.setEnabled(aan);
    if (aan)
        koppelRaster();
    toonRij();
    if (gelukt)
        m_ctx.msg.showMessage(QStringLiteral("Reorganisatie voltooid"));
}

// ----- printing ---------------------------------------------------------------------------

void TfmHoklijstenOnderhoud::MaakLijst(int soort, const QString &titel)
{
    if (!bewaar())
        return;
    HoklijstTekst lijst;
    if (!Probeer(m_ctx.msg, [&]() {
            // Collecting the data and making the text are in one Probeer, so the preview is not
            // opened with half a list.
            const AfdrukLid lid = m_afdruk.Lid(edVernum->text(), edLidnum->text());
            toonAantallen(lid.totalen);
            // The leading :: picks the free function; the plain name would find this method
            // instead.
            lijst = ::MaakLijst(soort, lid);
        }))
        return;
    TfmAfdrukScherm &scherm = m_diensten.afdrukScherm();
    scherm.SetKopRegels(lijst.kopregels);
    scherm.SetAfdrukTitel(lijst.titel);
    scherm.SetNaam(QStringLiteral("hoklijst-") + edVernum->text() + edLidnum->text());
    scherm.SetTekst(lijst.regels);
    // An empty titel, as with the calls from the menu, leaves the window title of the preview
    // unchanged.
    if (!titel.isEmpty())
        scherm.setWindowTitle(titel);
    // The preview comes from m_diensten and is not owned by this window, so its text can be edited
    // only during this exec and is read-only again afterwards.
    scherm.RichEdit1->setReadOnly(false);
    scherm.exec();
    scherm.RichEdit1->setReadOnly(true);
}

// Returns the number of copies, or 0 when the dialog is cancelled, so callers stop at anything
// below 1. Of the dialog only that number is used here, which is why the font and orientation
// settings are hidden.
int TfmHoklijstenOnderhoud::PrinterInstellingen(bool zonderBestand)
{
    TfmPrinterInstellingen &dlg = m_diensten.printerInstellingen();
    for (QWidget *w : {static_cast<QWidget *>(dlg.lbLettergrootte), static_cast<QWidget *>(dlg.edLetterGrootte),
                       static_cast<QWidget *>(dlg.rgAfdrukstand), static_cast<QWidget *>(dlg.chkTekenstijlVet)})
        w->setVisible(false);
    if (zonderBestand)
        dlg.chkNaarBestand->setVisible(false);
    // Every list of these goes to the printer, whatever the box said before.
    dlg.chkNaarBestand->setChecked(false);
    return dlg.exec() == QDialog::Accepted ? dlg.GetAantal() : 0;
}

void TfmHoklijstenOnderhoud::DrukNPO(int soort)
{
    if (!bewaar())
        return;
    const int exemplaren = PrinterInstellingen(true);
    if (exemplaren < 1)
        return;
    AfdrukLid lid;
    // The member's data is complete before Druk is called, so a failure here does not leave a
    // print job half done.
    if (!Probeer(m_ctx.msg, [&]() { lid = m_afdruk.Lid(edVernum->text(), edLidnum->text()); }))
        return;
    toonAantallen(lid.totalen);
    // The lambda borrows lid, soort and this from the running method, so it is valid only during
    // the call to Druk.
    m_diensten.Druk(this, QStringLiteral("hoklijst-") + edVernum->text() + edLidnum->text(), exemplaren,
                    [&](PagePainter &painter) { return m_afdruk.DrukLid(painter, soort, lid, 1); });
}

void TfmHoklijstenOnderhoud::DrukAlleLeden(int soort)
{
    if (!bewaar())
        return;
    // For the NPO kinds the choice to print to a file is hidden; for the other kinds the argument
    // is false and the box is left as it is.
    const int exemplaren = PrinterInstellingen(soort >= HoklijstSoort::NPOHoklijst);
    if (exemplaren < 1)
        return;
    QProgressDialog dialoog(this);
    dialoog.setObjectName(QStringLiteral("fmAfdrukvoortgang"));
    dialoog.setWindowTitle(QStringLiteral("Afdrukken"));
    dialoog.setCancelButtonText(QStringLiteral("&Stoppen"));
    dialoog.setWindowModality(Qt::WindowModal);
    // A progress dialog normally waits a few seconds before it appears; with 0 the button to stop
    // is there from the start.
    dialoog.setMinimumDuration(0);
    // With automatic closing the dialog would vanish as soon as the value reaches the maximum;
    // close() below ends it after the whole run.
    dialoog.setAutoClose(false);
    AlleLedenVoortgang voortgang(dialoog);
    // Filled in during the run. When no member was walked, vernr stays empty and the number in the
    // window is left alone.
    AlleLedenUitkomst uitkomst;
    // One printer for the whole run (one PDF file), every member's copy a
    // job of its own on it. The grid lets go of the register while the run
    // walks it.
    Probeer(m_ctx.msg, [&]() {
        // Druk gets 1 copy here, unlike in DrukNPO, because DrukAlleLeden receives the number of
        // copies itself. Passing it in both places would multiply them: 3 copies would become 9.
        m_diensten.Druk(this, QStringLiteral("hoklijsten"), 1, [&](PagePainter &painter) {
            // Inside the callback, so the rings stay visible if Druk ends without calling it.
            dataSourceUit();
            return m_afdruk.DrukAlleLeden(painter, soort, exemplaren, voortgang, uitkomst);
        });
    });
    dialoog.close();
    // The edits hold the last member walked, and the rings stay hidden until
    // a member is chosen again.
    if (!uitkomst.vernr.isEmpty()) {
        edVernum->setText(uitkomst.vernr);
        zetLidnum(uitkomst.lidnr);
    }
}

// ----- closing -----------------------------------------------------------------------------

void TfmHoklijstenOnderhoud::done(int result)
{
    // accept() and reject() both end in done, and the close button calls reject(), so the checks
    // here hold for these ways out. An unset m_bezig counts as not busy; when it returns true the
    // window stays open.
    if (m_bezig && m_bezig())
        return;
    // A row that cannot be stored keeps the window open, so that nothing
    // typed is lost; anything else that fails is told and the window closes.
    if (!Probeer(m_ctx.msg, [this]() { m_onderhoud.Bewaar(); }))
        return;
    // Set before the window hides, because hiding moves the focus, and the FocusOut would
    // otherwise run a leave rule on a register that has just been closed.
    m_sluiten = true;
    // The grid lets go first, so its model cannot read the register during or after Sluit.
    ontkoppelRaster();
    Probeer(m_ctx.msg, [this]() { m_onderhoud.Sluit(); });
    QDialog::done(result);
}
