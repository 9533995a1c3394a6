/*
 * Shows one of four kinds of flight statement as text and prints or saves it. An opener first sets
 * the kind, the flight code and the visible fields; FormActivate then loads levels and flight, and
 * BerekenStaat picks the engine call by m_soortStaat and puts the result in the text box. The
 * whole-flight statements are printed from that text box, while the statement per member is
 * composed again for the chosen strip layout. m_actief keeps the level box from computing before a
 * flight has been dealt with.
 */
#include "overviews/ui/fmtotaalstaat.h"

#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/pagepainter.h"
#include "base/ui/klikveld.h"
#include "base/ui/knoppen.h"
#include "base/ui/sharedprinter.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "frame/ui/statusvoortgang.h"
#include "masterdata/ui/fmlidsel.h"
#include "masterdata/ui/fmvlusel.h"
#include "overviews/hoofdcommandos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kTitel = QStringLiteral("Tordel verenigingsprogramma");

} // namespace

TfmTotaalStaat1::TfmTotaalStaat1(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent)
    : StaatDialoog(context, QStringLiteral("fmTotaalStaat1"), QStringLiteral("Totaalstaat"), parent),
      m_diensten(afdrukdiensten), m_staat(context)
{
    cbNiveau->setMaxVisibleItems(14);
    bbAfdrukken = MaakKnop(this, QStringLiteral("bbAfdrukken"), QStringLiteral("&Afdrukken"));
    lbLidnummer = new QLabel(QStringLiteral("Lidnummer"), this);
    lbLidnummer->setObjectName(QStringLiteral("lbLidnummer"));
    cbVernr = new QComboBox(this);
    cbVernr->setObjectName(QStringLiteral("cbVernr"));
    Vormgeving::HeleItems(cbVernr);
    edLidnum = new QLineEdit(this);
    edLidnum->setObjectName(QStringLiteral("edLidnum"));
    edLidnum->setMaxLength(4);
    edLidnum->setMaximumWidth(60);
    Vormgeving::BlauwVet(edLidnum);
    bbZoekLid = MaakKnop(this, QStringLiteral("bbZoekLid"), QStringLiteral("&Zoek lid"));
    rgAfdrukLayout = new QGroupBox(QStringLiteral("Afdruk layout"), this);
    rgAfdrukLayout->setObjectName(QStringLiteral("rgAfdrukLayout"));
    auto *keuzes = new QGridLayout(rgAfdrukLayout);
    rbLiggend = new QRadioButton(QStringLiteral("Liggend, 1 per blad"), rgAfdrukLayout);
    rbLiggend->setObjectName(QStringLiteral("rbLiggend"));
    rbStaand = new QRadioButton(QStringLiteral("Staand, 3 per blad"), rgAfdrukLayout);
    rbStaand->setObjectName(QStringLiteral("rbStaand"));
    // The default until FormActivate reads the remembered layout. The two buttons share a parent
    // and so exclude each other: checking one unchecks the other.
    rbLiggend->setChecked(true);
    keuzes->addWidget(rbLiggend, 0, 0);
    keuzes->addWidget(rbStaand, 0, 1);
    chkPerVereniging = new QCheckBox(QStringLiteral("Splitsen per vereniging"), this);
    chkPerVereniging->setObjectName(QStringLiteral("chkPerVereniging"));
    chkPerVereniging->setChecked(true);
    voegToe({bbAfdrukken, lbLidnummer, cbVernr, edLidnum, bbZoekLid, rgAfdrukLayout, chkPerVereniging});

    RichEdit1 = MaakTekstvak(this);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = RichEdit1->font();
    font.setPixelSize(11);
    RichEdit1->setFont(font);
    maakAf(RichEdit1);

    // The signals connected here come from the user only: activated, clicked and textEdited stay
    // silent when code changes the widget. Filling the boxes therefore computes nothing, and code
    // that changes a field must ask for the statement itself.
    connect(cbNiveau, &QComboBox::activated, this, [this]() {
        if (m_actief)
            BerekenStaat();
    });
    connect(chkPerVereniging, &QCheckBox::clicked, this, &TfmTotaalStaat1::BerekenStaat);
    connect(edLidnum, &QLineEdit::textEdited, this, &TfmTotaalStaat1::edLidnumChange);
    connect(cbVernr, &QComboBox::activated, this, &TfmTotaalStaat1::cbVernrChange);
    connect(bbZoekLid, &QPushButton::clicked, this, &TfmTotaalStaat1::bbZoekLidClick);
    connect(bbAfdrukken, &QPushButton::clicked, this, &TfmTotaalStaat1::bbAfdrukkenClick);
}

