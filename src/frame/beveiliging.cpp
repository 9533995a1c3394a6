#include "frame/beveiliging.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/ziparchive.h"
#include "frame/datmod.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#endif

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

// The folders of a restore beside the data folder: the archive is unpacked
// into the first, which is renamed to the second only when it is complete;
// the third holds the old data folder while the new one is put in place.
QString uitpakMap(const QString &data)
{
    return data + QStringLiteral(".~uitpak");
}
QString terugMap(const QString &data)
{
    return data + QStringLiteral(".~terug");
}
QString oudMap(const QString &data)
{
    return data + QStringLiteral(".~oud");
}

// SQLite's rollback journal of a table ("Leden.db-journal") and the
// super-journal of a transaction over several tables ("Leden.db-mj" and nine
// hex digits). Either belongs to the table file as it was when it was
// written, never to another copy of that table.
bool isJournaal(const QString &naam)
{
    static const QRegularExpression superJournaal(QStringLiteral("-mj[0-9A-Fa-f]{9}$"));
    return naam.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive) || superJournaal.match(naam).hasMatch();
}

// The temporary files that the zip library writes beside the archive it
// makes ("~Korvel.bck.a1B2c3"); a backup that was killed leaves its own.
bool isZipRest(const QString &naam, const QString &archiefnaam)
{
    if (!naam.startsWith(archiefnaam + QLatin1Char('.')) || naam.size() != archiefnaam.size() + 7)
        return false;
    return std::all_of(naam.end() - 6, naam.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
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
// and copied otherwise. Journals stay behind: beside a table that the
// restore replaces, SQLite would roll the old table's pages onto it.
void kopieerMap(const QString &bron, const QString &doel)
{
    if (!QDir().mkpath(doel))
        throw FileError(QStringLiteral("Kan map \"%1\" niet aanmaken.").arg(doel));
    const QDir van(bron);
    for (const QString &pad : inhoud(bron)) {
        const QString naar = QDir(doel).filePath(van.relativeFilePath(pad));
        const QFileInfo info(pad);
        if (!info.isDir() && isJournaal(info.fileName()))
            continue;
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

// A table that was being written when the program was killed keeps the
// pages it had before in its journal; SQLite puts them back the first time
// the file is read. Every such table below the folder is read once here, so
// that what is copied or packed is the table as it was before the broken-off
// change, and its journal can be left behind.
void rondAfgebrokenWijzigingenAf(const QString &map)
{
    for (const QString &pad : inhoud(map)) {
        if (!pad.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive))
            continue;
        const QFileInfo tabel(pad.chopped(8));
        if (!tabel.isFile())
            continue;
        try {
            Table t(tabel.path(), tabel.fileName());
            t.open();
            t.close();
        } catch (const KorvelError &) {
            // Not a table, or damaged: it is copied as it is.
        }
    }
}

// Puts the complete new folder in the place of the data folder and returns
// where the old data folder went (empty when there was none). On Linux the
// two folders change places in one step, so that no moment exists without a
// data folder; elsewhere the data folder is renamed aside first.
QString zetNieuweMapOpZijnPlaats(const QString &nieuw, const QString &data)
{
    const bool hadData = QFileInfo(data).isDir();
    if (!hadData) {
        if (!QDir().rename(nieuw, data))
            throw FileError(QStringLiteral("De map %1 kan niet worden aangemaakt.").arg(QDir::toNativeSeparators(data)));
        return {};
    }
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, QFile::encodeName(nieuw).constData(), AT_FDCWD, QFile::encodeName(data).constData(),
                    RENAME_EXCHANGE) == 0)
        return nieuw;
    // A file system without the exchange takes the two renames below.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        throw FileError(QStringLiteral("De map %1 kan niet worden vervangen; is een bestand daarin nog in gebruik?\n\n"
                                       "De gegevens zijn niet gewijzigd.")
                            .arg(QDir::toNativeSeparators(data)));
#endif
    // The old folder of an earlier broken-off restore is kept, never
    // overwritten: this one takes the next free name.
    QString oud = oudMap(data);
    for (int i = 2; QFileInfo::exists(oud); ++i)
        oud = oudMap(data) + QString::number(i);
    if (!QDir().rename(data, oud))
        throw FileError(QStringLiteral("De map %1 kan niet worden vervangen; is een bestand daarin nog in gebruik?\n\n"
                                       "De gegevens zijn niet gewijzigd.")
                            .arg(QDir::toNativeSeparators(data)));
    if (!QDir().rename(nieuw, data)) {
        QDir().rename(oud, data);
        throw FileError(QStringLiteral("De map %1 kan niet worden vervangen.\n\nDe gegevens zijn niet gewijzigd.")
                            .arg(QDir::toNativeSeparators(data)));
    }
    return oud;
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
        if (map.compare(data, Qt::CaseInsensitive) == 0 || map.startsWith(data + QLatin1Char('/'), Qt::CaseInsensitive))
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
    for (const QString &rest : doel.dir().entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isZipRest(rest, QFileInfo(tijdelijk).fileName()))
            QFile::remove(doel.dir().filePath(rest));

    rondAfgebrokenWijzigingenAf(data);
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
        // A backup made into the data folder itself is not packed into the
        // next one, and journals belong to the tables as they were written.
        if (info.absoluteFilePath() == doelPad || info.absoluteFilePath() == tijdelijkPad || isJournaal(info.fileName()))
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
            throw FileError(
                QStringLiteral("Kan \"%1\" niet vervangen: %2").arg(archief, QString::fromLocal8Bit(ec.message().c_str())));
    } catch (...) {
        QFile::remove(tijdelijk);
        throw;
    }
    return bestanden;
}

