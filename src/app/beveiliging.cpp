#include "app/beveiliging.h"

#include "app/datmod.h"
#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace {

const QString kArchiefnaam = QStringLiteral("Korvel.bck");

// A backup holds every file of the data folder, the tables of a season's
// flights among them (a few hundred megabytes at most); a member declaring
// more than this is taken as damage, not as data.
constexpr qint64 kMaxBeveiligingLid = 4LL * 1024 * 1024 * 1024;

QString dataMap()
{
    return QDir(FileNames::DataFolder).absolutePath();
}

// Every entry below a folder, folders before what they hold, in name order
// so that the same folder always gives the same archive.
QStringList inhoud(const QString &map)
{
    QStringList paden;
    QDirIterator it(map, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paden << it.next();
    std::sort(paden.begin(), paden.end());
    return paden;
}

std::filesystem::path fsPad(const QString &pad)
{
    return std::filesystem::path(QFile::encodeName(pad).toStdString());
}

// The folder's files and folders again under doel. A file is linked where the
// file system allows it (the restore replaces what it puts back by a new
// file, so the data folder's own file is never written through the link),
// and copied otherwise.
void kopieerMap(const QString &bron, const QString &doel)
{
    if (!QDir().mkpath(doel))
        throw FileError(QStringLiteral("Kan map \"%1\" niet aanmaken.").arg(doel));
    const QDir van(bron);
    for (const QString &pad : inhoud(bron)) {
        const QString naar = QDir(doel).filePath(van.relativeFilePath(pad));
        const QFileInfo info(pad);
        if (info.isDir()) {
            if (!QDir().mkpath(naar))
                throw FileError(QStringLiteral("Kan map \"%1\" niet aanmaken.").arg(naar));
            continue;
        }
        std::error_code ec;
        std::filesystem::create_hard_link(fsPad(pad), fsPad(naar), ec);
        if (ec && !QFile::copy(pad, naar))
            throw FileError(QStringLiteral("Kan bestand \"%1\" niet kopiëren naar \"%2\".").arg(pad, naar));
    }
}

void verwijderMap(const QString &map)
{
    if (QFileInfo::exists(map))
        QDir(map).removeRecursively();
}

} // namespace

QString BeveiligingsArchief(const QString &map)
{
    return QDir(map).filePath(kArchiefnaam);
}

void SchrijfVersiebestand(const QString &versie)
{
    writeLines(QDir(FileNames::DataFolder).filePath(QStringLiteral("Versie.txt")), {versie});
}

void SluitDatatabellen(TDM &dm)
{
    const QString data = dataMap();
    for (Table *t : dm.allTables()) {
        const QString map = QDir(t->folder().isEmpty() ? QStringLiteral(".") : t->folder()).absolutePath();
        if (map.compare(data, Qt::CaseInsensitive) == 0 ||
            map.startsWith(data + QLatin1Char('/'), Qt::CaseInsensitive))
            t->close();
    }
}

