#include "results/ui/fmuitslag.h"
#include "results/ui/krantuitslag.h"

#include "base/filenames.h"
#include "base/messages.h"
#include "base/pagepainter.h"
#include "base/tablemodel.h"
#include "base/ui/knoppen.h"
#include "base/ui/sharedprinter.h"
#include "base/ui/tabelraster.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmafdrukscherm.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "masterdata/ui/fmvlusel.h"
#include "results/extrtkst.h"
#include "results/hoklijstcontrole.h"
#include "results/teletekst.h"
#include "results/ui/fmextratekst.h"
#include "results/uitslaglijst.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPlainTextEdit *tekstvak(QWidget *parent, const QString &naam)
{
    auto *vak = new QPlainTextEdit(parent);
    vak->setObjectName(naam);
    vak->setReadOnly(true);
    vak->setLineWrapMode(QPlainTextEdit::NoWrap);
    vak->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vak->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    vak->setFont(courier);
    return vak;
}

QWidget *tabblad(QWidget *inhoud, QWidget *extra = nullptr)
{
    auto *blad = new QWidget;
    auto *layout = new QVBoxLayout(blad);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inhoud);
    if (extra)
        layout->addWidget(extra);
    return blad;
}

} // namespace

TfmUitslag::TfmUitslag(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_diensten(afdrukdiensten), m_berekening(context), m_meldingslijst(context.dm)
{
    setObjectName(QStringLiteral("fmUitslag"));
    setWindowTitle(QStringLiteral("Uitslag"));
    resize(1000, 650);

    auto *vluchtLabel = new QLabel(QStringLiteral("Vlucht"), this);
    edVlucht = new QLineEdit(this);
    edVlucht->setObjectName(QStringLiteral("edVlucht"));
    edVlucht->setReadOnly(true);
    edVlucht->setMinimumWidth(300);
    Vormgeving::Vet(edVlucht, "red");
    bbSelecteerVlucht = MaakKnop(this, QStringLiteral("bbSelecteerVlucht"), QString());
    bbSelecteerVlucht->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    bbSelecteerVlucht->setToolTip(QStringLiteral("Selecteer vlucht"));
    GeefToets(bbSelecteerVlucht, Qt::Key_V);
    bbAfdrukken = MaakKnop(this, QStringLiteral("bbAfdrukken"), QStringLiteral("&Afdrukken"));
    auto *deelnemersLabel = new QLabel(QStringLiteral("Deelnemers"), this);
    edAantalDeelnemers = new QLineEdit(this);
    edAantalDeelnemers->setObjectName(QStringLiteral("edAantalDeelnemers"));
    edAantalDeelnemers->setReadOnly(true);
    edAantalDeelnemers->setMaximumWidth(70);
    Vormgeving::BlauwVet(edAantalDeelnemers);
    auto *duivenLabel = new QLabel(QStringLiteral("Duiven"), this);
    edAantalDuiven = new QLineEdit(this);
    edAantalDuiven->setObjectName(QStringLiteral("edAantalDuiven"));
    edAantalDuiven->setReadOnly(true);
    edAantalDuiven->setMaximumWidth(70);
    Vormgeving::BlauwVet(edAantalDuiven);

    bbKranteUitslag = MaakKnop(this, QStringLiteral("bbKranteUitslag"), QStringLiteral("&Krant uitslag"));
    bbKranteUitslag->setToolTip(QStringLiteral("Uitslag in krant formaat"));
    bbExtraTekst = MaakKnop(this, QStringLiteral("bbExtraTekst"), QStringLiteral("&Extra tekst"));
    bbExtraTekst->setToolTip(QStringLiteral("Extra tekst onder uitslag"));
    chkExtraTekstAfdrukken = new QCheckBox(QStringLiteral("Extra tekst afdrukken onder uitslag"), this);
    chkExtraTekstAfdrukken->setObjectName(QStringLiteral("chkExtraTekstAfdrukken"));
    chkExtraTekstAfdrukken->setChecked(true);
    bbTeletekst = MaakKnop(this, QStringLiteral("bbTeletekst"), QStringLiteral("&Teletekst uitslag"));
    bbHoklijstControle = MaakKnop(this, QStringLiteral("bbHoklijstControle"), QStringLiteral("&Hoklijst controle"));
    bbMeldingslijst = MaakKnop(this, QStringLiteral("bbMeldingslijst"), QStringLiteral("&Meldingslijst"));
    auto *meldingenVoor = new QWidget(this);
    auto *meldingenLayout = new QHBoxLayout(meldingenVoor);
    meldingenLayout->setContentsMargins(0, 0, 0, 0);
    meldingenLayout->addWidget(new QLabel(QStringLiteral("Meldingslijst voor"), meldingenVoor));
    rgMeldingenVoor = new QButtonGroup(this);
    rgMeldingenVoor->setObjectName(QStringLiteral("rgMeldingenVoor"));
    int item = 0;
    for (const char *tekst : {"Allen", "Afdeling", "Sector", "Rayon"}) {
        auto *knop = new QRadioButton(QString::fromLatin1(tekst), meldingenVoor);
        rgMeldingenVoor->addButton(knop, item++);
        meldingenLayout->addWidget(knop);
    }
    edAfdelSectorNr = new QLineEdit(this);
    edAfdelSectorNr->setObjectName(QStringLiteral("edAfdelSectorNr"));
    edAfdelSectorNr->setMaxLength(2);
    edAfdelSectorNr->setMaximumWidth(40);
    // The number is written back padded ("05"): a new one typed over it.
    Vormgeving::VolVervangen(edAfdelSectorNr);
    meldingenLayout->addWidget(edAfdelSectorNr);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Vormgeving::RijRaster(DBGrid1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    tbUitslag = tabblad(DBGrid1, StatusBar1);
    tbUitslag->setObjectName(QStringLiteral("tbUitslag"));
    RichEdit1 = tekstvak(this, QStringLiteral("RichEdit1"));
    tbFouten = tabblad(RichEdit1);
    tbFouten->setObjectName(QStringLiteral("tbFouten"));
    richedPrijsverdeling = tekstvak(this, QStringLiteral("richedPrijsverdeling"));
    richedSeries = tekstvak(this, QStringLiteral("richedSeries"));
    richedBetaalstaat = tekstvak(this, QStringLiteral("richedBetaalstaat"));
    tbPrijsverdeling = tabblad(richedPrijsverdeling);
    tbSeries = tabblad(richedSeries);
    tbBetaalstaat = tabblad(richedBetaalstaat);
    PageControl1->addTab(tbUitslag, QStringLiteral("&Uitslag"));
    PageControl1->addTab(tbFouten, QStringLiteral("&Foutenrapportage"));
    PageControl1->addTab(tbPrijsverdeling, QStringLiteral("&Prijsverdeling"));
    PageControl1->addTab(tbSeries, QStringLiteral("&Series"));
    PageControl1->addTab(tbBetaalstaat, QStringLiteral("&Betaalstaat"));
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 110px; }"));

    auto *boven = new QHBoxLayout;
    boven->addWidget(vluchtLabel);
    boven->addWidget(edVlucht);
    boven->addWidget(bbSelecteerVlucht);
    boven->addWidget(bbAfdrukken);
    boven->addSpacing(20);
    boven->addWidget(deelnemersLabel);
    boven->addWidget(edAantalDeelnemers);
    boven->addWidget(duivenLabel);
    boven->addWidget(edAantalDuiven);
    boven->addStretch();
    auto *knoppen = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{bbKranteUitslag, bbExtraTekst, chkExtraTekstAfdrukken,
                                                       bbTeletekst, bbHoklijstControle, bbMeldingslijst, meldingenVoor})
        knoppen->addWidget(w);
    knoppen->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boven);
    layout->addLayout(knoppen);
    layout->addWidget(PageControl1, 1);

    m_raster = new TabelRaster(DBGrid1, &m_ctx.msg);
    m_berekening.SetVoortgang(this);

    connect(bbSelecteerVlucht, &QPushButton::clicked, this, &TfmUitslag::SelecteerVlucht);
    // A click on the flight box chooses another flight, as the button does.
    edVlucht->installEventFilter(this);
    connect(bbAfdrukken, &QPushButton::clicked, this, &TfmUitslag::bbAfdrukkenClick);
    connect(bbExtraTekst, &QPushButton::clicked, this, &TfmUitslag::bbExtraTekstClick);
    connect(bbKranteUitslag, &QPushButton::clicked, this, &TfmUitslag::bbKranteUitslagClick);
    connect(bbTeletekst, &QPushButton::clicked, this, &TfmUitslag::bbTeletekstClick);
    connect(bbMeldingslijst, &QPushButton::clicked, this, &TfmUitslag::bbMeldingslijstClick);
    connect(bbHoklijstControle, &QPushButton::clicked, this, &TfmUitslag::bbHoklijstControleClick);
    connect(rgMeldingenVoor, &QButtonGroup::idClicked, this, &TfmUitslag::rgMeldingenVoorClick);
}

