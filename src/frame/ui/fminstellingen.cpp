/*
 * Builds the settings dialog and carries values between its controls, the Instellingen object and
 * the poule and cost tables. The constructor makes the controls; each showing goes through
 * FormActivate, which binds the tables to the grids and fills the controls with uitModel. For a
 * field with a rule, naarModel copies the linked controls into Instellingen, the rule works on
 * them there, and uitModel shows the result. Payout fields take another path: each change is
 * stored at once for the poule in m_poule. Closing goes through done and FormClose, which takes
 * the controls over, releases the grids and saves.
 */
#include "frame/ui/fminstellingen.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/tablemodel.h"
#include "base/ui/knoppen.h"
#include "base/ui/schuifvlak.h"
#include "base/ui/vormgeving.h"
#include "base/ui/widgetfabriek.h"
#include "base/verutil2.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "frame/instelpaginas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

// ----- radio groups --------------------------------------------------------------

int Radiogroep::itemIndex() const
{
    // The ids are the item positions given in maakRadiogroep, from 0; with no button checked Qt
    // gives -1.
    return knoppen->checkedId();
}

// Checks the item with this id, or clears the whole group when there is none, as for -1. Checking
// by code fires no idClicked, so the handlers tied to that signal in verbind do not run when
// uitModel fills a group.
void Radiogroep::setItemIndex(int index) const
{
    QAbstractButton *knop = knoppen->button(index);
    if (knop) {
        knop->setChecked(true);
        return;
    }
    // No item: an exclusive group cannot clear its last button by itself.
    knoppen->setExclusive(false);
    for (QAbstractButton *b : knoppen->buttons())
        b->setChecked(false);
    // Exclusive again, or the next clicks of the user could leave two items checked side by side.
    knoppen->setExclusive(true);
}

namespace {

QLabel *rodeTekst(QWidget *ouder, const QString &tekst)
{
    QLabel *l = MaakLabel(ouder, {}, tekst);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    return l;
}

Radiogroep maakRadiogroep(QWidget *ouder, const char *naam, const QString &titel, const QStringList &items,
                          int kolommen = 1)
{
    Radiogroep r;
    r.box = new QGroupBox(titel, ouder);
    r.box->setObjectName(QString::fromLatin1(naam));
    r.knoppen = new QButtonGroup(r.box);
    auto *grid = new QGridLayout(r.box);
    // Rounded up, so that the last column may be shorter. Five items in two columns give (5 + 1) /
    // 2 = 3 a column: items 0 to 2 stand in the first, 3 and 4 in the second. With no items this
    // is 0, but then the loop that divides by it does not run.
    const int perKolom = int((items.size() + kolommen - 1) / kolommen);
    for (int i = 0; i < items.size(); ++i) {
        auto *knop = new QRadioButton(items[i], r.box);
        // The position becomes the id, and the id is the number that naarModel puts into the
        // setting. Changing the order of the titles therefore changes what a number already saved
        // stands for; a new item belongs at the end.
        r.knoppen->addButton(knop, i);
        grid->addWidget(knop, i % perKolom, i / perKolom);
    }
    return r;
}

// A read-only edit gets the greyed background of the window.
void zetAlleenLezen(QLineEdit *edit, bool alleenLezen)
{
    edit->setReadOnly(alleenLezen);
    QPalette p = edit->palette();
    // The way back takes the colour from the application's palette, because the edit's own Base
    // may be the grey set here before. That makes it harmless to call this again with the same
    // state, as uitModel does each time.
    p.setColor(QPalette::Base, alleenLezen ? edit->palette().color(QPalette::Window)
                                           : QApplication::palette(edit).color(QPalette::Base));
    edit->setPalette(p);
}

QTableView *maakGrid(QWidget *ouder, const char *naam, bool courier = false)
{
    auto *g = new QTableView(ouder);
    g->setObjectName(QString::fromLatin1(naam));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    if (courier) {
        QFont f(QStringLiteral("Courier New"));
        f.setStyleHint(QFont::Monospace);
        g->setFont(f);
    }
    return g;
}

// The grid of standard costs: every amount editable, the level number not.
class KostenModel : public TableModel
{
public:
    using TableModel::TableModel;
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // The base model's flags come first, so a model set to read-only stays so; the level
        // column loses its edit flag on top of that, since the level number tells which row the
        // costs belong to.
        Qt::ItemFlags f = TableModel::flags(index);
        if (index.column() == 0)
            f &= ~Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The window's colour marks the column that takes no input, as zetAlleenLezen does for an
        // edit. Other roles and columns go to the base model.
        if (role == Qt::BackgroundRole && index.column() == 0)
            return QApplication::palette().color(QPalette::Window);
        return TableModel::data(index, role);
    }
};

std::unique_ptr<TableModel> maakModel(QTableView *grid, Table &tabel, const QStringList &velden,
                                      const QStringList &titels, MessageService *messages, bool alleenLezen,
                                      bool kosten = false)
{
    // Both kinds of model end up in a pointer to the base class. The titles below are set by
    // column position, so they must follow the order of the fields; an empty list of titles leaves
    // the model's own headings.
    std::unique_ptr<TableModel> model = kosten ? std::make_unique<KostenModel>(tabel, velden, messages)
                                               : std::make_unique<TableModel>(tabel, velden, messages);
    for (int i = 0; i < titels.size(); ++i)
        model->setColumnTitle(i, titels[i]);
    model->setReadOnly(alleenLezen);
    // The grid does not take ownership, so the caller has to keep the returned pointer for as long
    // as the grid shows it. Qt also makes a new selection model for the grid here: connections to
    // the selection can be made once this has run, not before.
    grid->setModel(model.get());
    grid->resizeColumnsToContents();
    return model;
}

void selecteerRij(QTableView *grid, TableModel *model)
{
    // Selecting a row that is not yet the grid's current one fires currentRowChanged and so may
    // run kiesNiveau or kiesPoule, which come back here. At a row that is already current it does
    // not fire, and that ends the round. A negative row, with no current record, selects nothing.
    const int rij = model->currentRow();
    if (rij >= 0)
        grid->selectRow(rij);
}

// Which control shows which setting.
struct Koppelingen
{
    // Numbers typed in an edit are kept as text too; the members pointed to are strings, and the
    // rules in Instellingen work on those.
    QList<std::pair<QLineEdit *, QString Instellingen::*>> teksten;
    QList<std::pair<QCheckBox *, bool Instellingen::*>> vinkjes;
    QList<std::pair<const Radiogroep *, int Instellingen::*>> keuzes;
};

Koppelingen koppelingen(TfmInstellingen &d)
{
    using I = Instellingen;
    // Both uitModel and naarModel walk this one table, so a setting added here is shown and taken
    // back alike, and a control left out is handled by neither loop. The names of the ringnumber
    // selections, the choice of the undesignated championship and the two level lists are copied
    // apart in those methods. The table holds the dialog's pointers as they are now, so it must be
    // asked for after the pages are built.
    return {
        {{d.edTramonDir, &I::edTramonDir},
         {d.edUDP_Afdeling, &I::edUDP_Afdeling},
         {d.edUDP_Kring, &I::edUDP_Kring},
         {d.edUDP_CC, &I::edUDP_CC},
         {d.edStartpunten, &I::edStartpunten},
         {d.edEindpunten, &I::edEindpunten},
         {d.edOnaan1Aant, &I::edOnaan1Aant},
         {d.edOnaan2Aant, &I::edOnaan2Aant},
         {d.edOnaan2Max, &I::edOnaan2Max},
         {d.edAangewAant, &I::edAangewAant},
         {d.edAangewMax, &I::edAangewMax},
         {d.edOnaangewExtraDuiven, &I::edOnaangewExtraDuiven},
         {d.edOnaangewMinimumDuiven, &I::edOnaangewMinimumDuiven},
         {d.edOnaanJMax, &I::edOnaanJMax},
         {d.edOnaanNMax, &I::edOnaanNMax},
         {d.edOnaanOverigMax, &I::edOnaanOverigMax},
         {d.edAantalDuifkampioenen, &I::edAantalDuifkampioenen},
         {d.edPortiePercentage, &I::edPortiePercentage},
         {d.edPortieExtraDuiven, &I::edPortieExtraDuiven},
         {d.edPortieMinimum, &I::edPortieMinimum},
         {d.edKranteUitslagMax, &I::edKranteUitslagMax},
         {d.edGroepsNaam, &I::edGroepsNaam},
         {d.edUplUdpReply1, &I::edUplUdpReply1},
         {d.edUplUdpReply2, &I::edUplUdpReply2},
         {d.edUplUdpReply3, &I::edUplUdpReply3}},
        {{d.chkUDPActueleVluchtcode, &I::chkUDPActueleVluchtcode},
         {d.chkPlusAftrekgetal, &I::chkPlusAftrekgetal},
         {d.chkPlusAfstand, &I::chkPlusAfstand},
         {d.chkKampCompensatie, &I::chkKampCompensatie},
         {d.chkAangewGemiddeld, &I::chkAangewGemiddeld},
         {d.chkPortievliegen, &I::chkPortievliegen},
         {d.chkBuitenPortieOnderdrukken, &I::chkBuitenPortieOnderdrukken},
         {d.chkVolgendePlaatscijferAfdrukken, &I::chkVolgendePlaatscijferAfdrukken},
         {d.chkPlaatscijfersGroepenOvernemen, &I::chkPlaatscijfersGroepenOvernemen},
         {d.chkWoonplaatsInUitslagNaarBestand, &I::chkWoonplaatsInUitslagNaarBestand},
         {d.chkKopregelsVet, &I::chkKopregelsVet},
         {d.chkPaginanummersAfdrukken, &I::chkPaginanummersAfdrukken},
         {d.chkVrachtbrieven, &I::chkVrachtbrieven}},
        {{&d.rgUDPImportMap, &I::rgUDPImportMap},
         {&d.rgPuntenaftrek, &I::rgPuntenaftrek},
         {&d.rgAfronding, &I::rgAfronding},
         {&d.rgKampAfronden, &I::rgKampAfronden},
         {&d.rgHokGemiddeldeMinimum, &I::rgHokGemiddeldeMinimum},
         {&d.rgExtraDuivenPlusMin, &I::rgExtraDuivenPlusMin},
         {&d.rgUitslagLayout, &I::rgUitslagLayout},
         {&d.rgUitslagDuifSelectie, &I::rgUitslagDuifSelectie},
         {&d.rgSorteringVakGet, &I::rgSorteringVakGet},
         {&d.rgMeldingslijstLayout, &I::rgMeldingslijstLayout}},
    };
}

