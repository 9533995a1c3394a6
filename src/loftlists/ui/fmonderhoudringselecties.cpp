/*
 * Lets the user tick some of ten selection fields and choose whether they go on or off for a
 * member's rings; it changes no ring itself. Either button stores the choice and accepts, after
 * which GetAanzetten and GetAangevinkt give the result. The titles are taken from the settings at
 * each showing.
 */
#include "loftlists/ui/fmonderhoudringselecties.h"

#include "base/ui/knoppen.h"
#include "base/ui/widgetfabriek.h"
#include "frame/appcontext.h"
#include "frame/instellingen.h"
#include "loftlists/hoklijst.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfmOnderhoudRingSelecties::TfmOnderhoudRingSelecties(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("fmOnderhoudRingSelecties"));
    setWindowTitle(QStringLiteral("Onderhoud ringselecties lid"));

    auto *layout = new QVBoxLayout(this);
    const LidStrook lid = MaakLidStrook(this, layout);
    lbLidnummer = lid.lidnummer;
    lbNaam = lid.naam;

    auto *groep = new QGroupBox(QStringLiteral("Selectievelden"), this);
    auto *vakken = new QGridLayout(groep);
    for (int n = 0; n < 10; ++n) {
        cbHokSelectie[n] = new QCheckBox(groep);
        cbHokSelectie[n]->setObjectName(QStringLiteral("cbHokSelectie%1").arg(n + 1));
        // Two columns of five, filled downwards: n = 7 lands in row 2, column 1.
        vakken->addWidget(cbHokSelectie[n], n % 5, n / 5);
    }
    cbAlleVelden = new QCheckBox(QStringLiteral("Alle velden"), groep);
    cbAlleVelden->setObjectName(QStringLiteral("cbAlleVelden"));
    vakken->addWidget(cbAlleVelden, 5, 0);
    layout->addWidget(groep);

    layout->addWidget(new QLabel(QStringLiteral("Alle duiven van deze liefhebber voor de geselecteerde velden:"), this));
    auto *rij = new QHBoxLayout;
    bbVeldenAanzetten = MaakKnop(this, QStringLiteral("bbVeldenAanzetten"), QStringLiteral("&Aanzetten"));
    bbVeldenUitzetten = MaakKnop(this, QStringLiteral("bbVeldenUitzetten"), QStringLiteral("&Uitzetten"));
    rij->addWidget(bbVeldenAanzetten);
    rij->addWidget(bbVeldenUitzetten);
    rij->addStretch();
    layout->addLayout(rij);

    // clicked fires for the user's click and not for setChecked. It works one way: changing a
    // single box afterwards leaves this one as it is.
    connect(cbAlleVelden, &QCheckBox::clicked, this, [this](bool aan) {
        for (QCheckBox *c : cbHokSelectie)
            c->setChecked(aan);
    });
    connect(bbVeldenAanzetten, &QPushButton::clicked, this, [this]() {
        // Set before accept, so that the choice is in place when the dialog ends.
        m_aanzetten = true;
        accept();
    });
    connect(bbVeldenUitzetten, &QPushButton::clicked, this, [this]() {
        m_aanzetten = false;
        accept();
    });
}

std::array<bool, 10> TfmOnderhoudRingSelecties::GetAangevinkt() const
{
    std::array<bool, 10> a{};
    for (int n = 0; n < 10; ++n)
        a[n] = cbHokSelectie[n]->isChecked();
    return a;
}

void TfmOnderhoudRingSelecties::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Titles count from 1 and the settings array from 0, so n = 0 gives title 1 with
    // edHokSelectie[0].
    for (int n = 0; n < 10; ++n)
        cbHokSelectie[n]->setText(Hoklijst::SelectieTitel(n + 1, m_ctx.instellingen.edHokSelectie[n]));
}