TfmUitslag::~TfmUitslag()
{
    m_berekening.SetVoortgang(nullptr);
}

QString TfmUitslag::LijstNaam(const QString &soort) const
{
    const QString vlucht = m_berekening.GetVluchtcode();
    return vlucht.isEmpty() ? soort : soort + QLatin1Char('-') + vlucht;
}

void TfmUitslag::bbKranteUitslagClick()
{
    if (!uitslagTeDrukken())
        return;
    // The list walks the result table; the grid reads it again afterwards.
    m_raster->ontkoppel();
    ToonKrantUitslag(m_ctx, m_diensten, *this);
    bindRaster();
}

void TfmUitslag::bbTeletekstClick()
{
    if (!uitslagTeDrukken())
        return;
    QStringList regels;
    m_raster->ontkoppel();
    const bool gelukt = Probeer(
        m_ctx.msg, [&]() { regels = MaakTeletekstUitslag(m_ctx.dm, UitslagLijst::Kop(m_ctx, m_berekening)); });
    if (m_ctx.dm.tbUitslag.isOpen())
        bindRaster();
    if (!gelukt)
        return;
    m_diensten.afdrukScherm().SetKopRegels(0);
    ToonInAfdrukScherm(m_diensten, regels, QStringLiteral("Teletekst uitslag"), QStringLiteral("Teletekst_uitslag"),
                       LijstNaam(QStringLiteral("teletekst")));
}

