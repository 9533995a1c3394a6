#include "base/textfile.h"

#include "base/cp1252.h"
#include "base/errors.h"
#include "base/paths.h"
#include "base/staphaak.h"
#include "base/systeemfout.h"
#include "base/vastemap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QByteArray readBytes(const QString &path)
{
    return readBytes(path, QByteArray());
}

QByteArray readBytes(const QString &path, QByteArray room)
{
    QFile f(path);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly))
        throw LeesFout(path, errno);
    // Read into room made once for the size the file has; what it grew by
    // since is added. Large buffers get no advice for large memory pages:
    // where the system defragments for them on request, a fault can wait
    // many times longer than the faults the pages would save.
    QByteArray bytes = bufferIn(std::move(room), f.size());
    errno = 0;
    const qint64 read = f.read(bytes.data(), bytes.size());
    if (read < 0)
        throw LeesFout(path, errno);
    bytes.resize(read);
    if (!f.atEnd())
        bytes += f.readAll();
    return bytes;
}

QByteArray bufferIn(QByteArray room, qsizetype size, qsizetype spare)
{
    if (room.isDetached() && room.capacity() >= size) {
        room.resize(size);
        return room;
    }
    QByteArray bytes;
    bytes.reserve(size + spare);
    bytes.resize(size);
    return bytes;
}

QStringList splitLines(const QByteArray &bytes)
{
    QStringList lines;
    ByteLines regels(bytes);
    for (QByteArrayView line; regels.next(line);)
        lines.append(decodeCp1252(line));
    return lines;
}

QStringList readLines(const QString &path)
{
    return splitLines(readBytes(path));
}

PendingFile::PendingFile(const QString &path) : m_path(path), m_file(std::make_unique<QSaveFile>(path))
{
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly))
        throw SchrijfFout(m_path, errno);
}

PendingFile::PendingFile(const std::filesystem::path &path, std::optional<std::filesystem::perms> permissions,
                         const QString &shownAs)
    : m_path(shownAs), m_entry(path)
{
#ifdef Q_OS_WIN
    // Windows has no links in the way and no name of its own for the
    // temporary file to outgrow: the ordinary safe write does.
    m_file = std::make_unique<QSaveFile>(QString::fromStdWString(path.wstring()));
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly))
        throw SchrijfFout(m_path, errno);
    Q_UNUSED(permissions)
#else
    std::string name = (path.parent_path() / ".~kvXXXXXX").native();
    errno = 0;
    m_fd = mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0)
        fail(errno);
    m_temporary = name;
    // A new file gets what the user's file-creation mask leaves of read and
    // write for all, as any file the program makes.
    mode_t mode = 0666;
    if (permissions) {
        mode = mode_t(*permissions) & 07777;
    } else {
        mode &= ~mode_t(Aanmaakmasker());
    }
    // A disk that keeps no permissions gives the file its own.
    if (fchmod(m_fd, mode) != 0 && !GeenRechtenOpSchijf(errno)) {
        const int code = errno;
        ::close(m_fd);
        ::unlink(m_temporary.c_str());
        fail(code);
    }
#endif
}

PendingFile::PendingFile(const QString &path, const QByteArray &bytes) : PendingFile(path)
{
    // Written in pieces: one write of many megabytes is at times several
    // times slower than the same bytes in pieces of a megabyte.
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    for (qsizetype at = 0; at < bytes.size(); at += kPiece)
        write(bytes.constData() + at, qMin(kPiece, bytes.size() - at));
    // A full disk shows here, before the caller stores anything else.
    errno = 0;
    if (!m_file->flush())
        throw SchrijfFout(m_path, errno);
}

[[noreturn]] void PendingFile::fail(int code) const
{
#ifdef Q_OS_WIN
    const QString pad = QString::fromStdWString(m_entry.wstring());
#else
    const QString pad = QFile::decodeName(QByteArray::fromStdString(m_entry.native()));
#endif
    throw FileError(QStringLiteral("Kan bestand \"%1\" niet schrijven: %2.").arg(m_path, SchrijfOorzaak(pad, code)));
}

void PendingFile::write(const char *data, qsizetype size)
{
    if (m_file) {
        errno = 0;
        if (m_file->write(data, size) != size)
            throw SchrijfFout(m_path, errno);
        return;
    }
#ifndef Q_OS_WIN
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC);
        data += n;
        size -= qsizetype(n);
    }
#endif
}

PendingFile::~PendingFile()
{
    if (m_file && m_file->isOpen())
        m_file->cancelWriting();
#ifndef Q_OS_WIN
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_temporary.c_str());
    }
#endif
}

