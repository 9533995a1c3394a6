/*
 * Lets the user pick a printer and the options of one printout, and hands the options back through
 * getters. The constructor builds the controls once; SetAfdrukSoort then shows the ones that suit
 * the kind of list, and showEvent fills in the font size as the dialog appears. Callers therefore
 * set the kind, show the dialog and read the getters, in that order. The printer choice takes
 * another path: it goes to the shared printer object the moment the user picks an entry.
 */
#include "frame/ui/fmprinterinstellingen.h"

#include "base/printerfiltering.h"
#include "base/ui/knoppen.h"
#include "base/ui/sharedprinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfmPrinterInstellingen::TfmPrinterInstellingen(SharedPrinter &printer, MessageService &messages, QWidget *parent)
    : QDialog(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("fmPrinterInstellingen"));
    setWindowTitle(QStringLiteral("Afdrukken"));
    auto *layout = new QVBoxLayout(this);

    auto *printerBox = new QGroupBox(QStringLiteral("Printer"), this);
    auto *printerLayout = new QVBoxLayout(printerBox);
    cbPrinters = new QComboBox(printerBox);
    cbPrinters->setObjectName(QStringLiteral("cbPrinters"));
    printerLayout->addWidget(cbPrinters);
    layout->addWidget(printerBox);

    auto *form = new QFormLayout;
    edAantal = new QSpinBox(this);
    edAantal->setObjectName(QStringLiteral("edAantal"));
    edAantal->setRange(1, 999);
    edAantal->setValue(1);
    form->addRow(QStringLiteral("Aantal exemplaren"), edAantal);
    lbLettergrootte = new QLabel(QStringLiteral("Lettergrootte"), this);
    lbLettergrootte->setObjectName(QStringLiteral("lbLettergrootte"));
    edLetterGrootte = new QSpinBox(this);
    edLetterGrootte->setObjectName(QStringLiteral("edLetterGrootte"));
    edLetterGrootte->setRange(6, 10);
    edLetterGrootte->setValue(10);
    form->addRow(lbLettergrootte, edLetterGrootte);
    layout->addLayout(form);

    rgAfdrukstand = new QGroupBox(QStringLiteral("Afdrukstand"), this);
    rgAfdrukstand->setObjectName(QStringLiteral("rgAfdrukstand"));
    auto *standLayout = new QVBoxLayout(rgAfdrukstand);
    // Both buttons have the group box as parent, which makes them mutually exclusive without a
    // QButtonGroup.
    rbStaand = new QRadioButton(QStringLiteral("Staand"), rgAfdrukstand);
    rbLiggend = new QRadioButton(QStringLiteral("Liggend"), rgAfdrukstand);
    rbStaand->setChecked(true);
    standLayout->addWidget(rbStaand);
    standLayout->addWidget(rbLiggend);
    layout->addWidget(rgAfdrukstand);

    chkTekenstijlVet = new QCheckBox(QStringLiteral("Tekenstijl vet"), this);
    chkTekenstijlVet->setObjectName(QStringLiteral("chkTekenstijlVet"));
    chkNaarBestand = new QCheckBox(QStringLiteral("Uitvoer naar bestand"), this);
    chkNaarBestand->setObjectName(QStringLiteral("chkNaarBestand"));
    layout->addWidget(chkTekenstijlVet);
    layout->addWidget(chkNaarBestand);

    const OkAnnuleren knoppen = MaakOkAnnuleren(this, layout);
    bbOK = knoppen.ok;
    bbAnnuleren = knoppen.annuleren;
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbAnnuleren, &QPushButton::clicked, this, &QDialog::reject);

    // The list is read once. Preselecting an entry does not change the
    // current printer: only the user's own choice does.
    m_filter = std::make_unique<TPrinterFiltering>(m_printer.Printers(), m_printer.GetPrinterIndex(), messages);
    cbPrinters->addItems(m_filter->ZichtbarePrinters);
    cbPrinters->setCurrentIndex(m_filter->GetStandaardIndex());
    // The activated signal comes only from a user's pick, not from setCurrentIndex, so filling the
    // list leaves the current printer alone.
    connect(cbPrinters, &QComboBox::activated, this, &TfmPrinterInstellingen::cbPrintersChange);

    // Has to come after all controls exist, since it dereferences them. Kind 0 matches no case and
    // gives the plain reset state.
    SetAfdrukSoort(0);
}

