/*
 * Shows the old club and member number of the member and takes a new pair, which the engine checks
 * and applies. Each showing refills the four boxes from the engine; a click on the club box opens
 * the club picker when the engine allows a choice, and otherwise the box keeps the engine's fixed
 * value. The focus walks along as the boxes fill up, from club to member number to OK. A refused
 * pair leaves the dialog open for another try.
 */
#include "masterdata/ui/fmlidnummerwijzigingen.h"

#include "base/messages.h"
#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "masterdata/ui/fmversel.h"
#include "masterdata/ui/verenigingskeuze.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmLidnummerWijzigingen::TfmLidnummerWijzigingen(AppContext &context, TfmVerSel &verSel, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_verSel(verSel), m_engine(context.dm.tbLeden, context.hoofd)
{
    setObjectName(QStringLiteral("fmLidnummerWijzigingen"));
    setWindowTitle(QStringLiteral("Lidnummer wijzigingen"));

    auto veld = [this](const char *naam) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(naam));
        e->setMaxLength(4);
        e->setFixedWidth(60);
        Vormgeving::BlauwVet(e);
        return e;
    };
    edVernrOud = veld("edVernrOud");
    edLidnrOud = veld("edLidnrOud");
    edVernrNieuw = veld("edVernrNieuw");
    edLidnrNieuw = veld("edLidnrNieuw");
    for (QLineEdit *e : {edVernrOud, edLidnrOud}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        Vormgeving::Grijs(e, true);
    }
    // Not typed into: filled from the club picker, or fixed.
    edVernrNieuw->setReadOnly(true);
    // ClickFocus keeps Tab from stopping here, while a mouse click can still put the focus in the
    // box.
    edVernrNieuw->setFocusPolicy(Qt::ClickFocus);
    edVernrNieuw->installEventFilter(this);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Oude lidnummer"), this), 0, 0);
    grid->addWidget(edVernrOud, 0, 1);
    grid->addWidget(edLidnrOud, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Wijzigen in"), this), 1, 0);
    grid->addWidget(edVernrNieuw, 1, 1);
    grid->addWidget(edLidnrNieuw, 1, 2);

    bbOK = MaakKnop(this, QStringLiteral("bbOK"), QStringLiteral("&OK"));
    bbOK->setDefault(true);
    auto *knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(bbOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(knoppen);

    connect(edVernrNieuw, &QLineEdit::textChanged, this, [this]() { edLidnrNieuw->setFocus(); });
    connect(edLidnrNieuw, &QLineEdit::textChanged, this, &TfmLidnummerWijzigingen::edLidnrNieuwChange);
    connect(bbOK, &QPushButton::clicked, this, &TfmLidnummerWijzigingen::bbOKClick);
}

void TfmLidnummerWijzigingen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    edVernrOud->setText(m_engine.OudVernr());
    edLidnrOud->setText(m_engine.OudLidnr());
    {
        // Blocked, because a change of this box runs the handler that moves the focus; the focus
        // is set at the end, once all the boxes are filled.
        const QSignalBlocker blocker(edVernrNieuw);
        edVernrNieuw->setText(m_engine.VastVernr());
    }
    edLidnrNieuw->clear();
    Vormgeving::Grijs(edVernrNieuw, !m_engine.IsVerenigingKiesbaar());
    edLidnrNieuw->setFocus();
}

bool TfmLidnummerWijzigingen::eventFilter(QObject *watched, QEvent *event)
{
    // The engine is asked at each event, so a fixed club cannot be replaced. Returning true keeps
    // the gesture from the line edit itself.
    if (watched == edVernrNieuw && m_engine.IsVerenigingKiesbaar() && IsKiesgebaar(event)) {
        KiesVereniging();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmLidnummerWijzigingen::KiesVereniging()
{
    if (m_verSel.exec() != QDialog::Accepted)
        return;
    edVernrNieuw->setText(m_verSel.GetVernum());
    // Picking the same club again, say 0123 over 0123, emits no textChanged, so the focus has to
    // be moved here as well.
    if (edVernrNieuw->text().size() == 4)
        edLidnrNieuw->setFocus();
}

void TfmLidnummerWijzigingen::edLidnrNieuwChange()
{
    // The focus test keeps a value set by code from moving the focus. Typing 012 does nothing; the
    // fourth character moves on to OK.
    if (edLidnrNieuw->hasFocus() && edLidnrNieuw->text().size() == 4)
        bbOK->setFocus();
}

void TfmLidnummerWijzigingen::bbOKClick()
{
    if (m_engine.Wijzig(edVernrNieuw->text(), edLidnrNieuw->text())) {
        accept();
        return;
    }
    m_ctx.msg.showMessage(QStringLiteral("Ongeldig lidnummer"));
    // Only the member number has to be typed again; the chosen club stays.
    edLidnrNieuw->clear();
    edLidnrNieuw->setFocus();
}
