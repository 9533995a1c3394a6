/*
 * Makes the performance report of one member, shows it as text and prints or saves it. A member
 * number reaches MaakOverzicht in two ways: typed in full in the number field, or chosen in the
 * member picker. MaakOverzicht fills m_regels and the text box together, and printing works from
 * m_regels. OpenPrestaties has to run before a showing to fill the clubs, and done drops the
 * report and closes the data.
 */
#include "overviews/ui/fmpresovafdrukken.h"

#include "base/messages.h"
#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "masterdata/ui/fmlidsel.h"
#include "overviews/hoofdcommandos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmPresOvAfdrukken::TfmPresOvAfdrukken(AppContext &context, Afdrukdiensten &diensten, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_diensten(diensten), m_overzicht(context.dm)
{
    setObjectName(QStringLiteral("fmPresOvAfdrukken"));
    setWindowTitle(QStringLiteral("Prestatie-overzicht per lid"));
    setWindowState(Qt::WindowMaximized);
    auto *layout = new QVBoxLayout(this);

    auto *lid = new QHBoxLayout;
    cbVernr = new QComboBox(this);
    cbVernr->setObjectName(QStringLiteral("cbVernr"));
    cbVernr->setMinimumWidth(80);
    edLidnum = new QLineEdit(this);
    edLidnum->setObjectName(QStringLiteral("edLidnum"));
    edLidnum->setMaxLength(4);
    edLidnum->setFixedWidth(60);
    bbZoekLid = MaakKnop(this, QStringLiteral("bbZoekLid"), QStringLiteral("&Zoek lid"));
    lbNaam = new QLabel(this);
    lbNaam->setObjectName(QStringLiteral("lbNaam"));
    lbNaam->setTextFormat(Qt::PlainText);
    Vormgeving::Vet(lbNaam, "red");
    lid->addWidget(new QLabel(QStringLiteral("Lidnummer"), this));
    lid->addWidget(cbVernr);
    lid->addWidget(edLidnum);
    lid->addWidget(bbZoekLid);
    lid->addWidget(lbNaam, 1);
    bbAfdrukken = MaakKnop(this, QStringLiteral("bbAfdrukken"), QStringLiteral("&Afdrukken"));
    lid->addWidget(bbAfdrukken);
    layout->addLayout(lid);

    auto *opties = new QHBoxLayout;
    chkPrijsPercentages = new QCheckBox(QStringLiteral("Berekenen prijspercentage per duif"), this);
    chkPrijsPercentages->setObjectName(QStringLiteral("chkPrijsPercentages"));
    chkPrijsPercentages->setChecked(true);
    opties->addWidget(chkPrijsPercentages);
    opties->addWidget(new QLabel(QStringLiteral("(alleen zinvol als ook alle ongeklokte duiven zijn verwerkt)"), this));
    opties->addStretch();
    layout->addLayout(opties);

    RichEdit1 = MaakTekstvak(this);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(RichEdit1, 1);

    // QComboBox emits activated only for a choice by the user, so filling the list in
    // OpenPrestaties doesn't run cbVernrChange.
    connect(cbVernr, &QComboBox::activated, this, &TfmPresOvAfdrukken::cbVernrChange);
    connect(edLidnum, &QLineEdit::textChanged, this, &TfmPresOvAfdrukken::edLidnumChange);
    connect(bbZoekLid, &QPushButton::clicked, this, &TfmPresOvAfdrukken::bbZoekLidClick);
    connect(bbAfdrukken, &QPushButton::clicked, this, &TfmPresOvAfdrukken::bbAfdrukkenClick);
}

TfmPresOvAfdrukken::~TfmPresOvAfdrukken() = default;

// Starts a showing without a member. Index -1 leaves the club empty, so in a mode of several clubs
// the user has to pick one; otherwise the first club in the list is chosen.
void TfmPresOvAfdrukken::OpenPrestaties(const Prestatiebron &bron)
{
    cbVernr->clear();
    cbVernr->addItems(bron.verenigingen);
    // A mode of several clubs has the club chosen first.
    cbVernr->setCurrentIndex(m_ctx.hoofd.IsVerenigingenModus() ? -1 : 0);
    zetLidnummer(QString());
}

TfmLidSel &TfmPresOvAfdrukken::fmLidSel()
{
    if (!m_lidSel)
        m_lidSel = new TfmLidSel(m_ctx, this);
    return *m_lidSel;
}

// Sets the number without starting a lookup. The textChanged signal arrives during setText itself,
// so the flag covers exactly that call. Callers that want a report call MaakOverzicht themselves.
void TfmPresOvAfdrukken::zetLidnummer(const QString &lidnr)
{
    m_doorProgramma = true;
    edLidnum->setText(lidnr);
    m_doorProgramma = false;
}

