#include "base/ui/bestandsdialoog.h"

#include "base/nederlands.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

namespace {

// Qt's file list writes a file's size and date in the system's locale;
// these are the same values in Dutch. Sorting still goes to the file list,
// by the values themselves.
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
        case kGewijzigd:
            return KorteDatumTijd(bestanden->lastModified(bron));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

private:
    // The columns of QFileSystemModel.
    static constexpr int kGrootte = 1;
    static constexpr int kGewijzigd = 3;
};

} // namespace

QString ToonBestandsdialoog(QObject *ouder, const Bestandskiezer::Vraag &vraag, const Bestandskiezer::Start &start)
{
    QFileDialog dialoog(qobject_cast<QWidget *>(ouder), vraag.titel, start.map, vraag.filter);
    dialoog.setObjectName(QStringLiteral("Bestandsdialoog"));
    dialoog.setOption(QFileDialog::DontUseNativeDialog);
    dialoog.setProxyModel(new NederlandseBestanden(&dialoog));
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
