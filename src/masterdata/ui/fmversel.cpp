/*
 * Offers the club numbers in tbVerSel, where the table's current row is itself the choice. Typing
 * a number moves that row through the engine, after which the raster is told to follow. OK and a
 * double click just accept, and GetVernum reads the row afterwards. The raster is bound to the
 * table at each showing and released again in done().
 */
#include "masterdata/ui/fmversel.h"

#include "base/ui/knoppen.h"
#include "base/ui/tabelraster.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfmVerSel::TfmVerSel(AppContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint),
      m_ctx(context), m_engine(context.dm)
{
    setObjectName(QStringLiteral("fmVerSel"));
    setWindowTitle(QStringLiteral("Vereniging"));
    resize(180, 360);

    auto *layout = new QVBoxLayout(this);
    auto *boven = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Vernr"), this);
    edVernum = new QLineEdit(this);
    edVernum->setObjectName(QStringLiteral("edVernum"));
    edVernum->setMaxLength(4);
    edVernum->setFixedWidth(60);
    Vormgeving::BlauwVet(edVernum);
    label->setBuddy(edVernum);
    boven->addWidget(label);
    boven->addWidget(edVernum);
    boven->addStretch();
    layout->addLayout(boven);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Vormgeving::RijRaster(DBGrid1);
    layout->addWidget(DBGrid1);
    m_raster = new TabelRaster(DBGrid1, &context.msg);

    BitBtn1 = MaakKnop(this, QStringLiteral("BitBtn1"), QStringLiteral("&OK"));
    layout->addWidget(BitBtn1);

    connect(edVernum, &QLineEdit::textChanged, this, &TfmVerSel::edVernumChange);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
}

TfmVerSel::~TfmVerSel() = default;

void TfmVerSel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    {
        // The clear raises no textChanged, so a new showing starts without a search.
        const QSignalBlocker blocker(edVernum);
        edVernum->clear();
    }
    // MaakTabel also opens the table it makes, so both branches leave it open for the raster to
    // bind to.
    Table &t = m_ctx.dm.tbVerSel;
    if (!t.exists())
        m_engine.MaakTabel(); // nobody filled it: nothing to offer
    else
        t.ensureOpen();
    m_raster->koppel(t, {QStringLiteral("Vernum")});
    edVernum->setFocus();
}

// Accepting and Escape both end here. The table is not closed, because GetVernum still has to read
// its row.
void TfmVerSel::done(int result)
{
    m_raster->ontkoppel();
    QDialog::done(result);
}

void TfmVerSel::edVernumChange()
{
    // An emptied box leaves the table on the row found last, which OK would then return.
    if (edVernum->text().isEmpty())
        return;
    m_engine.ZoekDichtstbij(edVernum->text());
    m_raster->volg();
}