void toonNiveaulijst(QComboBox *combo, const NiveauLijst &lijst)
{
    combo->clear();
    combo->addItems(lijst.Items);
    // A stored index beyond the list shows no choice: with three levels, 2 picks the last one and
    // 3 gives -1. The next naarModel then reads that -1 back into the setting, so the list has to
    // be filled before the controls are shown.
    combo->setCurrentIndex(lijst.ItemIndex < combo->count() ? lijst.ItemIndex : -1);
}

} // namespace

// ----- construction ---------------------------------------------------------------

TfmInstellingen::TfmInstellingen(AppContext &context, QWidget *parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("fmInstellingen"));
    // No close box: OK is the way out, and every way out saves.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *layout = new QVBoxLayout(this);
    auto *boven = new QHBoxLayout;
    bbOK = MaakKnop(this, QStringLiteral("bbOK"), QStringLiteral("&OK"));
    // As the default button it also answers Enter pressed in a field, which then closes the dialog
    // and saves.
    bbOK->setDefault(true);
    boven->addWidget(bbOK);
    boven->addStretch();
    layout->addLayout(boven);

    auto *midden = new QHBoxLayout;
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFixedWidth(170);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    midden->addWidget(ListBox1);
    midden->addWidget(PageControl1, 1);
    layout->addLayout(midden);

    // The order of these calls fixes the page numbers in PageControl1: the first is 0, the payout
    // page is 6, and bouwOverige adds 7, 8 and 9. ListBox1Click uses the page numbers of
    // InstelPaginas as this index, so a page put in between or moved has to be moved there as
    // well.
    bouwPuntentelling();
    bouwKampioenschappen();
    bouwUitslag();
    bouwElConst();
    bouwKosten();
    bouwInleg();
    bouwUitkering();
    bouwOverige();
    // Comes after all pages, since it connects controls that those calls make.
    verbind();
    PageControl1->setCurrentIndex(0);
}

TfmInstellingen::~TfmInstellingen() = default;

void TfmInstellingen::bouwPuntentelling()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbPuntentelling"));
    auto *v = new QVBoxLayout(pagina);
    // The six items give the numbers 0 to 5 in their order here. A click on one of them runs the
    // check of the end points again, because verbind ties this group to ControleerEindpunten.
    rgPuntenaftrek = maakRadiogroep(
        pagina, "rgPuntenaftrek", QStringLiteral("Puntenaftrek systeem"),
        {QStringLiteral("Prijsafslag        (aftrek = punten / aantal prijzen)"),
         QStringLiteral("Meteraftrek 1   (aftrek = 1 punt per mtr/min)"),
         QStringLiteral("Meteraftrek 2   (% aftrek punten = % afloop snelheid)"),
         QStringLiteral("Meteraftrek 3   (totale puntenaftrek naar rato verdelen over totale afloop snelheid)"),
         QStringLiteral("1 punt per plaats"), QStringLiteral("1 punt per liefhebber")});
    v->addWidget(rgPuntenaftrek.box);

    auto *punten = new QGroupBox(QStringLiteral("Start- eindpunten"), pagina);
    auto *pf = new QGridLayout(punten);
    edStartpunten = MaakEdit(punten, "edStartpunten", 4);
    edEindpunten = MaakEdit(punten, "edEindpunten", 4);
    chkPlusAfstand = MaakVinkje(punten, "chkPlusAfstand", QStringLiteral("+ 10% gemiddelde afstand"));
    chkPlusAftrekgetal = MaakVinkje(punten, "chkPlusAftrekgetal", QStringLiteral("+ aftrekgetal"));
    pf->addWidget(MaakLabel(punten, {}, QStringLiteral("Startpunten")), 0, 0);
    pf->addWidget(edStartpunten, 0, 1);
    pf->addWidget(chkPlusAfstand, 0, 2);
    pf->addWidget(MaakLabel(punten, {}, QStringLiteral("Eindpunten")), 1, 0);
    pf->addWidget(edEindpunten, 1, 1);
    pf->addWidget(chkPlusAftrekgetal, 1, 2);
    v->addWidget(punten);

    rgAfronding = maakRadiogroep(pagina, "rgAfronding", QStringLiteral("Afronding aantal prijzen"),
                                 {QStringLiteral("Naar boven vanaf   x,1"), QStringLiteral("Naar boven vanaf   x,5")});
    v->addWidget(rgAfronding.box);

    auto *portie = new QGroupBox(QStringLiteral("Portievliegen"), pagina);
    auto *pg = new QGridLayout(portie);
    chkPortievliegen = MaakVinkje(portie, "chkPortievliegen", QStringLiteral("Portievliegen"));
    edPortiePercentage = MaakEdit(portie, "edPortiePercentage", 2);
    edPortieExtraDuiven = MaakEdit(portie, "edPortieExtraDuiven", 2);
    edPortieMinimum = MaakEdit(portie, "edPortieMinimum", 2);
    chkBuitenPortieOnderdrukken = MaakVinkje(portie, "chkBuitenPortieOnderdrukken",
                                             QStringLiteral("Duiven buiten portie niet afdrukken in uitslag"));
    auto *plus = MaakLabel(portie, {}, QStringLiteral(" + "));
    QFont vet = plus->font();
    vet.setBold(true);
    plus->setFont(vet);
    pg->addWidget(chkPortievliegen, 0, 0, 1, 5);
    pg->addWidget(MaakLabel(portie, {}, QStringLiteral("Maximum aantal prijzen per liefhebber in uitslag")), 1, 0, 1, 5);
    pg->addWidget(edPortiePercentage, 2, 0);
    pg->addWidget(MaakLabel(portie, {}, QStringLiteral("% van aantal ingekorfde duiven")), 2, 1);
    pg->addWidget(plus, 2, 2);
    pg->addWidget(edPortieExtraDuiven, 2, 3);
    pg->addWidget(MaakLabel(portie, {}, QStringLiteral("extra duiven")), 2, 4);
    pg->addWidget(MaakLabel(portie, {}, QStringLiteral("Minimum aantal duiven voor portie")), 3, 0, 1, 2);
    pg->addWidget(edPortieMinimum, 3, 3);
    pg->addWidget(chkBuitenPortieOnderdrukken, 4, 0, 1, 5);
    v->addWidget(portie);
    v->addStretch();
    PageControl1->addWidget(new Schuifvlak(pagina));
}

