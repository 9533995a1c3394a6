#pragma once

#include <QString>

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
