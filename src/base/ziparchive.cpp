#include "base/ziparchive.h"

#include "base/errors.h"
#include "base/paths.h"
#include "base/systeemfout.h"
#include "base/textfile.h"
#include "base/vastemap.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef Q_OS_WIN
#include <QRandomGenerator>
#include <io.h>
#include <share.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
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
    X(zip_file_set_external_attributes)                                                                                \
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
    X(zip_get_num_entries)                                                                                             \
    X(zip_source_function_create)                                                                                      \
    X(zip_open_from_source)                                                                                            \
    X(zip_fdopen)                                                                                                      \
    X(zip_error_init)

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
#ifdef Q_OS_WIN
        // From the program's folder and the system's, never from the
        // current folder.
        HMODULE handle = ::LoadLibraryExW(L"" KORVEL_LIBZIP, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
        const auto dlsym = [](HMODULE module, const char *naam) {
            return reinterpret_cast<void *>(::GetProcAddress(module, naam));
        };
#else
        void *handle = dlopen(KORVEL_LIBZIP, RTLD_NOW | RTLD_LOCAL);
#endif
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

// The way a file was used when libzip failed with a code of the system:
// the archive or a member's file read, or the archive written.
Systeemcode::Richting richtingVan(int zipCode)
{
    switch (zipCode) {
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return Systeemcode::Richting::Lezen;
    default:
        return Systeemcode::Richting::Schrijven;
    }
}

} // namespace

QString zipErrorWords(int code)
{
    switch (code) {
    case ZIP_ER_OK:
        return QStringLiteral("de oorzaak is onbekend");
    case ZIP_ER_NOZIP:
        return QStringLiteral("het is geen zip-archief");
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_EOF:
    case ZIP_ER_COMPRESSED_DATA:
    case 33: // ZIP_ER_DATA_LENGTH of later versions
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
    case ZIP_ER_OPEN:
        return QStringLiteral("het bestand kan niet worden geopend");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return QStringLiteral("het bestand kan niet worden gelezen");
    case ZIP_ER_WRITE:
        return QStringLiteral("het archief kan niet worden geschreven");
    case ZIP_ER_TMPOPEN:
        return QStringLiteral("naast het archief kan geen tijdelijk bestand worden gemaakt");
    case ZIP_ER_RENAME:
        return QStringLiteral("het tijdelijke bestand kan niet de plaats van het archief innemen");
    case ZIP_ER_CLOSE:
        return QStringLiteral("het archief kan niet worden afgesloten");
    case ZIP_ER_REMOVE:
        return QStringLiteral("het archief kan niet worden verwijderd");
    case ZIP_ER_ZLIB:
        return QStringLiteral("het in- of uitpakken van de gegevens is mislukt");
    case ZIP_ER_EXISTS:
        return QStringLiteral("een naam staat twee keer in het archief");
    case ZIP_ER_INVAL:
        return QStringLiteral("de zip-bibliotheek weigert een naam of waarde als ongeldig");
    case ZIP_ER_RDONLY:
        return QStringLiteral("het archief is alleen om te lezen geopend");
    case ZIP_ER_CANCELLED:
        return QStringLiteral("het schrijven van het archief is afgebroken");
    case ZIP_ER_ZIPCLOSED:
    case ZIP_ER_CHANGED:
    case ZIP_ER_DELETED:
    case ZIP_ER_INUSE:
    case ZIP_ER_OPNOTSUPP:
    case ZIP_ER_INTERNAL:
    case 34: // ZIP_ER_NOT_ALLOWED of later versions
        return QStringLiteral("de zip-bibliotheek kan deze bewerking niet uitvoeren (fout %1)").arg(code);
    default:
        return QStringLiteral("de zip-bibliotheek meldt een fout die Korvel niet kent (fout %1)").arg(code);
    }
}

