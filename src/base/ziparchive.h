#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// ZIP archives through libzip: the template archive of default files and
// empty tables, and any other archive that is written whole from memory or
// extracted by member name.

struct ZipMember
{
    QString name; // path inside the archive, "/" between folders; ending in "/" a folder
    QByteArray data;
    // When set, the member's data is this file's, read as the archive is
    // written (so a whole folder need not be held in memory); a link there
    // is read as what it leads to.
    std::filesystem::path sourceFile = {};
    // When set, the name as the system's bytes ("/" between folders), so
    // that a name that is not UTF-8 (or holds a control character) is
    // stored as it stands on the disk.
    QByteArray systemName = {};
    // When not 0, the member's type and permissions (st_mode) recorded as a
    // system that names files by bytes records them.
    quint32 mode = 0;
    // With sourceFile: which file was looked at there (the disk's number
    // and the file's), when it was chosen to be packed. What is found there
    // when the archive is written must be that file: another one (put there
    // meanwhile, through a link too) fails the archive.
    std::optional<std::pair<quint64, quint64>> sourceIdentity = std::nullopt;
};

// Why the zip library cannot be loaded, in the words every failed archive
// operation then ends with; empty when it can.
QString zipLibraryFault();

// The words for an error code of libzip (ZIP_ER_*, later versions' codes
// too) that carries no code of the system, as every message of a failed
// archive operation ends with: "het archief is beschadigd". A code that
// only a fault of the program could cause, or that this version does not
// know, is named in words with its number after them.
QString zipErrorWords(int code);

// Writes the archive with the members in the order given, replacing the
// file; the archive is written whole or not at all. Members from memory get
// a fixed time stamp, so the same members always give the same archive;
// members from a file keep its time. Throws FileError.
void writeZip(const QString &archivePath, const QList<ZipMember> &members);

// The same into the file open at fd (for reading and writing, empty), which
// the caller made and puts in place: nothing is made, opened or removed by
// name. The file is on the disk when it returns. shownAs names it in
// messages. Throws FileError.
void writeZipTo(int fd, const QString &shownAs, const QList<ZipMember> &members);

// The names of the file members of the archive, in archive order (folder
// entries left out). Throws FileError when the archive cannot be read.
QStringList zipMemberNames(const QString &archivePath);

struct ZipEntry
{
    QString name;       // "/" between folders; ending in "/" a folder
    qint64 size = 0;    // unpacked, as the archive declares it
    QDateTime modified; // as the archive records it; invalid when it records none
    // The name as this system's bytes, "/" between folders. A member made
    // where names are bytes (Linux and its kind) keeps the bytes it was
    // stored with, also where they are no UTF-8 and where they hold a "\";
    // a member made on Windows or DOS has its name read as UTF-8 or CP437
    // and "\" taken as "/", as name has it.
    QByteArray systemName;
    // The type and permissions (st_mode) that a system naming files by
    // bytes recorded for the member; 0 when none were recorded.
    quint32 mode = 0;
    bool link = false; // stored as a symbolic link
    qint64 index = -1; // the member's place in the archive

    bool isFolder() const { return name.endsWith(QLatin1Char('/')); }
};

// True when a name of this system's bytes ("/" between folders, one "/" at
// the end for a folder) stays inside the folder it is unpacked into. On
// Windows the program's rule for names from outside (staysInside); where a
// name is bytes, only an empty part, "." and ".." leave or blur the folder,
// and a name that Windows would refuse (a ":", a "\\", dots at the end) is
// a name like any other.
bool systemNameStaysInside(const QByteArray &name);

// An archive opened for reading, its directory read once: for work that
// reads many members of one archive.
class ZipReader
{
public:
    // Throws FileError when the archive cannot be read.
    explicit ZipReader(const QString &archivePath);
    // The archive in the file open at fd for reading, which stays the
    // caller's: nothing is opened by name. shownAs names it in messages.
    ZipReader(int fd, const QString &shownAs);
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    // Every member, folders included, in archive order: nothing unpacked.
    const QList<ZipEntry> &entries() const { return m_entries; }
    // The archive's path as it was given.
    const QString &path() const { return m_path; }
    // The data of a file member, checked against its CRC and its declared
    // size, handed to the sink in pieces. A member declared larger than
    // maxSize is refused as damaged before anything is read. Throws
    // FileError.
    void read(const ZipEntry &entry, qint64 maxSize, const std::function<void(const char *, qsizetype)> &sink) const;
    // The first bytes of a file member, at most count of them (fewer where
    // it is shorter). Throws FileError.
    QByteArray head(const ZipEntry &entry, qsizetype count) const;

private:
    struct Archive;
    QString m_path;
    std::unique_ptr<Archive> m_archive;
    QList<ZipEntry> m_entries;
};

// Every member of the archive, folders included, in archive order, as its
// directory lists them: nothing is unpacked. Throws FileError when the
// archive cannot be read.
QList<ZipEntry> zipEntries(const QString &archivePath);

// True when name matches one of the patterns of a "|" list. "*" stands for
// any run of characters (also across "/"), "?" for one character; the case
// of ASCII letters is ignored, as on the system the archives come from, and
// nothing else is folded (sameFileName). "\" in a name counts as "/".
bool zipNameMatches(const QString &name, const QString &patterns);

// The largest member the template archive of default files and empty tables
// may hold: its real members are a few kilobytes.
inline constexpr qint64 kMaxTemplateMember = 64LL * 1024 * 1024;

struct ZipExtraction
{
    QStringList written; // paths of the files written, in archive order
    QStringList refused; // member names that would leave the target folder, and links
};

// Extracts the members whose names match the patterns into the folder,
// keeping the folders stored in the archive (empty ones too) and replacing
// older copies (an older copy whose name differs only in case is the one
// replaced). Two members are never written to one file or folder: a name
// that the archive holds in one of its folders under several spellings
// ("GroepA/" and "groepa/") is written under each as the archive spells
// it, whatever the order of the members. Each folder is listed once. Each
// file is written whole or not at all. A member whose name would leave the
// folder (staysInside) or that is a symbolic link is refused and not
// written. A member larger than maxMemberSize bytes makes the archive count
// as damaged, and so does one whose data is longer or shorter than the
// archive declares. Throws FileError when the archive cannot be read, a
// member is too large or damaged or a file cannot be written; the files
// written before the failure stay.
ZipExtraction extractZip(const QString &archivePath, const QString &patterns, const QString &targetFolder,
                         qint64 maxMemberSize = kMaxTemplateMember);

// The data of the file member whose whole name (folders included) is
// memberName, else of the first whose name is memberName by the program's
// rule (sameFileName); nothing when the archive has none. A
// member larger than maxSize bytes is refused. Throws FileError when the
// archive or the member cannot be read or the member is too large.
std::optional<QByteArray> readZipMember(const QString &archivePath, const QString &memberName, qint64 maxSize);
