#pragma once

#include "base/errors.h"
#include "base/systeemcode.h"

#include <QString>

#include <system_error>

// Why the system refused a file operation or a new task, in Dutch words:
// what every message of such a failure ends with, in place of the system's
// own (English) text. Every read and write of a file of the program that
// fails says its cause through here.

// The words for the system's error code (errno; the code of an exception of
// the C++ library, whose file-system and thread errors carry one): "de
// schijf is vol". A code without words of its own is named by its number.
// The words are those of base/systeemcode.h, which the calculator shares;
// where they differ by the way the file was used (a refused access, a file
// not open that way, one another program holds for now), a failure to read
// must say Lezen.
QString SysteemOorzaak(std::error_code code, Systeemcode::Richting richting = Systeemcode::Richting::Schrijven);

// The same for an errno value.
QString SysteemOorzaak(int code, Systeemcode::Richting richting = Systeemcode::Richting::Schrijven);

// True for the answer of a disk that keeps no permissions (a FAT disk
// through a FUSE driver) to a change of them: the call is unknown to it or
// not supported. Work that sets permissions goes on without them there.
bool GeenRechtenOpSchijf(int code);

// Why writing the file at path failed. code is the system's error code taken
// right after the call that failed, 0 when that call set none. What the
// place itself shows comes first, since a code left over from an earlier
// call would mislead: a folder where the file should be, a missing folder.
// Then the code, and where it says nothing, what the place shows further:
// a read-only disk, no right to write, a full disk.
QString SchrijfOorzaak(const QString &path, int code);

// Why reading the file at path failed, likewise.
QString LeesOorzaak(const QString &path, int code);

// "Kan bestand "path" niet schrijven: " and the cause (SchrijfOorzaak).
FileError SchrijfFout(const QString &path, int code);

// "Kan bestand "path" niet lezen: " and the cause (LeesOorzaak).
FileError LeesFout(const QString &path, int code);

// "Kan map "path" niet aanmaken: " and the cause (SchrijfOorzaak).
FileError MapFout(const QString &path, int code);
