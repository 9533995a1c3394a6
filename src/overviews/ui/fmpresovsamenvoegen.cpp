/*
 * Lets the user choose flights and merges their data for the performance overviews. The choice
 * itself lives in m_keuze: the buttons change that object, after which toonLijsten redraws both
 * lists from it. A merge runs in the user interface thread and status handles waiting events now
 * and then, which is how the stop button works during a run. The flags m_bezig and m_stoppen keep
 * such events from starting a second run or closing the dialog halfway.
 */
#include "overviews/ui/fmpresovsamenvoegen.h"

#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The status bar is drawn again at most this often while pigeons are added.
constexpr qint64 kVerversen = 100; // milliseconds

QListWidget *maakLijst(QWidget *ouder, const QString &naam)
{
    auto *lijst = new QListWidget(ouder);
    lijst->setObjectName(naam);
    QFont font(QStringLiteral("Courier New"));
    // Where Courier New isn't installed, the hint makes Qt look for another typewriter font.
    font.setStyleHint(QFont::TypeWriter);
    lijst->setFont(font);
    lijst->setMinimumWidth(300);
    return lijst;
}

} // namespace

TfmPresOvSamenvoegen::TfmPresOvSamenvoegen(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_samenvoeging(context)
{
    setObjectName(QStringLiteral("fmPresOvSamenvoegen"));
    setWindowTitle(QStringLiteral("Samenvoegen gegevens voor prestatie-overzichten"));
    auto *layout = new QVBoxLayout(this);

    auto *lijsten = new QGridLayout;
    ListBox1 = maakLijst(this, QStringLiteral("ListBox1"));
    ListBox2 = maakLijst(this, QStringLiteral("ListBox2"));
    bbSelect = MaakKnop(this, QStringLiteral("bbSelect"), QStringLiteral(">"));
    bbSelect->setToolTip(QStringLiteral("Vlucht selecteren"));
    GeefToets(bbSelect, Qt::Key_Right);
    bbUnselect = MaakKnop(this, QStringLiteral("bbUnselect"), QStringLiteral("<"));
    bbUnselect->setToolTip(QStringLiteral("Vlucht uit selectie verwijderen"));
    GeefToets(bbUnselect, Qt::Key_Left);
    bbSelectAll = MaakKnop(this, QStringLiteral("bbSelectAll"), QStringLiteral(">>"));
    bbSelectAll->setToolTip(QStringLiteral("Alle vluchten selecteren"));
    GeefToets(bbSelectAll, QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Right));
    bbUnselectAll = MaakKnop(this, QStringLiteral("bbUnselectAll"), QStringLiteral("<<"));
    bbUnselectAll->setToolTip(QStringLiteral("Alle vluchten uit selectie verwijderen"));
    GeefToets(bbUnselectAll, QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Left));
    auto *pijlen = new QVBoxLayout;
    pijlen->addStretch();
    for (QPushButton *k : {bbSelect, bbUnselect, bbSelectAll, bbUnselectAll})
        pijlen->addWidget(k);
    pijlen->addStretch();
    lijsten->addWidget(new QLabel(QStringLiteral("Vluchten"), this), 0, 0);
    lijsten->addWidget(new QLabel(QStringLiteral("Geselecteerde vluchten"), this), 0, 2);
    lijsten->addWidget(ListBox1, 1, 0);
    lijsten->addLayout(pijlen, 1, 1);
    lijsten->addWidget(ListBox2, 1, 2);
    layout->addLayout(lijsten);

    auto *knoppen = new QHBoxLayout;
    bbSamenvoegen = MaakKnop(this, QStringLiteral("bbSamenvoegen"), QStringLiteral("Start s&amenvoegen vluchten"));
    bbStoppen = MaakKnop(this, QStringLiteral("bbStoppen"), QStringLiteral("&Stoppen"));
    bbStoppen->setToolTip(QStringLiteral("Stoppen na de vlucht die nu berekend wordt"));
    // There is something to stop only during a run; bbSamenvoegenClick switches this button on and
    // off.
    bbStoppen->setEnabled(false);
    knoppen->addWidget(bbSamenvoegen);
    knoppen->addWidget(bbStoppen);
    knoppen->addStretch();
    layout->addLayout(knoppen);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    pbVoortgang = new QProgressBar(StatusBar1);
    pbVoortgang->setObjectName(QStringLiteral("pbVoortgang"));
    pbVoortgang->setMaximumWidth(160);
    pbVoortgang->setValue(0);
    StatusBar1->addPermanentWidget(pbVoortgang);
    layout->addWidget(StatusBar1);

    // A row clicked in either list is passed on to m_keuze at once, so the move buttons need not
    // ask the lists for their selection.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int rij) { m_keuze.KiesVlucht(rij); });
    connect(ListBox2, &QListWidget::currentRowChanged, this, [this](int rij) { m_keuze.KiesGekozen(rij); });
    // Turns a step of Vluchtkeuze into a click handler: carry out the step, then redraw both
    // lists. The buttons and the double clicks share it, so both ways of moving a flight behave
    // alike.
    auto verplaats = [this](void (Vluchtkeuze::*stap)()) {
        return [this, stap]() {
            (m_keuze.*stap)();
            toonLijsten();
        };
    };
    connect(bbSelect, &QPushButton::clicked, this, verplaats(&Vluchtkeuze::Selecteer));
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, verplaats(&Vluchtkeuze::Selecteer));
    connect(bbUnselect, &QPushButton::clicked, this, verplaats(&Vluchtkeuze::Deselecteer));
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, verplaats(&Vluchtkeuze::Deselecteer));
    connect(bbSelectAll, &QPushButton::clicked, this, verplaats(&Vluchtkeuze::SelecteerAlles));
    connect(bbUnselectAll, &QPushButton::clicked, this, verplaats(&Vluchtkeuze::DeselecteerAlles));
    connect(bbSamenvoegen, &QPushButton::clicked, this, &TfmPresOvSamenvoegen::bbSamenvoegenClick);
    connect(bbStoppen, &QPushButton::clicked, this, [this]() {
        m_stoppen = true;
        bbStoppen->setEnabled(false);
    });
}

