/*
 * Shows the collective statement of a flight in a grid over tbVerzamelstaat, a table that the
 * engine m_staat fills. A flight is loaded first, from a code set beforehand or from the flight
 * picker, and the statement is then built for the chosen level. Each rebuild follows the same
 * order: detach the grid, let the engine write the table, and attach the grid again in
 * ZetKolommen. m_geladen holds back rebuilding by the level box and the check box until a flight
 * has been loaded.
 */
#include "overviews/ui/fmverzamelstaat.h"

#include "base/messages.h"
#include "base/pagepainter.h"
#include "base/tablemodel.h"
#include "base/ui/klikveld.h"
#include "base/ui/knoppen.h"
#include "base/ui/sharedprinter.h"
#include "base/ui/tabelraster.h"
#include "base/ui/vormgeving.h"
#include "entry/ui/fminkorflijst.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "frame/ui/statusvoortgang.h"
#include "masterdata/ui/fmvlusel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

TfmVerzamelstaat::TfmVerzamelstaat(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent)
    : StaatDialoog(context, QStringLiteral("fmVerzamelstaat"), QStringLiteral("Verzamelstaat"), parent),
      m_diensten(afdrukdiensten), m_staat(context)
{
    cbNiveau->setMaxVisibleItems(12);
    chkInvliegersWeergeven = new QCheckBox(QStringLiteral("Invliegduiven weergeven"), this);
    chkInvliegersWeergeven->setObjectName(QStringLiteral("chkInvliegersWeergeven"));
    cbVerLijnen = new QCheckBox(QStringLiteral("Lijnen tussen kolommen bij afdrukken"), this);
    cbVerLijnen->setObjectName(QStringLiteral("cbVerLijnen"));
    bbAfdrukken = MaakKnop(this, QStringLiteral("bbAfdrukken"), QStringLiteral("&Afdrukken"));
    voegToe({chkInvliegersWeergeven, cbVerLijnen, bbAfdrukken});
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Vormgeving::RijRaster(DBGrid1);
    m_raster = new TabelRaster(DBGrid1, &context.msg);
    maakAf(DBGrid1);

    connect(cbNiveau, &QComboBox::activated, this, &TfmVerzamelstaat::cbNiveauChange);
    // clicked comes from the user only, so the setChecked in cbNiveauChange does not cause a
    // second rebuild.
    connect(chkInvliegersWeergeven, &QCheckBox::clicked, this, [this]() {
        if (m_geladen)
            MaakVerzamelstaat();
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfmVerzamelstaat::DBGrid1DblClick);
    connect(bbAfdrukken, &QPushButton::clicked, this, &TfmVerzamelstaat::bbAfdrukkenClick);
}

// Defined here, where TfmInkorfLijst is a complete type, as the unique_ptr to it requires. Members
// go before the QObject base deletes its children, so the own list is deleted once although this
// dialog is also its parent.
TfmVerzamelstaat::~TfmVerzamelstaat() = default;

// A list supplied through m_inkorfLijst takes precedence. Otherwise the dialog makes one of its
// own at the first call and reuses it afterwards.
TfmInkorfLijst &TfmVerzamelstaat::fmInkorfLijst()
{
    if (m_inkorfLijst)
        return m_inkorfLijst();
    if (!m_eigenInkorfLijst)
        m_eigenInkorfLijst = std::make_unique<TfmInkorfLijst>(m_ctx, this);
    return *m_eigenInkorfLijst;
}

// Only hands the code to the engine; the loading waits for FormActivate, which sees by this code
// whether a flight still has to be chosen.
void TfmVerzamelstaat::SetVluchtcode(const QString &code)
{
    Probeer(m_ctx.msg, [&]() { m_staat.SetVluchtcode(code); });
}

void TfmVerzamelstaat::done(int result)
{
    // Lets go of the table at every closing, accepted or cancelled, so that a hidden grid does not
    // stay attached to it.
    m_raster->ontkoppel();
    StaatDialoog::done(result);
}

// Starts each showing at the first level with the check box on and enabled. This is done by hand
// because setCurrentIndex does not emit activated, so cbNiveauChange does not run. If loading
// fails, the grid stays detached.
void TfmVerzamelstaat::FormActivate()
{
    repaint();
    m_staat.SetGroep(m_ctx.hoofd.GetGroep());
    Probeer(m_ctx.msg, [this]() {
        cbNiveau->clear();
        cbNiveau->addItems(NiveauNamen(m_ctx.dm));
    });
    cbNiveau->setCurrentIndex(0);
    chkInvliegersWeergeven->setChecked(true);
    chkInvliegersWeergeven->setEnabled(true);
    if (m_staat.GetVluchtcode().isEmpty()) {
        // Until a flight is chosen the grid shows nothing, never the
        // statement of an earlier showing.
        m_raster->ontkoppel();
        // Attaching the emptied table still gives the grid its columns and captions while the
        // flight picker is open.
        if (Probeer(m_ctx.msg, [this]() { m_staat.Leeg(); }))
            ZetKolommen();
        SelecteerVlucht();
        return;
    }
    edVlucht->setText(m_staat.Lossing().Tekst());
    status(QStringLiteral("Laden vlucht..."));
    m_raster->ontkoppel();
    if (!Probeer(m_ctx.msg, [this]() {
            StatusVoortgang voortgang(StatusBar1);
            m_staat.LaadVlucht(&voortgang);
        }))
        return;
    status(QStringLiteral("Laden vlucht gereed"));
    m_geladen = true;
    MaakVerzamelstaat();
}

// Cancelling returns before the grid is detached, so the present statement stays visible. After a
// failed load the grid remains detached and nothing is built.
void TfmVerzamelstaat::SelecteerVlucht()
{
    TfmVluSel &kiezer = fmVluSel();
    if (kiezer.exec() != QDialog::Accepted)
        return;
    repaint();
    m_raster->ontkoppel();
    if (!Probeer(m_ctx.msg, [&]() {
            // The code goes first: LaadVlucht gets none and relies on the one set in the engine.
            m_staat.SetVluchtcode(kiezer.GetVluchtcode());
            edVlucht->setText(GekozenVluchtTekst(kiezer.GetVluchtcode(), kiezer.GetLosplaats(), kiezer.GetLosdatum()));
            status(QStringLiteral("Laden vlucht..."));
            StatusVoortgang voortgang(StatusBar1);
            m_staat.LaadVlucht(&voortgang);
            status(QStringLiteral("Laden vluchtgereed"));
        }))
        return;
    m_geladen = true;
    MaakVerzamelstaat();
}

// Builds from the flight already loaded and does not load it again. The grid is detached because
// the engine rewrites the table beneath it, and it is attached again only when that succeeded.
void TfmVerzamelstaat::MaakVerzamelstaat()
{
    Vormgeving::WachtCursor wacht;
    m_raster->ontkoppel();
    if (Probeer(m_ctx.msg, [this]() {
            // The box counts from 0 and the levels from 1: the first item, index 0, becomes level
            // 1.
            m_staat.MaakVerzamelstaat(cbNiveau->currentIndex() + 1, chkInvliegersWeergeven->isChecked());
        }))
        ZetKolommen();
}

// The three lists run parallel, one entry per column, so a column added to one must be added to
// all at the same position. Five fixed columns come first, which puts P1 at index 5, P2 at index 6
// and so on up to AantalPoules.
void TfmVerzamelstaat::ZetKolommen()
{
    QStringList velden{QStringLiteral("Lidnummer"), QStringLiteral("Naam"), QStringLiteral("Mee"),
                       QStringLiteral("Invliegduiven"), QStringLiteral("Uitslagen")};
    QStringList titels{QStringLiteral("Lidnummer"), QStringLiteral("Naam"), QStringLiteral("Mee"),
                       QStringLiteral("Invl"), QStringLiteral("Uitsl")};
    QList<int> breedtes{55, 130, 25, 25, 25};
    for (int i = 1; i <= Verzamelstaat::AantalPoules; ++i) {
        velden << QStringLiteral("P") + QString::number(i);
        titels << velden.last();
        breedtes << 25;
    }
    Probeer(m_ctx.msg, [&]() {
        m_ctx.dm.tbVerzamelstaat.ensureOpen();
        TableModel *model = m_raster->koppel(m_ctx.dm.tbVerzamelstaat, velden);
        // Never narrower than the caption.
        for (qsizetype k = 0; k < titels.size(); ++k) {
            // The caption is set before the width, because the size hint is measured from it. A
            // column of 25 whose caption needs 31 becomes 31 wide.
            model->setColumnTitle(int(k), titels[k]);
            DBGrid1->setColumnWidth(int(k), qMax(breedtes[k], DBGrid1->horizontalHeader()->sectionSizeHint(int(k))));
        }
    });
}

// The check box can be used only at the first level. Another level switches it off and disables
// it, and returning to the first switches it on again whatever the user had chosen. This must
// precede the rebuild, which reads the box.
void TfmVerzamelstaat::cbNiveauChange()
{
    const bool eerste = cbNiveau->currentIndex() == 0;
    chkInvliegersWeergeven->setChecked(eerste);
    chkInvliegersWeergeven->setEnabled(eerste);
    if (m_geladen)
        MaakVerzamelstaat();
}

// Opens the basketing list at the participant of the clicked row, in groups V, N, Z and S only. A
// detached grid has no model, and then the click is ignored.
void TfmVerzamelstaat::DBGrid1DblClick(const QModelIndex &index)
{
    static const QStringList modi{QStringLiteral("V"), QStringLiteral("N"), QStringLiteral("Z"), QStringLiteral("S")};
    TableModel *model = m_raster->model();
    if (!model || !index.isValid() || !modi.contains(m_ctx.hoofd.GetGroep()))
        return;
    // Moves the table to the clicked row; the member number is read from the table's current
    // record and not from the grid.
    model->setCurrentRow(index.row());
    const QString lidnummer = m_ctx.dm.tbVerzamelstaat.str(QStringLiteral("Lidnummer"));
    // The totals row stands for no participant.
    if (lidnummer.isEmpty() || lidnummer == Verzamelstaat::TotaalLidnummer)
        return;
    TfmInkorfLijst &lijst = fmInkorfLijst();
    lijst.SetStartLidnummer(lidnummer);
    lijst.SetVluchtcode(m_staat.GetVluchtcode());
    lijst.setWindowState(lijst.windowState() | Qt::WindowMaximized);
    // Detached before the list opens, so that the grid does not follow the tables while the list
    // is working.
    m_raster->ontkoppel();
    lijst.exec();
    // The statement from the flight tables as the basketing list left them.
    MaakVerzamelstaat();
    // The rebuild replaced the rows, so the participant is looked up again by number and the grid
    // then follows the table to that row.
    Probeer(m_ctx.msg, [&]() { m_ctx.dm.tbVerzamelstaat.findKey({lidnummer}); });
    m_raster->volg();
}

// The engine does the printing, not the grid. It gets the font size, the column lines and the
// level's caption, while the figures are those of the last statement built.
void TfmVerzamelstaat::bbAfdrukkenClick()
{
    TfmPrinterInstellingen &dlg = m_diensten.printerInstellingen();
    dlg.SetAfdrukSoort(4);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const int exemplaren = dlg.GetAantal();
    if (exemplaren < 1)
        return;
    Verzamelstaat::Afdruk afdruk;
    afdruk.lettergrootte = dlg.GetLetterGrootte();
    afdruk.lijnen = cbVerLijnen->isChecked();
    afdruk.niveauTekst = cbNiveau->currentText();
    const QString vlucht = m_staat.GetVluchtcode();
    // One painter serves all copies, so they end up in the same output. Without a painter nothing
    // is printed.
    std::unique_ptr<PagePainter> painter = m_diensten.printer().open(
        this, vlucht.isEmpty() ? QStringLiteral("verzamelstaat") : QStringLiteral("verzamelstaat-") + vlucht);
    if (!painter)
        return;
    // A copy that the page printer refused (the font does not fit) or that
    // failed stops the copies after it: they would fail the same way.
    Probeer(m_ctx.msg, [&]() {
        for (int i = 0; i < exemplaren; ++i)
            if (!m_staat.DrukVerzamelstaat(*painter, afdruk))
                break;
    });
    m_raster->volg();
}
