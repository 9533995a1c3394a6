#include "results/ui/fmgroepselectie.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/hoofd.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TfmGroepSelectie::TfmGroepSelectie(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_selectie(context)
{
    setObjectName(QStringLiteral("fmGroepSelectie"));
    setWindowTitle(QStringLiteral("Groep selectie"));
    lbVlucht = new QLabel(this);
    lbVlucht->setObjectName(QStringLiteral("lbVlucht"));
    lbVlucht->setTextFormat(Qt::PlainText);
    Vormgeving::BlauwVet(lbVlucht);
    lbGroep = new QLabel(this);
    lbGroep->setObjectName(QStringLiteral("lbGroep"));
    lbGroep->setTextFormat(Qt::PlainText);
    Vormgeving::BlauwVet(lbGroep);
    bbStartSelectie = MaakKnop(this, QStringLiteral("bbStartSelectie"), QStringLiteral("&Start selectie"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Vlucht: "), this), 0, 0);
    layout->addWidget(lbVlucht, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Selecteer vluchtgegevens voor groep:"), this), 1, 0);
    layout->addWidget(lbGroep, 1, 1);
    layout->addWidget(bbStartSelectie, 2, 0, 1, 2);
    connect(bbStartSelectie, &QPushButton::clicked, this, &TfmGroepSelectie::bbStartSelectieClick);
}

void TfmGroepSelectie::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TfmGroepSelectie::FormActivate()
{
    SetGroep(m_ctx.hoofd.GetGroep());
}

void TfmGroepSelectie::SetGroep(const QString &letter)
{
    lbVlucht->setText(m_selectie.GetVluchtTekst());
    m_selectie.SetGroep(letter);
    lbGroep->setText(letter);
}

void TfmGroepSelectie::bbStartSelectieClick()
{
    bool gelukt = false;
    {
        Vormgeving::WachtCursor wacht;
        Probeer(m_ctx.msg, [this, &gelukt]() { gelukt = m_selectie.SelecteerGroep(); });
    }
    if (gelukt)
        m_ctx.msg.showMessage(QStringLiteral("Toevoegen gereed"));
    accept();
}