TfmTotaalStaat1::~TfmTotaalStaat1() = default;

// Made at first use and then kept. The dialog is its parent, so Qt deletes it along with this
// form.
TfmLidSel &TfmTotaalStaat1::fmLidSel()
{
    if (!m_lidSel)
        m_lidSel = new TfmLidSel(m_ctx, this);
    return *m_lidSel;
}

// Only notes the code; the flight itself is loaded by FormActivate or laadGekozenVlucht.
void TfmTotaalStaat1::SetVluchtcode(const QString &code)
{
    Probeer(m_ctx.msg, [&]() { m_staat.SetVluchtcode(code); });
}

void TfmTotaalStaat1::VulVerenigingen()
{
    cbVernr->clear();
    cbVernr->addItems(OverzichtVerenigingen(m_ctx.hoofd));
    // Filling an empty combo box selects its first item by itself, so index -1 has to be set
    // explicitly to leave the choice open. Until a club is chosen, currentText is then empty.
    cbVernr->setCurrentIndex(m_ctx.hoofd.IsVerenigingenModus() ? -1 : 0);
}

// Sets up the form for one menu item while it is not yet computing. The form is reused, so what v
// does not ask to reset stays from the previous showing: the member number remains unless
// wisLidnummer is set, and the strip flag can only be switched off here.
void TfmTotaalStaat1::Bereid(const TotaalStaatVoorbereiding &v)
{
    setWindowTitle(v.titel);
    if (v.afrekenstrookUit)
        SetAfrekenstrook(false);
    SetSoortStaat(v.soort);
    cbNiveau->setVisible(v.niveauZichtbaar);
    for (QWidget *w : std::initializer_list<QWidget *>{lbLidnummer, cbVernr, edLidnum, bbZoekLid, rgAfdrukLayout})
        w->setVisible(v.lidZichtbaar);
    chkPerVereniging->setVisible(v.perVerenigingZichtbaar);
    if (v.wisLidnummer)
        edLidnum->clear();
    // From here a level change computes nothing until FormActivate or SelecteerVlucht sets the
    // flag again.
    SetActief(false);
    SetVluchtcode(v.vluchtcode);
    edVlucht->clear();
    VulVerenigingen();
}

// Prepares kind 3 for one known participant. The full number is split into club and member part;
// the club becomes the only item, and the member part goes into the field without a lookup, since
// setText does not emit textEdited.
void TfmTotaalStaat1::BereidAfrekenstrook(const QString &vluchtcode, const QString &lidnummer)
{
    setWindowTitle(QStringLiteral("Totaalstaat per lid"));
    SetAfrekenstrook(false);
    SetSoortStaat(3);
    cbNiveau->hide();
    cbVernr->clear();
    const Lidnummer lid = Lidnummer::Uit(lidnummer);
    cbVernr->addItem(lid.vernr);
    cbVernr->setCurrentIndex(0);
    edLidnum->setText(lid.lidnr);
    for (QWidget *w : std::initializer_list<QWidget *>{lbLidnummer, cbVernr, edLidnum, bbZoekLid, rgAfdrukLayout})
        w->show();
    chkPerVereniging->hide();
    SetActief(false);
    SetVluchtcode(vluchtcode);
    edVlucht->clear();
}

QStringList TfmTotaalStaat1::Regels() const
{
    return TekstvakRegels(RichEdit1);
}

// Fills the levels before anything is computed, because BerekenStaat takes the level from the
// position in that box. Without a flight code the user is asked for one; with a code the flight is
// loaded straight away. The statement is built in both cases, also after the choice was cancelled.
void TfmTotaalStaat1::FormActivate()
{
    // Draws the window at once, since loading keeps the event loop from doing it.
    repaint();
    Probeer(m_ctx.msg, [this]() {
        m_staat.VulNiveaus();
        cbNiveau->clear();
        cbNiveau->addItems(m_staat.Niveaus());
        cbNiveau->setCurrentIndex(0);
        if (m_staat.GetVluchtcode().isEmpty()) {
            SelecteerVlucht();
            // No flight chosen: an empty statement, never the flight some
            // other dialog left in the flight tables.
            if (m_staat.GetVluchtcode().isEmpty())
                m_staat.GeenVlucht();
        } else {
            edVlucht->setText(m_staat.Lossing().Tekst());
            status(QStringLiteral("Laden vlucht..."));
            StatusVoortgang voortgang(StatusBar1);
            m_staat.LaadVlucht(&voortgang);
            status(QStringLiteral("Laden vlucht gereed"));
        }
    });
    m_actief = true;
    BerekenStaat();
    // Only 0 and 1 are recognised; with no stored value or another one the buttons stay as they
    // are. The statement on screen does not depend on the layout, so this may follow the
    // computing.
    if (const std::optional<int> layout = TotaalStaat::LeesStrookLayout()) {
        if (*layout == 0)
            rbLiggend->setChecked(true);
        else if (*layout == 1)
            rbStaand->setChecked(true);
    }
}

