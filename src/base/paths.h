#pragma once

#include "base/errors.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <filesystem>
#include <initializer_list>
#include <optional>

// Windows ignores the case of file names and the clubs' files come from
// Windows: a file that comes from outside (a user's pick, an outside program,
// an archive, an old data folder) is found without regard to case.
//
// The program's own names are ASCII, and one rule says when a name on the
// disk is one of them: equal when the ASCII letters A-Z and a-z are taken
// as one, and nothing else folded. A long s is no "s", a Kelvin sign no "K",
// a dotless i no "i" and a fullwidth letter no letter of ASCII: a file so
// named is never taken for the program's own. Every lookup of a file by
// name goes by this rule, the table layer's and the restore's alike.

// True when the two names are the same name under that rule.
bool sameFileName(QStringView a, QStringView b);

// The name with A-Z as a-z and every other character as it is: names that
// sameFileName takes as one have one key.
QString fileNameKey(QStringView name);

// The name (or a relative path, "/" between its parts) as a system that
// takes names by a wider rule than the program's may take it: each part
// without the dots and blanks at its end, which Windows drops ("Leden.db."
// is "Leden.db" there), compatibility forms as their letters (a fullwidth
// letter, a Kelvin sign), then each letter as its capital and that as its
// small letter (a long s as "s", a dotless i as "i"). Never used to find a
// file: it decides what an entry from outside might be taken for (a table
// of the program, what SQLite keeps beside one), where the safe answer
// must also hold on the widest system.
QString lookAlikeKey(QStringView path);

// True when the name begins (ends) with the part under the same rule.
bool fileNameStartsWith(QStringView name, QStringView part);
bool fileNameEndsWith(QStringView name, QStringView part);

// True when the name matches the pattern under the same rule: "*" stands for
// any run of characters, "?" for one character.
bool fileNameMatches(QStringView name, QStringView pattern);

// What findIgnoringCase may return: any entry, or only a file (a folder of
// the same name is passed over, so that a file spelt otherwise is found).
enum class EntryKind { Any, File };

// The path of the entry of folder whose name is name (sameFileName),
// preferring an exact match; an empty string when there is none.
QString findIgnoringCase(const QString &folder, const QString &name, EntryKind kind = EntryKind::Any);

// folder + "/" + name, for the entry found ignoring case when it exists,
// otherwise with name as given (the path a new file gets).
QString resolveIgnoringCase(const QString &folder, const QString &name);

// The same lookups for many names in the same folders: each folder is
// listed once, at its first lookup, and what is made through the listing
// afterwards is added to it. For work that makes many files in one folder
// (unpacking an archive), where a listing per file would cost the square of
// their number. Only this object may change the folders while it is used.
class FolderListing
{
public:
    // As resolveIgnoringCase.
    QString resolve(const QString &folder, const QString &name);
    // Records that name was made in folder (under that spelling).
    void added(const QString &folder, const QString &name);

private:
    struct Names
    {
        QHash<QString, QStringList> byKey; // fileNameKey -> the names on the disk, in listing order
    };
    Names &namesIn(const QString &folder);
    QHash<QString, Names> m_folders;
};

// True when a part of a path, as the system would use it, names an entry
// inside its folder: not empty, "." or "..", also once the trailing dots
// and blanks are dropped that Windows drops ("...", ".. " are ".." there).
bool isInsidePart(QStringView part);

// True when name is a plain file name that stays inside its folder: a part
// for isInsidePart, with no folder separator and no drive.
bool isPlainFileName(const QString &name);

// The name when it is a plain file name (isPlainFileName); otherwise throws
// a KorvelError naming it. For names built from what a file or a setting
// holds.
QString checkedPlainFileName(const QString &name);

// True when the relative path stays inside the folder it is taken from: not
// absolute, no drive letter, and every part between separators ("/" or "\")
// one that isInsidePart allows, on every system alike. One "/" at the end
// (a folder's entry in an archive) is allowed.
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

// The same for a name or relative path held as the system's bytes, as
// QFile::encodeName makes them (the names VasteMap lists and takes): the
// bytes themselves on POSIX; on Windows decoded from the ANSI code page as
// they were encoded, where the C++ library would read narrow bytes by its
// own locale.
std::filesystem::path systemPathOfName(const QByteArray &name);
// And back: the system's bytes of a path of the C++ library.
QByteArray systemNameOf(const std::filesystem::path &path);

// The path for a C library that takes a file name as a byte string (SQLite,
// libzip): the system's bytes on POSIX, UTF-8 on Windows, where both
// libraries read it so and convert it to the wide form themselves.
QByteArray libraryPath(const QString &path);
// ---- Stored values in file names ------------------------------------------------
//
// A value read from a table, a settings file or a received file becomes part
// of a file name only through fileNameFrom, which first holds it against
// what its field allows. A backup brings tables and settings back as they
// were packed, and a restored table keeps the field widths of its own file,
// so a value is checked by its kind, never by the width that happens to
// hold it.

// The kinds of value that name files, by the field that holds them.
enum class StoredField {
    Vluchtcode, // a letter A-Z (either case) and two digits
    Vernr,      // a club number: four digits
    Lidnummer,  // a member number: the club's four digits and the member's own four
};

// True when value is what a field of that kind allows.
bool isValidStoredValue(StoredField field, QStringView value);

// A value refused before it became part of a file name. A single operation
// ends with it; a batch that walks rows skips the row and says so with
// skippedMessage, naming where the row is.
class InvalidStoredValue : public KorvelError
{
public:
    // source, when given, says where the value was read ("Installatie.cfg").
    InvalidStoredValue(StoredField field, const QString &value, const QString &source = {});
    StoredField field() const { return m_field; }
    const QString &value() const { return m_value; }
    // The message of a batch that skips the row: where names the table and
    // the row ("KampVlu.DB, rij 2").
    QString skippedMessage(const QString &where) const;

private:
    StoredField m_field;
    QString m_value;
};

// A piece of a file name: fixed text of the program, or a stored value with
// the kind of its field (and where it was read, for the message).
struct NamePart
{
    NamePart(const QString &fixed) : text(fixed) {}
    NamePart(StoredField kind, const QString &value, const QString &source = {})
        : text(value), field(kind), source(source)
    {}
    QString text;
    std::optional<StoredField> field;
    QString source;
};

// The file name of the parts in order. Throws InvalidStoredValue for the
// first stored value that its field does not allow, so that nothing of it
// reaches the file system.
QString fileNameFrom(std::initializer_list<NamePart> parts);
