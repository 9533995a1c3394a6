#include "results/ui/fmextratekst.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "results/extrtkst.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfmExtraTekst::TfmExtraTekst(MessageService &messages, QWidget *parent) : QDialog(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("fmExtraTekst"));
    setWindowTitle(QStringLiteral("Extra tekst onder uitslag"));
    setWindowFlag(Qt::Tool);
    resize(672, 453);

    auto *kop = new QHBoxLayout;
    kop->addWidget(new QLabel(QStringLiteral("Bestandsnaam:"), this));
    lbBestandsnaam = new QLabel(this);
    lbBestandsnaam->setObjectName(QStringLiteral("lbBestandsnaam"));
    lbBestandsnaam->setTextFormat(Qt::PlainText);
    Vormgeving::BlauwVet(lbBestandsnaam);
    kop->addWidget(lbBestandsnaam, 1);

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier(QStringLiteral("Courier New"), 8);
    courier.setStyleHint(QFont::TypeWriter);
    RichEdit1->setFont(courier);

    BitBtn1 = MaakKnop(this, QStringLiteral("BitBtn1"), QStringLiteral("&OK"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    auto *knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(kop);
    layout->addWidget(RichEdit1, 1);
    layout->addLayout(knoppen);
    connect(BitBtn1, &QPushButton::clicked, this, &TfmExtraTekst::BitBtn1Click);
}

void TfmExtraTekst::LaadTekstBestand(const QString &pad)
{
    lbBestandsnaam->setText(pad);
    RichEdit1->clear();
    try {
        RichEdit1->setPlainText(ExtraTekst::Laad(pad).join(QLatin1Char('\n')));
    } catch (const KorvelError &e) {
        ToonFout(m_messages, e);
    }
}

QStringList TfmExtraTekst::Regels() const
{
    return ExtraTekst::Regels(RichEdit1->toPlainText());
}

void TfmExtraTekst::BitBtn1Click()
{
    try {
        ExtraTekst::Bewaar(lbBestandsnaam->text(), Regels());
    } catch (const KorvelError &e) {
        ToonFout(m_messages, e);
    }
    accept();
}