void TfmPresOvSamenvoegen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    VulVluchten();
}

// Reads the flights from the release table and starts the choice afresh from them. If reading
// fails, the lists become empty instead of showing flights from before.
void TfmPresOvSamenvoegen::VulVluchten()
{
    QStringList vluchten;
    if (!Probeer(m_ctx.msg, [&]() { vluchten = DatumVluchten(m_ctx.dm.tbLossingen); }))
        vluchten.clear();
    m_keuze.Vul(vluchten);
    toonLijsten();
}

void TfmPresOvSamenvoegen::toonLijsten()
{
    const auto vul = [](QListWidget *lijst, const QStringList &regels, int index) {
        // Clearing and filling a list changes its current row. Without the blocker those signals
        // would reach KiesVlucht or KiesGekozen and overwrite the very index that is about to be
        // shown.
        const QSignalBlocker stil(lijst);
        lijst->clear();
        lijst->addItems(regels);
        lijst->setCurrentRow(index);
    };
    vul(ListBox1, m_keuze.Vluchten(), m_keuze.IndexVluchten());
    vul(ListBox2, m_keuze.Gekozen(), m_keuze.IndexGekozen());
}

void TfmPresOvSamenvoegen::bbSamenvoegenClick()
{
    // Events are handled during a run, so a second start could arrive while the first is still
    // going.
    if (m_bezig)
        return;
    m_bezig = true;
    // Reset for each run; a stop asked for in the previous one would otherwise count for this one
    // too.
    m_stoppen = false;
    for (QPushButton *k : {bbSelect, bbUnselect, bbSelectAll, bbUnselectAll, bbSamenvoegen})
        k->setEnabled(false);
    bbStoppen->setEnabled(true);
    pbVoortgang->setValue(0);
    PrestatieSamenvoeging::Uitkomst uitkomst;
    bool gelukt = false;
    {
        Vormgeving::WachtCursor wacht;
        // The dialog passes itself along to receive the status text and the progress of the run.
        gelukt = Probeer(m_ctx.msg, [&]() { uitkomst = m_samenvoeging.Samenvoegen(m_keuze.Gekozen(), this); });
    }
    // Reached after a failed run as well, since Probeer reports failure through its result. The
    // buttons therefore always come back before the early return below.
    m_bezig = false;
    for (QPushButton *k : {bbSelect, bbUnselect, bbSelectAll, bbUnselectAll, bbSamenvoegen})
        k->setEnabled(true);
    bbStoppen->setEnabled(false);
    if (!gelukt)
        return;
    // Both messages can follow one run: some flights may have failed before the user stopped it.
    // They come after the block above, so the wait cursor is already gone.
    if (!uitkomst.foutVluchten.isEmpty())
        m_ctx.msg.showMessage(PrestatieSamenvoeging::Foutmelding(uitkomst.foutVluchten));
    if (uitkomst.gestopt)
        m_ctx.msg.showMessage(
            QStringLiteral("Samenvoegen vluchten is gestopt; de volgende vluchten zijn niet samengevoegd."));
}

void TfmPresOvSamenvoegen::status(const QString &text)
{
    StatusBar1->showMessage(text);
    // A line per pigeon comes thousands of times a flight: the bar is drawn
    // now and then, and the stop button is looked at with it.
    if (m_getekend.isValid() && m_getekend.elapsed() < kVerversen && !text.startsWith(QLatin1String("Bereken")))
        return;
    m_getekend.start();
    StatusBar1->repaint();
    // Lets the clicks on the stop button and on closing through while the merge occupies this
    // thread.
    QApplication::processEvents();
}

void TfmPresOvSamenvoegen::progress(qint64 done, qint64 total)
{
    // The maximum goes first, because QProgressBar ignores a value outside its range. It is at
    // least 1, since a range of 0 to 0 would show a busy indicator. With a total of 0 the bar
    // becomes 1 of 1, so full; 3 of 12 shows 25%.
    pbVoortgang->setMaximum(int(qMax<qint64>(total, 1)));
    pbVoortgang->setValue(int(total == 0 ? 1 : done));
}

// Escape and the window's close button both arrive here. During a run they only ask it to stop,
// just as the stop button does, and the dialog stays open because the merge still uses it. Closing
// works again once the run has ended.
void TfmPresOvSamenvoegen::reject()
{
    if (m_bezig) {
        m_stoppen = true;
        bbStoppen->setEnabled(false);
        return;
    }
    QDialog::reject();
}
