#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QSaveFile;

// Reading and writing the system's text files: Windows-1252 bytes, CR LF line
// ends on writing, CR LF and LF alike on reading. Files holding the user's data
// are written whole or not at all (to a temporary file renamed over the old).

inline const QByteArray kCrLf("\r\n");

// The lines of a file without their line ends. A last line without a line end
// counts; a file that ends in a line end has no empty last line.
// Throws FileError when the file cannot be read.
QStringList readLines(const QString &path);

// Splits text into lines as readLines does.
QStringList splitLines(const QByteArray &bytes);

// The same lines one by one as their bytes, undecoded: for reading fields
// of many lines in place. The views point into the bytes.
class ByteLines
{
public:
    explicit ByteLines(QByteArrayView bytes) : m_rest(bytes) {}
    // The next line into line; false after the last.
    bool next(QByteArrayView &line)
    {
        if (m_rest.isEmpty())
            return false;
        const qsizetype eind = m_rest.indexOf('\n');
        line = eind < 0 ? m_rest : m_rest.first(eind);
        m_rest = eind < 0 ? QByteArrayView() : m_rest.sliced(eind + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        return true;
    }

private:
    QByteArrayView m_rest;
};

// The whole file decoded, or throws FileError.
QByteArray readBytes(const QString &path);
// The same in room's memory where it is large enough (see bufferIn).
QByteArray readBytes(const QString &path, QByteArray room);

// A buffer of size bytes, not yet filled: in room's memory where room holds
// that many and is not shared, else in new memory with spare bytes of room
// behind them. Memory the process has written to before costs no page
// faults, which for many megabytes take longer than the work that fills it.
QByteArray bufferIn(QByteArray room, qsizetype size, qsizetype spare = 0);

// Writes the bytes whole or not at all; throws FileError naming the file.
void writeBytesAtomic(const QString &path, const QByteArray &bytes);

// Every line encoded and followed by the line end, written whole or not at
// all; a CR or LF inside a line is written as a blank.
void writeLines(const QString &path, const QStringList &lines, const QByteArray &lineEnd = kCrLf);

// As writeLines, for count lines that are Windows-1252 bytes already:
// line(i) gives line i.
void writeByteLines(const QString &path, qsizetype count, const std::function<QByteArrayView(qsizetype)> &line,
                    const QByteArray &lineEnd = kCrLf);

// As writeLines, but a file that holds these bytes already is left as it
// is (not written, not synced).
void writeLinesIfChanged(const QString &path, const QStringList &lines, const QByteArray &lineEnd = kCrLf);

// As writeLines, for an exchange file that lives for one call of another
// program and is made anew for the next: written in place without a sync,
// so a crash may leave it cut, never another file. Throws FileError.
void writeLinesTransient(const QString &path, const QStringList &lines, const QByteArray &lineEnd = kCrLf);
void writeBytesTransient(const QString &path, const QByteArray &bytes);

// Appends lines to a file (creating it), for logs that grow while a batch runs.
void appendLines(const QString &path, const QStringList &lines, const QByteArray &lineEnd = kCrLf);

// One line encoded and followed by the line end, as writeLines writes it,
// at the end of out.
void appendLine(QByteArray &out, QStringView line, const QByteArray &lineEnd = kCrLf);

// The bytes of lines as writeLines writes them.
QByteArray encodeLines(const QStringList &lines, const QByteArray &lineEnd = kCrLf);

// A file written whole now under a temporary name and put in place only by
// commit(), for work that must first store something else (the tables of a
// transaction): destroyed without commit, it leaves the old file as it was.
// Throws FileError naming the file, on writing as on commit.
//
// Every file of the program that is written whole or not at all is written
// through it: a failure names the file and its cause in Dutch
// (base/systeemfout).
class PendingFile
{
public:
    PendingFile(const QString &path, const QByteArray &bytes);
    // Opened now, its bytes given by write(), piece by piece.
    explicit PendingFile(const QString &path);
    // An entry made anew under the name, whatever stands there: a link
    // there is replaced as an entry, never written through, and a file
    // that may not be written is replaced all the same where the folder
    // may be. The temporary name is short, so that it fits beside a name
    // of the longest length a file system allows. The new file gets the
    // permissions given (those of a new file where they are none).
    // shownAs is how a failure names the file.
    PendingFile(const std::filesystem::path &path, std::optional<std::filesystem::perms> permissions,
                const QString &shownAs);
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;
    void write(const char *data, qsizetype size);
    void commit();

private:
    [[noreturn]] void fail(int code) const;

    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    // The entry made anew: its name, its temporary file and that file's
    // descriptor while it is open.
    std::filesystem::path m_entry;
    std::filesystem::path m_temporary;
    int m_fd = -1;
};

// Several files of one folder replaced as one set: after a crash at any
// moment, the set's files are all new or all old once complete() has run,
// which every reader and writer of the set calls first.
//
// The new files are written whole under temporary names ("<set>.<name>");
// then the set's note ("<set>") says what goes in place, which decides the
// set; the renames and removals follow, and the note goes last. A note found
// later is finished by complete(), which costs a reader one look at the
// folder when there is none; temporary files without a note are a set that
// was never decided, which readers do not see and the next commit removes.
//
// The set's members are the plain names of its files in the folder. A note
// is outside input (a backup brings it back as it was packed): one that
// names anything else, or holds a line of another kind, is damage. Nothing
// of it is carried out; it is set aside as "<set>~beschadigd" and
// complete() throws a FileError saying so, after which the set has no note.
class FileSet
{
public:
    FileSet(const QString &folder, const QString &setName, const QStringList &members);

    void write(const QString &name, const QStringList &lines, const QByteArray &lineEnd = kCrLf);
    // The file's bytes as they stand (see encodeLines and appendLine).
    void writeBytes(const QString &name, const QByteArray &bytes);
    void remove(const QString &name);
    // Puts the set in place; throws FileError. A failure before the note is
    // written leaves every file of the set as it was.
    void commit();

    static void complete(const QString &folder, const QString &setName, const QStringList &members);

    // For tests that kill the program in the middle of a commit: called
    // before each step of it that changes the disk.
    static void setStepHook(std::function<void()> hook);

private:
    struct Entry
    {
        QString name;
        QByteArray bytes;
        bool remove = false;
    };
    QString m_folder;
    QString m_setName;
    QStringList m_members;
    QList<Entry> m_entries;
};
