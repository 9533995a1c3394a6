/*
 * Dialog that computes, shows and prints the distance card of one member. He is reached by typing
 * his number or through the picker; both ways leave the members table on his row before
 * BerekenKaart, which takes no argument and depends on that row. BerekenKaart runs the calculator
 * through rekenKaart, shared with the card per release site, and puts the lines in RichEdit1, from
 * which printing takes its text.
 */
#include "masterdata/ui/fmafstandenliefhebber.h"

#include "base/calculatorclient.h"
#include "base/messages.h"
#include "base/ui/knoppen.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "masterdata/afstlid.h"
#include "masterdata/ui/fmafstandenlosplaats.h"
#include "masterdata/ui/fmlidsel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfmAfstandenLiefhebber::TfmAfstandenLiefhebber(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_afdrukdiensten(afdrukdiensten)
{
    setObjectName(QStringLiteral("fmAfstandenLiefhebber"));
    setWindowTitle(QStringLiteral("Afstandenkaart per liefhebber"));
    resize(560, 560);
    auto *layout = new QVBoxLayout(this);
    auto *paneel = new QHBoxLayout;
    paneel->addWidget(new QLabel(QStringLiteral("Lidnummer"), this));
    QFont blauw = font();
    blauw.setBold(true);
    QPalette palet;
    palet.setColor(QPalette::Text, Qt::blue);
    cbVernum = new QComboBox(this);
    cbVernum->setObjectName(QStringLiteral("cbVernum"));
    cbVernum->setFont(blauw);
    cbVernum->setPalette(palet);
    paneel->addWidget(cbVernum);
    edLidnum = new QLineEdit(this);
    edLidnum->setObjectName(QStringLiteral("edLidnum"));
    edLidnum->setMaxLength(4);
    edLidnum->setFont(blauw);
    edLidnum->setPalette(palet);
    edLidnum->setMaximumWidth(70);
    paneel->addWidget(edLidnum);
    // The member picker opens from its button only, never from Enter.
    bbZoekLid = MaakKnop(this, QStringLiteral("bbZoekLid"), QString());
    bbZoekLid->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    bbZoekLid->setToolTip(QStringLiteral("Zoeken lidnummer"));
    // The button has an icon but no caption that could carry an ampersand, so its key is given
    // separately.
    GeefToets(bbZoekLid, Qt::Key_Z);
    paneel->addWidget(bbZoekLid);
    bbAfdrukken = MaakKnop(this, QStringLiteral("bbAfdrukken"), QStringLiteral("&Afdrukken"));
    paneel->addWidget(bbAfdrukken);
    paneel->addStretch();
    layout->addLayout(paneel);
    RichEdit1 = maakKaartVenster(this);
    layout->addWidget(RichEdit1);

    // A member number is looked up within one club, so picking from the club list empties it.
    connect(cbVernum, &QComboBox::activated, this, [this]() {
        edLidnum->clear();
        edLidnum->setFocus();
    });
    // Only what the user types looks a member up; a number put there by the
    // picker does not.
    connect(edLidnum, &QLineEdit::textEdited, this, &TfmAfstandenLiefhebber::edLidnumEdited);
    connect(bbZoekLid, &QPushButton::clicked, this, &TfmAfstandenLiefhebber::bbZoekLidClick);
    connect(bbAfdrukken, &QPushButton::clicked, this, &TfmAfstandenLiefhebber::bbAfdrukkenClick);
}

void TfmAfstandenLiefhebber::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfmAfstandenLiefhebber::FormActivate()
{
    RichEdit1->clear();
    cbVernum->clear();
    cbVernum->addItems(VerenigingenVoorKaart(m_ctx.hoofd));
    if (cbVernum->count() > 0)
        cbVernum->setCurrentIndex(0);
    edLidnum->clear();
    edLidnum->setFocus();
}

void TfmAfstandenLiefhebber::edLidnumEdited(const QString &tekst)
{
    // Nothing happens until the number is complete; the field's maximum of four characters keeps
    // longer input out.
    if (tekst.size() != 4)
        return;
    bool gevonden = false;
    try {
        m_ctx.dm.tbLeden.ensureOpen();
        gevonden = m_ctx.dm.ZoekLid(cbVernum->currentText(), tekst);
    } catch (const KorvelError &e) {
        ToonFout(m_ctx.msg, e.message());
        // Leaving here keeps a table failure from also being reported as an unknown number.
        return;
    }
    if (gevonden)
        BerekenKaart();
    else
        m_ctx.msg.inform(QStringLiteral("Onbekend lidnummer"), QStringLiteral("Onbekend lidnummer"),
                         MessageService::Kind::Warning);
}

void TfmAfstandenLiefhebber::bbZoekLidClick()
{
    Table &leden = m_ctx.dm.tbLeden;
    try {
        leden.ensureOpen();
    } catch (const KorvelError &e) {
        ToonFout(m_ctx.msg, e.message());
        return;
    }
    // The filter limits the members table to the chosen club while the picker is open. It is
    // lifted only after BerekenKaart, which still needs the picked row as the current one.
    leden.setFilter({FilterCondition{QStringLiteral("Vernr"), FilterCondition::Op::Equal, cbVernum->currentText()}});
    TfmLidSel kiezer(m_ctx, this);
    kiezer.SetVereniging(cbVernum->currentText(), edLidnum->text());
    if (kiezer.exec() == QDialog::Accepted && leden.hasRow()) {
        edLidnum->setText(leden.str(QStringLiteral("Lidnr")));
        BerekenKaart();
    }
    leden.clearFilter();
}

void TfmAfstandenLiefhebber::BerekenKaart()
{
    // Three outcomes are kept apart: rekenKaart returns false after reporting a calculator failure
    // itself, an empty optional means unusable coordinates, and a filled one is a card to show.
    std::optional<Afstandenkaart> kaart;
    if (!rekenKaart(m_ctx, RichEdit1, [&](CalculatorClient &client) { kaart = BerekenKaartLiefhebber(m_ctx.dm, client); }))
        return;
    if (!kaart) {
        // The card in view stays.
        m_ctx.msg.showMessage(QStringLiteral("Ongeldige Latitude of Longitude voor liefhebber!"));
        return;
    }
    RichEdit1->setPlainText(kaart->regels.join(QLatin1Char('\n')));
    // A stop code of 0 or higher adds a message to the card that is already in view; a negative
    // one means there is nothing to report.
    if (kaart->stopCode >= 0)
        m_ctx.msg.showMessage(StopMelding(kaart->stopCode));
}

void TfmAfstandenLiefhebber::bbAfdrukkenClick()
{
    // The name joins club and number, so club 1234 with member 0056 gives afstandenkaart-12340056.
    // The 6 is the number of heading lines.
    drukKaartAf(m_afdrukdiensten, this, QStringLiteral("afstandenkaart-") + cbVernum->currentText() + edLidnum->text(),
                RichEdit1, 8, 6);
}