void TfmInstellingen::bouwKampioenschappen()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbKampioenschappen"));
    auto *v = new QVBoxLayout(pagina);

    auto *onaan = new QGroupBox(QStringLiteral("Onaangewezen kampioenschap"), pagina);
    auto *og = new QGridLayout(onaan);
    // No member keeps this group; uitModel and naarModel reach it through rbOnaan1->group(). All
    // five buttons below must therefore go into this one group, or a choice among them would be
    // missed.
    auto *groep = new QButtonGroup(onaan);
    groep->setObjectName(QStringLiteral("OnaangewType"));
    auto radio = [&](const char *naam, const QString &tekst, Instellingen::Onaangewezen id) {
        auto *r = new QRadioButton(tekst, onaan);
        r->setObjectName(QString::fromLatin1(naam));
        // Here the id is the value of the enum, not the position as in maakRadiogroep. naarModel
        // casts the checked id straight back to the enum and takes ids from 1 up.
        groep->addButton(r, int(id));
        return r;
    };
    rbOnaan1 = radio("rbOnaan1", QStringLiteral("Onaangewezen:"), Instellingen::Onaangewezen::Onaan1);
    rbOnaan2 = radio("rbOnaan2", QStringLiteral("Onaangewezen:"), Instellingen::Onaangewezen::Onaan2);
    rbOnaan1op4 = radio("rbOnaan1op4", QStringLiteral("1 op 4 kampioenschap"), Instellingen::Onaangewezen::Onaan1op4);
    rbOnaan1op5 = radio("rbOnaan1op5", QStringLiteral("1 op 5 kampioenschap"), Instellingen::Onaangewezen::Onaan1op5);
    rbOnaan1op10 = radio("rbOnaan1op10", QStringLiteral("1 op 10 kampioenschap"), Instellingen::Onaangewezen::Onaan1op10);
    edOnaan1Aant = MaakEdit(onaan, "edOnaan1Aant", 1);
    edOnaan2Aant = MaakEdit(onaan, "edOnaan2Aant", 1);
    edOnaan2Max = MaakEdit(onaan, "edOnaan2Max", 2);
    og->addWidget(rbOnaan1, 0, 0);
    og->addWidget(edOnaan1Aant, 0, 1);
    og->addWidget(MaakLabel(onaan, {}, QStringLiteral("snelste(n) van alle duiven van de inkorfstaat")), 0, 2, 1, 3);
    og->addWidget(rbOnaan2, 1, 0);
    og->addWidget(edOnaan2Aant, 1, 1);
    og->addWidget(MaakLabel(onaan, {}, QStringLiteral("snelste(n) van maximaal")), 1, 2);
    og->addWidget(edOnaan2Max, 1, 3);
    og->addWidget(MaakLabel(onaan, {}, QStringLiteral("duiven van de inkorfstaat")), 1, 4);
    og->addWidget(rbOnaan1op4, 2, 0);
    og->addWidget(rbOnaan1op5, 3, 0);
    og->addWidget(rbOnaan1op10, 4, 0);
    og->addWidget(rodeTekst(onaan, QStringLiteral("(LET OP: dit is niet de prijsverhouding; ")), 2, 2, 1, 3);
    og->addWidget(rodeTekst(onaan, QStringLiteral("die wordt bij lossingsgevens vastgelegd)")), 3, 2, 1, 3);

    auto *extra = new QGroupBox(QStringLiteral("Aanvullende opties voor 1op4,  1op5, 1op10 kampioenschap"), onaan);
    auto *eg = new QGridLayout(extra);
    rgKampAfronden = maakRadiogroep(
        extra, "rgKampAfronden", QStringLiteral("Te tellen aantal duiven"),
        {QStringLiteral("niet afronden (\"Verfijnde systeem\")"), QStringLiteral("afronden naar boven")});
    rgKampAfronden.box->setToolTip(
        QStringLiteral("verfijnd: bij 32 mee -> 3,2 tellen \nafronden: bij 32 mee -> 4 tellen"));
    // Plus is 0 and Min is 1; the number of pigeons is a setting of its own in the edit placed
    // beside it.
    rgExtraDuivenPlusMin = maakRadiogroep(extra, "rgExtraDuivenPlusMin", QString(),
                                          {QStringLiteral("Plus"), QStringLiteral("Min")});
    edOnaangewExtraDuiven = MaakEdit(extra, "edOnaangewExtraDuiven", 1);
    edOnaangewMinimumDuiven = MaakEdit(extra, "edOnaangewMinimumDuiven", 1);
    auto *maxima = new QGroupBox(QStringLiteral("Maximum aantal van ink.staat"), extra);
    auto *mf = new QFormLayout(maxima);
    edOnaanJMax = MaakEdit(maxima, "edOnaanJMax", 3);
    edOnaanNMax = MaakEdit(maxima, "edOnaanNMax", 3);
    edOnaanOverigMax = MaakEdit(maxima, "edOnaanOverigMax", 3);
    mf->addRow(QStringLiteral("J-vluchten"), edOnaanJMax);
    mf->addRow(QStringLiteral("N-vluchten"), edOnaanNMax);
    mf->addRow(QStringLiteral("Overige vluchten"), edOnaanOverigMax);
    chkKampCompensatie = MaakVinkje(extra, "chkKampCompensatie", QStringLiteral("Compensatieregeling"));
    chkKampCompensatie->setToolTip(QStringLiteral("Compensatie voor punten die door eigen duiven zijn weggeslagen"));
    eg->addWidget(rgKampAfronden.box, 0, 0, 1, 3);
    eg->addWidget(rgExtraDuivenPlusMin.box, 1, 0);
    eg->addWidget(edOnaangewExtraDuiven, 1, 1);
    eg->addWidget(MaakLabel(extra, {}, QStringLiteral("extra duiven")), 1, 2);
    eg->addWidget(MaakLabel(extra, {}, QStringLiteral("minimum aantal duiven tellen")), 2, 0);
    eg->addWidget(edOnaangewMinimumDuiven, 2, 1);
    eg->addWidget(maxima, 3, 0, 1, 2);
    eg->addWidget(chkKampCompensatie, 3, 2);
    og->addWidget(extra, 5, 0, 1, 5);
    v->addWidget(onaan);

    auto *aangew = new QGroupBox(QStringLiteral("Aangewezen kampioenschap"), pagina);
    auto *ag = new QHBoxLayout(aangew);
    edAangewAant = MaakEdit(aangew, "edAangewAant", 1);
    edAangewMax = MaakEdit(aangew, "edAangewMax", 1);
    chkAangewGemiddeld = MaakVinkje(aangew, "chkAangewGemiddeld", QStringLiteral("hiervan gemiddelde nemen"));
    ag->addWidget(MaakLabel(aangew, {}, QStringLiteral("Aangewezen:")));
    ag->addWidget(edAangewAant);
    ag->addWidget(MaakLabel(aangew, {}, QStringLiteral("snelste(n) van de bovenste ")));
    ag->addWidget(edAangewMax);
    ag->addWidget(MaakLabel(aangew, {}, QStringLiteral("van de inkorfstaat")));
    ag->addWidget(chkAangewGemiddeld);
    v->addWidget(aangew);

    auto *duif = new QGroupBox(QStringLiteral("Duifkampioenschap"), pagina);
    auto *dg = new QHBoxLayout(duif);
    edAantalDuifkampioenen = MaakEdit(duif, "edAantalDuifkampioenen", 3);
    dg->addWidget(MaakLabel(duif, {}, QStringLiteral("Maximum aantal af te drukken duiven bij duifkampioenschap")));
    dg->addWidget(edAantalDuifkampioenen);
    v->addWidget(duif);

    // Two items in two columns give one row a column, so the choices stand side by side instead of
    // below each other.
    rgHokGemiddeldeMinimum = maakRadiogroep(
        pagina, "rgHokGemiddeldeMinimum", QStringLiteral("Hokgemiddelde minimum aantal duiven (Grootmeester)"),
        {QStringLiteral("E, A, Z-vluchten minimaal 4 overige 8"), QStringLiteral("Geen minimum")}, 2);
    v->addWidget(rgHokGemiddeldeMinimum.box);
    v->addStretch();
    PageControl1->addWidget(new Schuifvlak(pagina));
}

void TfmInstellingen::bouwUitslag()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbUitslag"));
    auto *v = new QVBoxLayout(pagina);
    chkKopregelsVet = MaakVinkje(pagina, "chkKopregelsVet", QStringLiteral("Kopregels vet afdrukken"));
    chkPaginanummersAfdrukken = MaakVinkje(pagina, "chkPaginanummersAfdrukken",
                                           QStringLiteral("Paginanummers afdrukken"));
    v->addWidget(chkKopregelsVet);
    v->addWidget(chkPaginanummersAfdrukken);
    rgSorteringVakGet = maakRadiogroep(pagina, "rgSorteringVakGet",
                                       QStringLiteral("Sortering bij constateren in zelfde seconde"),
                                       {QStringLiteral("Vaknummer"), QStringLiteral("Getekende")}, 2);
    // This choice decides which layout group below can be used: item 0 opens rgUitslagLayout, item
    // 1 rgMeldingslijstLayout. ZetUitslagSelectie does that, both after a click and at each
    // showing.
    rgUitslagDuifSelectie = maakRadiogroep(
        pagina, "rgUitslagDuifSelectie", QStringLiteral("Duifselectie uitslag voor"),
        {QStringLiteral("Standaard uitslag (selectie volgens opgegeven prijsverhouding)"),
         QStringLiteral("Meldingslijst  (alle geklokte duiven, ongeacht prijsverhouding en opgegeven aantal mee per "
                        "deelnemer)")});
    rgUitslagLayout = maakRadiogroep(
        pagina, "rgUitslagLayout", QStringLiteral("Uitslag layout"),
        {QStringLiteral("Staand,  50 regels p.p., lettergrootte 10  (zonder weergave poule-uitkering)"),
         QStringLiteral("Staand,  60 regels p.p., lettergrootte  9   (zonder weergave poule-uitkering)"),
         QStringLiteral("Staand,  70 regels p.p., lettergrootte  7"),
         QStringLiteral("Liggend, 30 regels p.p., lettergrootte 10"),
         QStringLiteral("Liggend, 40 regels p.p., lettergrootte  9")});
    rgMeldingslijstLayout = maakRadiogroep(pagina, "rgMeldingslijstLayout", QStringLiteral("Meldingslijst layout"),
                                           {QStringLiteral("NPO beknopt"), QStringLiteral("NPO uitgebreid"),
                                            QStringLiteral("Fondkrant"), QStringLiteral("Teletext"),
                                            QStringLiteral("Meldposten")});
    v->addWidget(rgSorteringVakGet.box);
    v->addWidget(rgUitslagDuifSelectie.box);
    auto *layouts = new QHBoxLayout;
    layouts->addWidget(rgUitslagLayout.box);
    layouts->addWidget(rgMeldingslijstLayout.box);
    v->addLayout(layouts);

    chkVolgendePlaatscijferAfdrukken = MaakVinkje(
        pagina, "chkVolgendePlaatscijferAfdrukken",
        QStringLiteral("Volgende plaatscijfer liefhebber afdrukken in uitslag"));
    chkPlaatscijfersGroepenOvernemen = MaakVinkje(
        pagina, "chkPlaatscijfersGroepenOvernemen",
        QStringLiteral("Plaatscijfers en punten van groepen overnemen in totale verenigingsuitslag"));
    // Kept in a member, unlike most labels, because uitModel greys it together with the box it
    // explains.
    lbPlaatscijfersGroepenOvernemen = MaakLabel(
        pagina, "lbPlaatscijfersGroepenOvernemen",
        QStringLiteral("(Alleen van toepassing voor programma's met groepenmodule)"));
    v->addWidget(chkVolgendePlaatscijferAfdrukken);
    v->addWidget(chkPlaatscijfersGroepenOvernemen);
    v->addWidget(lbPlaatscijfersGroepenOvernemen);

    auto *f = new QGridLayout;
    // This label, its edit, the level list with its label and the box for the town are shown or
    // hidden by FormActivate, depending on the mode of the program.
    lbGroepsNaam = MaakLabel(pagina, "lbGroepsNaam", QStringLiteral("Groepsnaam"));
    edGroepsNaam = MaakEdit(pagina, "edGroepsNaam", 20);
    edKranteUitslagMax = MaakEdit(pagina, "edKranteUitslagMax", 2);
    lbSamenspelNiveau = MaakLabel(pagina, "lbSamenspelNiveau", QStringLiteral("Rekenniveau voor Samenspel"));
    cbSamenspelNiveau = new QComboBox(pagina);
    cbSamenspelNiveau->setObjectName(QStringLiteral("cbSamenspelNiveau"));
    // The list is empty now and is filled again by each uitModel; this policy lets the width
    // follow the texts it gets then.
    cbSamenspelNiveau->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    f->addWidget(lbGroepsNaam, 0, 0);
    f->addWidget(edGroepsNaam, 0, 1);
    f->addWidget(MaakLabel(pagina, {}, QStringLiteral("Maximum aantal prijzen per liefhebber in Krant uitslag")), 1, 0);
    f->addWidget(edKranteUitslagMax, 1, 1);
    f->addWidget(MaakLabel(pagina, {}, QStringLiteral("(99 = alle)")), 1, 2);
    f->addWidget(lbSamenspelNiveau, 2, 0);
    f->addWidget(cbSamenspelNiveau, 2, 1);
    v->addLayout(f);
    chkWoonplaatsInUitslagNaarBestand = MaakVinkje(pagina, "chkWoonplaatsInUitslagNaarBestand",
                                                   QStringLiteral("Woonplaats in uitslag naar bestand"));
    v->addWidget(chkWoonplaatsInUitslagNaarBestand);
    v->addStretch();
    PageControl1->addWidget(new Schuifvlak(pagina));
}