void TfmUitslag::bbMeldingslijstClick()
{
    if (!uitslagTeDrukken())
        return;
    const int keuze = rgMeldingenVoor->checkedId();
    const MeldingenVoor voor = keuze > 0 ? MeldingenVoor(keuze) : MeldingenVoor::Allen;
    QString nummer;
    if (voor != MeldingenVoor::Allen) {
        nummer = Meldingslijst::Nummer(edAfdelSectorNr->text());
        edAfdelSectorNr->setText(nummer);
    }
    const QDir programmamap(m_ctx.hoofd.GetProgrammamap());
    const QString vlucht = m_berekening.GetVluchtcode();
    QStringList regels;
    m_raster->ontkoppel();
    const bool gelukt = Probeer(m_ctx.msg, [&]() {
        const QString extraTekst = chkExtraTekstAfdrukken->isChecked() && !vlucht.isEmpty()
                                       ? ExtraTekst::Pad(programmamap.filePath(m_berekening.GetDatamap()), vlucht)
                                       : QString();
        // The counts as the window shows them.
        UitslagLijstInvoer kop = UitslagLijst::Kop(m_ctx, m_berekening);
        kop.aantalDeelnemers = edAantalDeelnemers->text();
        kop.aantalDuiven = edAantalDuiven->text();
        regels = m_meldingslijst.Maak(kop, m_ctx.instellingen.rgMeldingslijstLayout, voor, nummer,
                                      programmamap.filePath(FileNames::DataFolder), extraTekst);
    });
    if (m_ctx.dm.tbUitslag.isOpen())
        bindRaster();
    if (!gelukt)
        return;
    m_diensten.afdrukScherm().SetKopRegels(2);
    ToonInAfdrukScherm(m_diensten, regels, QStringLiteral("Meldingslijst"), QStringLiteral("Meldingslijst"),
                       LijstNaam(QStringLiteral("meldingslijst")));
}

void TfmUitslag::ControleerHoklijst()
{
    QStringList regels;
    if (!Probeer(m_ctx.msg, [&]() { regels = HoklijstRapport(m_ctx.dm, m_ctx.hoofd.GetProgrammamap()); }))
        return;
    RichEdit1->setPlainText(regels.join(QLatin1Char('\n')));
    PageControl1->setCurrentWidget(tbFouten);
}

