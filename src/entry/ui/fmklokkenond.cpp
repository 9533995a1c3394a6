/*
 * Builds the clock dialog by hand, refills it at each showing and passes what was entered to
 * m_klok, which reads the master clock and stores the result. The two sides are tied by list
 * position: the combo boxes are filled in the order of Aanslagen() and Afslagen(), and the index,
 * not the text, goes back to m_klok. The flight code must be set before the dialog is shown,
 * because showEvent reads the moments for it. Clock number and clock type survive from one showing
 * to the next unless the caller sets them again.
 */
#include "entry/ui/fmklokkenond.h"

#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmKlokkenOnd::TfmKlokkenOnd(AppContext &context, QWidget *parent) : QDialog(parent), m_klok(context.dm, context.msg)
{
    setObjectName(QStringLiteral("fmKlokkenOnd"));
    setWindowTitle(QStringLiteral("Aan- en afslag klok"));
    auto *layout = new QVBoxLayout(this);
    auto *velden = new QFormLayout;
    edKloknummer = new QLineEdit(this);
    edKloknummer->setObjectName(QStringLiteral("edKloknummer"));
    edKloknummer->setMaxLength(1);
    edKloknummer->setFixedWidth(40);
    cbxMKAanslag = new QComboBox(this);
    cbxMKAanslag->setObjectName(QStringLiteral("cbxMKAanslag"));
    cbxMKAfslag = new QComboBox(this);
    cbxMKAfslag->setObjectName(QStringLiteral("cbxMKAfslag"));
    // Filled at every showing, with the master clock of the flight then open.
    for (QComboBox *lijst : {cbxMKAanslag, cbxMKAfslag})
        Vormgeving::HeleItems(lijst);
    mskLKAfslag = new QLineEdit(this);
    mskLKAfslag->setObjectName(QStringLiteral("mskLKAfslag"));
    // hh:mm:ss shown; the six digits are what is kept.
    mskLKAfslag->setInputMask(QStringLiteral("99:99:99;_"));
    mskLKAfslag->setFixedWidth(90);
    for (QWidget *w : {static_cast<QWidget *>(edKloknummer), static_cast<QWidget *>(mskLKAfslag)})
        Vormgeving::BlauwVet(w);
    velden->addRow(QStringLiteral("Kloknummer"), edKloknummer);
    velden->addRow(QStringLiteral("Aanslag moederklok"), cbxMKAanslag);
    velden->addRow(QStringLiteral("Afslag moederklok"), cbxMKAfslag);
    velden->addRow(QStringLiteral("Afslagtijd klok liefhebber"), mskLKAfslag);
    layout->addLayout(velden);

    auto *typeBox = new QGroupBox(QStringLiteral("Kloktype"), this);
    typeBox->setObjectName(QStringLiteral("rgKloktype"));
    auto *typeLayout = new QVBoxLayout(typeBox);
    rgKloktype = new QButtonGroup(this);
    const char *typen[] = {"Mechanische klok", "Computerklok", "Electronisch systeem"};
    // The button id is the position in typen, and VoegKlokToe passes that id on as the clock type.
    // Putting the texts in another order would therefore change which type is handed over.
    for (int i = 0; i < 3; ++i) {
        auto *knop = new QRadioButton(QString::fromLatin1(typen[i]), typeBox);
        rgKloktype->addButton(knop, i);
        typeLayout->addWidget(knop);
    }
    layout->addWidget(typeBox);

    const OkAnnuleren knoppen = MaakOkAnnuleren(this, layout, {.annulerenNaam = QStringLiteral("BitBtn2")});
    bbOK = knoppen.ok;
    BitBtn2 = knoppen.annuleren;

    // Picking another unset moment replaces the time in mskLKAfslag, also one that was typed by
    // hand.
    connect(cbxMKAfslag, &QComboBox::currentIndexChanged, this, &TfmKlokkenOnd::ZetAfslagtijdLiefhebber);
    connect(bbOK, &QPushButton::clicked, this, &TfmKlokkenOnd::VoegKlokToe);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // From here on one button of the group is checked, so checkedId() in VoegKlokToe gives 0, 1 or
    // 2 and not -1.
    ResetKloktype();
}

void TfmKlokkenOnd::ResetKloktype()
{
    rgKloktype->button(0)->setChecked(true);
}

// The field takes one character, so nummer has to lie between 0 and 9; of 12 only the 1 would be
// shown.
void TfmKlokkenOnd::SetKloknummer(int nummer)
{
    edKloknummer->setText(QString::number(nummer));
}

void TfmKlokkenOnd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfmKlokkenOnd::FormActivate()
{
    // Clearing the list and adding its first item both change the current index. Without the
    // blocker ZetAfslagtijdLiefhebber would run on a half-filled list; now it runs once, by the
    // call further down.
    const QSignalBlocker stil(cbxMKAfslag);
    cbxMKAanslag->clear();
    cbxMKAfslag->clear();
    // When this returns false both lists stay empty, so their index is -1, and the time field
    // keeps its text.
    if (!m_klok.LeesMoederklok(m_vluchtcode))
        return;
    for (const KlokInvoer::Moment &m : m_klok.Aanslagen())
        cbxMKAanslag->addItem(m.item);
    for (const KlokInvoer::Moment &m : m_klok.Afslagen())
        cbxMKAfslag->addItem(m.item);
    cbxMKAanslag->setCurrentIndex(cbxMKAanslag->count() ? 0 : -1);
    cbxMKAfslag->setCurrentIndex(cbxMKAfslag->count() ? 0 : -1);
    ZetAfslagtijdLiefhebber();
    mskLKAfslag->setFocus();
}

void TfmKlokkenOnd::ZetAfslagtijdLiefhebber()
{
    mskLKAfslag->setText(m_klok.AfslagtijdVan(cbxMKAfslag->currentIndex()));
}

void TfmKlokkenOnd::VoegKlokToe()
{
    QString tijd = mskLKAfslag->text();
    // The mask leaves its colons in the text, and they go out here: 12:30:05 becomes 123005. A
    // field filled only in part gives fewer than six digits, so 12:3 becomes 123.
    tijd.remove(QLatin1Char(':'));
    tijd.remove(QLatin1Char('_'));
    tijd.remove(QLatin1Char(' '));
    m_klok.VoegKlokToe(edKloknummer->text(), cbxMKAanslag->currentIndex(), cbxMKAfslag->currentIndex(), tijd,
                       rgKloktype->checkedId());
    accept();
}