void TfmInstellingen::bouwElConst()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbElConst"));
    auto *v = new QVBoxLayout(pagina);
    auto *udp = new QGroupBox(QStringLiteral("UDP-bestanden inlezen"), pagina);
    auto *g = new QGridLayout(udp);
    rgUDPImportMap = maakRadiogroep(
        udp, "rgUDPImportMap", QStringLiteral("UDP import map"),
        {QStringLiteral("UDP's overnemen van Tramon"), QStringLiteral("Andere map voor inlezen UDP's toewijzen")});
    // Shows a folder that FormActivate asks from the main program each time. It is not in the
    // table of koppelingen, so its text goes into no setting; being disabled as well as read-only,
    // it cannot take the focus either.
    edTramonSichernMap = MaakEdit(udp, "edTramonSichernMap");
    zetAlleenLezen(edTramonSichernMap, true);
    edTramonSichernMap->setEnabled(false);
    edTramonDir = MaakEdit(udp, "edTramonDir");
    auto *naast = new QVBoxLayout;
    naast->addWidget(edTramonSichernMap);
    naast->addWidget(edTramonDir);
    g->addWidget(rgUDPImportMap.box, 0, 0);
    g->addLayout(naast, 0, 1);
    chkUDPActueleVluchtcode = MaakVinkje(
        udp, "chkUDPActueleVluchtcode",
        QStringLiteral("Selecteer UDP-bestand automatisch aan hand van actuele vluchtcode in hoofdscherm"));
    g->addWidget(chkUDPActueleVluchtcode, 1, 0, 1, 2);
    v->addWidget(udp);
    // Kept in the settings file, not shown.
    edUDP_Afdeling = MaakEdit(pagina, "edUDP_Afdeling", 1);
    edUDP_Kring = MaakEdit(pagina, "edUDP_Kring", 1);
    edUDP_CC = MaakEdit(pagina, "edUDP_CC", 1);
    // They are in the table of koppelingen, so uitModel and naarModel read and write them like the
    // visible ones, and their values pass through these edits unchanged by the user. They must
    // exist even though no layout holds them.
    for (QLineEdit *e : {edUDP_Afdeling, edUDP_Kring, edUDP_CC})
        e->hide();
    v->addStretch();
    PageControl1->addWidget(new Schuifvlak(pagina));
}

void TfmInstellingen::bouwKosten()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsKosten"));
    auto *v = new QVBoxLayout(pagina);
    v->addWidget(
        rodeTekst(pagina, QStringLiteral("Onderstaande kosten worden niet meegezonden naar het rekenbureau maar "
                                         "zijn alleen")));
    v->addWidget(rodeTekst(pagina, QStringLiteral("voor uw eigen financiele overzichten. ")));
    v->addWidget(
        rodeTekst(pagina, QStringLiteral("(Kostenopgaves voor het rekenbureau kunnen in het verzendscherm worden "
                                         "ingegeven.)")));
    v->addWidget(MaakLabel(pagina, {}, QStringLiteral("Standaard kosten  (in Euro-centen)")));
    auto *grids = new QGridLayout;
    // Both grids show the table tbStdKosten, each with other columns of it; FormActivate gives
    // each its own model.
    dbgridLiefh = maakGrid(pagina, "dbgridLiefh");
    dbgridDuif = maakGrid(pagina, "dbgridDuif");
    grids->addWidget(MaakLabel(pagina, {}, QStringLiteral("per liefhebber")), 0, 0);
    grids->addWidget(MaakLabel(pagina, {}, QStringLiteral("per duif")), 0, 1);
    grids->addWidget(dbgridLiefh, 1, 0);
    grids->addWidget(dbgridDuif, 1, 1);
    v->addLayout(grids);
    auto *niveau = new QHBoxLayout;
    cbVrachtkostenNiveau = new QComboBox(pagina);
    cbVrachtkostenNiveau->setObjectName(QStringLiteral("cbVrachtkostenNiveau"));
    cbVrachtkostenNiveau->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    niveau->addWidget(MaakLabel(pagina, {}, QStringLiteral("Niveau voor berekenen vrachtkosten")));
    niveau->addWidget(cbVrachtkostenNiveau);
    niveau->addStretch();
    v->addLayout(niveau);
    v->addWidget(
        rodeTekst(pagina, QStringLiteral("(de vrachtkosten worden per vlucht ingegeven bij de lossingsgegevens)")));
    PageControl1->addWidget(new Schuifvlak(pagina));
}

void TfmInstellingen::bouwInleg()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbInleg"));
    auto *g = new QGridLayout(pagina);
    dbgridPoulNivs = maakGrid(pagina, "dbgridPoulNivs", true);
    dbgridPoulInleg = maakGrid(pagina, "dbgridPoulInleg", true);
    // The two grids serve to choose a row. Changes go through DBEdit1 to DBEdit3, whose handlers
    // post them to the tables and show an error where that fails.
    for (QTableView *grid : {dbgridPoulNivs, dbgridPoulInleg})
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->addWidget(dbgridPoulNivs, 0, 0, 3, 1);
    g->addWidget(dbgridPoulInleg, 0, 1, 3, 1);

    GroupBox7 = new QGroupBox(QStringLiteral("Niveau"), pagina);
    GroupBox7->setObjectName(QStringLiteral("GroupBox7"));
    auto *nf = new QFormLayout(GroupBox7);
    lbNiveauNr = MaakLabel(GroupBox7, "lbNiveauNr", QString());
    DBEdit1 = MaakEdit(GroupBox7, "DBEdit1", 10);
    nf->addRow(QStringLiteral("Niveau nr."), lbNiveauNr);
    nf->addRow(QStringLiteral("Omschrijving"), DBEdit1);

    GroupBox6 = new QGroupBox(QStringLiteral("Poule"), pagina);
    GroupBox6->setObjectName(QStringLiteral("GroupBox6"));
    auto *pf = new QFormLayout(GroupBox6);
    lbPouleNr = MaakLabel(GroupBox6, "lbPouleNr", QString());
    DBEdit2 = MaakEdit(GroupBox6, "DBEdit2", 6);
    DBEdit3 = MaakEdit(GroupBox6, "DBEdit3", 9);
    // The upper limit of nine digits fits in a 32-bit integer and the lower one keeps out a minus
    // sign. While the field is empty the validator does not accept it, so Qt fires no
    // editingFinished for it and bewaarPoule does not run from this field.
    DBEdit3->setValidator(new QIntValidator(0, 999999999, DBEdit3));
    pf->addRow(QStringLiteral("Poule nr."), lbPouleNr);
    pf->addRow(QStringLiteral("Omschrijving"), DBEdit2);
    pf->addRow(QStringLiteral("Inleg (Euro-centen)"), DBEdit3);

    auto *waarschuwing = new QLabel(
        QStringLiteral("Waarschuwing:\n\nU dient géén niveaus of \npoules om te wisselen die u "
                       "\nwekelijks voor verwerking bij \nTordel aanlevert!"),
        pagina);
    waarschuwing->setTextFormat(Qt::PlainText);
    // A label does not paint its background by itself; without this the Window colour set below
    // would not be seen.
    waarschuwing->setAutoFillBackground(true);
    QPalette p = waarschuwing->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    waarschuwing->setPalette(p);
    g->addWidget(GroupBox7, 0, 2);
    g->addWidget(GroupBox6, 1, 2);
    g->addWidget(waarschuwing, 2, 2);
    PageControl1->addWidget(new Schuifvlak(pagina));
}