void PendingFile::commit()
{
    if (m_file) {
        errno = 0;
        if (!m_file->commit())
            throw SchrijfFout(m_path, errno);
        return;
    }
#ifndef Q_OS_WIN
    // On the disk before it takes the name: after a crash the name holds
    // the old entry or the whole new file.
    if (fsync(m_fd) != 0)
        fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(m_temporary.c_str());
        fail(code);
    }
    if (::rename(m_temporary.c_str(), m_entry.c_str()) != 0) {
        const int code = errno;
        ::unlink(m_temporary.c_str());
        fail(code);
    }
#endif
}

void writeBytesAtomic(const QString &path, const QByteArray &bytes)
{
    PendingFile file(path, bytes);
    file.commit();
}

QByteArray encodeLines(const QStringList &lines, const QByteArray &lineEnd)
{
    // Encoded straight into the file's bytes: every character is one byte.
    // A line break inside a line would make two lines of it, and becomes a
    // blank.
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + lineEnd.size();
    QByteArray out;
    out.reserve(size);
    for (const QString &line : lines)
        appendLine(out, line, lineEnd);
    return out;
}

void appendLine(QByteArray &out, QStringView line, const QByteArray &lineEnd)
{
    const qsizetype begin = out.size();
    out.resize(begin + line.size());
    char *b = out.data() + begin;
    char *d = encodeCp1252To(line, b);
    for (char *p = b; (p = static_cast<char *>(std::memchr(p, '\n', d - p))); ++p)
        *p = ' ';
    for (char *p = b; (p = static_cast<char *>(std::memchr(p, '\r', d - p))); ++p)
        *p = ' ';
    out.append(lineEnd);
}

namespace {

// Lines written whole or not at all, encoded piece by piece into one buffer
// that is written on and used again: a large file is never held whole a
// second time. append(piece, i) puts line i and its line end at the end of
// the piece.
template <typename Append>
void writeInPieces(const QString &path, qsizetype count, Append append)
{
    PendingFile file(path);
    constexpr qsizetype kPiece = qsizetype(1) << 18;
    QByteArray piece;
    piece.reserve(kPiece + 4096);
    const auto writePiece = [&] {
        file.write(piece.constData(), piece.size());
        piece.resize(0);
    };
    for (qsizetype i = 0; i < count; ++i) {
        append(piece, i);
        if (piece.size() >= kPiece)
            writePiece();
    }
    writePiece();
    file.commit();
}

} // namespace

void writeLines(const QString &path, const QStringList &lines, const QByteArray &lineEnd)
{
    writeInPieces(path, lines.size(),
                  [&](QByteArray &piece, qsizetype i) { appendLine(piece, std::as_const(lines)[i], lineEnd); });
}

void writeByteLines(const QString &path, qsizetype count, const std::function<QByteArrayView(qsizetype)> &line,
                    const QByteArray &lineEnd)
{
    writeInPieces(path, count, [&](QByteArray &piece, qsizetype i) {
        const QByteArrayView bytes = line(i);
        const qsizetype begin = piece.size();
        piece.append(bytes);
        char *b = piece.data() + begin;
        char *d = b + bytes.size();
        for (const char c : {'\n', '\r'})
            for (char *p = b; (p = static_cast<char *>(std::memchr(p, c, std::size_t(d - p)))); ++p)
                *p = ' ';
        piece.append(lineEnd);
    });
}

void writeLinesIfChanged(const QString &path, const QStringList &lines, const QByteArray &lineEnd)
{
    const QByteArray bytes = encodeLines(lines, lineEnd);
    QFile f(path);
    if (f.size() == bytes.size() && f.open(QIODevice::ReadOnly) && f.readAll() == bytes)
        return;
    f.close();
    writeBytesAtomic(path, bytes);
}

void writeLinesTransient(const QString &path, const QStringList &lines, const QByteArray &lineEnd)
{
    writeBytesTransient(path, encodeLines(lines, lineEnd));
}

void writeBytesTransient(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw SchrijfFout(path, errno);
    errno = 0;
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw SchrijfFout(path, errno);
}

void appendLines(const QString &path, const QStringList &lines, const QByteArray &lineEnd)
{
    QFile f(path);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw SchrijfFout(path, errno);
    const QByteArray bytes = encodeLines(lines, lineEnd);
    errno = 0;
    if (f.write(bytes) != bytes.size())
        throw SchrijfFout(path, errno);
}

// ---- Sets of files ---------------------------------------------------------------

