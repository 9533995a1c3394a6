/*
 * Lays out the top row, body and status bar of the statement forms of a flight and starts their
 * activation. The constructor builds the row and the status bar; a derived form then adds its
 * controls with voegToe and closes the layout with maakAf. A showing leads through showEvent and a
 * zero timer to FormActivate, and done resets the flag so that the next showing does so again.
 */
#include "overviews/ui/staatdialoog.h"

#include "base/ui/klikveld.h"
#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "frame/ui/statusvoortgang.h"
#include "masterdata/ui/fmvlusel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

StaatDialoog::StaatDialoog(AppContext &context, const QString &naam, const QString &titel, QWidget *parent)
    : QDialog(parent), m_ctx(context)
{
    setObjectName(naam);
    setWindowTitle(titel);
    auto *layout = new QVBoxLayout(this);
    m_paneel = new QHBoxLayout;
    layout->addLayout(m_paneel);
    auto *lbVlucht = new QLabel(QStringLiteral("Vlucht"), this);
    edVlucht = new KlikVeld(this);
    edVlucht->setObjectName(QStringLiteral("edVlucht"));
    edVlucht->setReadOnly(true);
    edVlucht->setMinimumWidth(220);
    bbSelecteerVlucht = MaakKnop(this, QStringLiteral("bbSelecteerVlucht"), QStringLiteral("..."));
    bbSelecteerVlucht->setToolTip(QStringLiteral("Selecteer vlucht"));
    GeefToets(bbSelecteerVlucht, Qt::Key_V);
    cbNiveau = new QComboBox(this);
    cbNiveau->setObjectName(QStringLiteral("cbNiveau"));
    // Filled when the dialog is shown, and again on every showing.
    Vormgeving::HeleItems(cbNiveau);
    voegToe({lbVlucht, edVlucht, bbSelecteerVlucht, cbNiveau});
    StatusBar1 = maakStatusbalk(this);

    edVlucht->onClick = [this]() { SelecteerVlucht(); };
    connect(bbSelecteerVlucht, &QPushButton::clicked, this, [this]() { SelecteerVlucht(); });
    resize(1000, 600);
}

void StaatDialoog::voegToe(std::initializer_list<QWidget *> bediening)
{
    for (QWidget *w : bediening)
        m_paneel->addWidget(w);
}

void StaatDialoog::maakAf(QWidget *inhoud)
{
    // The stretch holds the row to the left, so a control added after this call would land at the
    // far right.
    m_paneel->addStretch();
    layout()->addWidget(inhoud);
    layout()->addWidget(StatusBar1);
}

void StaatDialoog::status(const QString &tekst)
{
    StatusVoortgang(StatusBar1).status(tekst);
}

TfmVluSel &StaatDialoog::fmVluSel()
{
    // Made at first use with the dialog as parent, so later calls get the same selector.
    if (!m_vluSel)
        m_vluSel = new TfmVluSel(m_ctx, this);
    return *m_vluSel;
}

void StaatDialoog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising, and
    // must not activate the form again.
    if (!event->spontaneous() && !m_activatieGepland) {
        m_activatieGepland = true;
        QTimer::singleShot(0, this, [this]() {
            // The dialog may have been closed before the timer fires.
            if (isVisible())
                FormActivate();
        });
    }
}

void StaatDialoog::done(int result)
{
    m_activatieGepland = false;
    QDialog::done(result);
}
