/*
 * Collects the input for splitting the release on which the table stands and hands it to
 * m_splitsing. Each show event fills the fields from that release, so ZoekVlucht has to be called
 * before the dialog is shown. The start button packs the field texts into a SplitsInvoer, and
 * while Start runs the dialog itself is the progress sink whose status texts end up in lbStatus.
 */
#include "masterdata/ui/fmsplitsvlucht.h"

#include "base/messages.h"
#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "masterdata/ui/vluchtvelden.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmSplitsVlucht::TfmSplitsVlucht(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_splitsing(context)
{
    setObjectName(QStringLiteral("fmSplitsVlucht"));
    setWindowTitle(QStringLiteral("Splits vlucht in oud en jong"));
    // The dialog can be passed as a sink only inside the class, since it inherits ProgressSink
    // privately. lbStatus does not exist yet at this point, so nothing may report a status before
    // the constructor is done.
    m_splitsing.SetVoortgang(this);
    auto *layout = new QVBoxLayout(this);

    auto *totaal = new QGroupBox(QStringLiteral("Totale vlucht"), this);
    auto *t = new QGridLayout(totaal);
    edVluchtcodeTotaal = maakVluchtVeld(totaal, "edVluchtcodeTotaal", true);
    edLosplaatsTotaal = maakVluchtVeld(totaal, "edLosplaatsTotaal", true);
    edDatumTotaal = maakVluchtVeld(totaal, "edDatumTotaal", true);
    t->addWidget(edVluchtcodeTotaal, 0, 0);
    t->addWidget(edLosplaatsTotaal, 0, 1);
    t->addWidget(edDatumTotaal, 0, 2);
    layout->addWidget(totaal);

    auto *jaar = new QGridLayout;
    jaar->addWidget(new QLabel(QStringLiteral("Splitsjaar jonge duiven"), this), 0, 0);
    edJongJaar = maakVluchtVeld(this, "edJongJaar", false, 4);
    jaar->addWidget(edJongJaar, 0, 1);
    layout->addLayout(jaar);

    auto *splitsen = new QGroupBox(QStringLiteral("Splitsen in"), this);
    auto *s = new QGridLayout(splitsen);
    edVluchtcodeOudeDuiven = maakVluchtVeld(splitsen, "edVluchtcodeOudeDuiven", false, 3);
    edVluchtcodeJongeDuiven = maakVluchtVeld(splitsen, "edVluchtcodeJongeDuiven", false, 3);
    Vormgeving::Hoofdletters(edVluchtcodeOudeDuiven);
    Vormgeving::Hoofdletters(edVluchtcodeJongeDuiven);
    edLosplaatsOudeDuiven = maakVluchtVeld(splitsen, "edLosplaatsOudeDuiven", true);
    edLosplaatsJongeDuiven = maakVluchtVeld(splitsen, "edLosplaatsJongeDuiven", true);
    s->addWidget(new QLabel(QStringLiteral("Vluchtcode oude duiven"), splitsen), 0, 0);
    s->addWidget(edVluchtcodeOudeDuiven, 0, 1);
    s->addWidget(edLosplaatsOudeDuiven, 0, 2);
    s->addWidget(new QLabel(QStringLiteral("Vluchtcode jonge duiven"), splitsen), 1, 0);
    s->addWidget(edVluchtcodeJongeDuiven, 1, 1);
    s->addWidget(edLosplaatsJongeDuiven, 1, 2);
    layout->addWidget(splitsen);

    auto *poules = new QGroupBox(QStringLiteral("Poules"), this);
    poules->setObjectName(QStringLiteral("rgPoulesSplitsen"));
    auto *p = new QVBoxLayout(poules);
    rbPoulesSplitsen = new QRadioButton(QStringLiteral("splitsen oud en jong"), poules);
    rbPoulesSplitsen->setObjectName(QStringLiteral("rbPoulesSplitsen"));
    rbPoulesNietSplitsen = new QRadioButton(QStringLiteral("niet splitsen"), poules);
    rbPoulesNietSplitsen->setObjectName(QStringLiteral("rbPoulesNietSplitsen"));
    // The preset is made once, here; FormShow leaves the radio buttons alone, which is why the
    // choice lasts. The two share a parent and exclude each other, so reading rbPoulesSplitsen
    // tells enough.
    rbPoulesSplitsen->setChecked(true);
    p->addWidget(rbPoulesSplitsen);
    p->addWidget(rbPoulesNietSplitsen);
    layout->addWidget(poules);

    auto *Label1 = new QLabel(QStringLiteral("(Duiven zonder ringjaar worden als oude duiven behandeld)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    BitBtn1 = MaakKnop(this, QStringLiteral("BitBtn1"), QStringLiteral("&Start splitsen"));
    BitBtn1->setDefault(true);
    layout->addWidget(BitBtn1);
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setTextFormat(Qt::PlainText);
    layout->addWidget(lbStatus);

    connect(BitBtn1, &QPushButton::clicked, this, &TfmSplitsVlucht::BitBtn1Click);
}

void TfmSplitsVlucht::ZoekVlucht(const QString &vluchtcode)
{
    ZoekVluchtVoorDialoog(m_ctx, vluchtcode);
}

void TfmSplitsVlucht::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Both new flight codes are emptied on each showing, so that those of an earlier split are not
// used again by accident. The two site fields repeat the site of the whole flight.
void TfmSplitsVlucht::FormShow()
{
    const GekozenLossing lossing = HuidigeLossing(m_ctx);
    edVluchtcodeTotaal->setText(lossing.vluchtcode);
    edLosplaatsTotaal->setText(lossing.losplaats);
    edDatumTotaal->setText(lossing.losdatum);
    // Takes 4 characters from position 6, counted from 0: a date written dd-mm-yyyy gives yyyy. An
    // empty date gives an empty year. The start button reads this field and not the date.
    edJongJaar->setText(lossing.losdatum.mid(6, 4));
    edLosplaatsOudeDuiven->setText(lossing.losplaats);
    edLosplaatsJongeDuiven->setText(lossing.losplaats);
    edVluchtcodeOudeDuiven->clear();
    edVluchtcodeJongeDuiven->clear();
}

void TfmSplitsVlucht::BitBtn1Click()
{
    // The status line shows how far the split is; messages on the way are
    // answered with the normal cursor.
    Probeer(m_ctx.msg, [this] {
        // The values follow the order of the members of SplitsInvoer: whole flight, year, old
        // birds, young birds, poules. The first four are all texts, so exchanging two of them
        // would still compile and mix up the flights.
        m_splitsing.Start(SplitsInvoer{edVluchtcodeTotaal->text(), edJongJaar->text(), edVluchtcodeOudeDuiven->text(),
                                       edVluchtcodeJongeDuiven->text(), rbPoulesSplitsen->isChecked()});
    });
}

// Start runs inside the click handler, so the normal event loop stands still meanwhile. repaint()
// draws the text at once and processEvents lets the window keep up. Clicks and keys are held back
// until later, otherwise a second press of the start button could begin a split within the running
// one.
void TfmSplitsVlucht::status(const QString &text)
{
    lbStatus->setText(text);
    lbStatus->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
