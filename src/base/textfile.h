#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// The whole file decoded, or throws FileError.
QByteArray readBytes(const QString &path);

// Writes the bytes whole or not at all; throws FileError naming the file.
void writeBytesAtomic(const QString &path, const QByteArray &bytes);

// Every line encoded and followed by the line end, written whole or not at
// all; a CR or LF inside a line is written as a blank.
void writeLines(const QString &path, const QStringList &lines, const QByteArray &lineEnd = kCrLf);

// As writeLines, but a file that holds these bytes already is left as it
// is (not written, not synced).
void writeLinesIfChanged(const QString &path, const QStringList &lines, const QByteArray &lineEnd = kCrLf);

// As writeLines, for an exchange file that lives for one call of another
// program and is made anew for the next: written in place without a sync,
// so a crash may leave it cut, never another file. Throws FileError.
void writeLinesTransient(const QString &path, const QStringList &lines, const QByteArray &lineEnd = kCrLf);

// Appends lines to a file (creating it), for logs that grow while a batch runs.
void appendLines(const QString &path, const QStringList &lines, const QByteArray &lineEnd = kCrLf);