int MaakBeveiliging(const QString &archief, ProgressSink &voortgang)
{
    const QString data = dataMap();
    if (!QFileInfo(data).isDir())
        throw FileError(QStringLiteral("De map \"%1\" bestaat niet.").arg(QDir::toNativeSeparators(data)));
    voortgang.status(QStringLiteral(" Bezig met beveiligen bestanden ... "));

    const QFileInfo doel(archief);
    const QString tijdelijk = doel.dir().filePath(QLatin1Char('~') + doel.fileName());
    const QString doelPad = doel.absoluteFilePath();
    const QString tijdelijkPad = QFileInfo(tijdelijk).absoluteFilePath();

    const QDir dataDir(data);
    QList<ZipMember> leden;
    int bestanden = 0;
    for (const QString &pad : inhoud(data)) {
        const QFileInfo info(pad);
        const QString naam = dataDir.relativeFilePath(pad);
        if (info.isDir()) {
            leden << ZipMember{naam + QLatin1Char('/'), {}, {}};
            continue;
        }
        // A backup made into the data folder itself is not packed into the next one.
        if (info.absoluteFilePath() == doelPad || info.absoluteFilePath() == tijdelijkPad)
            continue;
        leden << ZipMember{naam, {}, pad};
        ++bestanden;
    }
    if (bestanden == 0)
        return 0;

    // The archive holds the members' addresses and bank numbers: it gets the
    // user's default permissions (those of a newly made file), but never
    // more readable to others than the data folder.
    QFile::remove(tijdelijk);
    {
        QFile nieuw(tijdelijk);
        if (!nieuw.open(QIODevice::WriteOnly))
            throw FileError(QStringLiteral("Kan bestand \"%1\" niet schrijven: %2").arg(tijdelijk, nieuw.errorString()));
    }
    QFileDevice::Permissions rechten = QFile::permissions(tijdelijk);
    const QFileDevice::Permissions dataRechten = QFileInfo(data).permissions();
    if (!(dataRechten & QFileDevice::ReadGroup))
        rechten &= ~QFileDevice::Permissions(QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    if (!(dataRechten & QFileDevice::ReadOther))
        rechten &= ~QFileDevice::Permissions(QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    QFile::setPermissions(tijdelijk, rechten);

    try {
        writeZip(tijdelijk, leden);
        // The zip library may give the file it wrote permissions of its own.
        if (!QFile::setPermissions(tijdelijk, rechten))
            throw FileError(QStringLiteral("Kan de rechten van \"%1\" niet zetten.").arg(tijdelijk));
        std::error_code ec;
        std::filesystem::rename(fsPad(tijdelijk), fsPad(archief), ec);
        if (ec)
            throw FileError(QStringLiteral("Kan \"%1\" niet vervangen: %2")
                                .arg(archief, QString::fromLocal8Bit(ec.message().c_str())));
    } catch (...) {
        QFile::remove(tijdelijk);
        throw;
    }
    return bestanden;
}

int ZetBeveiligingTerug(const QString &archief, ProgressSink &voortgang)
{
    const QFileInfo info(archief);
    const QString gevonden = findIgnoringCase(info.path(), info.fileName());
    if (gevonden.isEmpty() || !QFileInfo(gevonden).isFile())
        return 0;
    voortgang.status(QStringLiteral(" Bezig met terugzetten bestanden ... "));

    const QString data = dataMap();
    const QString nieuw = data + QStringLiteral(".~terug");
    const QString oud = data + QStringLiteral(".~oud");
    verwijderMap(nieuw);

    // The new folder starts as the data folder, so that files the archive
    // does not hold stay, as they do when an archive is unpacked over it.
    ZipExtraction uitgepakt;
    try {
        if (QFileInfo(data).isDir())
            kopieerMap(data, nieuw);
        uitgepakt = extractZip(gevonden, QStringLiteral("*"), nieuw, kMaxBeveiligingLid);
    } catch (...) {
        verwijderMap(nieuw);
        throw;
    }
    if (!uitgepakt.refused.isEmpty()) {
        verwijderMap(nieuw);
        throw KorvelError(QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet: het bevat namen die buiten de "
                                         "map %2 vallen:\n\n%3\n\nDe gegevens zijn niet gewijzigd.")
                              .arg(QDir::toNativeSeparators(gevonden), FileNames::DataFolder,
                                   uitgepakt.refused.join(QLatin1Char('\n'))));
    }
    if (uitgepakt.written.isEmpty()) {
        verwijderMap(nieuw);
        return 0;
    }

    verwijderMap(oud);
    const bool hadData = QFileInfo(data).isDir();
    if (hadData && !QDir().rename(data, oud)) {
        verwijderMap(nieuw);
        throw FileError(QStringLiteral("De map %1 kan niet worden vervangen; is een bestand daarin nog in gebruik?\n\n"
                                       "De gegevens zijn niet gewijzigd.")
                            .arg(QDir::toNativeSeparators(data)));
    }
    if (!QDir().rename(nieuw, data)) {
        if (hadData)
            QDir().rename(oud, data);
        verwijderMap(nieuw);
        throw FileError(QStringLiteral("De map %1 kan niet worden vervangen.\n\nDe gegevens zijn niet gewijzigd.")
                            .arg(QDir::toNativeSeparators(data)));
    }
    verwijderMap(oud);
    return int(uitgepakt.written.size());
}