// Cancelling keeps the flight and statement that were there. When loading fails nothing is
// computed either, so the text box is not refilled.
void TfmTotaalStaat1::SelecteerVlucht()
{
    TfmVluSel &kiezer = fmVluSel();
    if (kiezer.exec() != QDialog::Accepted)
        return;
    repaint();
    if (!laadGekozenVlucht())
        return;
    m_actief = true;
    BerekenStaat();
}

// The code must be set before LaadVlucht, which gets no code of its own and works with the one the
// engine holds. Returns false when a step failed, so that the caller skips the computing.
bool TfmTotaalStaat1::laadGekozenVlucht()
{
    TfmVluSel &kiezer = fmVluSel();
    return Probeer(m_ctx.msg, [&]() {
        m_staat.SetVluchtcode(kiezer.GetVluchtcode());
        edVlucht->setText(GekozenVluchtTekst(kiezer.GetVluchtcode(), kiezer.GetLosplaats(), kiezer.GetLosdatum()));
        status(QStringLiteral("Laden vlucht..."));
        StatusVoortgang voortgang(StatusBar1);
        m_staat.LaadVlucht(&voortgang);
        status(QStringLiteral("Laden vluchtgereed"));
    });
}

void TfmTotaalStaat1::toon(const QStringList &regels)
{
    RichEdit1->setPlainText(regels.join(QLatin1Char('\n')));
}

// Rates and flight are read again before every statement built here, so a statement reflects their
// present state. An unknown kind leaves the text box as it was.
void TfmTotaalStaat1::BerekenStaat()
{
    Vormgeving::WachtCursor wacht;
    Probeer(m_ctx.msg, [this]() {
        m_staat.LeesTarieven();
        m_staat.LeesVlucht();
        switch (m_soortStaat) {
        case 1: {
            // Splitting by club applies only in group S: in another group the check box has no
            // effect, even though it is checked by default.
            const bool perVereniging = m_ctx.hoofd.GetGroep() == QLatin1String("S") && chkPerVereniging->isChecked();
            // Levels count from 1 and the box from 0, so the first item (index 0) asks for level 1
            // and the third (index 2) for level 3.
            toon(m_staat.StaatPerNiveau(cbNiveau->currentIndex() + 1, perVereniging));
            break;
        }
        case 2:
            toon(m_staat.StaatAlleNiveaus());
            break;
        case 3:
            StaatPerLid();
            break;
        case 4:
            toon(m_staat.StaatZLU());
            break;
        default:
            break;
        }
    });
}

// The member handlers call this directly, without the reading of rates and flight that
// BerekenStaat does first. It takes club and member from the fields as they stand, so these must
// be filled in beforehand.
void TfmTotaalStaat1::StaatPerLid()
{
    toon(TotaalStaat::StrokenOpScherm(m_staat.Afrekenstroken(cbVernr->currentText(), edLidnum->text())));
}

// done stores this value and FormActivate reads it back as 0 for landscape and 1 for portrait, so
// the numbering must stay the same on both sides.
int TfmTotaalStaat1::afdrukLayout() const
{
    return rbStaand->isChecked() ? TotaalStaat::Staand3PerBlad : TotaalStaat::Liggend1PerBlad;
}

// Reacts to an empty field or to a complete number of four characters. While "0123" is typed, "0",
// "01" and "012" leave the statement alone, and only the fourth character starts the lookup within
// the chosen club. An unknown number gives a warning and keeps the statement on screen.
void TfmTotaalStaat1::edLidnumChange(const QString &tekst)
{
    if (tekst.isEmpty()) {
        StaatPerLid();
        return;
    }
    if (tekst.size() != 4)
        return;
    bool gevonden = false;
    if (!Probeer(m_ctx.msg, [&]() {
            m_ctx.dm.tbLeden.ensureOpen();
            gevonden = m_ctx.dm.ZoekLid(cbVernr->currentText(), tekst);
        }))
        return;
    if (gevonden)
        StaatPerLid();
    else
        m_ctx.msg.inform(QStringLiteral("Onbekend lidnummer"), QStringLiteral("Onbekend lidnummer"),
                         MessageService::Kind::Warning);
}

