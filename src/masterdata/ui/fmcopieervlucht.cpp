/*
 * Dialog that copies a flight to a new flight code. ZoekVlucht has to select the flight before the
 * dialog is shown, because each showing runs FormShow, which fills the fields from the current
 * release. The start button gathers the fields into one KopieInvoer and hands it to m_kopie, which
 * does the copying; the dialog itself does not check the input and stays open afterwards.
 */
#include "masterdata/ui/fmcopieervlucht.h"

#include "base/messages.h"
#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/instellingen.h"
#include "masterdata/ui/vluchtvelden.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmCopieerVlucht::TfmCopieerVlucht(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_kopie(context)
{
    setObjectName(QStringLiteral("fmCopieerVlucht"));
    setWindowTitle(QStringLiteral("Kopieer vlucht naar nieuwe vluchtcode"));
    auto *layout = new QVBoxLayout(this);

    auto *oud = new QGroupBox(QStringLiteral("Oude vlucht"), this);
    auto *o = new QGridLayout(oud);
    edVluchtcodeTotaal = maakVluchtVeld(oud, "edVluchtcodeTotaal", true);
    edLosplaatsTotaal = maakVluchtVeld(oud, "edLosplaatsTotaal", true);
    edDatumTotaal = maakVluchtVeld(oud, "edDatumTotaal", true);
    o->addWidget(edVluchtcodeTotaal, 0, 0);
    o->addWidget(edLosplaatsTotaal, 0, 1);
    o->addWidget(edDatumTotaal, 0, 2);
    layout->addWidget(oud);

    auto *nieuw = new QGroupBox(QStringLiteral("Kopiëren naar"), this);
    auto *n = new QGridLayout(nieuw);
    edVluchtcodeNieuw = maakVluchtVeld(nieuw, "edVluchtcodeNieuw", false);
    // Room for a flight code of one letter and two digits.
    edVluchtcodeNieuw->setMaxLength(3);
    Vormgeving::Hoofdletters(edVluchtcodeNieuw);
    edLosplaatsNieuw = maakVluchtVeld(nieuw, "edLosplaatsNieuw", true);
    // The new release takes the old one's date whatever this shows.
    edDatumNieuw = maakVluchtVeld(nieuw, "edDatumNieuw", true);
    n->addWidget(edVluchtcodeNieuw, 0, 0);
    n->addWidget(edLosplaatsNieuw, 0, 1);
    n->addWidget(edDatumNieuw, 0, 2);
    layout->addWidget(nieuw);

    auto *aantal = new QGroupBox(QStringLiteral("Aantal duiven"), this);
    aantal->setObjectName(QStringLiteral("rgAantalduiven"));
    auto *a = new QGridLayout(aantal);
    rgAantalduiven = new QButtonGroup(this);
    rbAlleDuiven = new QRadioButton(QStringLiteral("Alle duiven"), aantal);
    rbAlleDuiven->setObjectName(QStringLiteral("rbAlleDuiven"));
    rbMaximumPerLiefhebber = new QRadioButton(QStringLiteral("Maximum aantal per liefhebber"), aantal);
    rbMaximumPerLiefhebber->setObjectName(QStringLiteral("rbMaximumPerLiefhebber"));
    rbHokSelectie = new QRadioButton(QStringLiteral("Selectie op hoklijst-selectieveld: "), aantal);
    rbHokSelectie->setObjectName(QStringLiteral("rbHokSelectie"));
    // The button ids are the KopieInvoer values themselves, so checkedId can be passed on without
    // translation.
    rgAantalduiven->addButton(rbAlleDuiven, KopieInvoer::AlleDuiven);
    rgAantalduiven->addButton(rbMaximumPerLiefhebber, KopieInvoer::MaximumPerLiefhebber);
    rgAantalduiven->addButton(rbHokSelectie, KopieInvoer::HokSelectie);
    // One choice is set from the start; without it checkedId would return -1 until the user picks
    // one.
    rbAlleDuiven->setChecked(true);
    edMaximumPerLiefhebber = maakVluchtVeld(aantal, "edMaximumPerLiefhebber", false);
    edMaximumPerLiefhebber->setMaxLength(3);
    // Set once, here: FormShow leaves the maximum and the choice of pigeons alone, so both keep
    // their last value when the same dialog is shown again.
    edMaximumPerLiefhebber->setText(QStringLiteral("30"));
    cbHokSelectie = new QComboBox(aantal);
    cbHokSelectie->setObjectName(QStringLiteral("cbHokSelectie"));
    // The entries come from the settings, so the box follows their width; the minimum of 16
    // characters keeps it usable when the texts are short.
    cbHokSelectie->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbHokSelectie->setMinimumContentsLength(16);
    a->addWidget(rbAlleDuiven, 0, 0);
    a->addWidget(rbMaximumPerLiefhebber, 1, 0);
    a->addWidget(edMaximumPerLiefhebber, 1, 1);
    a->addWidget(rbHokSelectie, 2, 0);
    a->addWidget(cbHokSelectie, 2, 1);
    layout->addWidget(aantal);

    auto *Label1 = new QLabel(QStringLiteral("(In alle aanwezige modules)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    bbStartCopieren = MaakKnop(this, QStringLiteral("bbStartCopieren"), QStringLiteral("&Start kopiëren"));
    bbStartCopieren->setDefault(true);
    layout->addWidget(bbStartCopieren);

    connect(bbStartCopieren, &QPushButton::clicked, this, &TfmCopieerVlucht::bbStartCopierenClick);
}

void TfmCopieerVlucht::ZoekVlucht(const QString &vluchtcode)
{
    ZoekVluchtVoorDialoog(m_ctx, vluchtcode);
}

void TfmCopieerVlucht::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfmCopieerVlucht::FormShow()
{
    const GekozenLossing lossing = HuidigeLossing(m_ctx);
    edVluchtcodeTotaal->setText(lossing.vluchtcode);
    edLosplaatsTotaal->setText(lossing.losplaats);
    edDatumTotaal->setText(lossing.losdatum);
    edLosplaatsNieuw->setText(lossing.losplaats);
    edDatumNieuw->setText(lossing.losdatum);
    // The list is rebuilt on every showing; without the clear, the ten entries would be added
    // again each time.
    cbHokSelectie->clear();
    // The numbering shown starts at 1 and the index at 0: the third entry reads S3 and is passed
    // on as 2.
    for (int i = 0; i < 10; ++i)
        cbHokSelectie->addItem(QStringLiteral("S%1. ").arg(i + 1) + m_ctx.instellingen.edHokSelectie[std::size_t(i)]);
    cbHokSelectie->setCurrentIndex(0);
    // Emptied so that a code typed at an earlier showing is not used again by accident.
    edVluchtcodeNieuw->clear();
    edVluchtcodeNieuw->setFocus();
}

void TfmCopieerVlucht::bbStartCopierenClick()
{
    Probeer(m_ctx.msg, [this] {
        // The members are filled by position, and the first two are both flight codes: exchanging
        // them would still compile and reverse the copy. The maximum and the selection index go
        // along whichever choice is checked.
        m_kopie.Kopieren(KopieInvoer{edVluchtcodeTotaal->text(), edVluchtcodeNieuw->text(), rgAantalduiven->checkedId(),
                                     edMaximumPerLiefhebber->text(), cbHokSelectie->currentIndex()});
    });
}