void TfmInstellingen::bouwUitkering()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbUitkering"));
    auto *h = new QHBoxLayout(pagina);
    // Lists the same poules of the same table as dbgridPoulInleg on the page before, through a
    // model of its own. The two pages therefore share one current record in the table, and a move
    // on one of them has to be followed by a reload of the other.
    dbgridPoulInleg2 = maakGrid(pagina, "dbgridPoulInleg2", true);
    dbgridPoulInleg2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    h->addWidget(dbgridPoulInleg2);

    auto *uitkering = new QGroupBox(QStringLiteral("Uitkering"), pagina);
    auto *g = new QGridLayout(uitkering);
    DBEdit4 = MaakEdit(uitkering, "DBEdit4");
    DBEdit5 = MaakEdit(uitkering, "DBEdit5");
    // These two name the poule whose payout is shown. kiesUitkeringsPoule fills them, and nothing
    // reads them back.
    for (QLineEdit *e : {DBEdit4, DBEdit5})
        zetAlleenLezen(e, true);
    g->addWidget(MaakLabel(uitkering, {}, QStringLiteral("Poule")), 0, 0);
    g->addWidget(DBEdit4, 0, 1);
    g->addWidget(MaakLabel(uitkering, {}, QStringLiteral("Omschrijving")), 0, 2);
    g->addWidget(DBEdit5, 0, 3);

    edUitkCode = MaakEdit(uitkering, "edUitkCode", 1);
    g->addWidget(MaakLabel(uitkering, {}, QStringLiteral("Code voor gewonnen poule in uitslag")), 1, 0, 1, 2);
    g->addWidget(edUitkCode, 1, 2);

    cbSerieSoort = new QComboBox(uitkering);
    cbSerieSoort->setObjectName(QStringLiteral("cbSerieSoort"));
    // The position in the list is the number stored with ZetSerieSoort. Position 0 has a meaning
    // in the code: ZetSerieInlegZichtbaar hides the choice of the stake for it.
    cbSerieSoort->addItems({QStringLiteral("Géén serie"), QStringLiteral("Serie onaangewezen 2"),
                            QStringLiteral("Serie onaangewezen 3"), QStringLiteral("Serie onaangewezen 4"),
                            QStringLiteral("Serie aangewezen 2"), QStringLiteral("Serie aangewezen 3"),
                            QStringLiteral("Serie aangewezen 4")});
    rgSerieInlegPer = maakRadiogroep(uitkering, "rgSerieInlegPer", QStringLiteral("Inleg "),
                                     {QStringLiteral("is per duif"), QStringLiteral("is per serie")}, 2);
    g->addWidget(MaakLabel(uitkering, {}, QStringLiteral("Seriespel")), 2, 0);
    g->addWidget(cbSerieSoort, 2, 1, 1, 2);
    g->addWidget(rgSerieInlegPer.box, 2, 3);

    cbUitkeringsSoort = new QComboBox(uitkering);
    cbUitkeringsSoort->setObjectName(QStringLiteral("cbUitkeringsSoort"));
    // The position is stored with ZetUitkeringsSoort and also asked from InstelPaginas::Labels,
    // which gives the texts and the number of parameters for it. The order here has to agree with
    // both.
    cbUitkeringsSoort->addItems({QStringLiteral("Niet uitkeren"), QStringLiteral("1 op n"),
                                 QStringLiteral("Percentages"), QStringLiteral("Vaste bedragen"),
                                 QStringLiteral("Datum poule"), QStringLiteral("Natura")});
    lbOpmerking = rodeTekst(uitkering, QString());
    lbOpmerking->setObjectName(QStringLiteral("lbOpmerking"));
    g->addWidget(MaakLabel(uitkering, {}, QStringLiteral("Wijze van uitkering")), 3, 0);
    g->addWidget(cbUitkeringsSoort, 3, 1, 1, 2);
    g->addWidget(lbOpmerking, 3, 3);

    // Names count from 1, the arrays from 0: i = 0 makes lbParam1 and edParam1 in row 4, i = 4
    // makes lbParam5 and edParam5 in row 8. Row 9 is for the guarantee, and row 10 takes the
    // height left over. The label texts come later from ZetUitkeringsLabels.
    for (int i = 0; i < 5; ++i) {
        lbParam[std::size_t(i)] = MaakLabel(uitkering, QStringLiteral("lbParam%1").arg(i + 1), QString());
        edParam[std::size_t(i)] = MaakEdit(uitkering, QStringLiteral("edParam%1").arg(i + 1).toLatin1().constData(), 6);
        g->addWidget(lbParam[std::size_t(i)], 4 + i, 0, 1, 2);
        g->addWidget(edParam[std::size_t(i)], 4 + i, 2);
    }
    edWaarborg = MaakEdit(uitkering, "edWaarborg", 6);
    g->addWidget(MaakLabel(uitkering, {}, QStringLiteral("Inleg poule gewaarborgd tot")), 9, 0, 1, 2);
    g->addWidget(edWaarborg, 9, 2);
    g->addWidget(MaakLabel(uitkering, {}, QStringLiteral("Eurocenten")), 9, 3);
    g->setRowStretch(10, 1);
    h->addWidget(uitkering, 1);
    PageControl1->addWidget(new Schuifvlak(pagina));
}

void TfmInstellingen::bouwOverige()
{
    // Three pages are made here, and the order in which they are added gives them their numbers,
    // just as the order of the calls in the constructor does for the others.
    auto *vracht = new QWidget;
    vracht->setObjectName(QStringLiteral("tsVrachtbrieven"));
    auto *vv = new QVBoxLayout(vracht);
    chkVrachtbrieven = MaakVinkje(
        vracht, "chkVrachtbrieven",
        QStringLiteral("Vrachtbrief (ophaalgeleidebrief) inbrengen en meezenden met D-bestand"));
    vv->addWidget(chkVrachtbrieven);
    vv->addStretch();
    PageControl1->addWidget(new Schuifvlak(vracht));

    auto *hok = new QWidget;
    hok->setObjectName(QStringLiteral("tsHoklijsten"));
    auto *hv = new QVBoxLayout(hok);
    auto *namen = new QGroupBox(QStringLiteral("Naamgeving selectievelden ringnummers"), hok);
    auto *nf = new QFormLayout(namen);
    // These ten are kept in an array and copied by a loop of their own in uitModel and naarModel,
    // so they do not appear in koppelingen. The array in Instellingen is read with the same index
    // and needs to hold as many.
    for (int i = 0; i < 10; ++i) {
        edHokSelectie[std::size_t(i)] = MaakEdit(
            namen, QStringLiteral("edHokSelectie%1").arg(i + 1).toLatin1().constData(), 20);
        nf->addRow(i < 9 ? QStringLiteral("%1.").arg(i + 1) : QStringLiteral("10. "), edHokSelectie[std::size_t(i)]);
    }
    hv->addWidget(namen);
    hv->addStretch();
    PageControl1->addWidget(new Schuifvlak(hok));

    auto *upload = new QWidget;
    upload->setObjectName(QStringLiteral("tsUploadenUdp"));
    auto *uv = new QVBoxLayout(upload);
    auto *adressen = new QGroupBox(QStringLiteral("Emailadressen voor ontvangstbevestiging na UDP upload"), upload);
    auto *af = new QFormLayout(adressen);
    edUplUdpReply1 = MaakEdit(adressen, "edUplUdpReply1", 50);
    edUplUdpReply2 = MaakEdit(adressen, "edUplUdpReply2", 50);
    edUplUdpReply3 = MaakEdit(adressen, "edUplUdpReply3", 50);
    af->addRow(QStringLiteral("Emailadres 1*"), edUplUdpReply1);
    af->addRow(QStringLiteral("Emailadres 2"), edUplUdpReply2);
    af->addRow(QStringLiteral("Emailadres 3"), edUplUdpReply3);
    af->addRow(MaakLabel(adressen, {}, QStringLiteral("* = verplicht")));
    uv->addWidget(adressen);
    uv->addStretch();
    PageControl1->addWidget(new Schuifvlak(upload));
}

// ----- handlers ---------------------------------------------------------------------