namespace {

StapHaak step;

QString inFolder(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

QString temporaryName(const QString &setName, const QString &name)
{
    return setName + QLatin1Char('.') + name;
}

// Over the file in place, as one step of the file system.
void replace(const QString &from, const QString &to)
{
    std::error_code ec;
    std::filesystem::rename(systemPath(from), systemPath(to), ec);
    if (ec)
        throw FileError(QStringLiteral("Kan bestand \"%1\" niet vervangen: %2.").arg(to, SysteemOorzaak(ec)));
}

// Where the set keeps a file of its own (its note, a temporary file, the
// note set aside) something else stands, a folder say: the program never
// made it and does not remove it unasked, and every try would fail on it in
// the system's words. The user is told what to remove.
void requireFileOrNothing(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw FileError(QStringLiteral("Op de plaats van het bestand %1 staat een map of iets anders dan een gewoon "
                                       "bestand; Korvel kan daar zijn eigen bestand niet bijhouden. Verwijder %1 en "
                                       "probeer het opnieuw.")
                            .arg(QDir::toNativeSeparators(path)));
}

// A line of a damaged note in quotes, as a message shows it: a note can be
// anything that a backup brought back, a line of megabytes too, of which
// the start is enough to recognise it.
QString quotedLine(const QString &line)
{
    constexpr qsizetype kMost = 120;
    if (line.size() <= kMost)
        return QLatin1Char('"') + line + QLatin1Char('"');
    return QStringLiteral("\"%1…\" (de eerste %2 van %3 tekens)").arg(line.left(kMost)).arg(kMost).arg(line.size());
}

void removeFile(const QString &path)
{
    errno = 0;
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw FileError(QStringLiteral("Kan bestand \"%1\" niet verwijderen: %2.").arg(path, SchrijfOorzaak(path, errno)));
}

// The note's lines: "+" and the name of a file that is replaced, "-" and the
// name of one that is removed.
const QChar kReplaced = QLatin1Char('+');
const QChar kRemoved = QLatin1Char('-');

} // namespace

FileSet::FileSet(const QString &folder, const QString &setName, const QStringList &members)
    : m_folder(folder), m_setName(setName), m_members(members)
{}

void FileSet::write(const QString &name, const QStringList &lines, const QByteArray &lineEnd)
{
    m_entries.append({name, encodeLines(lines, lineEnd), false});
}

void FileSet::writeBytes(const QString &name, const QByteArray &bytes)
{
    m_entries.append({name, bytes, false});
}

void FileSet::remove(const QString &name)
{
    m_entries.append({name, QByteArray(), true});
}

void FileSet::commit()
{
    complete(m_folder, m_setName, m_members);
    // What an earlier commit wrote before its note, or a temporary file of a
    // write that was cut off, is a set that was never decided.
    const QString prefix = m_setName + QLatin1Char('.');
    const QFileInfoList left = QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &f : left)
        if (f.fileName().startsWith(prefix))
            QFile::remove(f.absoluteFilePath());
    for (const Entry &e : std::as_const(m_entries))
        if (!e.remove)
            requireFileOrNothing(inFolder(m_folder, temporaryName(m_setName, e.name)));

    QStringList note;
    try {
        for (const Entry &e : std::as_const(m_entries)) {
            if (e.remove) {
                note << kRemoved + e.name;
                continue;
            }
            step();
            writeBytesAtomic(inFolder(m_folder, temporaryName(m_setName, e.name)), e.bytes);
            note << kReplaced + e.name;
        }
        step();
        writeLines(inFolder(m_folder, m_setName), note);
    } catch (...) {
        for (const Entry &e : std::as_const(m_entries))
            QFile::remove(inFolder(m_folder, temporaryName(m_setName, e.name)));
        throw;
    }
    // Decided: from here on a crash is finished by the next complete().
    complete(m_folder, m_setName, m_members);
}

void FileSet::complete(const QString &folder, const QString &setName, const QStringList &members)
{
    const QString notePath = inFolder(folder, setName);
    if (!QFileInfo::exists(notePath))
        return;
    requireFileOrNothing(notePath);
    const QStringList lines = readLines(notePath);
    // The whole note is checked before any of it is carried out.
    for (const QString &line : lines) {
        const QString name = line.mid(1);
        if (line.size() >= 2 && (line[0] == kReplaced || line[0] == kRemoved) && isPlainFileName(name) &&
            members.contains(name))
            continue;
        const QString aside = inFolder(folder, setName + QStringLiteral("~beschadigd"));
        requireFileOrNothing(aside);
        replace(notePath, aside);
        throw FileError(QStringLiteral("Het bestand %1 is beschadigd: de regel %2 noemt iets anders dan de "
                                       "bestanden %3. Er is geen bestand hernoemd of verwijderd; het beschadigde "
                                       "bestand staat nu opzij als %4.")
                            .arg(QDir::toNativeSeparators(notePath), quotedLine(line),
                                 members.join(QStringLiteral(", ")), QDir::toNativeSeparators(aside)));
    }
    for (const QString &line : lines) {
        const QString name = line.mid(1);
        const QString target = inFolder(folder, name);
        if (line[0] == kReplaced) {
            const QString temporary = inFolder(folder, temporaryName(setName, name));
            requireFileOrNothing(temporary);
            if (QFileInfo::exists(temporary)) {
                step();
                replace(temporary, target);
            }
        } else if (QFileInfo::exists(target)) {
            step();
            removeFile(target);
        }
    }
    step();
    removeFile(notePath);
}

void FileSet::setStepHook(std::function<void()> hook)
{
    step.zet(std::move(hook));
}