namespace {

// What went wrong, in Dutch where the user can act on it: the system's
// cause of a failed read or write, or what is wrong with the archive. The
// way the file was used is told by libzip's code, unless the caller knows
// it (an archive being written is written, whatever step failed).
QString zipErrorText(zip_error_t *error, std::optional<Systeemcode::Richting> richting = std::nullopt)
{
    const int code = lz().zip_error_code_zip(error);
    const int system = lz().zip_error_code_system(error);
    switch (lz().zip_error_system_type(error)) {
    case ZIP_ET_SYS:
        if (system != 0)
            return SysteemOorzaak(system, richting ? *richting : richtingVan(code));
        break;
    case ZIP_ET_ZLIB:
        // What the compression library says that a user can act on.
        if (system == -3) // Z_DATA_ERROR
            return zipErrorWords(ZIP_ER_INCONS);
        if (system == -4) // Z_MEM_ERROR
            return zipErrorWords(ZIP_ER_MEMORY);
        break;
    default:
        break;
    }
    return zipErrorWords(code);
}

QString zipErrorText(int code, std::optional<Systeemcode::Richting> richting = std::nullopt)
{
    zip_error_t error;
    lz().zip_error_init_with_code(&error, code);
    const QString text = zipErrorText(&error, richting);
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
        throw FileError(QStringLiteral("Kan archief \"%1\" niet openen: %2.").arg(archivePath, zipErrorText(code)));
    return ArchivePtr(archive);
}

// True when the name may be stored with the flag that says it is UTF-8.
// Any other name is stored as its bytes stand, without the flag: one that
// is no UTF-8, and one holding a control character other than a tab or a
// line end, which libzip refuses to flag as UTF-8 (it reads such a name as
// CP437). A system that names files by bytes reads either back as the
// bytes stored.
bool isUtf8ForZip(const QByteArray &name)
{
    for (const char c : name)
        if (uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
    return QString::fromUtf8(name).toUtf8() == name;
}

bool isFolderEntry(const QString &name)
{
    return name.endsWith(QLatin1Char('/'));
}

constexpr zip_uint32_t kFileType = 0170000, kLink = 0120000;

// The member as its directory describes it. Where a system that names
// files by bytes made it, its name is those bytes; elsewhere the name is
// read as UTF-8 or CP437, with "\" between folders as Windows writes it.
ZipEntry entryAt(zip_t *archive, zip_uint64_t index, const QString &archivePath)
{
    ZipEntry entry;
    entry.index = qint64(index);
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    const bool unix = lz().zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
                      system == ZIP_OPSYS_UNIX;
    if (unix) {
        const char *raw = lz().zip_get_name(archive, index, ZIP_FL_ENC_RAW);
        entry.systemName = raw ? QByteArray(raw) : QByteArray();
        entry.name = QFile::decodeName(entry.systemName);
        entry.mode = attributes >> 16;
        entry.link = (entry.mode & kFileType) == kLink;
    } else {
        const char *raw = lz().zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        entry.name = raw ? QString::fromUtf8(raw) : QString();
        entry.name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        entry.systemName = QFile::encodeName(entry.name);
    }
    zip_stat_t st;
    lz().zip_stat_init(&st);
    if (lz().zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw FileError(QStringLiteral("Kan \"%1\" niet lezen uit archief \"%2\": %3")
                            .arg(entry.name, archivePath, archiveErrorText(archive)));
    // The size comes from the archive itself: one beyond the largest
    // number stops there rather than wrap round to a small one.
    constexpr zip_uint64_t kMost = zip_uint64_t(std::numeric_limits<qint64>::max());
    entry.size = qint64(std::min(st.size, kMost));
    if (st.valid & ZIP_STAT_MTIME)
        entry.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
    return entry;
}

QList<ZipEntry> allEntries(zip_t *archive, const QString &archivePath)
{
    QList<ZipEntry> entries;
    const zip_int64_t count = lz().zip_get_num_entries(archive, 0);
    entries.reserve(qsizetype(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i)
        entries << entryAt(archive, zip_uint64_t(i), archivePath);
    return entries;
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
// that differs only in case. A name the archive holds there under several
// spellings is written under each as it stands: two members of the archive
// never end up in one file, whatever their order. What is not there yet is
// recorded in the listing as made, since the caller makes it next.
QString targetPathFor(FolderListing &listing, const QString &targetFolder, const QString &name,
                      const ArchiveSpellings &spellings)
{
    QString folder = targetFolder.isEmpty() ? QStringLiteral(".") : targetFolder;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool alone = spellings.value(parentKey(parts, i)).value(fileNameKey(parts[i])).size() < 2;
        const QString path = alone ? listing.resolve(folder, parts[i]) : QDir(folder).filePath(parts[i]);
        listing.added(folder, QFileInfo(path).fileName());
        folder = path;
    }
    return folder;
}

} // namespace

struct ZipReader::Archive
{
    ArchivePtr zip;
};

ZipReader::ZipReader(const QString &archivePath)
    : m_path(archivePath), m_archive(std::make_unique<Archive>(Archive{openForReading(archivePath)}))
{
    m_entries = allEntries(m_archive->zip.get(), m_path);
}

ZipReader::ZipReader(int fd, const QString &shownAs) : m_path(shownAs)
{
    // libzip takes the descriptor it is given and closes it with the
    // archive; the caller keeps its own.
#ifdef Q_OS_WIN
    const int eigen = ::_dup(fd);
#else
    const int eigen = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
#endif
    if (eigen < 0)
        throw FileError(QStringLiteral("Kan archief \"%1\" niet openen: %2.")
                            .arg(shownAs, SysteemOorzaak(errno, Systeemcode::Richting::Lezen)));
    int code = 0;
    zip_t *archive = lz().zip_fdopen(eigen, 0, &code);
    if (!archive) {
        Descriptor(eigen).sluit();
        throw FileError(QStringLiteral("Kan archief \"%1\" niet openen: %2.").arg(shownAs, zipErrorText(code)));
    }
    m_archive = std::make_unique<Archive>(Archive{ArchivePtr(archive)});
    m_entries = allEntries(m_archive->zip.get(), m_path);
}

ZipReader::~ZipReader() = default;

void ZipReader::read(const ZipEntry &entry, qint64 maxSize, const std::function<void(const char *, qsizetype)> &sink) const
{
    readMember(m_archive->zip.get(), zip_uint64_t(entry.index), entry.name, m_path, maxSize, sink);
}

QByteArray ZipReader::head(const ZipEntry &entry, qsizetype count) const
{
    zip_file_t *file = lz().zip_fopen_index(m_archive->zip.get(), zip_uint64_t(entry.index), 0);
    if (!file)
        throw FileError(QStringLiteral("Kan \"%1\" niet lezen uit archief \"%2\": %3")
                            .arg(entry.name, m_path, archiveErrorText(m_archive->zip.get())));
    std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> closer(file, lz().zip_fclose);
    QByteArray bytes(count, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < count) {
        const zip_int64_t n = lz().zip_fread(file, bytes.data() + done, zip_uint64_t(count - done));
        if (n < 0)
            throw FileError(QStringLiteral("Kan \"%1\" niet lezen uit archief \"%2\": %3")
                                .arg(entry.name, m_path, zipErrorText(lz().zip_file_get_error(file))));
        if (n == 0)
            break;
        done += qsizetype(n);
    }
    bytes.truncate(done);
    return bytes;
}

QString zipLibraryFault()
{
    try {
        lz();
    } catch (const FileError &e) {
        return e.message();
    }
    return {};
}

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

bool systemNameStaysInside(const QByteArray &name)
{
#ifdef Q_OS_WIN
    return staysInside(QFile::decodeName(name));
#else
    QByteArrayView p(name);
    if (p.endsWith('/'))
        p.chop(1);
    if (p.isEmpty())
        return false;
    for (qsizetype begin = 0; begin <= p.size();) {
        qsizetype end = p.indexOf('/', begin);
        if (end < 0)
            end = p.size();
        const QByteArrayView part = p.sliced(begin, end - begin);
        if (part.isEmpty() || part == "." || part == "..")
            return false;
        begin = end + 1;
    }
    return true;
#endif
}

namespace {

// What went wrong in a source of the program's own while the archive was
// written: the member whose file could not be read, with the system's code
// (empty where none did).
struct Schrijfstand
{
    QString lid;
    int code = 0;
    // The system's code where the temporary copy of a large member could
    // not be made or written; 0 where it could.
    int opslag = 0;
};

// The two codes a source gives libzip for its error: libzip's own and the
// system's.
zip_int64_t bronFout(int (&fout)[2], int zipCode, int systeem)
{
    fout[0] = zipCode;
    fout[1] = systeem;
    return -1;
}

zip_int64_t geefFout(const int (&fout)[2], void *data, zip_uint64_t lengte)
{
    if (lengte < sizeof fout)
        return -1;
    std::memcpy(data, fout, sizeof fout);
    return zip_int64_t(sizeof fout);
}

// A member's data read from its file when the archive is written: opened
// then, without waiting on what stands there, and taken only where it is a
// plain file and, where the member says which file was looked at, that one.
struct LidBron
{
    std::filesystem::path pad;
    QString naam;
    std::optional<std::pair<quint64, quint64>> identiteit;
    Schrijfstand *stand = nullptr;
    Descriptor fd{};
    int fout[2] = {0, 0};

    // Why the file found is not the one to pack (a system code), 0 when it is.
    int nietDeZelfde(const Kijk &k) const
    {
        if (k.soort == Kijk::Soort::Geen)
            return k.fout.category() == std::generic_category() ? k.fout.value() : EIO;
        if (k.soort != Kijk::Soort::Bestand)
            return EINVAL;
        if (identiteit && !k.isZelfde(identiteit->first, identiteit->second))
            return Veranderd().value();
        return 0;
    }
    // The file opened for reading, never waiting on what stands there.
    Descriptor openLezen() const
    {
#ifdef Q_OS_WIN
        return Descriptor(::_wopen(pad.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
#else
        return Descriptor(::open(pad.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
#endif
    }
    zip_int64_t mislukt(int zipCode, int code)
    {
        if (stand && stand->lid.isEmpty()) {
            stand->lid = naam;
            stand->code = code;
        }
        return bronFout(fout, zipCode, code);
    }

    static zip_int64_t roep(void *eigen, void *data, zip_uint64_t lengte, zip_source_cmd_t opdracht)
    {
        auto *b = static_cast<LidBron *>(eigen);
        switch (opdracht) {
        case ZIP_SOURCE_OPEN: {
            b->fd = b->openLezen();
            if (!b->fd)
                return b->mislukt(ZIP_ER_OPEN, errno);
            const int anders = b->nietDeZelfde(b->fd.kijk());
            if (anders != 0) {
                b->fd.sluit();
                return b->mislukt(ZIP_ER_OPEN, anders);
            }
            return 0;
        }
        case ZIP_SOURCE_READ: {
            const qint64 n = b->fd.lees(static_cast<char *>(data), qint64(lengte));
            return n >= 0 ? zip_int64_t(n) : b->mislukt(ZIP_ER_READ, errno);
        }
        case ZIP_SOURCE_CLOSE:
            b->fd.sluit();
            return 0;
        case ZIP_SOURCE_STAT: {
            if (lengte < sizeof(zip_stat_t))
                return -1;
            auto *st = static_cast<zip_stat_t *>(data);
            lz().zip_stat_init(st);
            const Kijk bestand = KijkOpPad(b->pad);
            const int anders = b->nietDeZelfde(bestand);
            if (anders != 0)
                return b->mislukt(ZIP_ER_OPEN, anders);
            st->mtime = time_t(bestand.gewijzigd);
            st->valid |= ZIP_STAT_MTIME;
            return zip_int64_t(sizeof(zip_stat_t));
        }
        case ZIP_SOURCE_ERROR:
            return geefFout(b->fout, data, lengte);
        case ZIP_SOURCE_FREE:
            delete b;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE;
        default:
            return bronFout(b->fout, ZIP_ER_OPNOTSUPP, 0);
        }
    }
};

// The calls on the archive's descriptor: the C runtime's on Windows, where
// a read at a place and a truncation have other names and a write takes at
// most what an int counts.
#ifdef Q_OS_WIN
qint64 leesOp(int fd, void *data, zip_uint64_t lengte, zip_uint64_t plek)
{
    if (::_lseeki64(fd, qint64(plek), SEEK_SET) < 0)
        return -1;
    return ::_read(fd, data, unsigned(std::min<zip_uint64_t>(lengte, 1 << 30)));
}
bool zoekOp(int fd, zip_uint64_t plek)
{
    return ::_lseeki64(fd, qint64(plek), SEEK_SET) >= 0;
}
qint64 schrijfHier(int fd, const char *bytes, zip_uint64_t lengte)
{
    return ::_write(fd, bytes, unsigned(std::min<zip_uint64_t>(lengte, 1 << 30)));
}
qint64 schrijfOp(int fd, const char *bytes, zip_uint64_t lengte, zip_uint64_t plek)
{
    if (::_lseeki64(fd, qint64(plek), SEEK_SET) < 0)
        return -1;
    return schrijfHier(fd, bytes, lengte);
}
// A file of its own for what is held, removed once it is closed.
int tijdelijkBestand()
{
    for (int poging = 0; poging < 20; ++poging) {
        const QString naam =
            QDir(QDir::tempPath())
                .filePath(QStringLiteral("~korvel-archief.%1").arg(QRandomGenerator::system()->generate64(), 0, 36));
        int fd = -1;
        const errno_t code = ::_wsopen_s(&fd, reinterpret_cast<const wchar_t *>(naam.utf16()),
                                         _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_TEMPORARY | _O_NOINHERIT,
                                         _SH_DENYRW, _S_IREAD | _S_IWRITE);
        if (code == 0)
            return fd;
        if (code != EEXIST) {
            errno = code;
            return -1;
        }
    }
    return -1;
}
bool kortIn(int fd, zip_uint64_t lengte)
{
    const errno_t code = ::_chsize_s(fd, qint64(lengte));
    if (code != 0)
        errno = code;
    return code == 0;
}
bool zetVast(int fd)
{
    return ::_commit(fd) == 0;
}
#else
qint64 leesOp(int fd, void *data, zip_uint64_t lengte, zip_uint64_t plek)
{
    return ::pread(fd, data, size_t(lengte), off_t(plek));
}
bool zoekOp(int fd, zip_uint64_t plek)
{
    return ::lseek(fd, off_t(plek), SEEK_SET) >= 0;
}
qint64 schrijfHier(int fd, const char *bytes, zip_uint64_t lengte)
{
    return ::write(fd, bytes, size_t(lengte));
}
qint64 schrijfOp(int fd, const char *bytes, zip_uint64_t lengte, zip_uint64_t plek)
{
    return ::pwrite(fd, bytes, size_t(lengte), off_t(plek));
}
// A file of its own for what is held that no other program can open: one
// without a name in the folder for temporary files, else one in memory
// that the system may swap out.
int tijdelijkBestand()
{
    int fd = ::open(QFile::encodeName(QDir::tempPath()).constData(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    const int code = errno;
    if (fd < 0)
        fd = ::memfd_create("korvel-archief", MFD_CLOEXEC);
    if (fd < 0)
        errno = code;
    return fd;
}
bool kortIn(int fd, zip_uint64_t lengte)
{
    return ::ftruncate(fd, off_t(lengte)) == 0;
}
bool zetVast(int fd)
{
    return ::fsync(fd) == 0;
}
#endif

// All of the bytes written, at the place given or, without one, where the
// file's position stands: 0, else the system's code.
int schrijfAlles(int fd, const char *bytes, zip_uint64_t lengte, std::optional<zip_uint64_t> plek = std::nullopt)
{
    while (lengte > 0) {
        const qint64 n = plek ? schrijfOp(fd, bytes, lengte, *plek) : schrijfHier(fd, bytes, lengte);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        bytes += n;
        lengte -= zip_uint64_t(n);
        if (plek)
            *plek += zip_uint64_t(n);
    }
    return 0;
}

// The archive itself as a file the caller holds open: libzip writes it
// there, reads it back where it must, and never names it. The file is
// written once, from its start to its end: a driver of a FAT disk (fusefat)
// refuses a write past a part of the file written again, and a change of
// its length that does not shorten it. libzip writes each member's header
// again once its data is written, and goes back no further than that
// member's start (nor while it writes the directory at the end), then on to
// the end: what it writes is held from the start of the member on, and goes
// to the file when libzip moves to the end again, or commits.
struct ArchiefBestand
{
    // What is held in memory at most; beyond it, in an anonymous temporary
    // file.
    static constexpr zip_uint64_t kVenster = 4 * 1024 * 1024;

    int fd = -1;
    Schrijfstand *stand = nullptr;
    zip_uint64_t lees = 0;       // where reading stands
    zip_uint64_t schrijf = 0;    // where writing stands
    zip_uint64_t geschreven = 0; // how far it was written
    zip_uint64_t vast = 0;       // how far the file holds it: what libzip no longer writes again
    QByteArray venster;          // what was written from vast on, while it is in memory
    int opslag = -1;             // the temporary file that holds it where it outgrew memory
    bool uitbesteed = false;     // whether it is there
    int fout[2] = {0, 0};

    ~ArchiefBestand()
    {
        if (opslag >= 0)
            Descriptor(opslag).sluit();
    }

    zip_uint64_t grootte()
    {
        struct stat st;
        return ::fstat(fd, &st) == 0 ? zip_uint64_t(st.st_size) : 0;
    }

    // The place a seek asks for, from the start, the place given or the end.
    static bool zoek(void *data, zip_uint64_t lengte, zip_uint64_t nu, zip_uint64_t eind, zip_uint64_t &uit)
    {
        if (lengte < sizeof(zip_source_args_seek_t))
            return false;
        const auto *args = static_cast<const zip_source_args_seek_t *>(data);
        const zip_int64_t basis = args->whence == SEEK_SET   ? 0
                                  : args->whence == SEEK_CUR ? zip_int64_t(nu)
                                                             : zip_int64_t(eind);
        if ((args->whence != SEEK_SET && args->whence != SEEK_CUR && args->whence != SEEK_END) || basis + args->offset < 0)
            return false;
        uit = zip_uint64_t(basis + args->offset);
        return true;
    }

    zip_int64_t opslagMislukt(int code)
    {
        if (stand && stand->opslag == 0)
            stand->opslag = code;
        return bronFout(fout, ZIP_ER_WRITE, code);
    }

    // What is held, moved from memory into a temporary file of its own
    // that no other program can open: one in the folder for temporary
    // files, else one in memory that the system may swap out. 0, else the
    // system's code.
    int besteedUit()
    {
        if (opslag < 0 && (opslag = tijdelijkBestand()) < 0)
            return errno;
        if (const int code = schrijfAlles(opslag, venster.constData(), zip_uint64_t(venster.size()), 0))
            return code;
        venster.clear();
        uitbesteed = true;
        return 0;
    }

    // The bytes at the place where writing stands, held.
    zip_int64_t houd(const char *bytes, zip_uint64_t lengte)
    {
        const zip_uint64_t plek = schrijf - vast;
        if (!uitbesteed && plek + lengte > kVenster)
            if (const int code = besteedUit())
                return opslagMislukt(code);
        if (uitbesteed) {
            if (const int code = schrijfAlles(opslag, bytes, lengte, plek))
                return opslagMislukt(code);
        } else {
            if (zip_uint64_t(venster.size()) < plek)
                venster.append(qsizetype(plek) - venster.size(), '\0');
            if (zip_uint64_t(venster.size()) < plek + lengte)
                venster.resize(qsizetype(plek + lengte));
            std::memcpy(venster.data() + plek, bytes, size_t(lengte));
        }
        schrijf += lengte;
        geschreven = std::max(geschreven, schrijf);
        return zip_int64_t(lengte);
    }

    // What is held, written to the file after what it holds.
    zip_int64_t geefDoor()
    {
        const zip_uint64_t lengte = geschreven - vast;
        if (uitbesteed) {
            QByteArray stuk(qsizetype(std::min<zip_uint64_t>(lengte, 1024 * 1024)), Qt::Uninitialized);
            for (zip_uint64_t plek = 0; plek < lengte;) {
                const zip_uint64_t deel = std::min(zip_uint64_t(stuk.size()), lengte - plek);
                const qint64 n = leesOp(opslag, stuk.data(), deel, plek);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return opslagMislukt(n < 0 ? errno : EIO);
                if (const int code = schrijfAlles(fd, stuk.constData(), zip_uint64_t(n)))
                    return bronFout(fout, ZIP_ER_WRITE, code);
                plek += zip_uint64_t(n);
            }
            // Its space freed for the next member.
            if (!kortIn(opslag, 0))
                return opslagMislukt(errno);
            uitbesteed = false;
        } else if (const int code = schrijfAlles(fd, venster.constData(), lengte)) {
            return bronFout(fout, ZIP_ER_WRITE, code);
        }
        venster.resize(0);
        vast = geschreven;
        return 0;
    }

    // Nothing written yet: the file emptied, nothing held.
    zip_int64_t leeg()
    {
        schrijf = geschreven = vast = 0;
        venster.clear();
        uitbesteed = false;
        if (!kortIn(fd, 0) || !zoekOp(fd, 0))
            return bronFout(fout, ZIP_ER_WRITE, errno);
        return 0;
    }

    static zip_int64_t roep(void *eigen, void *data, zip_uint64_t lengte, zip_source_cmd_t opdracht)
    {
        auto *a = static_cast<ArchiefBestand *>(eigen);
        switch (opdracht) {
        case ZIP_SOURCE_OPEN:
            a->lees = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            for (;;) {
                const qint64 n = leesOp(a->fd, data, lengte, a->lees);
                if (n >= 0) {
                    a->lees += zip_uint64_t(n);
                    return zip_int64_t(n);
                }
                if (errno != EINTR)
                    return bronFout(a->fout, ZIP_ER_READ, errno);
            }
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_SEEK:
            if (!zoek(data, lengte, a->lees, a->grootte(), a->lees))
                return bronFout(a->fout, ZIP_ER_INVAL, 0);
            return 0;
        case ZIP_SOURCE_TELL:
            return zip_int64_t(a->lees);
        case ZIP_SOURCE_STAT: {
            if (lengte < sizeof(zip_stat_t))
                return -1;
            auto *st = static_cast<zip_stat_t *>(data);
            lz().zip_stat_init(st);
            st->size = a->grootte();
            st->valid |= ZIP_STAT_SIZE;
            return zip_int64_t(sizeof(zip_stat_t));
        }
        case ZIP_SOURCE_BEGIN_WRITE:
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
            return a->leeg();
        case ZIP_SOURCE_WRITE:
            return a->houd(static_cast<const char *>(data), lengte);
        case ZIP_SOURCE_SEEK_WRITE: {
            zip_uint64_t naar = 0;
            if (!zoek(data, lengte, a->schrijf, a->geschreven, naar))
                return bronFout(a->fout, ZIP_ER_INVAL, 0);
            // Back into what the file already holds: libzip does not go
            // there.
            if (naar < a->vast)
                return bronFout(a->fout, ZIP_ER_INTERNAL, 0);
            // On to the end: the member before it is whole.
            if (naar == a->geschreven)
                if (const zip_int64_t mis = a->geefDoor(); mis != 0)
                    return mis;
            a->schrijf = naar;
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE:
            return zip_int64_t(a->schrijf);
        case ZIP_SOURCE_COMMIT_WRITE:
            // The file ends where the archive does: it was emptied first and
            // written on from there.
            if (const zip_int64_t mis = a->geefDoor(); mis != 0)
                return mis;
            if (!zetVast(a->fd))
                return bronFout(a->fout, ZIP_ER_WRITE, errno);
            return 0;
        case ZIP_SOURCE_ERROR:
            return geefFout(a->fout, data, lengte);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        default:
            return bronFout(a->fout, ZIP_ER_OPNOTSUPP, 0);
        }
    }
};

// Why writing the archive failed, for the user: a member whose file could
// not be read, named with why, or what libzip says of the archive, in the
// words of writing it.
QString schrijfOorzaak(zip_t *archive, const Schrijfstand &stand)
{
    if (stand.opslag != 0)
        return QStringLiteral("een groot bestand erin kan niet tijdelijk worden bewaard in \"%1\": %2")
            .arg(QDir::toNativeSeparators(QDir::tempPath()), SysteemOorzaak(stand.opslag));
    if (!stand.lid.isEmpty())
        return QStringLiteral("\"%1\" kan niet worden gelezen: %2")
            .arg(stand.lid, stand.code == Veranderd().value()
                                ? QStringLiteral("het is veranderd sinds het werd bekeken")
                            : stand.code == EINVAL ? QStringLiteral("het is geen gewoon bestand")
                                                   : SysteemOorzaak(stand.code, Systeemcode::Richting::Lezen));
    return zipErrorText(lz().zip_get_error(archive), Systeemcode::Richting::Schrijven);
}

// The members into the archive opened for writing; throws what fails.
void voegLedenToe(zip_t *archive, const QList<ZipMember> &members, const QString &shownAs, Schrijfstand &stand)
{
    const auto writeFault = [&] {
        return FileError(
            QStringLiteral("Kan archief \"%1\" niet schrijven: %2").arg(shownAs, schrijfOorzaak(archive, stand)));
    };
    // 1 June 2025, noon UTC: a fixed stamp keeps the archive the same from build to build.
    const time_t stamp = QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
    for (const ZipMember &member : members) {
        const bool bytes = !member.systemName.isEmpty();
        if (bytes ? !systemNameStaysInside(member.systemName) : !staysInside(member.name))
            throw FileError(QStringLiteral("Ongeldige naam \"%1\" voor archief \"%2\".").arg(member.name, shownAs));
        const QByteArray name = bytes ? member.systemName : member.name.toUtf8();
        const zip_flags_t encoding = isUtf8ForZip(name) ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_GUESS;
        zip_int64_t index = -1;
        if (isFolderEntry(member.name)) {
            index = lz().zip_dir_add(archive, name.constData(), encoding);
            if (index < 0)
                throw writeFault();
        } else {
            // The buffer is owned by the caller's list, which outlives
            // zip_close; a file is read by zip_close.
            zip_source_t *source = nullptr;
            if (member.sourceFile.empty()) {
                source = lz().zip_source_buffer(archive, member.data.constData(), zip_uint64_t(member.data.size()), 0);
            } else {
                auto *bron = new LidBron{member.sourceFile, member.name, member.sourceIdentity, &stand};
                source = lz().zip_source_function_create(&LidBron::roep, bron, nullptr);
                if (!source)
                    delete bron;
            }
            if (!source)
                throw writeFault();
            index = lz().zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE | encoding);
            if (index < 0) {
                lz().zip_source_free(source);
                throw writeFault();
            }
            if (member.sourceFile.empty())
                lz().zip_file_set_mtime(archive, zip_uint64_t(index), stamp, 0);
            lz().zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
        }
        if (member.mode != 0 && lz().zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                                      member.mode << 16) != 0)
            throw writeFault();
    }
    if (lz().zip_close(archive) != 0)
        throw writeFault();
}

} // namespace

void writeZip(const QString &archivePath, const QList<ZipMember> &members)
{
    // libzip writes the archive to a temporary file of its own and renames it
    // over the target only when zip_close succeeds.
    int code = 0;
    zip_t *archive = lz().zip_open(libraryPath(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        throw FileError(QStringLiteral("Kan archief \"%1\" niet schrijven: %2")
                            .arg(archivePath, zipErrorText(code, Systeemcode::Richting::Schrijven)));
    ArchivePtr guard(archive);
    Schrijfstand stand;
    voegLedenToe(archive, members, archivePath, stand);
    guard.release();
}

void writeZipTo(int fd, const QString &shownAs, const QList<ZipMember> &members)
{
    Schrijfstand stand;
    ArchiefBestand bestand;
    bestand.fd = fd;
    bestand.stand = &stand;
    zip_error_t error;
    lz().zip_error_init(&error);
    zip_source_t *source = lz().zip_source_function_create(&ArchiefBestand::roep, &bestand, &error);
    zip_t *archive = source ? lz().zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        const QString waarom = zipErrorText(&error, Systeemcode::Richting::Schrijven);
        lz().zip_error_fini(&error);
        if (source)
            lz().zip_source_free(source);
        throw FileError(QStringLiteral("Kan archief \"%1\" niet schrijven: %2").arg(shownAs, waarom));
    }
    lz().zip_error_fini(&error);
    ArchivePtr guard(archive);
    voegLedenToe(archive, members, shownAs, stand);
    guard.release();
}

QStringList zipMemberNames(const QString &archivePath)
{
    QStringList names;
    for (const ZipEntry &entry : zipEntries(archivePath))
        if (!entry.name.isEmpty() && !entry.isFolder())
            names << entry.name;
    return names;
}

QList<ZipEntry> zipEntries(const QString &archivePath)
{
    ArchivePtr archive = openForReading(archivePath);
    return allEntries(archive.get(), archivePath);
}

ZipExtraction extractZip(const QString &archivePath, const QString &patterns, const QString &targetFolder,
                         qint64 maxMemberSize)
{
    const ZipReader reader(archivePath);
    ZipExtraction result;
    FolderListing listing;
    // The members to write, and how the archive spells each folder's entries.
    QList<const ZipEntry *> members;
    ArchiveSpellings spellings;
    for (const ZipEntry &entry : reader.entries()) {
        const QString &name = entry.name;
        if (name.isEmpty() || !zipNameMatches(name, patterns))
            continue;
        if (!staysInside(name) || entry.link) {
            result.refused << name;
            continue;
        }
        members.append(&entry);
        const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (qsizetype p = 0; p < parts.size(); ++p) {
            QStringList &spelt = spellings[parentKey(parts, p)][fileNameKey(parts[p])];
            if (!spelt.contains(parts[p]))
                spelt.append(parts[p]);
        }
    }
    for (const ZipEntry *entry : std::as_const(members)) {
        const QString target = targetPathFor(listing, targetFolder, entry->name, spellings);
        const QString folder = entry->isFolder() ? target : QFileInfo(target).path();
        if (errno = 0; !QDir().mkpath(folder))
            throw MapFout(folder, errno);
        if (entry->isFolder())
            continue;
        // Streamed into the file, so a member costs no more memory than one
        // buffer; the file is replaced only when the whole member checked out.
        PendingFile out(target);
        reader.read(*entry, maxMemberSize, [&](const char *data, qsizetype size) { out.write(data, size); });
        out.commit();
        result.written << target;
    }
    return result;
}

std::optional<QByteArray> readZipMember(const QString &archivePath, const QString &wanted, qint64 maxSize)
{
    const ZipReader reader(archivePath);
    // The member of that very name, else the first of that name by the
    // program's rule.
    const ZipEntry *found = nullptr;
    for (const ZipEntry &entry : reader.entries()) {
        if (!sameFileName(entry.name, wanted) || entry.isFolder() || (found && entry.name != wanted))
            continue;
        found = &entry;
        if (entry.name == wanted)
            break;
    }
    if (!found)
        return std::nullopt;
    QByteArray data;
    try {
        reader.read(*found, maxSize, [&](const char *piece, qsizetype size) { data.append(piece, size); });
    } catch (const std::bad_alloc &) {
        throw FileError(QStringLiteral("\"%1\" in archief \"%2\" past niet in het geheugen en wordt niet gelezen.")
                            .arg(found->name, archivePath));
    }
    return data;
}