void TfmUitslag::rgMeldingenVoorClick(int item)
{
    edAfdelSectorNr->setVisible(item != 0);
    if (item != 0) {
        edAfdelSectorNr->setFocus();
        edAfdelSectorNr->selectAll();
    }
}

void TfmUitslag::FormShow()
{
    if (rgMeldingenVoor->checkedId() < 0)
        rgMeldingenVoor->button(0)->setChecked(true);
    edAfdelSectorNr->setVisible(rgMeldingenVoor->checkedId() != 0);
}

void TfmUitslag::FormClose()
{
    // A walk over the flight tables may have left their display off.
    for (DataSource *bron : {&m_ctx.dm.dsUDP1, &m_ctx.dm.dsUDP2, &m_ctx.dm.dsUDP3, &m_ctx.dm.dsUDP4})
        bron->setEnabled(true);
}

void TfmUitslag::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TfmUitslag::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
        m_berekend = false;
        // Once the window stands on the screen: its activation computes.
        QTimer::singleShot(0, this, &TfmUitslag::FormActivate);
    }
}

void TfmUitslag::status(const QString &tekst)
{
    StatusBar1->showMessage(tekst);
    StatusBar1->repaint();
}

void TfmUitslag::FormActivate()
{
    m_raster->ontkoppel();
    m_berekening.InitUitslagModule();
    const bool poules = m_berekening.HeeftPoules();
    for (QWidget *blad : {tbPrijsverdeling, tbSeries, tbBetaalstaat})
        PageControl1->setTabVisible(PageControl1->indexOf(blad), poules);
    // The result table is empty now: nothing of the last showing may stay
    // beside it, to be read or printed as if it were this flight's.
    toonGeenUitslag();
    if (m_berekening.GetVluchtcode().isEmpty())
        SelecteerVlucht();
    else
        HerberekenUitslag();
    m_berekend = true;
}

void TfmUitslag::SelecteerVlucht()
{
    if (!m_vluSel)
        m_vluSel = new TfmVluSel(m_ctx, this);
    // The result shown goes only once another flight is chosen: a choice
    // given up leaves the window, and all it prints, as it was.
    if (m_vluSel->exec() != QDialog::Accepted)
        return;
    m_raster->ontkoppel();
    m_berekening.InitUitslagModule();
    m_berekening.SetVluchtcode(m_vluSel->GetVluchtcode());
    HerberekenUitslag();
}

void TfmUitslag::HerberekenUitslag()
{
    m_raster->ontkoppel();
    // What the computation says while it runs ("Geen gegevens voor
    // berekening") is about the new flight: the counts of the last are gone.
    edAantalDeelnemers->clear();
    edAantalDuiven->clear();
    Probeer(m_ctx.msg, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        m_berekening.HerberekenUitslag();
    });
    // A computation that stopped shows what it did, its report first.
    toonUitkomst();
}

void TfmUitslag::bindRaster()
{
    const QStringList kolommen{
        QStringLiteral("Plaatscijfer"), QStringLiteral("Naam"),         QStringLiteral("Plaats"),
        QStringLiteral("Afstand"),      QStringLiteral("Mee"),          QStringLiteral("Getekende"),
        QStringLiteral("Ringnummer"),   QStringLiteral("Geslacht"),     QStringLiteral("Tijd"),
        QStringLiteral("NFSnelheid"),   QStringLiteral("Punten"),       QStringLiteral("Bedrag"),
        QStringLiteral("Poules"),       QStringLiteral("Inkorfcentrum")};
    Table &uitslag = m_ctx.dm.tbUitslag;
    uitslag.first();
    TableModel *model = m_raster->koppel(uitslag, kolommen);
    const struct
    {
        const char *titel;
        int breedte;
    } kolom[] = {{"Plc", 23},   {nullptr, 140}, {nullptr, 140}, {nullptr, 56}, {"AD", 23},
                 {"Get", 23},   {nullptr, 0},   {"V", 10},      {nullptr, 56}, {"Snelheid", 0},
                 {nullptr, 49}, {nullptr, 49},  {nullptr, 200}, {"Inko", 0}};
    // The old grid counted narrower pixels; the widths keep their proportions.
    for (int i = 0; i < int(std::size(kolom)); ++i) {
        if (kolom[i].titel)
            model->setColumnTitle(i, QString::fromLatin1(kolom[i].titel));
        if (kolom[i].breedte > 0)
            DBGrid1->setColumnWidth(i, kolom[i].breedte * 3 / 2);
    }
    m_ctx.dm.dsUitslag.setEnabled(true);
}

