#include "base/ziparchive.h"

#include "base/errors.h"
#include "base/paths.h"
#include "base/systeemfout.h"
#include "base/textfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <zip.h>

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>
#include <memory>
#include <new>

namespace {

// The functions of libzip the layer calls.
#define KORVEL_LIBZIP_FUNCTIES(X)                                                                                      \
    X(zip_open)                                                                                                        \
    X(zip_close)                                                                                                       \
    X(zip_discard)                                                                                                     \
    X(zip_error_init_with_code)                                                                                        \
    X(zip_error_fini)                                                                                                  \
    X(zip_error_system_type)                                                                                           \
    X(zip_error_code_system)                                                                                           \
    X(zip_error_code_zip)                                                                                              \
    X(zip_get_error)                                                                                                   \
    X(zip_get_name)                                                                                                    \
    X(zip_file_get_external_attributes)                                                                                \
    X(zip_stat_init)                                                                                                   \
    X(zip_stat_index)                                                                                                  \
    X(zip_fopen_index)                                                                                                 \
    X(zip_fclose)                                                                                                      \
    X(zip_fread)                                                                                                       \
    X(zip_file_get_error)                                                                                              \
    X(zip_dir_add)                                                                                                     \
    X(zip_source_buffer)                                                                                               \
    X(zip_source_file)                                                                                                 \
    X(zip_file_add)                                                                                                    \
    X(zip_source_free)                                                                                                 \
    X(zip_file_set_mtime)                                                                                              \
    X(zip_set_file_compression)                                                                                        \
    X(zip_get_num_entries)

// libzip is loaded when the first archive is opened or written, not at the
// program's start: most runs touch no archive, and the library brings a
// crypto library with it.
struct Libzip
{
#define X(naam) decltype(&::naam) naam = nullptr;
    KORVEL_LIBZIP_FUNCTIES(X)
#undef X
};

// Throws FileError when the library or one of its functions is missing.
const Libzip &lz()
{
    // Why the library cannot be used, in words for the user: the loader's
    // own text is English and names its internals.
    static QString fout;
    static const Libzip bibliotheek = [] {
        Libzip b;
        void *handle = dlopen(KORVEL_LIBZIP, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            fout = QStringLiteral("ze is niet geïnstalleerd of beschadigd");
            return b;
        }
        bool compleet = true;
#define X(naam)                                                                                                        \
    b.naam = reinterpret_cast<decltype(b.naam)>(dlsym(handle, #naam));                                                 \
    if (!b.naam && compleet) {                                                                                         \
        compleet = false;                                                                                              \
        fout = QStringLiteral("de functie " #naam " ontbreekt erin; de geïnstalleerde versie is te oud");              \
    }
        KORVEL_LIBZIP_FUNCTIES(X)
#undef X
        return compleet ? b : Libzip{};
    }();
    if (!bibliotheek.zip_open)
        throw FileError(QStringLiteral("De bibliotheek voor zip-archieven (%1) kan niet worden geladen: %2. Zonder "
                                       "deze bibliotheek kan Korvel geen beveiliging of sjabloon lezen of maken.")
                            .arg(QString::fromLatin1(KORVEL_LIBZIP), fout));
    return bibliotheek;
}

// What went wrong, in Dutch where the user can act on it: the system's
// cause of a failed read or write, or what is wrong with the archive.
QString zipErrorText(zip_error_t *error)
{
    const int system = lz().zip_error_code_system(error);
    if (lz().zip_error_system_type(error) == ZIP_ET_SYS && system != 0)
        return SysteemOorzaak(system);
    switch (lz().zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("het is geen zip-archief");
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_EOF:
        return QStringLiteral("het archief is beschadigd");
    case ZIP_ER_NOENT:
        return QStringLiteral("het archief bestaat niet");
    case ZIP_ER_MEMORY:
        return SysteemOorzaak(ENOMEM);
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("het archief is gemaakt op een manier die Korvel niet kan lezen");
    default:
        return QStringLiteral("de zip-bibliotheek meldt fout %1").arg(lz().zip_error_code_zip(error));
    }
}

QString zipErrorText(int code)
{
    zip_error_t error;
    lz().zip_error_init_with_code(&error, code);
    const QString text = zipErrorText(&error);
    lz().zip_error_fini(&error);
    return text;
}

QString archiveErrorText(zip_t *archive)
{
    return zipErrorText(lz().zip_get_error(archive));
}

struct ArchiveCloser
{
    void operator()(zip_t *archive) const
    {
        if (archive)
            lz().zip_discard(archive);
    }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

ArchivePtr openForReading(const QString &archivePath)
{
    int code = 0;
    zip_t *archive = lz().zip_open(libraryPath(archivePath).constData(), ZIP_RDONLY, &code);
    if (!archive)
        throw FileError(QStringLiteral("Kan archief \"%1\" niet openen: %2").arg(archivePath, zipErrorText(code)));
    return ArchivePtr(archive);
}

QString memberName(zip_t *archive, zip_uint64_t index)
{
    const char *raw = lz().zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    QString name = raw ? QString::fromUtf8(raw) : QString();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name;
}

bool isFolderEntry(const QString &name)
{
    return name.endsWith(QLatin1Char('/'));
}

// A member stored as a symbolic link: unpacked as the link it is, it would
// lead wherever its target points.
bool isSymbolicLink(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (lz().zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX)
        return false;
    constexpr zip_uint32_t kFileType = 0170000, kLink = 0120000;
    return ((attributes >> 16) & kFileType) == kLink;
}

// The data of one file member, checked against its CRC by libzip and
// against its declared size, handed to the sink in pieces. A member whose
// declared size is over maxSize (when not negative) is refused as damaged
// before anything is read: the size comes from the archive itself and must
// not decide how much is allocated.
void readMember(zip_t *archive, zip_uint64_t index, const QString &name, const QString &archivePath, qint64 maxSize,
                const std::function<void(const char *, qsizetype)> &sink)
{
    zip_stat_t st;
    lz().zip_stat_init(&st);
    if (lz().zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw FileError(QStringLiteral("Kan \"%1\" niet lezen uit archief \"%2\": %3")
                            .arg(name, archivePath, archiveErrorText(archive)));
    if (maxSize >= 0 && st.size > zip_uint64_t(maxSize))
        throw FileError(QStringLiteral("\"%1\" in archief \"%2\" is groter dan %3 bytes; het archief is beschadigd "
                                       "of niet voor dit programma bedoeld en wordt niet uitgepakt.")
                            .arg(name, archivePath, QString::number(maxSize)));
    zip_file_t *file = lz().zip_fopen_index(archive, index, 0);
    if (!file)
        throw FileError(QStringLiteral("Kan \"%1\" niet lezen uit archief \"%2\": %3")
                            .arg(name, archivePath, archiveErrorText(archive)));
    std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> closer(file, lz().zip_fclose);
    const auto readFault = [&] {
        return FileError(QStringLiteral("Kan \"%1\" niet lezen uit archief \"%2\": %3")
                             .arg(name, archivePath, zipErrorText(lz().zip_file_get_error(file))));
    };
    const auto lengthFault = [&](const char *comparison) {
        return FileError(QStringLiteral("\"%1\" in archief \"%2\" is %3 dan het archief opgeeft; het archief is "
                                        "beschadigd.")
                             .arg(name, archivePath, QLatin1String(comparison)));
    };
    char buffer[64 * 1024];
    zip_uint64_t done = 0;
    while (done < st.size) {
        const zip_int64_t n = lz().zip_fread(file, buffer, std::min<zip_uint64_t>(sizeof buffer, st.size - done));
        if (n <= 0) {
            // Data that ends before its declared size: libzip gives no error
            // for it, or (a stored member) that its sizes disagree.
            const int code = lz().zip_error_code_zip(lz().zip_file_get_error(file));
            throw code == ZIP_ER_OK || code == ZIP_ER_INCONS ? lengthFault("korter") : readFault();
        }
        sink(buffer, qsizetype(n));
        done += zip_uint64_t(n);
    }
    // A read past the end lets libzip check the member's CRC; data there is
    // more than the archive declares, which libzip does not call an error.
    const zip_int64_t past = lz().zip_fread(file, buffer, 1);
    if (past > 0)
        throw lengthFault("langer");
    if (past < 0)
        throw readFault();
}

// The spellings the archive gives the entries of each of its folders, by
// the folder's path as the archive spells it and the entry's name under the
// program's rule (fileNameKey).
using ArchiveSpellings = QHash<QString, QHash<QString, QStringList>>;

QString parentKey(const QStringList &parts, qsizetype count)
{
    return parts.first(count).join(QLatin1Char('/'));
}

// The path a member is written to. A name the archive holds in its folder
// under one spelling alone is found by the program's name rule where it
// exists, so an older copy is replaced rather than joined by a second file
// that differs only in case, and a folder that is one of ownFolders gets
// that folder's spelling. A name the archive holds there under several
// spellings is written under each as it stands: two members of the archive
// never end up in one file, whatever their order. What is not there yet is
// recorded in the listing as made, since the caller makes it next.
QString targetPathFor(FolderListing &listing, const QString &targetFolder, const QString &name,
                      const QStringList &ownFolders, const ArchiveSpellings &spellings)
{
    QString folder = targetFolder.isEmpty() ? QStringLiteral(".") : targetFolder;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString relative;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + parts[i];
        const bool inFolder = i + 1 < parts.size() || isFolderEntry(name);
        const bool alone = spellings.value(parentKey(parts, i)).value(fileNameKey(parts[i])).size() < 2;
        const auto own = std::find_if(ownFolders.cbegin(), ownFolders.cend(),
                                      [&relative](const QString &f) { return sameFileName(f, relative); });
        const QString path = !alone ? QDir(folder).filePath(parts[i])
                             : inFolder && own != ownFolders.cend()
                                 ? QDir(folder).filePath(own->section(QLatin1Char('/'), -1))
                                 : listing.resolve(folder, parts[i]);
        listing.added(folder, QFileInfo(path).fileName());
        folder = path;
    }
    return folder;
}

} // namespace

bool zipNameMatches(const QString &name, const QString &patterns)
{
    QString normalised = name;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString &pattern : patterns.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QString p = pattern.trimmed();
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!p.isEmpty() && fileNameMatches(normalised, p))
            return true;
    }
    return false;
}

void writeZip(const QString &archivePath, const QList<ZipMember> &members)
{
    // libzip writes the archive to a temporary file of its own and renames it
    // over the target only when zip_close succeeds.
    int code = 0;
    zip_t *archive = lz().zip_open(libraryPath(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        throw FileError(QStringLiteral("Kan archief \"%1\" niet schrijven: %2").arg(archivePath, zipErrorText(code)));
    ArchivePtr guard(archive);

    // 1 June 2025, noon UTC: a fixed stamp keeps the archive the same from build to build.
    const time_t stamp = QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
    for (const ZipMember &member : members) {
        if (!staysInside(member.name))
            throw FileError(QStringLiteral("Ongeldige naam \"%1\" voor archief \"%2\".").arg(member.name, archivePath));
        if (isFolderEntry(member.name)) {
            if (lz().zip_dir_add(archive, member.name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
                throw FileError(
                    QStringLiteral("Kan archief \"%1\" niet schrijven: %2").arg(archivePath, archiveErrorText(archive)));
            continue;
        }
        // The buffer is owned by the caller's list, which outlives zip_close;
        // a file is read by zip_close.
        zip_source_t *source = member.sourceFile.isEmpty()
                                   ? lz().zip_source_buffer(archive, member.data.constData(),
                                                            zip_uint64_t(member.data.size()), 0)
                                   : lz().zip_source_file(archive, libraryPath(member.sourceFile).constData(), 0, -1);
        if (!source)
            throw FileError(
                QStringLiteral("Kan archief \"%1\" niet schrijven: %2").arg(archivePath, archiveErrorText(archive)));
        const zip_int64_t index = lz().zip_file_add(archive, member.name.toUtf8().constData(), source,
                                                    ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            lz().zip_source_free(source);
            throw FileError(
                QStringLiteral("Kan archief \"%1\" niet schrijven: %2").arg(archivePath, archiveErrorText(archive)));
        }
        if (member.sourceFile.isEmpty())
            lz().zip_file_set_mtime(archive, zip_uint64_t(index), stamp, 0);
        lz().zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }
    if (lz().zip_close(archive) != 0)
        throw FileError(
            QStringLiteral("Kan archief \"%1\" niet schrijven: %2").arg(archivePath, archiveErrorText(archive)));
    guard.release();
}

QStringList zipMemberNames(const QString &archivePath)
{
    ArchivePtr archive = openForReading(archivePath);
    QStringList names;
    const zip_int64_t count = lz().zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = memberName(archive.get(), zip_uint64_t(i));
        if (!name.isEmpty() && !isFolderEntry(name))
            names << name;
    }
    return names;
}

QList<ZipEntry> zipEntries(const QString &archivePath)
{
    ArchivePtr archive = openForReading(archivePath);
    QList<ZipEntry> entries;
    const zip_int64_t count = lz().zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        ZipEntry entry{memberName(archive.get(), zip_uint64_t(i)), 0, {}};
        zip_stat_t st;
        lz().zip_stat_init(&st);
        if (lz().zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw FileError(QStringLiteral("Kan \"%1\" niet lezen uit archief \"%2\": %3")
                                .arg(entry.name, archivePath, archiveErrorText(archive.get())));
        // The size comes from the archive itself: one beyond the largest
        // number stops there rather than wrap round to a small one.
        constexpr zip_uint64_t kMost = zip_uint64_t(std::numeric_limits<qint64>::max());
        entry.size = qint64(std::min(st.size, kMost));
        if (st.valid & ZIP_STAT_MTIME)
            entry.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        entries << entry;
    }
    return entries;
}

ZipExtraction extractZip(const QString &archivePath, const QString &patterns, const QString &targetFolder,
                         qint64 maxMemberSize, const QStringList &ownFolders)
{
    ArchivePtr archive = openForReading(archivePath);
    ZipExtraction result;
    FolderListing listing;
    const zip_int64_t count = lz().zip_get_num_entries(archive.get(), 0);
    // The members to write, and how the archive spells each folder's entries.
    QList<std::pair<zip_uint64_t, QString>> members;
    ArchiveSpellings spellings;
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = memberName(archive.get(), zip_uint64_t(i));
        if (name.isEmpty() || !zipNameMatches(name, patterns))
            continue;
        if (!staysInside(name) || isSymbolicLink(archive.get(), zip_uint64_t(i))) {
            result.refused << name;
            continue;
        }
        members.append({zip_uint64_t(i), name});
        const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (qsizetype p = 0; p < parts.size(); ++p) {
            QStringList &spelt = spellings[parentKey(parts, p)][fileNameKey(parts[p])];
            if (!spelt.contains(parts[p]))
                spelt.append(parts[p]);
        }
    }
    for (const auto &[i, name] : std::as_const(members)) {
        if (isFolderEntry(name)) {
            const QString folder = targetPathFor(listing, targetFolder, name, ownFolders, spellings);
            if (errno = 0; !QDir().mkpath(folder))
                throw MapFout(folder, errno);
            continue;
        }
        const QString target = targetPathFor(listing, targetFolder, name, ownFolders, spellings);
        const QString folder = QFileInfo(target).path();
        if (errno = 0; !QDir().mkpath(folder))
            throw MapFout(folder, errno);
        // Streamed into the file, so a member costs no more memory than one
        // buffer; the file is replaced only when the whole member checked out.
        PendingFile out(target);
        readMember(archive.get(), i, name, archivePath, maxMemberSize,
                   [&](const char *data, qsizetype size) { out.write(data, size); });
        out.commit();
        result.written << target;
    }
    return result;
}

std::optional<QByteArray> readZipMember(const QString &archivePath, const QString &wanted, qint64 maxSize)
{
    ArchivePtr archive = openForReading(archivePath);
    // The member of that very name, else the first of that name by the
    // program's rule.
    std::optional<std::pair<zip_uint64_t, QString>> found;
    const zip_int64_t count = lz().zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = memberName(archive.get(), zip_uint64_t(i));
        if (!sameFileName(name, wanted) || isFolderEntry(name) || (found && name != wanted))
            continue;
        found = std::pair{zip_uint64_t(i), name};
        if (name == wanted)
            break;
    }
    if (!found)
        return std::nullopt;
    QByteArray data;
    try {
        readMember(archive.get(), found->first, found->second, archivePath, maxSize,
                   [&](const char *piece, qsizetype size) { data.append(piece, size); });
    } catch (const std::bad_alloc &) {
        throw FileError(QStringLiteral("\"%1\" in archief \"%2\" past niet in het geheugen en wordt niet gelezen.")
                            .arg(found->second, archivePath));
    }
    return data;
}
