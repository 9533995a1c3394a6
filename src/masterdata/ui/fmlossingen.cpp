/*
 * Shows the releases in a grid and starts the work on them: adding, editing, deleting, importing
 * and copying. For adding and editing the order is fixed: the engine prepares the row, the mode is
 * set, the form runs on that row and the grid is reloaded. The reload is needed because engine and
 * form change the table without going through the grid.
 */
#include "masterdata/ui/fmlossingen.h"

#include "base/messages.h"
#include "base/ui/knoppen.h"
#include "base/ui/tabelraster.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "masterdata/ui/fmlossingond.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfmLossingen::TfmLossingen(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_beheer(context.dm, context.msg)
{
    setObjectName(QStringLiteral("fmLossingen"));
    setWindowTitle(QStringLiteral("Lossingen"));
    auto *layout = new QVBoxLayout(this);
    auto *balk = new QMenuBar(this);
    QMenu *bestand = balk->addMenu(QStringLiteral("&Bestand"));
    mnImporterenUDP = bestand->addAction(QStringLiteral("&Lossingsgegevens importeren uit UDP"));
    mnImporterenUDP->setObjectName(QStringLiteral("mnImporterenUDP"));
    bestand->addSeparator();
    mnCopieerVlucht = bestand->addAction(QStringLiteral("&Copieer vlucht naar andere vluchtcode"));
    mnCopieerVlucht->setObjectName(QStringLiteral("mnCopieerVlucht"));
    bestand->addSeparator();
    mnAfsluiten = bestand->addAction(QStringLiteral("&Afsluiten"));
    mnAfsluiten->setObjectName(QStringLiteral("mnAfsluiten"));
    layout->setMenuBar(balk);

    auto *knoppen = new QHBoxLayout;
    bbToevoegen = MaakKnop(this, QStringLiteral("bbToevoegen"), QStringLiteral("&Toevoegen"));
    bbVerwijderen = MaakKnop(this, QStringLiteral("bbVerwijderen"), QStringLiteral("&Verwijderen"));
    bbBewerken = MaakKnop(this, QStringLiteral("bbBewerken"), QStringLiteral("Be&werken"));
    for (QPushButton *k : {bbToevoegen, bbVerwijderen, bbBewerken})
        knoppen->addWidget(k);
    knoppen->addStretch();
    layout->addLayout(knoppen);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Vormgeving::RijRaster(DBGrid1);
    m_raster = new TabelRaster(DBGrid1, &context.msg);
    layout->addWidget(DBGrid1);
    resize(420, 480);

    // One form, owned by this dialog, serves both adding and editing; the mode set before exec
    // tells them apart.
    fmLossingOnd = new TfmLossingOnd(context, this);

    connect(bbToevoegen, &QPushButton::clicked, this, &TfmLossingen::bbToevoegenClick);
    connect(bbBewerken, &QPushButton::clicked, this, &TfmLossingen::bbBewerkenClick);
    // The index of the clicked row is dropped. The handler works on the current row of the table,
    // so it relies on the grid having moved the table to the row clicked.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TfmLossingen::bbBewerkenClick);
    connect(bbVerwijderen, &QPushButton::clicked, this, &TfmLossingen::bbVerwijderenClick);
    connect(mnImporterenUDP, &QAction::triggered, this, &TfmLossingen::mnImporterenUDPClick);
    connect(mnCopieerVlucht, &QAction::triggered, this, &TfmLossingen::mnCopieerVluchtClick);
    connect(mnAfsluiten, &QAction::triggered, this, &QDialog::close);
}

void TfmLossingen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Table &t = m_ctx.dm.tbLossingen;
    // If the table cannot be opened the dialog is still shown, but the coupling is skipped.
    if (Probeer(m_ctx.msg, [&t]() { t.ensureOpen(); }))
        m_raster->koppel(t, {QStringLiteral("Vluchtcode"), QStringLiteral("Losplaats"), QStringLiteral("Losdatum")});
}

void TfmLossingen::bbToevoegenClick()
{
    // The engine, and not the form, starts the new row. If that fails the form is not shown and
    // the grid stays as it was.
    if (!Probeer(m_ctx.msg, [this]() { m_beheer.Toevoegen(); }))
        return;
    fmLossingOnd->SetModus(0);
    fmLossingOnd->exec();
    m_raster->herlaad();
}

void TfmLossingen::bbBewerkenClick()
{
    // Nothing to edit in an empty list.
    if (!m_ctx.dm.tbLossingen.isOpen() || !m_ctx.dm.tbLossingen.hasRow())
        return;
    // The form opens only when this preparation succeeded; otherwise nothing has changed that
    // needs a reload.
    if (!Probeer(m_ctx.msg, [this]() { m_beheer.BereidBewerkenVoor(); }))
        return;
    fmLossingOnd->SetModus(1);
    fmLossingOnd->exec();
    m_raster->herlaad();
}

void TfmLossingen::bbVerwijderenClick()
{
    Probeer(m_ctx.msg, [&]() { m_beheer.Verwijder(); });
    // Runs after a failed delete as well, so that the grid shows what the table holds.
    m_raster->herlaad();
}

void TfmLossingen::mnImporterenUDPClick()
{
    // The names offered begin with W or D, in capitals and small letters, because matching can be
    // case-sensitive. The chooser gets its start folder from the settings.
    const QString bestand = m_ctx.bestanden.Kies(
        this, {.doel = Bestandsdoel::LossingImport,
               .titel = QStringLiteral("Lossingsgegevens importeren uit UDP"),
               .map = m_ctx.instellingen.edTramonDir,
               .filter = QStringLiteral("UDP (W*.UDP D*.UDP w*.udp d*.udp W*.udp D*.udp)")});
    // The 0 selects the variant of the import that belongs to this menu.
    if (!bestand.isEmpty())
        Probeer(m_ctx.msg, [&] { m_beheer.ImporteerLossing(bestand, 0); });
    // Stands outside the if, so it also runs when no file was chosen or the import failed.
    m_ctx.hoofd.HerstelWerkmap();
    m_raster->herlaad();
}

void TfmLossingen::mnCopieerVluchtClick()
{
    // The copying is supplied through setKopieerVlucht. Calling an empty std::function throws
    // std::bad_function_call, so as long as none is set the user gets a message and nothing is
    // copied.
    if (!m_kopieer) {
        ToonNogNiet(m_ctx.msg, QStringLiteral("Het kopiëren van een vlucht naar een andere vluchtcode"));
        return;
    }
    const Table &t = m_ctx.dm.tbLossingen;
    // Without an open table or a current row the code handed over is empty, so a function given to
    // setKopieerVlucht has to cope with an empty string.
    m_kopieer(t.isOpen() && t.hasRow() ? t.str(QStringLiteral("Vluchtcode")) : QString());
    m_raster->herlaad();
}