void TfmTotaalStaat1::cbVernrChange()
{
    // A member number is looked up within its club, so the old one is dropped along with the old
    // club. clear does not emit textEdited, hence the explicit StaatPerLid below.
    edLidnum->clear();
    edLidnum->setFocus();
    StaatPerLid();
}

// Narrows the members table to the chosen club while the picker is open. That table is shared
// through m_ctx, so the filter is removed after the picker closes, before the test for a cancelled
// choice; returning earlier would leave other users of the table with one club.
void TfmTotaalStaat1::bbZoekLidClick()
{
    Table &leden = m_ctx.dm.tbLeden;
    const QString vernr = cbVernr->currentText();
    if (!Probeer(m_ctx.msg, [&]() {
            leden.ensureOpen();
            leden.setFilter({FilterCondition{QStringLiteral("Vernr"), FilterCondition::Op::Equal, vernr}});
        }))
        return;
    TfmLidSel &kiezer = fmLidSel();
    kiezer.SetVereniging(vernr, edLidnum->text());
    const bool gekozen = kiezer.exec() == QDialog::Accepted;
    const QString lidnr = kiezer.GetLidnr();
    leden.clearFilter();
    if (!gekozen)
        return;
    edLidnum->setText(lidnr);
    StaatPerLid();
}

// Kind 3 takes a route of its own, because its strips depend on the layout buttons and not on the
// text on screen. The other kinds print or save exactly the lines in the text box.
void TfmTotaalStaat1::bbAfdrukkenClick()
{
    TfmPrinterInstellingen &dlg = m_diensten.printerInstellingen();
    if (m_soortStaat == 3) {
        dlg.SetAfdrukSoort(5);
        if (dlg.exec() == QDialog::Accepted)
            drukAfrekenstroken(dlg.GetAantal());
        m_afrekenstrook = false;
        return;
    }
    dlg.SetAfdrukSoort(6);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QStringList regels = Regels();
    if (dlg.IsNaarBestand()) {
        m_diensten.BewaarTekstAls(this, regels);
        return;
    }
    m_diensten.Druk(this, lijstNaam(QStringLiteral("totaalstaat")), dlg.GetAantal(),
                    [&](PagePainter &painter) { return DrukRegelsAf(painter, regels, LiggendeStaatOpmaak(), kTitel); });
}

// Without a flight the kind stands alone, with no trailing dash.
QString TfmTotaalStaat1::lijstNaam(const QString &soort) const
{
    const QString vlucht = m_staat.GetVluchtcode();
    return vlucht.isEmpty() ? soort : soort + QLatin1Char('-') + vlucht;
}

// Composes the strips afresh from the chosen club and member, then prints the whole series once
// per copy.
void TfmTotaalStaat1::drukAfrekenstroken(int exemplaren)
{
    if (exemplaren < 1)
        return;
    m_afrekenstrook = true;
    const auto layout = TotaalStaat::StrookLayout(afdrukLayout());
    const QList<QStringList> afdrukken = TotaalStaat::StrookAfdrukken(
        m_staat.Afrekenstroken(cbVernr->currentText(), edLidnum->text()), layout);
    // Also guards the last() at the end, which needs at least one element.
    if (afdrukken.isEmpty())
        return;
    const Regelopmaak opmaak = layout == TotaalStaat::Staand3PerBlad ? StaandeStrookOpmaak() : LiggendeStaatOpmaak();
    // Every strip (or group of three) is a job of its own, in every copy.
    m_diensten.Druk(this, lijstNaam(QStringLiteral("afrekenstrook")), 1, [&](PagePainter &painter) {
        for (int i = 0; i < exemplaren; ++i)
            for (const QStringList &afdruk : afdrukken)
                if (!DrukRegelsAf(painter, afdruk, opmaak, kTitel))
                    return false;
        return true;
    });
    // The text box keeps what was printed last.
    toon(afdrukken.last());
}

// Accepting and cancelling both pass through here, so the layout is stored at every closing. The
// text is cleared because the form is kept and would otherwise open with the old statement.
void TfmTotaalStaat1::done(int result)
{
    RichEdit1->clear();
    TotaalStaat::SchrijfStrookLayout(afdrukLayout());
    StaatDialoog::done(result);
}