void TfmInstellingen::verbind()
{
    // The button does not save by itself: accept calls done, and done runs FormClose.
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TfmInstellingen::ListBox1Click);

    // Leaving a field runs its check (an event filter sees the focus leave).
    for (QLineEdit *e : {edStartpunten, edEindpunten, edAantalDuifkampioenen, edParam[0], edParam[1], edParam[2],
                         edParam[3], edParam[4], edWaarborg, edUplUdpReply1, edUplUdpReply2, edUplUdpReply3})
        e->installEventFilter(this);

    // Makes a handler from a rule: the controls go into Instellingen, the rule runs on them there,
    // and the outcome is shown. The rule is captured by value because the handler lives on after
    // verbind returns. The handler takes no arguments, which Qt allows for a signal that carries
    // some, so one form serves buttons and groups.
    auto regel = [this](auto &&stap) {
        return [this, stap]() {
            naarModel();
            stap(m_ctx.instellingen);
            uitModel();
        };
    };
    connect(rgPuntenaftrek.knoppen, &QButtonGroup::idClicked, this,
            regel([](Instellingen &s) { s.ControleerEindpunten(); }));
    // There is no rule to run, but the round trip is still needed: naarModel stores the tick, and
    // uitModel then opens or locks the portion fields by what PortieveldenActief says.
    connect(chkPortievliegen, &QCheckBox::clicked, this, regel([](Instellingen &) {}));
    connect(rgUitslagDuifSelectie.knoppen, &QButtonGroup::idClicked, this, &TfmInstellingen::ZetUitslagSelectie);
    // The place-figure boxes follow a click of the user only.
    for (QCheckBox *c : {chkVolgendePlaatscijferAfdrukken, chkPlaatscijfersGroepenOvernemen})
        connect(c, &QCheckBox::clicked, this, regel([](Instellingen &s) { s.ControleerPlaatscijferOpties(); }));

    // Poule levels and stakes.
    connect(DBEdit1, &QLineEdit::editingFinished, this, &TfmInstellingen::bewaarNiveau);
    connect(DBEdit2, &QLineEdit::editingFinished, this, &TfmInstellingen::bewaarPoule);
    connect(DBEdit3, &QLineEdit::editingFinished, this, &TfmInstellingen::bewaarPoule);

    // Poule payouts: what the user changes is stored for the poule shown.
    for (QLineEdit *e : {edUitkCode, edParam[0], edParam[1], edParam[2], edParam[3], edParam[4], edWaarborg}) {
        // The optional is read without a test, so each edit in this list must also be in the table
        // of uitkeringsveld. All seven are; an eighth has to be added in both places.
        const Instellingen::Uitkeringsveld veld = *uitkeringsveld(e);
        // textEdited fires for typing and not for setText. Showing another poule thus writes
        // nothing, and that matters because m_poule has already moved to the new one by then. The
        // poule is looked up when the signal comes, the field was fixed at connecting.
        connect(e, &QLineEdit::textEdited, this,
                [this, veld](const QString &tekst) { m_ctx.instellingen.ZetUitkeringsveld(m_poule, veld, tekst); });
    }
    connect(rgSerieInlegPer.knoppen, &QButtonGroup::idClicked, this,
            [this](int id) { m_ctx.instellingen.ZetSerieInlegPer(m_poule, id); });
    // activated comes from a choice of the user and not from setCurrentIndex, so
    // ToonPouleUitkering can set the box without storing anything. The same holds for the box of
    // the payout kind below.
    connect(cbSerieSoort, &QComboBox::activated, this, [this](int index) {
        ZetSerieInlegZichtbaar();
        m_ctx.instellingen.ZetSerieSoort(m_poule, index);
    });
    connect(cbUitkeringsSoort, &QComboBox::activated, this, [this](int index) {
        ZetUitkeringsLabels();
        // A true result means that the parameters are to be shown again; on false the edits keep
        // the texts they have. The labels were already changed above, since they follow the box
        // itself.
        if (m_ctx.instellingen.ZetUitkeringsSoort(m_poule, index))
            toonParameters();
    });
}

bool TfmInstellingen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // A message box or menu taking the focus is not the user leaving the field.
        const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
        // Without this test, the message box that edUplUdpReplyExit opens or the context menu of a
        // field would count as leaving the field, and the check would run while the user is still
        // busy with it.
        if (reden != Qt::ActiveWindowFocusReason && reden != Qt::PopupFocusReason) {
            if (watched == edStartpunten)
                edStartpuntenExit();
            else if (watched == edEindpunten)
                edEindpuntenExit();
            else if (watched == edAantalDuifkampioenen)
                edAantalDuifkampioenenExit();
            else if (watched == edUplUdpReply1 || watched == edUplUdpReply2 || watched == edUplUdpReply3)
                edUplUdpReplyExit();
            else if (auto *edit = qobject_cast<QLineEdit *>(watched))
                edParamExit(edit);
        }
    }
    // The event is passed on in all cases, so the field still handles the loss of focus itself.
    return QDialog::eventFilter(watched, event);
}

// This exit handler and the two after it make the same round: all linked controls to the settings,
// one check, all controls filled again. The check may change other fields than the one left, which
// is why the whole dialog is shown anew.
void TfmInstellingen::edStartpuntenExit()
{
    naarModel();
    m_ctx.instellingen.ControleerStartpunten();
    uitModel();
}

void TfmInstellingen::edEindpuntenExit()
{
    naarModel();
    m_ctx.instellingen.ControleerEindpunten();
    uitModel();
}

void TfmInstellingen::edAantalDuifkampioenenExit()
{
    naarModel();
    m_ctx.instellingen.ControleerAantalDuifkampioenen();
    uitModel();
}

void TfmInstellingen::edParamExit(QLineEdit *edit)
{
    // Payout fields are not part of the round through naarModel and uitModel: the check is given
    // the poule, the field and the text directly. An edit that is no payout field is passed over.
    const std::optional<Instellingen::Uitkeringsveld> veld = uitkeringsveld(edit);
    if (!veld)
        return;
    // The check returns the text the field should hold. Where that equals what was typed, the
    // value was accepted and the focus may go where the user sent it.
    const QString waarde = m_ctx.instellingen.ControleerUitkeringswaarde(m_poule, *veld, edit->text());
    if (waarde == edit->text())
        return;
    edit->setText(waarde);
    // The value was replaced, so the focus is asked back to let the user see the new one before
    // going on.
    edit->setFocus();
}

void TfmInstellingen::edUplUdpReplyExit()
{
    naarModel();
    // The check needs the number of the own association to judge the addresses. It returns true
    // when there is something to report; on false the fields are left as typed and no message
    // follows.
    if (m_ctx.instellingen.ControleerReplyAdressen(m_ctx.hoofd.GetVerenigingsnummer())) {
        // The fields are filled before the message opens, so the user reads it with the result of
        // the check already on the screen.
        uitModel();
        m_ctx.msg.inform(QStringLiteral("Deze emailadressen zijn uitsluitend voor ontvangers van "
                                        "ontvangstbevestiging\n\nHier dus geen emailadressen van ontvangers van "
                                        "UDP-bestanden!!"),
                         QStringLiteral("Onjuist emailadres"), MessageService::Kind::Error);
    }
}

// ----- model and controls -----------------------------------------------------------

void TfmInstellingen::uitModel()
{
    // Fills the controls from the settings. The handlers in verbind listen to signals that come
    // from the user (clicks, typing, a choice in a list), and the setters used here do not fire
    // those, so a rule that ends in this method does not start itself again.
    Instellingen &s = m_ctx.instellingen;
    const Koppelingen k = koppelingen(*this);
    for (const auto &[edit, waarde] : k.teksten)
        edit->setText(s.*waarde);
    for (const auto &[vinkje, waarde] : k.vinkjes)
        vinkje->setChecked(s.*waarde);
    for (const auto &[groep, waarde] : k.keuzes)
        groep->setItemIndex(s.*waarde);
    for (std::size_t i = 0; i < edHokSelectie.size(); ++i)
        edHokSelectie[i]->setText(s.edHokSelectie[i]);
    // The lookup gives null when the stored choice matches no button; the button checked before
    // then stays checked.
    if (QAbstractButton *knop = rbOnaan1->group()->button(int(s.OnaangewKeuze)))
        knop->setChecked(true);
    toonNiveaulijst(cbVrachtkostenNiveau, s.cbVrachtkostenNiveau);
    toonNiveaulijst(cbSamenspelNiveau, s.cbSamenspelNiveau);

    // The states the rules decided.
    zetAlleenLezen(edEindpunten, s.edEindpuntenReadOnly);
    chkPlusAftrekgetal->setEnabled(s.chkPlusAftrekgetalEnabled);
    // A box that is greyed here still gives its tick to naarModel, so disabling it does not lose
    // the setting.
    chkVolgendePlaatscijferAfdrukken->setEnabled(s.chkVolgendePlaatscijferAfdrukkenEnabled);
    chkPlaatscijfersGroepenOvernemen->setEnabled(s.chkPlaatscijfersGroepenOvernemenEnabled);
    lbPlaatscijfersGroepenOvernemen->setEnabled(s.chkPlaatscijfersGroepenOvernemenEnabled);
    // The edits become read-only and grey but keep their numbers, so the portion settings are
    // there again when the box is ticked once more.
    for (QLineEdit *e : {edPortiePercentage, edPortieExtraDuiven, edPortieMinimum})
        zetAlleenLezen(e, !s.PortieveldenActief());
    chkBuitenPortieOnderdrukken->setEnabled(s.PortieveldenActief());
}

void TfmInstellingen::naarModel()
{
    // Takes over all linked controls and not just the one that changed, so that a rule sees the
    // settings as they stand on the screen. It must run after uitModel has filled the controls for
    // this showing; before that, it would put empty texts and cleared boxes over the settings.
    Instellingen &s = m_ctx.instellingen;
    const Koppelingen k = koppelingen(*this);
    for (const auto &[edit, waarde] : k.teksten)
        s.*waarde = edit->text();
    for (const auto &[vinkje, waarde] : k.vinkjes)
        s.*waarde = vinkje->isChecked();
    for (const auto &[groep, waarde] : k.keuzes)
        s.*waarde = groep->itemIndex();
    for (std::size_t i = 0; i < edHokSelectie.size(); ++i)
        s.edHokSelectie[i] = edHokSelectie[i]->text();
    const int onaan = rbOnaan1->group()->checkedId();
    // With no button checked the id is -1, which is no value of the enum; the setting then keeps
    // what it had.
    if (onaan >= 1)
        s.OnaangewKeuze = Instellingen::Onaangewezen(onaan);
    // Only the index is taken back, as the user cannot change the texts of the list. No choice is
    // stored as -1.
    s.cbVrachtkostenNiveau.ItemIndex = cbVrachtkostenNiveau->currentIndex();
    s.cbSamenspelNiveau.ItemIndex = cbSamenspelNiveau->currentIndex();
}