// A member number means something only within its club, so another club empties it. The name is
// cleared here as well, because setText on a field that is already empty sends no signal and
// edLidnumChange would not run.
void TfmPresOvAfdrukken::cbVernrChange()
{
    zetLidnummer(QString());
    edLidnum->setFocus();
    lbNaam->clear();
}

// Runs at each change of the number. The name goes at once, since it belongs to the previous
// number; the lookup waits for the fourth character. Typing 0123 thus gives three calls that only
// clear the name and a fourth that searches.
void TfmPresOvAfdrukken::edLidnumChange()
{
    lbNaam->clear();
    // Only what the user types looks the member up.
    if (m_doorProgramma || !edLidnum->hasFocus() || edLidnum->text().size() != 4)
        return;
    Probeer(m_ctx.msg, [this]() {
        m_ctx.dm.tbLeden.ensureOpen();
        if (m_ctx.dm.ZoekLid(cbVernr->currentText(), edLidnum->text()))
            MaakOverzicht();
        else
            m_ctx.msg.inform(QStringLiteral("Onbekend lidnummer"), QStringLiteral("Onbekend lidnummer"),
                             MessageService::Kind::Warning);
    });
}

void TfmPresOvAfdrukken::bbZoekLidClick()
{
    Table &leden = m_ctx.dm.tbLeden;
    const QString vernr = cbVernr->currentText();
    Probeer(m_ctx.msg, [&]() {
        leden.ensureOpen();
        leden.setFilter({FilterCondition{QStringLiteral("Vernr"), FilterCondition::Op::Equal, vernr}});
        // Clears the filter on every way out of the lambda: cancelling the picker, finishing the
        // report or an exception. The member table is shared through m_ctx, so a filter left
        // behind would hide the members of other clubs elsewhere.
        struct FilterUit
        {
            Table &t;
            ~FilterUit() { t.clearFilter(); }
        } uit{leden};
        TfmLidSel &kiezer = fmLidSel();
        kiezer.SetVereniging(vernr, edLidnum->text());
        if (kiezer.exec() != QDialog::Accepted)
            return;
        // Doesn't trigger edLidnumChange's own lookup, so the report is made once, by the next
        // call. The club filter is still on then, which does no harm because the member is of that
        // same club.
        zetLidnummer(kiezer.GetLidnr());
        MaakOverzicht();
    });
}

// Makes the report for the club and number now in the fields. Both callers run it inside Probeer,
// so errors may simply pass through.
void TfmPresOvAfdrukken::MaakOverzicht()
{
    Vormgeving::WachtCursor wacht;
    const Lidnummer lid{cbVernr->currentText(), edLidnum->text()};
    Table &leden = m_ctx.dm.tbLeden;
    leden.ensureOpen();
    PrestatieLid gegevens;
    // The lookup leaves the table on the member's row, from which the fields are then read. If the
    // member isn't found they stay empty, and the report is still made for the number.
    if (m_ctx.dm.ZoekLid(lid.vernr, lid.lidnr)) {
        gegevens.naam = leden.str(QStringLiteral("Naam"));
        gegevens.adres = leden.str(QStringLiteral("Adres"));
        gegevens.postcode = leden.str(QStringLiteral("Postcode"));
        gegevens.plaats = leden.str(QStringLiteral("Plaats"));
    }
    lbNaam->setText(gegevens.naam + QStringLiteral(", ") + gegevens.plaats);
    // Draws the name immediately; otherwise it would wait for the event loop, which gets no turn
    // until the report is finished.
    lbNaam->repaint();
    m_overzicht.SetPrijsPercentages(chkPrijsPercentages->isChecked());
    m_regels = m_overzicht.Maak(lid, gegevens);
    RichEdit1->setPlainText(m_regels.join(QLatin1Char('\n')));
}

void TfmPresOvAfdrukken::bbAfdrukkenClick()
{
    // Nothing to print before a member is chosen.
    if (m_regels.isEmpty())
        return;
    TfmPrinterInstellingen &dlg = m_diensten.printerInstellingen();
    dlg.SetAfdrukSoort(9);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Saving to a file takes the place of printing, with the same lines.
    if (dlg.IsNaarBestand()) {
        m_diensten.BewaarTekstAls(this, m_regels);
        return;
    }
    const Regelopmaak opmaak = PrestatieOverzicht::AfdrukOpmaak();
    m_diensten.Druk(this, QStringLiteral("prestatieoverzicht-") + cbVernr->currentText() + edLidnum->text(), 1,
                    [&](PagePainter &painter) {
                        return DrukRegelsAf(painter, m_regels, opmaak, QStringLiteral("Tordel verenigingsprogramma"));
                    });
}

void TfmPresOvAfdrukken::done(int result)
{
    // The report of this showing goes with it: a later "Afdrukken" before
    // a member is chosen has nothing to print.
    RichEdit1->clear();
    m_regels.clear();
    // A failure while closing the data is caught here, so that the dialog still closes.
    Probeer(m_ctx.msg, [this]() { m_overzicht.Sluit(); });
    QDialog::done(result);
}
