/*
 * Collects the club, member number and per-level choices of one participant in a dialog whose
 * visible fields follow the mode, which must be set before showing. FormShow runs at each showing:
 * it clears the member number and the count and loads the remembered ticks, or in mode 1 fills
 * read-only fields from the current row and stops there. The event filter turns a click or key on
 * the club field into the club picker. The textChanged handlers then carry the focus from club to
 * member, pigeon count and OK.
 */
#include "entry/ui/fmondinko2.h"

#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/ui/doorschuiven.h"
#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "entry/ondinko2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "masterdata/ui/fmlidsel.h"
#include "masterdata/ui/fmversel.h"
#include "masterdata/versel.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfmOndInko2::TfmOndInko2(AppContext &context, QWidget *parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("fmOndInko2"));
    setWindowTitle(QStringLiteral("Inkorfstaat toevoegen"));
    auto *layout = new QVBoxLayout(this);

    auto *rij = new QHBoxLayout;
    rij->addWidget(new QLabel(QStringLiteral("Lidnummer"), this));
    const auto veld = [&](const char *naam, int lengte) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(naam));
        e->setMaxLength(lengte);
        e->setFixedWidth(60);
        Vormgeving::BlauwVet(e);
        rij->addWidget(e);
        return e;
    };
    edVernum = veld("edVernum", 4);
    // Read-only, as the number comes from the club picker. Click focus keeps Tab from stopping
    // here, yet FormShow can still give the field the focus with setFocus().
    edVernum->setReadOnly(true);
    edVernum->setFocusPolicy(Qt::ClickFocus);
    edLidnum = veld("edLidnum", 4);
    edVernum2 = veld("edVernum2", 4);
    edLidnum2 = veld("edLidnum2", 4);
    for (QLineEdit *e : {edVernum2, edLidnum2}) {
        e->setReadOnly(true);
        Vormgeving::Grijs(e, true);
    }
    // The member picker opens from its button (or a blank in the member
    // field), never from Enter.
    bbZoekLid = MaakKnop(this, QStringLiteral("bbZoekLid"), QString());
    bbZoekLid->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    bbZoekLid->setToolTip(QStringLiteral("Zoeken lidnummer"));
    GeefToets(bbZoekLid, Qt::Key_Z);
    rij->addWidget(bbZoekLid);
    rij->addStretch();
    layout->addLayout(rij);

    auto *aantalRij = new QHBoxLayout;
    lbAantalDuiven = new QLabel(QStringLiteral("Aantal duiven"), this);
    aantalRij->addWidget(lbAantalDuiven);
    edAantalDuiven = new QLineEdit(this);
    edAantalDuiven->setObjectName(QStringLiteral("edAantalDuiven"));
    edAantalDuiven->setMaxLength(3);
    edAantalDuiven->setFixedWidth(60);
    Vormgeving::BlauwVet(edAantalDuiven);
    aantalRij->addWidget(edAantalDuiven);
    chkInvliegduiven = new QCheckBox(QStringLiteral("Invliegduiven  ja"), this);
    chkInvliegduiven->setObjectName(QStringLiteral("chkInvliegduiven"));
    aantalRij->addWidget(chkInvliegduiven);
    aantalRij->addStretch();
    layout->addLayout(aantalRij);

    GroupBox1 = new QGroupBox(QStringLiteral("Deelname en uitslagen"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *rooster = new QGridLayout(GroupBox1);
    rooster->addWidget(new QLabel(QStringLiteral("Deelname op niveau"), GroupBox1), 1, 0);
    rooster->addWidget(new QLabel(QStringLiteral("Uitslag voor niveau"), GroupBox1), 2, 0);
    // Index k stands for level k + 1. Column 0 holds the captions, so level 1 (k = 0) is in column
    // 1 and level 14 (k = 13) in column 14.
    for (int k = 0; k < 14; ++k) {
        rooster->addWidget(new QLabel(QString::number(k + 1), GroupBox1), 0, k + 1, Qt::AlignHCenter);
        chkMee[k] = new QCheckBox(GroupBox1);
        chkMee[k]->setObjectName(QStringLiteral("chkMee%1").arg(k + 1));
        chkUits[k] = new QCheckBox(GroupBox1);
        chkUits[k]->setObjectName(QStringLiteral("chkUits%1").arg(k + 1));
        rooster->addWidget(chkMee[k], 1, k + 1, Qt::AlignHCenter);
        rooster->addWidget(chkUits[k], 2, k + 1, Qt::AlignHCenter);
    }
    layout->addWidget(GroupBox1);

    const OkAnnuleren knoppen = MaakOkAnnuleren(this, layout);
    bbOK = knoppen.ok;
    bbAnnuleren = knoppen.annuleren;

    edVernum->installEventFilter(this);
    edLidnum->installEventFilter(this);
    // textChanged fires for setText() too, so a club picked in KiesVereniging moves the focus on;
    // FormShow blocks the signal when it fills in the own club.
    connect(edVernum, &QLineEdit::textChanged, this, [this]() { edLidnum->setFocus(); });
    connect(edLidnum, &QLineEdit::textChanged, this, &TfmOndInko2::edLidnumChange);
    connect(edAantalDuiven, &QLineEdit::textChanged, this, &TfmOndInko2::edAantalDuivenChange);
    connect(bbZoekLid, &QPushButton::clicked, this, &TfmOndInko2::KiesLid);
    connect(chkInvliegduiven, &QCheckBox::clicked, this, &TfmOndInko2::chkInvliegduivenClick);
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

// The parts are joined without separator or padding: club 0412 and member 37 give 041237, so a
// short member number gives a shorter result.
QString TfmOndInko2::GetGekozenLidnummer() const
{
    return edVernum->text() + edLidnum->text();
}

DeelnemerInvoer TfmOndInko2::GetInvoer() const
{
    DeelnemerInvoer invoer;
    invoer.lidnummer = GetGekozenLidnummer();
    invoer.aantalDuiven = edAantalDuiven->text();
    for (int k = 0; k < 14; ++k) {
        invoer.mee[k] = chkMee[k]->isChecked();
        invoer.uitslag[k] = chkUits[k]->isChecked();
    }
    invoer.invliegduiven = chkInvliegduiven->isChecked();
    return invoer;
}

void TfmOndInko2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfmOndInko2::FormShow()
{
    // The dialog can be shown again in another mode. Mode 1 relies on these calls: after a showing
    // in mode 2 the count and its label would otherwise stay hidden.
    lbAantalDuiven->show();
    edAantalDuiven->show();
    chkInvliegduiven->show();
    if (m_modus == 1) {
        GroupBox1->hide();
        bbZoekLid->hide();
        chkInvliegduiven->hide();
        edVernum->hide();
        edLidnum->hide();
        edVernum2->show();
        edLidnum2->show();
        const Table &deelnemers = m_ctx.dm.tbUDP1;
        const bool rij = deelnemers.isOpen() && deelnemers.hasRow();
        const QString lidnummer = rij ? deelnemers.str(QStringLiteral("Lidnummer")) : QString();
        const Lidnummer lid = Lidnummer::Uit(lidnummer);
        edVernum2->setText(lid.vernr);
        edLidnum2->setText(lid.lidnr);
        edAantalDuiven->setText(rij ? QString::number(deelnemers.integer(QStringLiteral("Mee"))) : QString());
        edAantalDuiven->setFocus();
        // Mode 1 leaves before the clearing and LaadKeuzes below, so the hidden ticks keep their
        // state.
        return;
    }
    GroupBox1->setVisible(m_modus == 0);
    bbZoekLid->show();
    chkInvliegduiven->setVisible(m_modus == 0);
    lbAantalDuiven->setVisible(m_modus == 0);
    edAantalDuiven->setVisible(m_modus == 0);
    edVernum2->hide();
    edLidnum2->hide();
    edVernum->show();
    edLidnum->show();

    // MaakTabel runs before the group is looked at, as the club field opens the picker in group V
    // too; there the list is just not filled.
    VerSelectie verenigingen(m_ctx.dm);
    verenigingen.MaakTabel();
    m_verenigingen.clear();
    Vormgeving::Grijs(edVernum, false);
    const QString groep = m_ctx.hoofd.GetGroep();
    if (groep == QLatin1String("V")) {
        Vormgeving::Grijs(edVernum, true);
        const QSignalBlocker stil(edVernum);
        edVernum->setText(m_ctx.hoofd.GetVerenigingsnummer());
        edLidnum->setFocus();
    } else {
        // The clubs of the mode's list; the club of the last use stays.
        m_verenigingen = VerSelectie::ModusVerenigingen(m_ctx.hoofd);
        verenigingen.Vul(m_verenigingen);
        edVernum->setFocus();
    }
    {
        const QSignalBlocker stil(edLidnum);
        edLidnum->clear();
    }
    chkInvliegduiven->setChecked(false);
    {
        const QSignalBlocker stil(edAantalDuiven);
        edAantalDuiven->clear();
    }
    // setChecked() does not emit clicked, so chkInvliegduivenClick has not run for the reset
    // above. Boxes it disabled at an earlier showing must be enabled here.
    for (int k = 0; k < 14; ++k) {
        chkMee[k]->setEnabled(true);
        chkUits[k]->setEnabled(true);
    }
    LaadKeuzes();
}

bool TfmOndInko2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edVernum && isVisible()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            KiesVereniging();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto *toets = static_cast<QKeyEvent *>(event);
            // Tab and Backtab pass through so the field can be left by keyboard. Other keys open
            // the picker, digits included, as the field takes no typing.
            if (toets->key() == Qt::Key_Tab || toets->key() == Qt::Key_Backtab)
                return false;
            KiesVereniging();
            return true;
        }
    }
    if (watched == edLidnum) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
            KiesLid();
            return true;
        }
        // Leaving the field, not a window that opens over it.
        if (event->type() == QEvent::FocusOut) {
            // Opening the member picker takes the focus with ActiveWindowFocusReason; a check at
            // that moment would reject a half-typed number the user is still looking up.
            // isVisible() skips the focus loss caused by closing.
            const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
            if (reden != Qt::ActiveWindowFocusReason && reden != Qt::PopupFocusReason && isVisible())
                edLidnumExit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmOndInko2::KiesVereniging()
{
    TfmVerSel kiezer(m_ctx, this);
    // In mode V the list is empty: choosing nothing keeps the own club.
    if (kiezer.exec() == QDialog::Accepted && !kiezer.GetVernum().isEmpty())
        edVernum->setText(kiezer.GetVernum());
    // Picking the club that is already there leaves the text unchanged, so textChanged stays
    // silent and the focus must be moved here.
    if (edVernum->text().size() == 4)
        edLidnum->setFocus();
}

void TfmOndInko2::KiesLid()
{
    const QString vernr = edVernum->text();
    if (vernr.size() != 4) {
        edVernum->setFocus();
        m_ctx.msg.showMessage(QStringLiteral("Selecteer eerst een vereniging"));
        return;
    }
    // The filter is set after the early return and taken off on both outcomes of the picker, so it
    // does not outlive this method.
    OndInko2::FilterOpVereniging(m_ctx.dm, vernr);
    TfmLidSel kiezer(m_ctx, this);
    kiezer.SetVereniging(vernr, edLidnum->text());
    if (kiezer.exec() == QDialog::Accepted)
        edLidnum->setText(kiezer.GetLidnr());
    OndInko2::FilterUit(m_ctx.dm);
    // Mode 2 hides the count field, so the focus is left alone there.
    if (m_modus != 2)
        edAantalDuiven->setFocus();
}

// Moves on at the fourth character, the field's maximum: 004 waits, 0041 goes to the pigeon count.
// The focus test leaves out text set by code while another widget has the focus.
void TfmOndInko2::edLidnumChange()
{
    if (edLidnum->hasFocus() && edLidnum->text().size() == 4 && m_modus != 2)
        Doorschuiven::Verder(edAantalDuiven);
}

// An empty field passes without a message. Other text must be found by ZoekLid together with the
// club; if it is not, the focus returns here once the message has been closed.
void TfmOndInko2::edLidnumExit()
{
    if (edLidnum->text().isEmpty())
        return;
    Table &leden = m_ctx.dm.tbLeden;
    leden.ensureOpen();
    if (m_ctx.dm.ZoekLid(edVernum->text(), edLidnum->text()))
        return;
    m_ctx.msg.inform(QStringLiteral("Onbekend lidnummer"), QStringLiteral("Lidnummer controle"),
                     MessageService::Kind::Error);
    edLidnum->setFocus();
}

// The third digit, the field's maximum, moves on to OK: 12 waits, 125 goes on.
void TfmOndInko2::edAantalDuivenChange()
{
    if (edAantalDuiven->hasFocus() && edAantalDuiven->text().size() == 3)
        Doorschuiven::Verder(bbOK);
}

// The order matters: the ticks are stored before the loop clears them, and loaded after the boxes
// are enabled again. With levels 1 and 3 ticked, ticking the fly-in box stores those two and
// clears all fourteen; unticking it asks LaadKeuzes for them back.
void TfmOndInko2::chkInvliegduivenClick()
{
    const bool invlieg = chkInvliegduiven->isChecked();
    if (invlieg)
        BewaarKeuzes();
    for (int k = 0; k < 14; ++k) {
        chkMee[k]->setEnabled(!invlieg);
        chkUits[k]->setEnabled(!invlieg);
        if (invlieg) {
            chkMee[k]->setChecked(false);
            chkUits[k]->setChecked(false);
        }
    }
    if (!invlieg)
        LaadKeuzes();
    if (m_modus != 2)
        edAantalDuiven->setFocus();
}

// Starts from the ticks on screen, so a level that OndInko2::LaadKeuzes leaves untouched keeps its
// tick.
void TfmOndInko2::LaadKeuzes()
{
    OndInko2::Keuzes keuzes;
    for (int k = 0; k < 14; ++k) {
        keuzes.mee[k] = chkMee[k]->isChecked();
        keuzes.uitslag[k] = chkUits[k]->isChecked();
    }
    OndInko2::LaadKeuzes(keuzes);
    for (int k = 0; k < 14; ++k) {
        chkMee[k]->setChecked(keuzes.mee[k]);
        chkUits[k]->setChecked(keuzes.uitslag[k]);
    }
}

void TfmOndInko2::BewaarKeuzes()
{
    OndInko2::Keuzes keuzes;
    for (int k = 0; k < 14; ++k) {
        keuzes.mee[k] = chkMee[k]->isChecked();
        keuzes.uitslag[k] = chkUits[k]->isChecked();
    }
    OndInko2::BewaarKeuzes(keuzes);
}

// accept(), reject() and Escape all end in done(), so this one override covers them.
void TfmOndInko2::done(int result)
{
    // OK and Cancel alike: the ticks of this participant become the defaults
    // for the next, unless they were cleared for fly-in pigeons.
    if (!chkInvliegduiven->isChecked())
        BewaarKeuzes();
    QDialog::done(result);
}
