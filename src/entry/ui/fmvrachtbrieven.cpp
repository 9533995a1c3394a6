/*
 * Edits a consignment note by moving text between the line edits and m_brief, which does the
 * arithmetic and the storing. The handlers follow one path: leesVelden copies the screen into
 * m_brief, m_brief calculates or writes, and toonVelden puts the result back with its colours. OK
 * and printing share schrijf() and then ask m_brief for an objection before going on.
 * SetVluchtcode must come before showing, since the show event loads the note of that flight.
 */
#include "entry/ui/fmvrachtbrieven.h"

#include "base/errors.h"
#include "base/nederlands.h"
#include "base/pagepainter.h"
#include "base/ui/knoppen.h"
#include "frame/appcontext.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

using V = Vrachtbrief;

// The fields filled by the dialog: yellow, not typed into.
const QColor kGeel(255, 255, 34);

void kleur(QLineEdit *veld, const QColor &achtergrond, const QColor &tekst)
{
    QPalette p = veld->palette();
    p.setColor(QPalette::Base, achtergrond);
    p.setColor(QPalette::Text, tekst);
    veld->setPalette(p);
}

// Decides which fields are typed into; a Veld that is not listed becomes read-only and yellow. The
// full-box rows take input in all three cells, the rest-box rows just in their total.
bool isInvoer(V::Veld v)
{
    switch (v) {
    case V::BoxenVoorInmanden:
    case V::VolBox1Aantal:
    case V::VolBox1PerBox:
    case V::VolBox1Totaal:
    case V::VolBox2Aantal:
    case V::VolBox2PerBox:
    case V::VolBox2Totaal:
    case V::VolBox3Aantal:
    case V::VolBox3PerBox:
    case V::VolBox3Totaal:
    case V::RBoxWedTotaal:
    case V::RBoxNestTotaal:
    case V::RBoxDvinTotaal:
    case V::RBoxJngTotaal:
    case V::RBoxTotaal:
    case V::BoxenDefect:
        return true;
    default:
        return false;
    }
}

} // namespace

