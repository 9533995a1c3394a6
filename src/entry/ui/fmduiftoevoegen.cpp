/*
 * Asks for the number of one pigeon and hands it to VoegDuifToe. The opener calls SetVoorstel
 * before exec, because showEvent fills the field from those values each time the dialog is shown.
 */
#include "entry/ui/fmduiftoevoegen.h"

#include "base/ui/doorschuiven.h"
#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "entry/invduif.h"
#include "frame/appcontext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmDuifToevoegen::TfmDuifToevoegen(AppContext &context, QWidget *parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("fmDuifToevoegen"));
    setWindowTitle(QStringLiteral("Duif toevoegen"));
    auto *layout = new QVBoxLayout(this);
    auto *rij = new QHBoxLayout;
    rij->addWidget(new QLabel(QStringLiteral("Getekende"), this));
    edGetekende = new QLineEdit(this);
    edGetekende->setObjectName(QStringLiteral("edGetekende"));
    edGetekende->setMaxLength(3);
    edGetekende->setFixedWidth(60);
    Vormgeving::BlauwVet(edGetekende);
    rij->addWidget(edGetekende);
    rij->addStretch();
    layout->addLayout(rij);
    const OkAnnuleren knoppen = MaakOkAnnuleren(this, layout);
    bbOK = knoppen.ok;
    bbAnnuleren = knoppen.annuleren;

    connect(edGetekende, &QLineEdit::textChanged, this, [this](const QString &tekst) {
        // Three characters are the full length of the field, so the focus moves on to OK. The
        // focus test keeps text set by the program from doing that.
        if (edGetekende->hasFocus() && tekst.size() == 3)
            Doorschuiven::Verder(bbOK);
    });
    connect(bbOK, &QPushButton::clicked, this, &TfmDuifToevoegen::bbOKClick);
    connect(bbAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmDuifToevoegen::SetVoorstel(int maximum, int voorstel)
{
    m_maximum = maximum;
    m_voorstel = voorstel;
}

void TfmDuifToevoegen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    {
        // Filling in the proposal is not typing: with its signals blocked, the field does not run
        // the handler above.
        const QSignalBlocker stil(edGetekende);
        edGetekende->setText(QString::number(m_voorstel));
    }
    edGetekende->setFocus();
    edGetekende->selectAll();
}

void TfmDuifToevoegen::bbOKClick()
{
    // The text goes on as typed; no check is made here.
    VoegDuifToe(m_ctx.dm, m_ctx.msg, m_maximum, edGetekende->text());
    accept();
}
