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
#include <functional>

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
// Which of them exist tells how far a restore came (see
// HerstelOnderbrokenTerugzetting): each name only ever holds one thing.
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

std::function<void()> &stapHaak()
{
    static std::function<void()> haak;
    return haak;
}

void stap()
{
    if (stapHaak())
        stapHaak()();
}

// The folder's files and folders again under doel. A file is linked where the
// file system allows it (the restore replaces what it puts back by a new
// file, so the data folder's own file is never written through the link),
// and copied otherwise. Journals stay behind: beside a table that the
// restore replaces, SQLite would roll the old table's pages onto it.
void kopieerMap(const QString &bron, const QString &doel)
{
    stap();
    if (!QDir().mkpath(doel))
        throw FileError(QStringLiteral("Kan map \"%1\" niet aanmaken.").arg(doel));
    const QDir van(bron);
    for (const QString &pad : inhoud(bron)) {
        const QString naar = QDir(doel).filePath(van.relativeFilePath(pad));
        const QFileInfo info(pad);
        if (!info.isDir() && isJournaal(info.fileName()))
            continue;
        stap();
        if (info.isDir()) {
            if (!QDir().mkpath(naar))
                throw FileError(QStringLiteral("Kan map \"%1\" niet aanmaken.").arg(naar));
            continue;
        }
        std::error_code ec;
        std::filesystem::create_hard_link(systemPath(pad), systemPath(naar), ec);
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

QString inMap(const QString &map)
{
    return QStringLiteral(" (map %1)").arg(QDir::toNativeSeparators(map));
}

// The restored folder in the place of the data folder: the data folder goes
// aside under its own name first. Throws FileError, leaving the folders as
// the failed step found them.
void zetTeruggezetteMapOpZijnPlaats(const QString &data)
{
    if (QFileInfo(data).isDir()) {
        stap();
        if (!QDir().rename(data, oudMap(data)))
            throw FileError(QStringLiteral("De map %1 kan niet opzij worden gezet; is een bestand daarin nog in "
                                           "gebruik?")
                                .arg(QDir::toNativeSeparators(data)));
    }
    stap();
    if (!QDir().rename(terugMap(data), data))
        throw FileError(QStringLiteral("De map %1 kan niet de plaats van de map %2 innemen.")
                            .arg(QDir::toNativeSeparators(terugMap(data)), QDir::toNativeSeparators(data)));
}

// A restored folder that is not to be used after all gets the name of an
// unfinished one again before it is removed: a kill while it is removed
// then leaves no half folder under the name of a complete one. False when
// it keeps its name.
bool neemTerugzettingTerug(const QString &data)
{
    stap();
    if (!QDir().rename(terugMap(data), uitpakMap(data)))
        return false;
    verwijderMap(uitpakMap(data));
    return true;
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
        std::filesystem::rename(systemPath(tijdelijk), systemPath(archief), ec);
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
    const QString uitpak = uitpakMap(data);
    const QString terug = terugMap(data);
    const QString oud = oudMap(data);
    const bool halfUitgepakt = QFileInfo::exists(uitpak);
    const bool besloten = QFileInfo(terug).isDir();
    if (!halfUitgepakt && !besloten && !QFileInfo::exists(oud))
        return {};

    QString melding = QStringLiteral("Het terugzetten van een beveiliging is afgebroken voordat het klaar was.\n\n");
    // Unpacked into "~uitpak" only: nothing was restored.
    if (halfUitgepakt) {
        stap();
        verwijderMap(uitpak);
    }
    const QString nieuw = QStringLiteral("In gebruik zijn nu de teruggezette gegevens uit de beveiliging") + inMap(data);
    if (besloten) {
        // Renamed to "~terug" only once the archive was unpacked whole: the
        // restore as it was meant, finished now.
        zetTeruggezetteMapOpZijnPlaats(data);
        melding += QStringLiteral("Het beveiligingsbestand was al helemaal uitgepakt; het terugzetten is nu "
                                  "afgemaakt. ") +
                   nieuw + QLatin1Char('.');
    } else if (QFileInfo(oud).isDir() && QFileInfo(data).isDir()) {
        melding += QStringLiteral("Het terugzetten was op het opruimen na klaar. ") + nieuw + QLatin1Char('.');
    } else if (QFileInfo(oud).isDir()) {
        stap();
        if (!QDir().rename(oud, data))
            throw FileError(QStringLiteral("De map %1 ontbreekt en de map %2 kan niet in haar plaats worden gezet.")
                                .arg(QDir::toNativeSeparators(data), QDir::toNativeSeparators(oud)));
        melding += QStringLiteral("In gebruik zijn nu weer de gegevens van vóór het terugzetten") + inMap(data) +
                   QLatin1Char('.');
    } else {
        melding += QStringLiteral("Het beveiligingsbestand was nog niet helemaal uitgepakt; er is niets "
                                  "teruggezet. ");
        melding +=
            QFileInfo(data).isDir()
                ? QStringLiteral("In gebruik zijn nu de gegevens van vóór het terugzetten") + inMap(data) +
                      QLatin1Char('.')
                : QStringLiteral("Er was geen map %1 en die is er nog steeds niet.").arg(QDir::toNativeSeparators(data));
    }
    if (halfUitgepakt)
        melding += QStringLiteral("\nDe half uitgepakte kopie") + inMap(uitpak) + QStringLiteral(" is verwijderd.");
    // The data of before the restore, once the restored data stands.
    if (QFileInfo::exists(oud)) {
        stap();
        verwijderMap(oud);
        melding += QStringLiteral("\nDe gegevens van vóór het terugzetten") + inMap(oud) +
                   QStringLiteral(" zijn verwijderd.");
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

    // From here on none of the restore's own folders exists.
    const QString hersteld = HerstelOnderbrokenTerugzetting();
    if (!hersteld.isEmpty())
        voortgang.status(hersteld);
    const QString data = dataMap();
    const QString uitpak = uitpakMap(data);
    const QString terug = terugMap(data);
    const QString oud = oudMap(data);

    // The new folder starts as the data folder, so that files the archive
    // does not hold stay, as they do when an archive is unpacked over it.
    ZipExtraction uitgepakt;
    try {
        if (QFileInfo(data).isDir()) {
            rondAfgebrokenWijzigingenAf(data);
            kopieerMap(data, uitpak);
        }
        stap();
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

    // The restore is decided: the complete new folder under the name that
    // says so.
    stap();
    if (!QDir().rename(uitpak, terug)) {
        verwijderMap(uitpak);
        throw FileError(QStringLiteral("Kan de map %1 niet hernoemen.\n\nDe gegevens zijn niet gewijzigd.")
                            .arg(QDir::toNativeSeparators(uitpak)));
    }
    voortgang.status(QStringLiteral(" Bezig met vervangen van de map %1 ... ").arg(FileNames::DataFolder));
    try {
        zetTeruggezetteMapOpZijnPlaats(data);
    } catch (const FileError &e) {
        // The old data folder back in its place and the restored one taken
        // back: as before the restore. Where that fails, the restore stands
        // decided and the next start finishes it.
        if (!QFileInfo(data).isDir())
            QDir().rename(oud, data);
        if (QFileInfo(data).isDir() && neemTerugzettingTerug(data))
            throw FileError(e.message() + QStringLiteral("\n\nDe gegevens zijn niet gewijzigd."));
        throw FileError(e.message() + QStringLiteral("\n\nDe teruggezette gegevens staan klaar in de map %1; de "
                                                     "volgende start van Korvel neemt ze in gebruik.")
                                          .arg(QDir::toNativeSeparators(terug)));
    }
    voortgang.status(QStringLiteral(" Bezig met opruimen ... "));
    stap();
    verwijderMap(oud);
    return int(uitgepakt.written.size());
}

void ZetTerugzetStapHaak(std::function<void()> haak)
{
    stapHaak() = std::move(haak);
}