void TfmInstellingen::ZetUitslagSelectie()
{
    // Works on the controls alone and stores nothing; the choice reaches the settings with the
    // next naarModel. With nothing chosen both layout groups stay as they were.
    const int keuze = rgUitslagDuifSelectie.itemIndex();
    if (keuze < 0)
        return;
    rgUitslagLayout.box->setEnabled(keuze == 0);
    rgMeldingslijstLayout.box->setEnabled(keuze == 1);
}

// ----- showing and closing ---------------------------------------------------------------

void TfmInstellingen::showEvent(QShowEvent *event)
{
    // The work is done at each showing and not in the constructor, because the mode, the pages and
    // the tables may differ from one time to the next and FormClose has let go of the grids in
    // between.
    QDialog::showEvent(event);
    FormShow();
    FormActivate();
}

void TfmInstellingen::FormShow()
{
    // Setting the group by code fires no idClicked, so the layout groups have to be switched by
    // the direct call below.
    rgUitslagDuifSelectie.setItemIndex(m_ctx.instellingen.rgUitslagDuifSelectie);
    ZetUitslagSelectie();
}

void TfmInstellingen::FormActivate()
{
    Instellingen &s = m_ctx.instellingen;
    TDM &dm = m_ctx.dm;
    // Read anew at each showing, as the folder belongs to the main program and not to the
    // settings.
    edTramonSichernMap->setText(m_ctx.hoofd.GetTramonBackupmap());
    const QString groep = m_ctx.hoofd.GetGroep();
    // Notes the mode and its settings file, and applies the place-figure rule.
    s.ZetActieveGroep(groep, Hoofd::Datamap(groep));
    setWindowTitle(InstelPaginas::Titel(groep));

    // The list shows a choice of the pages, in an order of its own. m_paginas runs along with it:
    // row 2 of the list opens the page with the number m_paginas[2]. The two have to be filled
    // together.
    const QList<InstelPaginas::Item> items = InstelPaginas::Items(groep);
    m_paginas.clear();
    {
        // Clearing and filling the list could fire currentRowChanged and so run ListBox1Click
        // while m_paginas is still half filled. The block ends the silence as soon as both are
        // complete.
        const QSignalBlocker stil(ListBox1);
        ListBox1->clear();
        for (const InstelPaginas::Item &item : items) {
            ListBox1->addItem(item.tekst);
            m_paginas << item.pagina;
        }
    }
    // A control hidden for this mode stays in the round of uitModel and naarModel, so its setting
    // is kept and saved as it was read.
    const InstelPaginas::Modusvelden velden = InstelPaginas::Velden(groep);
    lbGroepsNaam->setVisible(velden.groepsNaam);
    edGroepsNaam->setVisible(velden.groepsNaam);
    lbSamenspelNiveau->setVisible(velden.samenspelNiveau);
    cbSamenspelNiveau->setVisible(velden.samenspelNiveau);
    chkWoonplaatsInUitslagNaarBestand->setVisible(velden.woonplaats);

    // The tables behind the grids, bound again.
    dm.dsPoulNivs.setEnabled(true);
    dm.dsPoulInleg.setEnabled(true);
    try {
        dm.tbStdKosten.ensureOpen();
        dm.dsStdKosten.setEnabled(true);
        dm.tbPoulNivs.ensureOpen();
        // Ties the poules to the level: tbPoulInleg shows the records whose Niveau is that of the
        // current record of tbPoulNivs. The grids rely on it, for moving to another level changes
        // the list of poules without a further filter. It is set before the table is opened.
        dm.tbPoulInleg.setMasterSource(&dm.dsPoulNivs, {QStringLiteral("Niveau")});
        dm.tbPoulInleg.ensureOpen();
        m_ctx.instellingen.TabellenInBewerking();
        // The level goes first, since it decides which poules there are; the first poule is then
        // the first one of that level.
        dm.tbPoulNivs.first();
        dm.tbPoulInleg.first();
        MessageService *msg = &m_ctx.msg;
        // The field names and the titles match by position, five of each. The last two arguments
        // leave the model open to changes and choose KostenModel, which locks the level column.
        // The second cost model uses the same table with four other columns.
        m_liefhModel = maakModel(dbgridLiefh, dm.tbStdKosten,
                                 {QStringLiteral("Niveau"), QStringLiteral("InlegLiefh"), QStringLiteral("Uitslag"),
                                  QStringLiteral("Klok"), QStringLiteral("OnkostLiefh")},
                                 {QStringLiteral("Niv"), QStringLiteral("Inleg"), QStringLiteral("Uitslag"),
                                  QStringLiteral("Klok"), QStringLiteral("Kosten")},
                                 msg, false, true);
        m_duifModel = maakModel(
            dbgridDuif, dm.tbStdKosten,
            {QStringLiteral("Niveau"), QStringLiteral("InlegDuif"), QStringLiteral("Rekenen"),
             QStringLiteral("OnkostDuif")},
            {QStringLiteral("Niv"), QStringLiteral("Inleg"), QStringLiteral("Reken"), QStringLiteral("Kosten")}, msg,
            false, true);
        m_nivsModel = maakModel(dbgridPoulNivs, dm.tbPoulNivs, {QStringLiteral("Niveau"), QStringLiteral("Omschrijving")},
                                {QStringLiteral("Niv"), QStringLiteral("Omschrijving")}, msg, true);
        const QStringList poulevelden{QStringLiteral("Poule"), QStringLiteral("Omschrijving"), QStringLiteral("Inleg")};
        // Without titles, the columns of the poules keep the headings that the model gives them.
        m_inlegModel = maakModel(dbgridPoulInleg, dm.tbPoulInleg, poulevelden, {}, msg, true);
        m_inleg2Model = maakModel(dbgridPoulInleg2, dm.tbPoulInleg, poulevelden, {}, msg, true);
        // Connected anew at each showing, because maakModel gave the grid a new selection model.
        // The old one, with its connections, was deleted in FormClose, so a choice is handled
        // once. The row is -1 when the current row is gone, and the three methods called here do
        // nothing when their model refuses a row.
        connect(dbgridPoulNivs->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &nu) { kiesNiveau(nu.row()); });
        connect(dbgridPoulInleg->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &nu) { kiesPoule(nu.row()); });
        connect(dbgridPoulInleg2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &nu) { kiesUitkeringsPoule(nu.row()); });
    } catch (const KorvelError &e) {
        // A table that cannot be opened is reported but does not stop the dialog: the pages that
        // need no table are filled below as usual.
        ToonFout(m_ctx.msg, e);
    }
    uitModel();

    if (cbUitkeringsSoort->currentIndex() < 0)
        cbUitkeringsSoort->setCurrentIndex(0);
    if (cbSerieSoort->currentIndex() < 0)
        cbSerieSoort->setCurrentIndex(0);

    // The payout handlers store under this number, so it has to be right before ToonPouleUitkering
    // fills the page. Without an open table or a row it is 0; the test of isOpen comes first
    // because the try block above may have ended early.
    m_poule = dm.tbPoulInleg.isOpen() && dm.tbPoulInleg.hasRow() ? dm.tbPoulInleg.integer(QStringLiteral("Poule")) : 0;
    toonNiveauEnPoule();
    ToonPouleUitkering();

    {
        // Held silent so that the page is opened once, by the direct call below. That call is
        // needed in any case: had the row not changed, the list would have fired no signal.
        const QSignalBlocker stil(ListBox1);
        ListBox1->setCurrentRow(InstelPaginas::StartItem(m_startPagina, int(items.size())));
    }
    ListBox1Click();
    // The pages are chosen in the list; Tab goes on into the page shown.
    ListBox1->setFocus(Qt::OtherFocusReason);
}

void TfmInstellingen::ListBox1Click()
{
    if (ListBox1->count() == 0)
        return;
    // After the list lost its choice, the first row is taken. The signal is blocked, or setting
    // the row would run this method a second time from within itself.
    if (ListBox1->currentRow() < 0) {
        const QSignalBlocker stil(ListBox1);
        ListBox1->setCurrentRow(0);
    }
    // For a row outside the list, value gives 0 and so the first page, where the index operator
    // would not allow it.
    const int pagina = m_paginas.value(ListBox1->currentRow());
    PageControl1->setCurrentIndex(pagina);
    // The payout page is set up each time it is opened, so it starts at the first level even if
    // another was chosen on the page of the stakes.
    if (pagina == InstelPaginas::Uitkering)
        tbUitkeringShow();
}

void TfmInstellingen::done(int result)
{
    // Both accept and reject end in this method, so Escape saves just as OK does. The saving comes
    // before QDialog::done, which hides the dialog and lets exec return: the caller then finds the
    // settings written and the tables released.
    FormClose();
    QDialog::done(result);
}

void TfmInstellingen::FormClose()
{
    TDM &dm = m_ctx.dm;
    // A field that still has the focus is taken as it stands; the save runs
    // the checks of every value it writes.
    naarModel();
    // Qt leaves the old selection model alive when a grid gets another model, so it is fetched
    // first and deleted by hand. Without that, one would be left behind for each grid at each
    // showing. Its connections to kiesNiveau, kiesPoule and kiesUitkeringsPoule go with it.
    for (QTableView *grid : {dbgridLiefh, dbgridDuif, dbgridPoulNivs, dbgridPoulInleg, dbgridPoulInleg2}) {
        QItemSelectionModel *selectie = grid->selectionModel();
        grid->setModel(nullptr);
        delete selectie;
    }
    // The models go after the grids have let go of them and before tbStdKosten is closed, as they
    // read from the tables.
    m_liefhModel.reset();
    m_duifModel.reset();
    m_nivsModel.reset();
    m_inlegModel.reset();
    m_inleg2Model.reset();

    Instellingen &s = m_ctx.instellingen;
    // Writes to the file that belongs to the mode set by ZetActieveGroep in FormActivate.
    // naarModel has run at the top, so the last field typed in is included.
    s.SchrijfInstellingen(s.Instellingenbestand);
    // The table of costs is closed. The two poule tables are not closed here; their sources are
    // switched off, and FormActivate switches them on again.
    dm.tbStdKosten.close();
    dm.dsStdKosten.setEnabled(false);
    dm.dsPoulNivs.setEnabled(false);
    dm.dsPoulInleg.setEnabled(false);
}

