/*
 * Shows the flight code and release date read-only and takes three cost values. The dialog can be
 * shown again and again: Toon refills the fields before each showing, OK runs the leave step and
 * accepts, and the getters then read the texts from the fields. The weekday follows the date field
 * through its textChanged signal. The fields themselves hold the values; there is no copy beside
 * them.
 */
#include "transmission/ui/fmcontrolegegevens.h"

#include "base/ui/knoppen.h"
#include "base/ui/veldverlaten.h"
#include "base/ui/vormgeving.h"
#include "base/ui/widgetfabriek.h"
#include "transmission/controlegegevens.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLineEdit *maakVeld(QWidget *ouder, const char *naam, int lengte, bool alleenLezen)
{
    QLineEdit *veld = MaakEdit(ouder, QString::fromLatin1(naam));
    veld->setMaxLength(lengte);
    veld->setReadOnly(alleenLezen);
    // A read-only field still takes the focus by default; without this, Tab would stop at fields
    // that cannot be changed.
    if (alleenLezen)
        veld->setFocusPolicy(Qt::NoFocus);
    veld->setFixedWidth(90);
    return veld;
}

} // namespace

TfmControleGegevens::TfmControleGegevens(QWidget *parent) : QDialog(parent), m_verlaten(new VeldVerlaten(this))
{
    setObjectName(QStringLiteral("fmControleGegevens"));
    setWindowTitle(QStringLiteral("Controle losdatum en vluchtcode"));
    auto *layout = new QVBoxLayout(this);

    auto *uitleg = new QLabel(QStringLiteral("Controleer en corrigeer eventueel de \n"
                                             "hieronder staande lossingsdatum en vluchtcode"),
                              this);
    uitleg->setObjectName(QStringLiteral("Memo1"));
    uitleg->setTextFormat(Qt::PlainText);
    QFont vet = uitleg->font();
    vet.setBold(true);
    uitleg->setFont(vet);
    layout->addWidget(uitleg);

    auto *boven = new QFormLayout;
    // Six characters fit DDMMJJ. The maximum length also cuts text set by code, so GetLosdatum can
    // give back no more than six.
    edLosdatum = maakVeld(this, "edLosdatum", 6, true);
    Vormgeving::BlauwVet(edLosdatum);
    edDag = maakVeld(this, "edDag", 10, true);
    // Lifts the limit of ten set just above to Qt's default, so that the weekday text is not cut
    // off.
    edDag->setMaxLength(32767);
    Vormgeving::Vet(edDag, "red");
    auto *datumRij = new QHBoxLayout;
    datumRij->addWidget(edLosdatum);
    datumRij->addWidget(new QLabel(QStringLiteral("(DDMMJJ)"), this));
    datumRij->addWidget(edDag);
    datumRij->addStretch();
    boven->addRow(QStringLiteral("Lossingsdatum"), datumRij);
    edVluchtcode = maakVeld(this, "edVluchtcode", 3, true);
    Vormgeving::BlauwVet(edVluchtcode);
    boven->addRow(QStringLiteral("Vluchtcode"), edVluchtcode);
    layout->addLayout(boven);

    auto *groep = new QGroupBox(QStringLiteral("Aanvullende gegevens voor rekenbureau"), this);
    groep->setObjectName(QStringLiteral("GroupBox1"));
    auto *velden = new QFormLayout(groep);
    edKostenDuif = maakVeld(groep, "edKostenDuif", 4, false);
    edKostenLiefh = maakVeld(groep, "edKostenLiefh", 4, false);
    edAantalBoxen = maakVeld(groep, "edAantalBoxen", 4, false);
    velden->addRow(QStringLiteral("Kosten per duif (in Euro-centen)"), edKostenDuif);
    velden->addRow(QStringLiteral("Kosten per liefhebber (in Euro-centen)"), edKostenLiefh);
    velden->addRow(QStringLiteral("Aantal boxen"), edAantalBoxen);
    layout->addWidget(groep);

    const OkAnnuleren knoppen = MaakOkAnnuleren(this, layout);
    BitBtn1 = knoppen.ok;
    BitBtn2 = knoppen.annuleren;
    for (QLineEdit *veld : {edKostenDuif, edKostenLiefh, edAantalBoxen}) {
        Vormgeving::BlauwVet(veld);
        // The pointer is captured by value because the loop variable is gone by the time the
        // action runs.
        m_verlaten->bij(veld, [veld]() {
            veld->setText(ControleGegevens::VierCijfers(veld->text()));
            return true;
        });
    }
    m_verlaten->okKnop(BitBtn1);
    m_verlaten->annuleerKnop(BitBtn2);

    // textChanged also fires for setText, unlike textEdited, which is what makes it work for this
    // read-only field.
    connect(edLosdatum, &QLineEdit::textChanged, this, &TfmControleGegevens::edLosdatumChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TfmControleGegevens::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmControleGegevens::Toon(const QString &vluchtcode, const QString &losdatum)
{
    m_verlaten->Vergeet();
    edDag->clear();
    // Emptying the date first makes the setText below a change even when the same date is shown
    // again. Without it textChanged would stay silent and edDag, just cleared, would remain empty.
    edLosdatum->clear();
    edVluchtcode->setText(vluchtcode);
    edLosdatum->setText(losdatum);
    for (QLineEdit *veld : {edKostenDuif, edKostenLiefh, edAantalBoxen})
        veld->setText(QStringLiteral("0000"));
    edKostenDuif->setFocus();
}

void TfmControleGegevens::edLosdatumChange()
{
    edDag->setText(ControleGegevens::Weekdag(edLosdatum->text()));
}

void TfmControleGegevens::BitBtn1Click()
{
    // Comes before accept, so that whatever it changes in the boxes is in their text when
    // GetKosten reads it.
    m_verlaten->Verlaat();
    accept();
}

Kostenopgave TfmControleGegevens::GetKosten() const
{
    // The order is that of the members of Kostenopgave: per pigeon, per fancier, boxes. Hiding the
    // dialog leaves the texts in place, so this works after exec has returned.
    return {edKostenDuif->text(), edKostenLiefh->text(), edAantalBoxen->text()};
}

QString TfmControleGegevens::GetVluchtcode() const
{
    return edVluchtcode->text();
}

QString TfmControleGegevens::GetLosdatum() const
{
    return edLosdatum->text();
}
