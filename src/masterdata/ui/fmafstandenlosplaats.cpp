/*
 * Computes, shows and prints the distance card of one release site, and supplies the view, print
 * and calculation helpers that the card per member uses too. Showing the dialog fills the site
 * list from the table; the compute button places the table on the chosen site and BerekenKaart
 * works from that row. rekenKaart wraps the calculator call and reports its failure, so its
 * callers only have to stop on false. Printing reads the text back from the view.
 */
#include "masterdata/ui/fmafstandenlosplaats.h"

#include "base/calculatorclient.h"
#include "base/messages.h"
#include "base/ui/knoppen.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "masterdata/afstlosp.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPlainTextEdit *maakKaartVenster(QWidget *parent)
{
    auto *kaart = new QPlainTextEdit(parent);
    kaart->setObjectName(QStringLiteral("RichEdit1"));
    kaart->setReadOnly(true);
    kaart->setLineWrapMode(QPlainTextEdit::NoWrap);
    kaart->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    // The hint makes Qt look for another typewriter font where Courier New is not installed.
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    kaart->setFont(font);
    return kaart;
}

void drukKaartAf(Afdrukdiensten &afdrukdiensten, QWidget *parent, const QString &naam, QPlainTextEdit *kaart, int soort,
                 int kopregels)
{
    TfmPrinterInstellingen &dlg = afdrukdiensten.printerInstellingen();
    dlg.SetAfdrukSoort(soort);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString tekst = kaart->toPlainText();
    // Splitting an empty text would yield one empty line, so an empty card is turned into an empty
    // list.
    const QStringList regels = tekst.isEmpty() ? QStringList() : tekst.split(QLatin1Char('\n'));
    afdrukdiensten.DrukTekst(parent, naam, regels, kopregels, QStringLiteral("Tordel verenigingsprogramma"),
                             dlg.GetAantal());
}

bool rekenKaart(AppContext &context, QPlainTextEdit *kaart, const std::function<void(CalculatorClient &)> &reken)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The failure text is kept and shown only after the hourglass is gone; an empty text stands
    // for success.
    QString fout;
    try {
        // The client is built inside the try block, so a failure in its construction is handled
        // like one during the calculation, and it is destroyed before the message appears.
        CalculatorClient client(context.launcher, context.hoofd.GetProgrammamap());
        reken(client);
    } catch (const KorvelError &e) {
        fout = e.message();
    }
    QApplication::restoreOverrideCursor();
    if (fout.isEmpty())
        return true;
    kaart->clear();
    ToonFout(context.msg, fout);
    return false;
}

TfmAfstandenLosplaats::TfmAfstandenLosplaats(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_afdrukdiensten(afdrukdiensten)
{
    setObjectName(QStringLiteral("fmAfstandenLosplaats"));
    setWindowTitle(QStringLiteral("Afstandenkaart per losplaats"));
    resize(760, 560);
    auto *layout = new QVBoxLayout(this);
    auto *paneel = new QHBoxLayout;
    paneel->addWidget(new QLabel(QStringLiteral("Losplaats"), this));
    cbLosplaats = new QComboBox(this);
    cbLosplaats->setObjectName(QStringLiteral("cbLosplaats"));
    cbLosplaats->setMinimumWidth(220);
    paneel->addWidget(cbLosplaats);
    bbBereken = MaakKnop(this, QStringLiteral("bbBereken"), QStringLiteral("&Bereken"));
    paneel->addWidget(bbBereken);
    bbAfdrukken = MaakKnop(this, QStringLiteral("bbAfdrukken"), QStringLiteral("&Afdrukken"));
    paneel->addWidget(bbAfdrukken);
    paneel->addStretch();
    layout->addLayout(paneel);
    RichEdit1 = maakKaartVenster(this);
    layout->addWidget(RichEdit1);

    // Only the user's pick clears the card, not the filling of the list.
    connect(cbLosplaats, &QComboBox::activated, RichEdit1, &QPlainTextEdit::clear);
    connect(bbBereken, &QPushButton::clicked, this, &TfmAfstandenLosplaats::BerekenGekozenLosplaats);
    connect(bbAfdrukken, &QPushButton::clicked, this, &TfmAfstandenLosplaats::bbAfdrukkenClick);
}

void TfmAfstandenLosplaats::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfmAfstandenLosplaats::FormActivate()
{
    cbLosplaats->clear();
    try {
        Table &sites = m_ctx.dm.tbLosplaatsen;
        sites.ensureOpen();
        for (sites.first(); !sites.eof(); sites.next())
            cbLosplaats->addItem(sites.str(QStringLiteral("Losplaats")));
        // The walk ends past the last row; this puts the table back on the first, which matches
        // the selection made below.
        sites.first();
    } catch (const KorvelError &e) {
        ToonFout(m_ctx.msg, e.message());
    }
    // Done outside the try block, so that sites read before a failure still get a selection.
    if (cbLosplaats->count() > 0)
        cbLosplaats->setCurrentIndex(0);
}

void TfmAfstandenLosplaats::BerekenGekozenLosplaats()
{
    if (cbLosplaats->currentIndex() < 0)
        return;
    // findKey does more than test: it places the table on the row that BerekenKaart computes for.
    if (m_ctx.dm.tbLosplaatsen.findKey({cbLosplaats->currentText()}))
        BerekenKaart();
}

void TfmAfstandenLosplaats::BerekenKaart()
{
    Afstandenkaart kaart;
    if (!rekenKaart(m_ctx, RichEdit1, [&](CalculatorClient &client) { kaart = BerekenKaartLosplaats(m_ctx.dm, client); }))
        return;
    // The stop message comes before the new lines replace the text in view.
    if (kaart.stopCode >= 0)
        m_ctx.msg.showMessage(StopMelding(kaart.stopCode));
    RichEdit1->setPlainText(kaart.regels.join(QLatin1Char('\n')));
}

void TfmAfstandenLosplaats::bbAfdrukkenClick()
{
    // This card has one heading line, against six on the card per member.
    drukKaartAf(m_afdrukdiensten, this, QStringLiteral("afstandenkaart-") + cbLosplaats->currentText(), RichEdit1, 7, 1);
}
