#include "app/ui/fmbackup.h"

#include "base/bestandskiezer.h"
#include "base/errors.h"
#include "base/lijstinmelding.h"
#include "base/messages.h"
#include "base/nederlands.h"
#include "base/systeemfout.h"
#include "base/ui/knoppen.h"
#include "base/ziparchive.h"
#include "frame/beveiliging.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/ui/statusvoortgang.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>

namespace {

// The widest a folder's name may be in a question: a message box wraps its
// text at 500 pixels at most, less its icon, and it wraps a path after each
// separator, but not inside a name, which it cuts instead.
constexpr int kNaamInVraag = 360;

// The pieces of a shown text shortened in the middle to the width, never
// inside one (an escape, a pair of surrogates): pieces from the start and
// from the end in turn, for as long as either side takes one more.
QString kortInBreedte(const QStringList &tekens, const QFontMetrics &maat, int breedte)
{
    const QString heel = tekens.join(QString());
    if (maat.horizontalAdvance(heel) <= breedte)
        return heel;
    const QString beletsel(QChar(0x2026));
    qsizetype begin = 0, eind = tekens.size();
    int ruimte = breedte - maat.horizontalAdvance(beletsel);
    for (bool vooraan = true, vol = false; begin < eind; vooraan = !vooraan) {
        const int breed = maat.horizontalAdvance(tekens[vooraan ? begin : eind - 1]);
        if (breed > ruimte) {
            if (vol)
                break;
            vol = true;
            continue;
        }
        ruimte -= breed;
        vol = false;
        if (vooraan)
            ++begin;
        else
            --eind;
    }
    const auto samen = [&] {
        return tekens.first(begin).join(QString()) + beletsel + tekens.sliced(eind).join(QString());
    };
    // The whole may be a little wider than its pieces apart.
    QString uit = samen();
    while (maat.horizontalAdvance(uit) > breedte && (begin > 0 || eind < tekens.size())) {
        if (begin > tekens.size() - eind)
            --begin;
        else
            ++eind;
        uit = samen();
    }
    return uit;
}

// The path for a question as Zichtbaar shows it, each folder's name too
// wide to fit a line shortened in the middle; the file's name stays whole.
QString padInVraag(const QString &pad, const QFontMetrics &maat)
{
    const QString scheiding = QDir::separator();
    QString uit;
    QStringList naam;
    for (const QString &teken : ZichtbaarPerTeken(QDir::toNativeSeparators(pad))) {
        // A backslash as the separator may be doubled before an escape.
        if (teken == scheiding || teken == scheiding + scheiding) {
            uit += kortInBreedte(naam, maat, kNaamInVraag) + teken;
            naam.clear();
        } else {
            naam << teken;
        }
    }
    return uit + naam.join(QString());
}

// A folder's name in the folder list as Zichtbaar shows it, as the line
// under the list shows its path: on one line, never turning the names
// after it around.
class ZichtbareNaam : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // From the name itself: the delegate's own text has a line break
    // turned into a line separator already.
    QString displayText(const QVariant &waarde, const QLocale &) const override { return Zichtbaar(waarde.toString()); }
};

} // namespace

PadLabel::PadLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void PadLabel::toon(const QString &voor, const QString &pad, const QString &na)
{
    m_voor = voor;
    m_pad = ZichtbaarPerTeken(pad);
    m_na = na;
    setText(voor + m_pad.join(QString()) + na);
}

void PadLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect vak = contentsRect();
    style()->drawItemText(&painter, vak, int(alignment()), palette(), isEnabled(), kort(vak.width()), foregroundRole());
}

