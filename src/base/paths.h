#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>

// Windows ignores the case of file names and the clubs' files come from
// Windows: a file that comes from outside (a user's pick, an outside program,
// an archive, an old data folder) is found without regard to case.

// What findIgnoringCase may return: any entry, or only a file (a folder of
// the same name is passed over, so that a file spelt otherwise is found).
enum class EntryKind { Any, File };

// The path of the entry of folder whose name equals name ignoring case,
// preferring an exact match; an empty string when there is none.
QString findIgnoringCase(const QString &folder, const QString &name, EntryKind kind = EntryKind::Any);

// folder + "/" + name, for the entry found ignoring case when it exists,
// otherwise with name as given (the path a new file gets).
QString resolveIgnoringCase(const QString &folder, const QString &name);

// True when name is a plain file name that stays inside its folder: not
// empty, no folder separator, no drive, not "." or "..".
bool isPlainFileName(const QString &name);

// The name when it is a plain file name (isPlainFileName); otherwise throws
// a KorvelError naming it. For names built from what a file or a setting
// holds.
QString checkedPlainFileName(const QString &name);

// True when the relative path stays inside the folder it is taken from (no
// absolute path, no drive letter, no ".." step out).
bool staysInside(const QString &relativePath);

// Every path that leaves Qt for the C++ library, a C library or the system
// goes through one of these two, so that a folder named with letters beyond
// ASCII ("Mijn map é") is the same folder there as in Qt.

// The path for std::filesystem and the system's own calls (open, unlink,
// dlopen; the wide calls on Windows). On POSIX it is made from the bytes of
// the file system's own encoding, as Qt's file classes use them: made from a
// wide string, the C++ library would convert it by the C locale and fail on
// the first letter beyond ASCII.
std::filesystem::path systemPath(const QString &path);

// The path for a C library that takes a file name as a byte string (SQLite,
// libzip): the system's bytes on POSIX, UTF-8 on Windows, where both
// libraries read it so and convert it to the wide form themselves.
QByteArray libraryPath(const QString &path);
