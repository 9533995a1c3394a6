#include "base/ui/bestandsdialoog.h"

#include "base/nederlands.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLayout>
#include <QListView>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

namespace {

// Qt's file list writes a file's size and date in the system's locale, and
// the kind of a folder or drive in English; these are the same in Dutch.
// Sorting still goes to the file list, by the values themselves.
class NederlandseBestanden : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *bestanden = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !bestanden)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex bron = mapToSource(index);
        switch (index.column()) {
        case kGrootte:
            return bestanden->isDir(bron) ? QString() : Bestandsgrootte(bestanden->size(bron));
        case kSoort:
            if (!bestanden->isDir(bron))
                return QIdentityProxyModel::data(index, role);
            return bestanden->fileInfo(bron).isRoot() ? QStringLiteral("Station") : QStringLiteral("Map");
        case kGewijzigd:
            return KorteDatumTijd(bestanden->lastModified(bron));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

private:
    // The columns of QFileSystemModel.
    static constexpr int kGrootte = 1;
    static constexpr int kSoort = 2;
    static constexpr int kGewijzigd = 3;
};

// The window widened about its middle by what a part of it lacks, as far as
// the screen has room.
void BreedGenoeg(QWidget *venster, int tekort)
{
    const QScreen *scherm = venster->screen();
    if (tekort <= 0 || !scherm)
        return;
    const QRect vrij = scherm->availableGeometry();
    const QRect buiten = venster->frameGeometry();
    const int erbij = qMin(tekort, vrij.width() - buiten.width());
    if (erbij <= 0)
        return;
    QRect r = venster->geometry();
    r.setWidth(r.width() + erbij);
    const int links = qBound(vrij.left() + r.left() - buiten.left(), r.left() - erbij / 2,
                             vrij.right() + 1 - (buiten.right() - r.right()) - r.width());
    r.moveLeft(links);
    venster->setGeometry(r);
}

// Qt's detail list opens its columns at widths made for its own English
// texts ("10/29/81 02:02PM", "128.88 GB"), too narrow for the Dutch dates,
// sizes and file kinds, which it then cuts. Each column is widened to what
// its rows show once they are read (the list fills from a thread of its
// own, and again for every folder entered), a long name to at most half the
// screen. The dialog grows with them, and when it opens with the widths
// Qt's dialog kept from an earlier run. Never narrowed: a width the user
// gave stays.
void KolommenOpInhoud(QTreeView *lijst)
{
    auto *later = new QTimer(lijst);
    later->setSingleShot(true);
    later->setInterval(0);
    QObject::connect(later, &QTimer::timeout, lijst, [lijst, eerst = true]() mutable {
        QHeaderView *kop = lijst->header();
        const int hoogstens = lijst->screen()->availableGeometry().width() / 2;
        // The hint of the view itself: text, icon and margins as it draws
        // them.
        const QAbstractItemView *beeld = lijst;
        bool breder = false;
        for (int k = 0; k < kop->count(); ++k) {
            const int nodig = qMin(beeld->sizeHintForColumn(k), hoogstens);
            if (!kop->isSectionHidden(k) && nodig > kop->sectionSize(k)) {
                kop->resizeSection(k, nodig);
                breder = true;
            }
        }
        if ((breder || eerst) && lijst->isVisible()) {
            eerst = false;
            BreedGenoeg(lijst->window(), lijst->header()->length() - lijst->viewport()->width());
        }
    });
    const auto pas = [later]() { later->start(); };
    const QAbstractItemModel *model = lijst->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, later, pas);
    QObject::connect(model, &QAbstractItemModel::dataChanged, later, pas);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, later, pas);
    QObject::connect(model, &QAbstractItemModel::modelReset, later, pas);
}

// Qt's side panel of places opens at a width of its own, which cuts a
// longer name ("home René" of a user's home folder). Once the dialog stands,
// the panel gets the width of its widest place: the dialog grows by that,
// as far as the screen has room, and the panel takes it from the list.
void ZijpaneelOpInhoud(QFileDialog &dialoog)
{
    auto *zijpaneel = dialoog.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitser = zijpaneel ? qobject_cast<QSplitter *>(zijpaneel->parentWidget()) : nullptr;
    if (!splitser || splitser->count() != 2)
        return;
    QTimer::singleShot(0, zijpaneel, [zijpaneel, splitser]() {
        const int tekort = zijpaneel->sizeHintForColumn(0) - zijpaneel->viewport()->width();
        if (tekort <= 0)
            return;
        QWidget *venster = zijpaneel->window();
        BreedGenoeg(venster, tekort);
        if (venster->layout())
            venster->layout()->activate();
        QList<int> maten = splitser->sizes();
        const int paneel = splitser->indexOf(zijpaneel);
        const int lijst = 1 - paneel;
        const int over = qMin(tekort, maten[lijst] - splitser->widget(lijst)->minimumSizeHint().width());
        if (over <= 0)
            return;
        maten[paneel] += over;
        maten[lijst] -= over;
        splitser->setSizes(maten);
    });
}

} // namespace

QString ToonBestandsdialoog(QObject *ouder, const Bestandskiezer::Vraag &vraag, const Bestandskiezer::Start &start)
{
    QFileDialog dialoog(qobject_cast<QWidget *>(ouder), vraag.titel, start.map, vraag.filter);
    dialoog.setObjectName(QStringLiteral("Bestandsdialoog"));
    dialoog.setOption(QFileDialog::DontUseNativeDialog);
    dialoog.setProxyModel(new NederlandseBestanden(&dialoog));
    if (auto *lijst = dialoog.findChild<QTreeView *>())
        KolommenOpInhoud(lijst);
    ZijpaneelOpInhoud(dialoog);
    switch (vraag.soort) {
    case Bestandskiezer::Soort::Openen:
        dialoog.setFileMode(QFileDialog::ExistingFile);
        break;
    case Bestandskiezer::Soort::Opslaan:
        dialoog.setAcceptMode(QFileDialog::AcceptSave);
        dialoog.setFileMode(QFileDialog::AnyFile);
        break;
    case Bestandskiezer::Soort::Map:
        dialoog.setFileMode(QFileDialog::Directory);
        dialoog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!start.naam.isEmpty())
        dialoog.selectFile(start.naam);
    if (dialoog.exec() != QDialog::Accepted || dialoog.selectedFiles().isEmpty())
        return QString();
    return dialoog.selectedFiles().constFirst();
}