QString HerstelOnderbrokenTerugzetting()
{
    const QString data = dataMap();
    if (QFileInfo::exists(data))
        return {};
    const QString terug = terugMap(data);
    const QString oud = oudMap(data);
    // The new folder gets its name only once it is complete, so where it
    // exists it is the restore as it was meant; else the old folder is the
    // data as it was before.
    const QString bron = QFileInfo(terug).isDir() ? terug : QFileInfo(oud).isDir() ? oud : QString();
    if (bron.isEmpty())
        return {};
    if (!QDir().rename(bron, data))
        throw FileError(QStringLiteral("De map %1 ontbreekt en de map %2 kan niet in haar plaats worden gezet.")
                            .arg(QDir::toNativeSeparators(data), QDir::toNativeSeparators(bron)));
    QString melding = QStringLiteral("Het terugzetten van een beveiliging is afgebroken voordat het klaar was.\n\n");
    if (bron == terug) {
        melding += QStringLiteral("De teruggezette gegevens uit de map %1 zijn nu de map %2.")
                       .arg(QDir::toNativeSeparators(terug), QDir::toNativeSeparators(data));
        if (QFileInfo(oud).isDir())
            melding += QStringLiteral("\nDe gegevens van vóór het terugzetten staan nog in de map %1.")
                           .arg(QDir::toNativeSeparators(oud));
    } else {
        melding += QStringLiteral("De gegevens van vóór het terugzetten zijn uit de map %1 teruggezet als de map %2.")
                       .arg(QDir::toNativeSeparators(oud), QDir::toNativeSeparators(data));
    }
    return melding;
}

int ZetBeveiligingTerug(const QString &archief, ProgressSink &voortgang)
{
    const QFileInfo info(archief);
    const QString gevonden = findIgnoringCase(info.path(), info.fileName());
    if (gevonden.isEmpty() || !QFileInfo(gevonden).isFile())
        return 0;
    voortgang.status(QStringLiteral(" Bezig met terugzetten bestanden ... "));

    const QString hersteld = HerstelOnderbrokenTerugzetting();
    if (!hersteld.isEmpty())
        voortgang.status(hersteld);
    const QString data = dataMap();
    const QString uitpak = uitpakMap(data);
    const QString nieuw = terugMap(data);
    verwijderMap(uitpak);

    // The new folder starts as the data folder, so that files the archive
    // does not hold stay, as they do when an archive is unpacked over it.
    ZipExtraction uitgepakt;
    try {
        if (QFileInfo(data).isDir()) {
            rondAfgebrokenWijzigingenAf(data);
            kopieerMap(data, uitpak);
        }
        uitgepakt = extractZip(gevonden, QStringLiteral("*"), uitpak, kMaxBeveiligingLid);
    } catch (...) {
        verwijderMap(uitpak);
        throw;
    }
    if (!uitgepakt.refused.isEmpty()) {
        verwijderMap(uitpak);
        throw KorvelError(QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet: het bevat namen die buiten de "
                                         "map %2 vallen of naar elders verwijzen:\n\n%3\n\nDe gegevens zijn niet "
                                         "gewijzigd.")
                              .arg(QDir::toNativeSeparators(gevonden), FileNames::DataFolder,
                                   uitgepakt.refused.join(QLatin1Char('\n'))));
    }
    if (uitgepakt.written.isEmpty()) {
        verwijderMap(uitpak);
        return 0;
    }

    // A complete new folder under the name that says so. One left by an
    // earlier restore stopped before or after its swap is outdated now.
    verwijderMap(nieuw);
    if (!QDir().rename(uitpak, nieuw)) {
        verwijderMap(uitpak);
        throw FileError(QStringLiteral("Kan de map %1 niet hernoemen.\n\nDe gegevens zijn niet gewijzigd.")
                            .arg(QDir::toNativeSeparators(uitpak)));
    }
    voortgang.status(QStringLiteral(" Bezig met vervangen van de map %1 ... ").arg(FileNames::DataFolder));
    QString oud;
    try {
        oud = zetNieuweMapOpZijnPlaats(nieuw, data);
    } catch (...) {
        // Without a data folder the new one is what the next start puts back.
        if (QFileInfo(data).isDir())
            verwijderMap(nieuw);
        throw;
    }
    voortgang.status(QStringLiteral(" Bezig met opruimen ... "));
    if (!oud.isEmpty())
        verwijderMap(oud);
    return int(uitgepakt.written.size());
}