void TfmUitslag::toonGeenUitslag()
{
    for (QLineEdit *vak : {edVlucht, edAantalDeelnemers, edAantalDuiven})
        vak->clear();
    for (QPlainTextEdit *vak : {RichEdit1, richedPrijsverdeling, richedSeries, richedBetaalstaat})
        vak->clear();
}

void TfmUitslag::toonUitkomst()
{
    edVlucht->setText(m_berekening.GetVluchtTekst());
    edAantalDeelnemers->setText(QString::number(m_berekening.GetAantalDeelnemers()));
    edAantalDuiven->setText(QString::number(m_berekening.GetAantalDuiven()));
    RichEdit1->setPlainText(m_berekening.GetFoutrapport().join(QLatin1Char('\n')));
    richedPrijsverdeling->setPlainText(m_berekening.GetPrijsverdelingRegels().join(QLatin1Char('\n')));
    richedSeries->setPlainText(m_berekening.GetSerieRegels().join(QLatin1Char('\n')));
    richedBetaalstaat->setPlainText(m_berekening.GetBetaalstaatRegels().join(QLatin1Char('\n')));
    if (m_ctx.dm.tbUitslag.isOpen())
        bindRaster();
    PageControl1->setCurrentWidget(m_berekening.IsFoutenTabActief() ? tbFouten : tbUitslag);
}

// ----- printing and saving ------------------------------------------------------------------

QStringList TfmUitslag::tekstVan(const QPlainTextEdit *vak) const
{
    const QString tekst = vak->toPlainText();
    return tekst.isEmpty() ? QStringList() : tekst.split(QLatin1Char('\n'));
}

QPlainTextEdit *TfmUitslag::tekstvakOp(const QWidget *blad) const
{
    if (blad == tbFouten)
        return RichEdit1;
    if (blad == tbPrijsverdeling)
        return richedPrijsverdeling;
    if (blad == tbSeries)
        return richedSeries;
    if (blad == tbBetaalstaat)
        return richedBetaalstaat;
    return nullptr;
}

bool TfmUitslag::uitslagTeDrukken()
{
    Table &uitslag = m_ctx.dm.tbUitslag;
    bool regels = false;
    if (!Probeer(m_ctx.msg, [&]() { regels = uitslag.isOpen() && !uitslag.isEmpty(); }))
        return false;
    if (!regels) {
        const QString vlucht = m_berekening.GetVluchtcode();
        m_ctx.msg.showMessage(vlucht.isEmpty()
                                  ? QStringLiteral("Er is geen vlucht berekend: er is niets af te drukken.")
                                  : QStringLiteral("De uitslag van vlucht %1 heeft geen regels: er is niets af te "
                                                   "drukken.")
                                        .arg(vlucht));
    }
    return regels;
}

bool TfmUitslag::tabbladTeDrukken(QWidget *blad)
{
    if (blad == tbUitslag)
        return uitslagTeDrukken();
    const QPlainTextEdit *vak = tekstvakOp(blad);
    if (vak && !vak->toPlainText().isEmpty() && !alleenKoppen(blad))
        return true;
    m_ctx.msg.showMessage(QStringLiteral("Het tabblad \"%1\" is leeg: er is niets af te drukken.")
                              .arg(PageControl1->tabText(PageControl1->indexOf(blad)).remove(QLatin1Char('&'))));
    return false;
}

bool TfmUitslag::alleenKoppen(const QWidget *blad) const
{
    // A tab holds the list of the last computation, or nothing once a new
    // showing emptied it; an empty tab is refused before this is asked, so
    // what the computation says is about the list in view.
    if (blad == tbPrijsverdeling)
        return !m_berekening.HeeftPrijsverdelingRegels();
    if (blad == tbSeries)
        return !m_berekening.HeeftSerieRegels();
    if (blad == tbBetaalstaat)
        return !m_berekening.HeeftBetaalstaatRegels();
    return false;
}