TfmVrachtbrieven::TfmVrachtbrieven(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_afdrukdiensten(afdrukdiensten), m_brief(context)
{
    setObjectName(QStringLiteral("fmVrachtbrieven"));
    setWindowTitle(QStringLiteral("Vrachtbrief"));
    auto *layout = new QVBoxLayout(this);
    auto *kop = new QHBoxLayout;
    kop->addWidget(new QLabel(QStringLiteral("Vlucht"), this));
    edVlucht = new QLineEdit(this);
    edVlucht->setObjectName(QStringLiteral("edVlucht"));
    edVlucht->setReadOnly(true);
    kleur(edVlucht, kGeel, Qt::black);
    kop->addWidget(edVlucht);
    layout->addLayout(kop);

    pnVrachtbrief = new QWidget(this);
    pnVrachtbrief->setObjectName(QStringLiteral("pnVrachtbrief"));
    auto *g = new QGridLayout(pnVrachtbrief);
    // Every Veld gets its widget at its own index before the grid is built, because veld(),
    // leesVelden and toonVelden rely on that index.
    for (int i = 0; i < V::AantalVelden; ++i) {
        const auto v = V::Veld(i);
        auto *e = new QLineEdit(pnVrachtbrief);
        e->setObjectName(V::VeldNaam(v));
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(70);
        // A width of 0 leaves QLineEdit's own limit in place.
        if (V::Breedte(v) > 0)
            e->setMaxLength(V::Breedte(v));
        if (!isInvoer(v)) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            kleur(e, kGeel, Qt::black);
        }
        velden[std::size_t(i)] = e;
    }
    // These two are on the screen but not in velden, so leesVelden does not read them back; their
    // text comes from m_brief alone.
    const auto maak = [&](const char *naam) {
        auto *e = new QLineEdit(pnVrachtbrief);
        e->setObjectName(QString::fromLatin1(naam));
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(70);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    edTotaalIngekorfd = maak("edTotaalIngekorfd");
    edVerschil = maak("edVerschil");
    const auto veld = [&](V::Veld v) { return velden[std::size_t(v)]; };
    const auto label = [&](const QString &tekst) { return new QLabel(tekst, pnVrachtbrief); };

    int r = 0;
    g->addWidget(label(QStringLiteral("Totaal aantal boxen in de vereniging voor aanvang van het inmanden")), r, 0, 1, 3);
    g->addWidget(veld(V::BoxenVoorInmanden), r++, 3);
    g->addWidget(label(QStringLiteral("Aantal deelnemers met wedstrijdduiven")), r, 0, 1, 3);
    g->addWidget(veld(V::DeelnemersConcours), r++, 3);
    g->addWidget(label(QStringLiteral("Aantal deelnemers met alleen invliegduiven")), r, 0, 1, 3);
    g->addWidget(veld(V::DeelnemersInvlieg), r++, 3);
    g->addWidget(label(QStringLiteral("Aantal boxen")), r, 1);
    g->addWidget(label(QStringLiteral("Aantal duiven per box")), r, 2);
    g->addWidget(label(QStringLiteral("Totaal aantal duiven")), r++, 3);
    for (int maat = 1; maat <= 3; ++maat) {
        // Counts on Aantal, PerBox and Totaal following each other per size in the enum: for maat
        // 2 the first is VolBox1Aantal + 3, and d = 0 to 2 fills columns 1 to 3.
        const int eerste = V::VolBox1Aantal + (maat - 1) * 3;
        g->addWidget(label(QStringLiteral("Volle boxen")), r, 0);
        for (int d = 0; d < 3; ++d)
            g->addWidget(veld(V::Veld(eerste + d)), r, 1 + d);
        auto *knop = MaakKnop(pnVrachtbrief, QStringLiteral("bbBerekenVolBox%1Totaal").arg(maat), QStringLiteral("="));
        knop->setToolTip(QStringLiteral("Bereken totaal"));
        GeefToets(knop, Qt::Key(Qt::Key_0 + maat));
        // A click leaves the focus in the number field, so it brings no editingFinished;
        // bbBerekenVolBoxTotaalClick reads the fields itself.
        knop->setFocusPolicy(Qt::NoFocus);
        bbBerekenVolBoxTotaal[std::size_t(maat - 1)] = knop;
        g->addWidget(knop, r++, 4);
        connect(knop, &QPushButton::clicked, this, [this, maat]() { bbBerekenVolBoxTotaalClick(maat); });
    }
    // Names the first field of each rest-box row; the two that follow it in the enum fill the next
    // columns.
    const std::pair<V::Veld, const char *> rest[] = {{V::RBoxWedAantal, "Restbox weduwnaars"},
                                                     {V::RBoxNestAantal, "Restbox nestdoffers"},
                                                     {V::RBoxDvinAantal, "Restbox duivinnen"},
                                                     {V::RBoxJngAantal, "Restbox jongen"},
                                                     {V::RBoxAantal, "Restbox"}};
    for (const auto &[eerste, tekst] : rest) {
        g->addWidget(label(QString::fromUtf8(tekst)), r, 0);
        for (int d = 0; d < 3; ++d)
            g->addWidget(veld(V::Veld(eerste + d)), r, 1 + d);
        ++r;
    }
    g->addWidget(label(QStringLiteral("Totaal")), r, 0);
    g->addWidget(veld(V::BoxenTotaal), r, 1);
    g->addWidget(veld(V::DuivenTotaal), r++, 3);
    g->addWidget(label(QStringLiteral("Wedstrijdduiven")), r, 1);
    g->addWidget(label(QStringLiteral("Invliegduiven")), r, 2);
    g->addWidget(label(QStringLiteral("Ingekorfd")), r, 3);
    g->addWidget(label(QStringLiteral("Verschil")), r++, 4);
    g->addWidget(label(QStringLiteral("Totaal")), r, 0);
    g->addWidget(veld(V::Concoursduiven), r, 1);
    g->addWidget(veld(V::Invliegduiven), r, 2);
    g->addWidget(edTotaalIngekorfd, r, 3);
    g->addWidget(edVerschil, r++, 4);
    g->addWidget(label(QStringLiteral("Aantal defecte boxen retour met vervoerder")), r, 0, 1, 3);
    g->addWidget(veld(V::BoxenDefect), r++, 3);
    for (QLineEdit *e : {veld(V::DuivenTotaal), edTotaalIngekorfd, edVerschil}) {
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
    }
    layout->addWidget(pnVrachtbrief);

    bbAfdrukken = MaakKnop(this, QStringLiteral("bbAfdrukken"), QStringLiteral("Af&drukken"));
    const OkAnnuleren knoppen = MaakOkAnnuleren(this, layout, {.okIsStandaard = false, .rechts = false});
    bbOK = knoppen.ok;
    bbAnnuleren = knoppen.annuleren;
    knoppen.rij->insertWidget(0, bbAfdrukken);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    // The fields share one handler, as it recalculates the whole note. editingFinished comes on
    // Enter or on leaving a field, not from setText(), so toonVelden does not start the handler
    // again.
    for (int i = 0; i < V::AantalVelden; ++i) {
        if (i != V::BoxenTotaal && i != V::DuivenTotaal)
            connect(velden[std::size_t(i)], &QLineEdit::editingFinished, this,
                    &TfmVrachtbrieven::edBoxenVoorInmandenExit);
    }
    connect(bbOK, &QPushButton::clicked, this, &TfmVrachtbrieven::bbOKClick);
    connect(bbAfdrukken, &QPushButton::clicked, this, &TfmVrachtbrieven::bbAfdrukkenClick);
    connect(bbAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

// A refused flight ends here in a message and does not reach the caller as a KorvelError.
// FormActivate hides the note when the code is empty.
void TfmVrachtbrieven::SetVluchtcode(const QString &vluchtcode)
{
    try {
        m_brief.SetVluchtcode(vluchtcode);
    } catch (const KorvelError &e) {
        ToonFout(m_ctx.msg, e.message());
    }
}

void TfmVrachtbrieven::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// repaint() draws the dialog at once, before Activeer can keep the GUI thread busy. Activeer gets
// this dialog as its ProgressSink, so its texts arrive in status(). The fields are filled after
// it.
void TfmVrachtbrieven::FormActivate()
{
    repaint();
    pnVrachtbrief->setVisible(!m_brief.GetVluchtcode().isEmpty());
    edVlucht->setText(m_brief.VluchtTekst());
    Probeer(m_ctx.msg, [this] { m_brief.Activeer(this); });
    toonVelden();
}

void TfmVrachtbrieven::status(const QString &text)
{
    StatusBar1->showMessage(text);
    // Drawn at once, since the text would otherwise wait until control is back in the event loop.
    StatusBar1->repaint();
}

void TfmVrachtbrieven::leesVelden()
{
    for (int i = 0; i < V::AantalVelden; ++i)
        m_brief.velden[std::size_t(i)] = velden[std::size_t(i)]->text();
}

void TfmVrachtbrieven::toonVelden()
{
    for (int i = 0; i < V::AantalVelden; ++i)
        velden[std::size_t(i)]->setText(m_brief.velden[std::size_t(i)]);
    edTotaalIngekorfd->setText(m_brief.TotaalIngekorfd);
    edVerschil->setText(m_brief.Verschil);
    // With both flags set the colour is still red, so a zero difference alone is not enough for
    // green.
    const QColor achtergrond = m_brief.VerschilNul && !m_brief.GeenDuiven ? QColor(0, 128, 0) : QColor(255, 0, 0);
    for (QLineEdit *e : {velden[V::DuivenTotaal], edTotaalIngekorfd, edVerschil})
        kleur(e, achtergrond, Qt::white);
}

// Reads all fields, not just the one that was left. One trailing blank is taken off the first
// number: "12 " becomes "12". The reference points into m_brief, so Herbereken and toonVelden both
// work with the trimmed text.
void TfmVrachtbrieven::edBoxenVoorInmandenExit()
{
    leesVelden();
    QString &boxen = m_brief.velden[V::BoxenVoorInmanden];
    if (boxen.endsWith(QLatin1Char(' ')))
        boxen.chop(1);
    m_brief.Herbereken();
    toonVelden();
}

// maat is 1 to 3, bound to its button in the constructor. Reading first brings in a number still
// being typed.
void TfmVrachtbrieven::bbBerekenVolBoxTotaalClick(int maat)
{
    leesVelden();
    m_brief.BerekenVolBox(maat);
    toonVelden();
}

// Returns false when the write failed, and the callers then stop. The fields are refreshed on both
// paths, before the message too, so the screen shows m_brief as the write left it.
bool TfmVrachtbrieven::schrijf()
{
    leesVelden();
    try {
        m_brief.SchrijfVrachtbrief();
    } catch (const KorvelError &e) {
        toonVelden();
        ToonFout(m_ctx.msg, e.message());
        return false;
    }
    toonVelden();
    return true;
}

void TfmVrachtbrieven::bbOKClick()
{
    // The note is written before the checks: what was typed is kept.
    if (!schrijf())
        return;
    // An empty string means no objection. Otherwise the dialog stays open for correction, with the
    // note already written; accept() needs both the write and this check to pass.
    const QString fout = m_brief.Fout(
        QStringLiteral("U dient het aantal eerst te corrigeren alvorens de bestanden kunnen worden ingezonden"),
        QStringLiteral(
            "U dient eerst de juiste aantallen in te vullen alvorens de bestanden kunnen worden ingezonden"));
    if (!fout.isEmpty()) {
        m_ctx.msg.inform(fout, QStringLiteral("Onjuiste invoer"), MessageService::Kind::Error);
        return;
    }
    accept();
}

// Takes the same two steps as OK, but leaves the dialog open after printing.
void TfmVrachtbrieven::bbAfdrukkenClick()
{
    if (!schrijf())
        return;
    const QString fout = m_brief.Fout(
        QStringLiteral("U dient het aantal eerst te corrigeren alvorens het formulier kan worden afgedrukt!"),
        QStringLiteral("U dient eerst de juiste aantallen in te vullen alvorens het formulier kan worden afgedrukt!"));
    if (!fout.isEmpty()) {
        m_ctx.msg.inform(fout, QStringLiteral("Onjuiste invoer"), MessageService::Kind::Error);
        return;
    }
    Afdrukken();
}

void TfmVrachtbrieven::Afdrukken()
{
    TfmPrinterInstellingen &dlg = m_afdrukdiensten.printerInstellingen();
    // The settings dialog is borrowed from the print services, so the kind is set before each use;
    // cancelling prints nothing.
    dlg.SetAfdrukSoort(10);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QDateTime nu = QDateTime::currentDateTime();
    const QString datumTijd = KorteDatum(nu.date()) + QStringLiteral("  ") + LangeTijd(nu.time());
    // The lambda holds datumTijd by reference, so Druk has to draw before it returns. The time is
    // fixed beforehand and is the same at each call.
    m_afdrukdiensten.Druk(this, QStringLiteral("vrachtbrief-") + m_brief.GetVluchtcode(), dlg.GetAantal(),
                          [&](PagePainter &painter) { return m_brief.DrukOphaalgeleidebrief(painter, datumTijd); });
}
