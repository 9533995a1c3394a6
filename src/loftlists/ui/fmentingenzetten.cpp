/*
 * Asks for one vaccination date and whether existing dates may be overwritten, and accepts only a
 * date that passes the check. ControleerDatum reads the three edits together, keeps the normalised
 * result in m_datum and writes it back into the edits. Leaving the year and pressing OK both lead
 * to that check. The caller fills in the member labels before exec and reads GetEntdatum and
 * IsOverschrijven after it.
 */
#include "loftlists/ui/fmentingenzetten.h"

#include "base/messages.h"
#include "base/ui/knoppen.h"
#include "base/ui/veldverlaten.h"
#include "base/ui/vormgeving.h"
#include "base/ui/widgetfabriek.h"
#include "frame/appcontext.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfmEntingenZetten::TfmEntingenZetten(AppContext &context, QWidget *parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("fmEntingenZetten"));
    setWindowTitle(QStringLiteral("Zetten entingen"));

    auto *layout = new QVBoxLayout(this);
    const LidStrook lid = MaakLidStrook(this, layout);
    lbLidnummer = lid.lidnummer;
    lbNaam = lid.naam;

    chkEntingenOverschrijven = new QCheckBox(QStringLiteral("Bestaande entingsdatums overschrijven"), this);
    chkEntingenOverschrijven->setObjectName(QStringLiteral("chkEntingenOverschrijven"));
    layout->addWidget(chkEntingenOverschrijven);

    auto *groep = new QGroupBox(QStringLiteral("Entdatum (DD MM JJJJ)"), this);
    auto *datum = new QHBoxLayout(groep);
    auto edit = [groep, datum](const char *naam, int lengte) {
        auto *e = new QLineEdit(groep);
        e->setObjectName(QString::fromLatin1(naam));
        e->setMaxLength(lengte);
        // Fourteen pixels per character plus 12: two characters give 40 pixels, four give 68.
        e->setFixedWidth(lengte * 14 + 12);
        Vormgeving::BlauwVet(e);
        datum->addWidget(e);
        return e;
    };
    edEntdatum_DD = edit("edEntdatum_DD", 2);
    edEntdatum_MM = edit("edEntdatum_MM", 2);
    edEntdatum_JJJJ = edit("edEntdatum_JJJJ", 4);
    datum->addStretch();
    layout->addWidget(groep);
    lbDatum = new QLabel(this);
    lbDatum->setObjectName(QStringLiteral("lbDatum"));
    lbDatum->hide();

    const OkAnnuleren knoppen = MaakOkAnnuleren(this, layout);
    BitBtn1 = knoppen.ok;
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = knoppen.annuleren;
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    // Leaving the year checks the date; OK checks it itself.
    m_verlaten = new VeldVerlaten(this);
    // The callback returns true for a bad date as well; it is BitBtn1Click that keeps the dialog
    // open.
    m_verlaten->bij(edEntdatum_JJJJ, [this]() {
        ControleerDatum();
        return true;
    });
    m_verlaten->okKnop(BitBtn1);
    m_verlaten->annuleerKnop(BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &TfmEntingenZetten::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfmEntingenZetten::IsOverschrijven() const
{
    return chkEntingenOverschrijven->isChecked();
}

void TfmEntingenZetten::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_verlaten->Vergeet();
    edEntdatum_DD->setFocus();
}

bool TfmEntingenZetten::ControleerDatum()
{
    const Entdatum d = ControleerEntdatum(edEntdatum_DD->text(), edEntdatum_MM->text(), edEntdatum_JJJJ->text());
    if (!d.datum) {
        m_ctx.msg.showMessage(QStringLiteral("Ongeldige datum!!!"));
        return false;
    }
    // Reached only with an existing date, so a rejected entry leaves m_datum and the typed text as
    // they were.
    m_datum = d;
    edEntdatum_DD->setText(d.dag);
    edEntdatum_MM->setText(d.maand);
    edEntdatum_JJJJ->setText(d.jaar);
    lbDatum->setText(d.datum->toString(QStringLiteral("dd-MM-yyyy")));
    return true;
}

void TfmEntingenZetten::BitBtn1Click()
{
    if (ControleerDatum()) {
        accept();
        return;
    }
    // Not accepted: the dialog stays open and entry starts again at the day.
    edEntdatum_DD->setFocus();
}