void TfmUitslag::bbAfdrukkenClick()
{
    QWidget *blad = PageControl1->currentWidget();
    // Said before the printer is chosen: a list of headings alone is none.
    if (!tabbladTeDrukken(blad))
        return;
    TfmPrinterInstellingen &dlg = m_diensten.printerInstellingen();
    dlg.SetAfdrukSoort(1);
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (dlg.IsNaarBestand()) {
        if (blad == tbUitslag)
            UitslagNaarBestand();
        else
            slaOp(tekstVan(tekstvakOp(blad)));
        return;
    }
    const int exemplaren = dlg.GetAantal();
    const QString titel = QStringLiteral("Tordel verenigingsprogramma");
    if (blad == tbUitslag)
        DrukUitslag(exemplaren);
    else if (blad == tbFouten)
        m_diensten.DrukTekst(this, LijstNaam(QStringLiteral("foutenrapportage")), tekstVan(RichEdit1), 0,
                             QStringLiteral("Foutenrapportage"), exemplaren);
    else if (blad == tbPrijsverdeling)
        m_diensten.DrukTekst(this, LijstNaam(QStringLiteral("prijsverdeling")), tekstVan(richedPrijsverdeling), 5,
                             titel, exemplaren, false, 55);
    else if (blad == tbSeries)
        m_diensten.DrukTekst(this, LijstNaam(QStringLiteral("series")), tekstVan(richedSeries), 3, titel, exemplaren,
                             true, 30);
    else if (blad == tbBetaalstaat)
        m_diensten.DrukTekst(this, LijstNaam(QStringLiteral("betaalstaat")), tekstVan(richedBetaalstaat), 4, titel,
                             exemplaren, true, 30);
}

void TfmUitslag::DrukUitslag(int exemplaren)
{
    if (exemplaren < 1)
        return;
    UitslagLijstInvoer lijst;
    if (!Probeer(m_ctx.msg,
                 [&]() { lijst = UitslagLijst::Verzamel(m_ctx, m_berekening, chkExtraTekstAfdrukken->isChecked()); }))
        return;
    m_raster->herlaad();
    std::unique_ptr<PagePainter> painter = m_diensten.printer().open(this, LijstNaam(QStringLiteral("uitslag")));
    if (!painter)
        return;
    // A copy that the page printer refused (the font does not fit) or that
    // failed stops the copies after it: they would fail the same way.
    for (int i = 0; i < exemplaren; ++i)
        if (!UitslagLijst::Druk(*painter, m_ctx.msg, lijst))
            break;
}

void TfmUitslag::UitslagNaarBestand()
{
    QStringList regels;
    if (!Probeer(m_ctx.msg, [&]() {
            regels = UitslagLijst::Tekstbestand(
                UitslagLijst::Verzamel(m_ctx, m_berekening, chkExtraTekstAfdrukken->isChecked()));
        }))
        return;
    m_raster->herlaad();
    slaOp(regels);
}

void TfmUitslag::slaOp(const QStringList &regels)
{
    m_diensten.BewaarTekstAls(this, regels);
    m_ctx.hoofd.HerstelWerkmap();
}

// ----- the extra text --------------------------------------------------------------------------

TfmExtraTekst &TfmUitslag::fmExtraTekst()
{
    if (!m_extraTekst)
        m_extraTekst = new TfmExtraTekst(m_ctx.msg, this);
    return *m_extraTekst;
}

void TfmUitslag::bbExtraTekstClick()
{
    // Without a flight the text would belong to none.
    if (m_berekening.GetVluchtcode().isEmpty()) {
        m_ctx.msg.showMessage(QStringLiteral("Er is geen vlucht geselecteerd!!"));
        return;
    }
    const QString map = QDir(m_ctx.hoofd.GetProgrammamap()).filePath(m_berekening.GetDatamap());
    QString pad;
    if (!Probeer(m_ctx.msg, [&]() { pad = ExtraTekst::Pad(map, m_berekening.GetVluchtcode()); }))
        return;
    TfmExtraTekst &editor = fmExtraTekst();
    editor.LaadTekstBestand(pad);
    editor.exec();
}

bool TfmUitslag::eventFilter(QObject *object, QEvent *event)
{
    if (object == edVlucht && event->type() == QEvent::MouseButtonPress) {
        QTimer::singleShot(0, this, &TfmUitslag::SelecteerVlucht);
        return false;
    }
    return QDialog::eventFilter(object, event);
}