// Defined here because the header only forward-declares TPrinterFiltering, and unique_ptr needs
// the complete type to delete it.
TfmPrinterInstellingen::~TfmPrinterInstellingen() = default;

void TfmPrinterInstellingen::cbPrintersChange(int positie)
{
    // The combo box holds only ZichtbarePrinters, so its position is translated to an index the
    // shared printer understands. A negative result leaves the current printer as it was.
    const int index = m_filter->GetPrinterIndex(positie);
    if (index >= 0)
        m_printer.SetPrinterIndex(index);
}

void TfmPrinterInstellingen::SetAfdrukSoort(int soort)
{
    // Only remembered here; the spin box gets it in showEvent. Until then GetLetterGrootte returns
    // the previous size.
    m_standaardLettergrootte = 10;
    edAantal->setValue(1);
    edAantal->setEnabled(true);
    // The casts give the braced list one element type, without which the loop would not compile.
    // The orientation buttons are hidden but not reset, so an earlier choice of landscape is still
    // there when kind 2 shows them again.
    for (QWidget *w : {static_cast<QWidget *>(lbLettergrootte), static_cast<QWidget *>(edLetterGrootte),
                       static_cast<QWidget *>(rgAfdrukstand), static_cast<QWidget *>(chkNaarBestand),
                       static_cast<QWidget *>(chkTekenstijlVet)})
        w->setVisible(false);
    chkNaarBestand->setChecked(false);
    chkTekenstijlVet->setChecked(false);

    auto lettergrootte = [this](bool zichtbaar) {
        lbLettergrootte->setVisible(zichtbaar);
        edLetterGrootte->setVisible(zichtbaar);
    };
    switch (soort) {
    case 1:
    case 6:
        chkNaarBestand->setVisible(true);
        break;
    case 2:
        lettergrootte(true);
        rgAfdrukstand->setVisible(true);
        chkNaarBestand->setVisible(true);
        chkTekenstijlVet->setVisible(true);
        chkTekenstijlVet->setChecked(true);
        break;
    case 4:
        lettergrootte(true);
        m_standaardLettergrootte = 8;
        break;
    case 9:
        chkNaarBestand->setVisible(true);
        // The reset above has just put 1 in the field, so with editing disabled GetAantal gives 1
        // for this kind.
        edAantal->setEnabled(false);
        break;
    default:
        // 3, 5, 7, 8, 10 and unknown kinds: printer and copies only.
        break;
    }
}

void TfmPrinterInstellingen::showEvent(QShowEvent *event)
{
    // Every showing starts from the default of the kind, 8 for kind 4 and 10 for the others, even
    // if the user changed the size last time. A default must lie within 6 to 10, or the spin box
    // clamps it.
    edLetterGrootte->setValue(m_standaardLettergrootte);
    QDialog::showEvent(event);
}

int TfmPrinterInstellingen::GetAantal() const
{
    return edAantal->value();
}

int TfmPrinterInstellingen::GetLetterGrootte() const
{
    return edLetterGrootte->value();
}

int TfmPrinterInstellingen::GetAfdrukstand() const
{
    // One button is enough to test, as the two exclude each other and rbStaand starts checked.
    return rbLiggend->isChecked() ? 1 : 0;
}

bool TfmPrinterInstellingen::IsVet() const
{
    return chkTekenstijlVet->isChecked();
}

bool TfmPrinterInstellingen::IsNaarBestand() const
{
    return chkNaarBestand->isChecked();
}