bool PadLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *hulp = static_cast<QHelpEvent *>(event);
        if (kort(contentsRect().width()) != text())
            QToolTip::showText(hulp->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

QString PadLabel::kort(int breedte) const
{
    const QFontMetrics maat = fontMetrics();
    if (maat.horizontalAdvance(text()) <= breedte)
        return text();
    const int vast = maat.horizontalAdvance(m_voor + m_na);
    // Even the parts that stay whole do not fit: the end goes first.
    if (vast >= breedte || m_pad.isEmpty())
        return maat.elidedText(text(), Qt::ElideRight, breedte);
    return m_voor + kortInBreedte(m_pad, maat, breedte - vast) + m_na;
}

TBeveiligingsmap::TBeveiligingsmap(AppContext &context, const QString &naam, const QString &titel, const QString &groep,
                                   const QString &knop, QWidget *parent)
    : QDialog(parent), m_ctx(context)
{
    setObjectName(naam);
    setWindowTitle(titel);
    auto *layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(groep, this);
    auto *g = new QVBoxLayout(GroupBox1);
    DriveComboBox1 = new QComboBox(GroupBox1);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    for (const QFileInfo &drive : QDir::drives())
        DriveComboBox1->addItem(QDir::toNativeSeparators(drive.absolutePath()), drive.absolutePath());
    m_mappen = new QFileSystemModel(this);
    m_mappen->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_mappen->setRootPath(QString());
    DirectoryListBox1 = new QTreeView(GroupBox1);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setModel(m_mappen);
    DirectoryListBox1->setItemDelegate(new ZichtbareNaam(DirectoryListBox1));
    for (int c = 1; c < m_mappen->columnCount(); ++c)
        DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    DirectoryListBox1->setMinimumSize(320, 260);
    lbMap = new PadLabel(GroupBox1);
    lbMap->setObjectName(QStringLiteral("lbMap"));
    g->addWidget(DriveComboBox1);
    g->addWidget(DirectoryListBox1);
    g->addWidget(lbMap);
    layout->addWidget(GroupBox1);

    const OkAnnuleren knoppen = MaakOkAnnuleren(
        this, layout,
        {.okNaam = QString(), .okTekst = knop, .annulerenNaam = QStringLiteral("BitBtn1"), .rechts = false});
    bbStart = knoppen.ok;
    BitBtn1 = knoppen.annuleren;
    StatusBar1 = maakStatusbalk(this);
    layout->addWidget(StatusBar1);

    connect(DriveComboBox1, &QComboBox::activated, this, &TBeveiligingsmap::kiesDrive);
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &huidig) {
                if (huidig != m_inHetMidden)
                    m_inHetMidden = QPersistentModelIndex();
                MapGekozen();
            });
    // The list reads the folders in the background, a second or more on a
    // first start: the folders beside those on the chosen one's way come in
    // afterwards, above and below it, and are sorted later still. The chosen
    // folder is put back in the middle after each, until the user moves to
    // another folder or scrolls the list.
    const auto houdInHetMidden = [this]() {
        if (m_inHetMidden.isValid() && m_inHetMidden == DirectoryListBox1->currentIndex())
            DirectoryListBox1->scrollTo(m_inHetMidden, QAbstractItemView::PositionAtCenter);
    };
    connect(m_mappen, &QFileSystemModel::rowsInserted, this, houdInHetMidden);
    connect(m_mappen, &QFileSystemModel::layoutChanged, this, houdInHetMidden);
    connect(m_mappen, &QFileSystemModel::directoryLoaded, this, houdInHetMidden);
    connect(DirectoryListBox1->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this]() { m_inHetMidden = QPersistentModelIndex(); });
    connect(bbStart, &QPushButton::clicked, this, [this]() { Start(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TBeveiligingsmap::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The folder that the last backup or restore used, or where it is gone
    // the nearest folder above it, else the user's home folder, on its
    // drive: a root chosen for want of another would take the backup there.
    const QString map = m_ctx.bestanden
                            .Beginpunt({.soort = Bestandskiezer::Soort::Map,
                                        .doel = Bestandsdoel::Beveiliging,
                                        .map = QDir::homePath(),
                                        .erboven = true})
                            .map;
    int drive = 0;
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        const QString wortel = DriveComboBox1->itemData(i).toString();
        if (map.startsWith(wortel, Qt::CaseInsensitive) &&
            wortel.size() > DriveComboBox1->itemData(drive).toString().size())
            drive = i;
    }
    DriveComboBox1->setCurrentIndex(drive);
    kiesDrive(drive);
    KiesMap(map);
    DirectoryListBox1->setFocus();
}

void TBeveiligingsmap::kiesDrive(int index)
{
    const QString root = DriveComboBox1->itemData(index).toString();
    DirectoryListBox1->setRootIndex(m_mappen->index(root));
    DirectoryListBox1->setCurrentIndex(m_mappen->index(root));
}

QString TBeveiligingsmap::GekozenMap() const
{
    const QModelIndex index = DirectoryListBox1->currentIndex();
    if (index.isValid())
        return m_mappen->filePath(index);
    return DriveComboBox1->currentData().toString();
}

void TBeveiligingsmap::MapGekozen()
{
    lbMap->toon({}, QDir::toNativeSeparators(GekozenMap()));
}

void TBeveiligingsmap::KiesMap(const QString &map)
{
    const QModelIndex index = m_mappen->index(QDir(map).absolutePath());
    if (!index.isValid())
        return;
    m_inHetMidden = index;
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

template <class Uitkomst>
QString TBeveiligingsmap::Werk(Uitkomst (*werk)(const QString &, ProgressSink &), Uitkomst &uitkomst)
{
    m_ctx.hoofd.HerstelWerkmap();
    StatusVoortgang voortgang(StatusBar1);
    QString fout;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        SluitDatatabellen(m_ctx.dm);
        uitkomst = werk(BeveiligingsArchief(GekozenMap()), voortgang);
    } catch (const KorvelError &e) {
        fout = e.message();
    }
    QApplication::restoreOverrideCursor();
    voortgang.status(QString());
    if (fout.isEmpty() && uitkomst.bestanden > 0)
        Bestandskiezer::Onthoud(Bestandsdoel::Beveiliging, GekozenMap());
    return fout;
}

void TBeveiligingsmap::done(int result)
{
    m_ctx.hoofd.HerstelWerkmap();
    QDialog::done(result);
}

// ----- backup ---------------------------------------------------------------------

TfmBackup::TfmBackup(AppContext &context, QWidget *parent)
    : TBeveiligingsmap(context, QStringLiteral("fmBackup"), QStringLiteral("Maken beveiliging"),
                       QStringLiteral("Beveiliging naar map"), QStringLiteral("&Start beveiligen"), parent)
{
    bbStartBeveiligen = bbStart;
    bbStartBeveiligen->setObjectName(QStringLiteral("bbStartBeveiligen"));
}

void TfmBackup::Start()
{
    Beveiligd beveiligd;
    const QString fout = Werk(MaakBeveiliging, beveiligd);
    if (beveiligd.bestanden > 0) {
        // What could not be packed is named, each with why.
        const QString weggelaten = beveiligd.weggelaten.isEmpty()
                                       ? QString()
                                       : QStringLiteral("\n\nNiet in de beveiliging opgenomen:\n") +
                                             LijstInMelding(beveiligd.weggelaten);
        m_ctx.msg.showMessage(QStringLiteral(" Beveiliging gegevens naar ") +
                              Zichtbaar(QDir::toNativeSeparators(BeveiligingsArchief(GekozenMap()))) +
                              QStringLiteral(" is voltooid!") + weggelaten);
        accept();
        return;
    }
    // Nothing was written: an older backup stays as it was.
    m_ctx.msg.inform(QStringLiteral("Beveiliging bestanden is afgebroken! \n") +
                         (fout.isEmpty() ? QStringLiteral("0") : fout),
                     windowTitle(), MessageService::Kind::Error);
}

// ----- restore --------------------------------------------------------------------

TfmRestore::TfmRestore(AppContext &context, QWidget *parent)
    : TBeveiligingsmap(context, QStringLiteral("fmRestore"), QStringLiteral("Terugzetten beveiligde bestanden"),
                       QStringLiteral("Beveiliging teruglezen uit map"), QStringLiteral("&Start terugzetten"), parent)
{
    bbStartRestore = bbStart;
    bbStartRestore->setObjectName(QStringLiteral("bbStartRestore"));
    lbArchief = new PadLabel(GroupBox1);
    lbArchief->setObjectName(QStringLiteral("lbArchief"));
    GroupBox1->layout()->addWidget(lbArchief);
    // Wide enough for the line under the folder list to show its own words
    // whole, and a folder's path of forty letters beside the archive's name
    // and date; a longer path is shortened in the middle. Never wider than
    // the screen.
    const QString naam = QFileInfo(BeveiligingsArchief({})).fileName();
    const QFontMetrics maat = lbArchief->fontMetrics();
    int tekst = maat.horizontalAdvance(QStringLiteral("Terug te zetten: ") + QString(40, QLatin1Char('n')) +
                                       QDir::separator() + naam + QStringLiteral(" van 00-00-0000 00:00"));
    for (const QString &regel : {QStringLiteral(" in deze map is geen beveiliging die Korvel kan lezen"),
                                 QStringLiteral(" in deze map bevat niets om terug te zetten"),
                                 QStringLiteral(" in deze map kan zo niet worden teruggezet"),
                                 QStringLiteral(" kan niet worden gelezen: de bibliotheek voor zip-archieven kan niet "
                                                "worden geladen")})
        tekst = std::max(tekst, maat.horizontalAdvance(naam + regel));
    const QMargins rand = layout()->contentsMargins() + GroupBox1->layout()->contentsMargins() +
                          GroupBox1->contentsMargins();
    const int scherm = screen() ? screen()->availableGeometry().width() : tekst;
    setMinimumWidth(std::min(tekst + rand.left() + rand.right() + 2 * lbArchief->margin() + 8, scherm - 40));
}

void TfmRestore::MapGekozen()
{
    TBeveiligingsmap::MapGekozen();
    toonArchief(LeesBeveiliging(BeveiligingsArchief(GekozenMap())));
}

void TfmRestore::toonArchief(const Beveiliging &beveiliging)
{
    const QString naam = QFileInfo(beveiliging.pad).fileName();
    switch (beveiliging.staat) {
    case Beveiliging::Staat::Geen:
        lbArchief->toon(QStringLiteral("In deze map staat geen ") + QFileInfo(BeveiligingsArchief({})).fileName());
        break;
    case Beveiliging::Staat::Onleesbaar: {
        // Without the zip library no archive can be read, however sound;
        // nor can a file that the user may not read.
        QFile archief(beveiliging.pad);
        if (!zipLibraryFault().isEmpty())
            lbArchief->toon(naam + QStringLiteral(" kan niet worden gelezen: de bibliotheek voor zip-archieven kan "
                                                  "niet worden geladen"));
        else if (errno = 0; !archief.open(QIODevice::ReadOnly))
            lbArchief->toon(naam + QStringLiteral(" kan niet worden gelezen: ") + LeesOorzaak(beveiliging.pad, errno));
        else
            lbArchief->toon(naam + QStringLiteral(" in deze map is geen beveiliging die Korvel kan lezen"));
        break;
    }
    case Beveiliging::Staat::Leeg:
        lbArchief->toon(naam + QStringLiteral(" in deze map bevat niets om terug te zetten"));
        break;
    case Beveiliging::Staat::Geweigerd:
        lbArchief->toon(naam + QStringLiteral(" in deze map kan zo niet worden teruggezet"));
        break;
    case Beveiliging::Staat::Vreemd:
        lbArchief->toon(naam + QStringLiteral(" in deze map ") + beveiliging.vreemd);
        break;
    case Beveiliging::Staat::Terug: {
        const QString pad = QDir::toNativeSeparators(beveiliging.pad);
        const qsizetype tot = pad.size() - naam.size();
        lbArchief->toon(QStringLiteral("Terug te zetten: "), pad.first(tot), Zichtbaar(pad.mid(tot)) + van(beveiliging));
        break;
    }
    }
}

QString TfmRestore::van(const Beveiliging &beveiliging)
{
    return beveiliging.gemaakt.isValid() ? QStringLiteral(" van ") + KorteDatumTijd(beveiliging.gemaakt) : QString();
}

bool TfmRestore::Bevestigd(const Beveiliging &beveiliging)
{
    return m_ctx.msg.ask(QStringLiteral("De beveiliging ") + padInVraag(beveiliging.pad, fontMetrics()) +
                             van(beveiliging) +
                             QStringLiteral(" wordt teruggezet.\nAlles wat sindsdien is ingevoerd, wordt vervangen "
                                            "door de gegevens uit deze beveiliging.\n\nDoorgaan?"),
                         QStringLiteral("Terugzetten beveiliging"), MessageService::Kind::Warning,
                         MessageService::Yes | MessageService::No, MessageService::No) == MessageService::Yes;
}

void TfmRestore::Start()
{
    // The archive as the restore will find it, read again: the folder may
    // have changed since it was chosen.
    const Beveiliging beveiliging = LeesBeveiliging(BeveiligingsArchief(GekozenMap()));
    toonArchief(beveiliging);
    switch (beveiliging.staat) {
    case Beveiliging::Staat::Onleesbaar:
    case Beveiliging::Staat::Leeg:
    case Beveiliging::Staat::Geweigerd:
    case Beveiliging::Staat::Vreemd:
        m_ctx.msg.inform(beveiliging.bezwaar, QStringLiteral("Terugzetten beveiliging"), MessageService::Kind::Error);
        return;
    case Beveiliging::Staat::Terug:
        // The button is the default, so one Enter gets here: nothing is
        // touched before the user has said yes.
        if (!Bevestigd(beveiliging))
            return;
        break;
    case Beveiliging::Staat::Geen:
        // Nothing is replaced: the restore says so itself.
        break;
    }
    m_ctx.hoofd.HerstelWerkmap();
    try {
        const QString hersteld = HerstelOnderbrokenTerugzetting();
        if (!hersteld.isEmpty())
            m_ctx.msg.inform(hersteld, QStringLiteral("Terugzetten beveiliging"), MessageService::Kind::Warning);
    } catch (const KorvelError &e) {
        m_ctx.msg.inform(e.message(), QStringLiteral("Terugzetten beveiliging"), MessageService::Kind::Error);
        return;
    }
    Teruggezet teruggezet;
    const QString fout = Werk(ZetBeveiligingTerug, teruggezet);
    if (!fout.isEmpty()) {
        m_ctx.msg.inform(fout, QStringLiteral("Terugzetten beveiliging"), MessageService::Kind::Error);
        return;
    }
    if (teruggezet.bestanden < 1) {
        m_ctx.msg.inform(QStringLiteral("Het beveiligingsbestand ") +
                             Zichtbaar(QDir::toNativeSeparators(BeveiligingsArchief(GekozenMap()))) +
                             QStringLiteral(" kon niet worden gevonden!\n\nDe gegevens zijn niet gewijzigd."),
                         QStringLiteral("Bestand niet gevonden"), MessageService::Kind::Error);
        return;
    }
    m_ctx.msg.showMessage(QString::number(teruggezet.bestanden) + QStringLiteral(" bestanden teruggezet "));
    // Restored, but what held the data of before could not all be removed.
    if (!teruggezet.opmerking.isEmpty())
        m_ctx.msg.inform(teruggezet.opmerking, QStringLiteral("Terugzetten beveiliging"), MessageService::Kind::Warning);
    accept();
}