// ----- poule levels and stakes ----------------------------------------------------------

void TfmInstellingen::kiesNiveau(int row)
{
    // setCurrentRow moves the table itself to the record of that row, so the code after it can
    // read from the table. Where it fails, as it may for -1, the fields keep showing the earlier
    // level.
    if (!m_nivsModel || !m_nivsModel->setCurrentRow(row))
        return;
    // The poules now belong to another level, so the record goes back to the first of them. Both
    // models are reloaded because the grids on two pages list this same table.
    m_ctx.dm.tbPoulInleg.first();
    m_inlegModel->reload();
    m_inleg2Model->reload();
    toonNiveauEnPoule();
}

void TfmInstellingen::kiesPoule(int row)
{
    if (!m_inlegModel || !m_inlegModel->setCurrentRow(row))
        return;
    toonNiveauEnPoule();
}

void TfmInstellingen::toonNiveauEnPoule()
{
    Table &nivs = m_ctx.dm.tbPoulNivs;
    Table &inleg = m_ctx.dm.tbPoulInleg;
    // Each table is tested apart: a level may have no poules, and then the level is shown while
    // the poule fields are empty.
    const bool niveau = nivs.isOpen() && nivs.hasRow();
    const bool poule = inleg.isOpen() && inleg.hasRow();
    lbNiveauNr->setText(niveau ? nivs.str(QStringLiteral("Niveau")) : QString());
    DBEdit1->setText(niveau ? nivs.str(QStringLiteral("Omschrijving")) : QString());
    lbPouleNr->setText(poule ? inleg.str(QStringLiteral("Poule")) : QString());
    DBEdit2->setText(poule ? inleg.str(QStringLiteral("Omschrijving")) : QString());
    DBEdit3->setText(poule ? inleg.str(QStringLiteral("Inleg")) : QString());
    // Called by the row handlers as well, so the grids follow the tables no matter where the move
    // came from. A model is missing when its table could not be opened.
    if (m_nivsModel)
        selecteerRij(dbgridPoulNivs, m_nivsModel.get());
    if (m_inlegModel)
        selecteerRij(dbgridPoulInleg, m_inlegModel.get());
}

void TfmInstellingen::bewaarNiveau()
{
    Table &nivs = m_ctx.dm.tbPoulNivs;
    // editingFinished also comes when the user just leaves the field or presses Enter, so an
    // unchanged description is left alone instead of being posted again.
    if (!nivs.isOpen() || !nivs.hasRow() || DBEdit1->text() == nivs.str(QStringLiteral("Omschrijving")))
        return;
    try {
        nivs.edit();
        nivs.setValue(QStringLiteral("Omschrijving"), DBEdit1->text());
        nivs.post();
    } catch (const TableError &e) {
        // Ends the edit that was begun, so that the record is not left half changed. The code goes
        // on below, and the field gets back the description that the table holds.
        nivs.cancel();
        ToonFout(m_ctx.msg, e);
    }
    // The reload and the selection after it may fire currentRowChanged. kiesNiveau would then send
    // the poules back to the first one, though the user has changed no more than a name; blocked,
    // the chosen poule stays. The blocker has to live until toonNiveauEnPoule is done.
    const QSignalBlocker stil(dbgridPoulNivs->selectionModel());
    m_nivsModel->reload();
    toonNiveauEnPoule();
}

void TfmInstellingen::bewaarPoule()
{
    try {
        // Both fields are given at once whichever of them was left. False means that there is
        // nothing to show anew.
        if (!m_ctx.instellingen.WijzigPouleInleg(DBEdit2->text(), DBEdit3->text()))
            return;
    } catch (const TableError &e) {
        // There is no return here: the reload below puts the stored values back into the fields
        // after a failure too.
        ToonFout(m_ctx.msg, e);
    }
    // Both grids list this table, so both must be silent during the reload. Otherwise
    // kiesUitkeringsPoule could run and move m_poule, and with it the payout shown, because of a
    // change made on another page.
    const QSignalBlocker stil1(dbgridPoulInleg->selectionModel());
    const QSignalBlocker stil2(dbgridPoulInleg2->selectionModel());
    m_inlegModel->reload();
    m_inleg2Model->reload();
    toonNiveauEnPoule();
}

// ----- poule payouts ----------------------------------------------------------------------

void TfmInstellingen::tbUitkeringShow()
{
    // The page starts at the first level, whose poules the grid lists.
    Table &nivs = m_ctx.dm.tbPoulNivs;
    if (!nivs.isOpen() || !m_inleg2Model)
        return;
    // The tables are shared with the page of the stakes, so that page moves along to the first
    // level. Its model is reloaded and its fields are filled too, to keep both pages on the same
    // record.
    nivs.first();
    m_ctx.dm.tbPoulInleg.first();
    m_inlegModel->reload();
    m_inleg2Model->reload();
    toonNiveauEnPoule();
    // Whether this fires currentRowChanged depends on the row that was current before, so the
    // poule is also chosen directly below. Doing it twice gives the same result. With no poules
    // for the level, setCurrentRow has the last word and the payout shown stays.
    dbgridPoulInleg2->selectRow(0);
    kiesUitkeringsPoule(0);
}

void TfmInstellingen::kiesUitkeringsPoule(int row)
{
    if (!m_inleg2Model || !m_inleg2Model->setCurrentRow(row))
        return;
    Table &inleg = m_ctx.dm.tbPoulInleg;
    // From here on the handlers of the page store for this poule, so the number is set before the
    // fields are filled. The number of the poule is the whole key: the level is not passed to
    // Instellingen.
    m_poule = inleg.integer(QStringLiteral("Poule"));
    DBEdit4->setText(inleg.str(QStringLiteral("Poule")));
    DBEdit5->setText(inleg.str(QStringLiteral("Omschrijving")));
    ToonPouleUitkering();
}

std::optional<Instellingen::Uitkeringsveld> TfmInstellingen::uitkeringsveld(QLineEdit *edit) const
{
    using V = Instellingen::Uitkeringsveld;
    // One table says which edit holds which payout value. verbind uses it when it connects the
    // edits, edParamExit when one is left. It is searched by pointer, and an edit that is not in
    // it gives no value.
    const std::pair<QLineEdit *, V> velden[] = {
        {edUitkCode, V::Code},   {edParam[0], V::Param1}, {edParam[1], V::Param2},  {edParam[2], V::Param3},
        {edParam[3], V::Param4}, {edParam[4], V::Param5}, {edWaarborg, V::Waarborg}};
    for (const auto &[e, veld] : velden)
        if (e == edit)
            return veld;
    return std::nullopt;
}

void TfmInstellingen::toonParameters()
{
    const Instellingen &s = m_ctx.instellingen;
    const int p = m_poule;
    // The five values have a getter each; put in an array, they can go to the edits by position.
    // This stands apart from ToonPouleUitkering because a change of the payout kind may ask for
    // the parameters alone.
    const std::array<QString, 5> params{s.GetUitkeringParam1(p), s.GetUitkeringParam2(p), s.GetUitkeringParam3(p),
                                        s.GetUitkeringParam4(p), s.GetUitkeringParam5(p)};
    for (std::size_t i = 0; i < 5; ++i)
        edParam[i]->setText(params[i]);
}

void TfmInstellingen::ToonPouleUitkering()
{
    const Instellingen &s = m_ctx.instellingen;
    const int p = m_poule;
    edUitkCode->setText(s.GetUitkeringsCode(p));
    cbSerieSoort->setCurrentIndex(s.GetSerieSoort(p));
    rgSerieInlegPer.setItemIndex(s.GetSerieInlegPer(p));
    cbUitkeringsSoort->setCurrentIndex(s.GetUitkeringsSoort(p));
    toonParameters();
    edWaarborg->setText(s.GetWaarborg(p));
    // These two read the boxes for the series and the payout kind, so they must come after both
    // have been set above. Setting the boxes by code fires no activated, and nothing else would
    // bring the labels up to date.
    ZetSerieInlegZichtbaar();
    ZetUitkeringsLabels();
}

void TfmInstellingen::ZetSerieInlegZichtbaar()
{
    // Position 0 is the choice without a series, and the question of a stake per pigeon or per
    // series then falls away. The stored answer is not touched.
    rgSerieInlegPer.box->setVisible(cbSerieSoort->currentIndex() != 0);
}

void TfmInstellingen::ZetUitkeringsLabels()
{
    const InstelPaginas::Uitkeringslabels labels = InstelPaginas::Labels(cbUitkeringsSoort->currentIndex());
    // A negative count means that there are no labels for this position; the texts and fields then
    // stay as they were.
    if (labels.aantalParameters < 0)
        return;
    for (std::size_t i = 0; i < 5; ++i) {
        lbParam[i]->setText(labels.lbParam[i]);
        // With a count of 2, edParam1 and edParam2 are visible and the other three are hidden. A
        // hidden edit keeps its text, and all five labels get their text from the same answer, so
        // an unused one depends on that being empty.
        edParam[i]->setVisible(int(i) < labels.aantalParameters);
    }
    lbOpmerking->setText(labels.lbOpmerking);
}
