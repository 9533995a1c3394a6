/*
 * Finds a member by club and member number while the user types, and leaves the members table on
 * the row reached. What is typed makes the engine search the table, after which the grid follows
 * the table's position; the dialog keeps no selection of its own. The grid is coupled at each
 * showing and uncoupled at each close.
 */
#include "masterdata/ui/fmlidsel.h"

#include "base/messages.h"
#include "base/ui/knoppen.h"
#include "base/ui/tabelraster.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfmLidSel::TfmLidSel(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_engine(context.dm.tbLeden, context.hoofd)
{
    setObjectName(QStringLiteral("fmLidSel"));
    setWindowTitle(QStringLiteral("Zoeken lidnummer"));
    resize(640, 420);

    auto *layout = new QVBoxLayout(this);
    auto *boven = new QHBoxLayout;
    edVernum = new QLineEdit(this);
    edVernum->setObjectName(QStringLiteral("edVernum"));
    edLidnum = new QLineEdit(this);
    edLidnum->setObjectName(QStringLiteral("edLidnum"));
    for (QLineEdit *e : {edVernum, edLidnum}) {
        e->setMaxLength(4);
        e->setFixedWidth(60);
        Vormgeving::BlauwVet(e);
        boven->addWidget(e);
    }
    bbOK = MaakKnop(this, QStringLiteral("bbOK"), QStringLiteral("&OK"));
    // Enter in the boxes or the list takes the member the list lights.
    bbOK->setDefault(true);
    boven->addStretch();
    boven->addWidget(bbOK);
    layout->addLayout(boven);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Vormgeving::RijRaster(DBGrid1);
    layout->addWidget(DBGrid1);
    m_raster = new TabelRaster(DBGrid1, &context.msg);

    edVernum->installEventFilter(this);
    // The club listens to textEdited and the member number to textChanged, so SetVereniging can
    // fill in the club without the registration check, while a member number set by code does
    // start a search.
    connect(edVernum, &QLineEdit::textEdited, this, &TfmLidSel::edVernumChange);
    connect(edLidnum, &QLineEdit::textChanged, this, &TfmLidSel::edLidnumChange);
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
}

TfmLidSel::~TfmLidSel() = default;

void TfmLidSel::SetVereniging(const QString &vernr, const QString &lidnr)
{
    // The club goes in first, since the search at the end reads both boxes.
    edVernum->setText(vernr);
    {
        // Blocked so that the search runs once, through the direct call below, and not a second
        // time through textChanged.
        const QSignalBlocker stil(edLidnum);
        edLidnum->setText(lidnr);
    }
    // Also when the number is the one of the last showing: the caller's
    // filter moved the members table since.
    edLidnumChange();
}

void TfmLidSel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Table &leden = m_ctx.dm.tbLeden;
    leden.ensureOpen();
    m_raster->koppel(leden, {QStringLiteral("Vernr"), QStringLiteral("Lidnr"), QStringLiteral("Naam"),
                             QStringLiteral("Adres"), QStringLiteral("Postcode"), QStringLiteral("Plaats")});
    // With a complete club number of 4 characters only the member is left to choose; a shorter
    // one, or none, starts at the club.
    if (edVernum->text().size() == 4) {
        edLidnum->setFocus();
        // A number the caller put there is replaced by the first digit typed.
        edLidnum->selectAll();
    } else {
        edVernum->setFocus();
    }
}

void TfmLidSel::done(int result)
{
    // OK, a double click and Escape all end in done, so the coupling made in showEvent is undone
    // whichever way the dialog closes.
    m_raster->ontkoppel();
    QDialog::done(result);
}

bool TfmLidSel::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the club field starts a new choice of member.
    if (watched == edVernum && event->type() == QEvent::FocusIn)
        edLidnum->clear();
    return QDialog::eventFilter(watched, event);
}

void TfmLidSel::edVernumChange()
{
    // Only typing gets here (textEdited): a caller's preset is not checked.
    edLidnum->clear();
    const QString vernr = edVernum->text();
    if (!vernr.isEmpty()) {
        // The member box was just cleared, so this search goes by the club alone; one character is
        // enough to move the grid.
        m_engine.ZoekDichtstbij(vernr, edLidnum->text());
        m_raster->volg();
    }
    // Up to three characters only move the grid; the registration check waits for the fourth.
    if (vernr.size() != 4)
        return;
    if (m_engine.IsGeregistreerd(vernr)) {
        edLidnum->setFocus();
    } else {
        m_ctx.msg.showMessage(QStringLiteral("Niet geregistreerd verenigingsnummer"));
        edVernum->clear();
    }
}

void TfmLidSel::edLidnumChange()
{
    // Clearing the box emits textChanged too. Without this return, the clear in edVernumChange
    // would start a search of its own before the one that follows it.
    if (edLidnum->text().isEmpty())
        return;
    m_engine.ZoekDichtstbij(edVernum->text(), edLidnum->text());
    m_raster->volg();
}
