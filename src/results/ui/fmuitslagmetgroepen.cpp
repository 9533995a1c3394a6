/*
 * Shows the dialog that selects and computes one flight for the four groups and logs the outcome.
 * The constructor hands the engine the mode switch and a callback that appends lines to the log
 * box. The flight is set with SetVluchtcode before the button is pressed; the button then runs the
 * engine on the calling thread until it is done. Each new showing starts with an empty log but
 * keeps the flight.
 */
#include "results/ui/fmuitslagmetgroepen.h"

#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmUitslagMetGroepen::TfmUitslagMetGroepen(AppContext &context, std::function<void(const QString &)> kiesGroep,
                                           QWidget *parent)
    : QDialog(parent), m_ctx(context), m_verwerking(context, std::move(kiesGroep), [this](const QStringList &regels) {
          // Runs only from Verwerk, by which time the constructor body has created RichEdit1.
          for (const QString &regel : regels)
              RichEdit1->appendPlainText(regel);
          // The log shows each group while the next one runs.
          RichEdit1->repaint();
      })
{
    setObjectName(QStringLiteral("fmUitslagMetGroepen"));
    setWindowTitle(QStringLiteral("Selecteren en berekenen groepen"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(420, 420);

    auto *notitie = new QPlainTextEdit(this);
    notitie->setReadOnly(true);
    notitie->setPlainText(QStringLiteral("Met dit onderdeel worden in één \nhandeling alle groepen geselecteerd\n"
                                         "en berekend voor de actieve vlucht."));
    notitie->setMaximumHeight(70);
    lbVlucht = new QLabel(this);
    lbVlucht->setObjectName(QStringLiteral("lbVlucht"));
    // Plain, so that characters such as < in the flight's text are shown and not read as markup.
    lbVlucht->setTextFormat(Qt::PlainText);
    Vormgeving::BlauwVet(lbVlucht);
    bbStartVerwerken = MaakKnop(this, QStringLiteral("bbStartVerwerken"),
                                QStringLiteral("&Start selectie en berekening groepen"));
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    RichEdit1->setFont(courier);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(notitie);
    layout->addWidget(lbVlucht);
    layout->addWidget(bbStartVerwerken);
    layout->addWidget(RichEdit1, 1);
    connect(bbStartVerwerken, &QPushButton::clicked, this, &TfmUitslagMetGroepen::bbStartVerwerkenClick);
}

void TfmUitslagMetGroepen::SetVluchtcode(const QString &code)
{
    m_verwerking.SetVluchtcode(code);
    lbVlucht->setText(m_verwerking.GetVluchtTekst());
}

void TfmUitslagMetGroepen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising; the log
    // must survive that.
    if (!event->spontaneous())
        FormActivate();
}

void TfmUitslagMetGroepen::FormActivate()
{
    RichEdit1->clear();
}

void TfmUitslagMetGroepen::bbStartVerwerkenClick()
{
    Vormgeving::WachtCursor wacht;
    m_verwerking.Verwerk();
}
