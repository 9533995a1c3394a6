#pragma once

#include <QString>
#include <QStringList>

// The free text printed under a flight's result lists: the file "QXTX" +
// flight code in the mode's data folder, plain lines; a missing file is a
// flight without text.
namespace ExtraTekst {

// The file of a flight in a mode folder. Throws InvalidStoredValue
// (base/paths.h) for a code that is no flight code.
QString Pad(const QString &datamap, const QString &vluchtcode);

// The lines of the text; none when the file is missing. A last line ending
// in a line break adds no empty line. Throws FileError when the file exists
// but cannot be read.
QStringList Laad(const QString &pad);

// The lines as an editor holds its text: a text that ends in a line break
// has no empty last line, an empty text no line at all.
QStringList Regels(const QString &tekst);

// Writes the lines whole or not at all (an empty list gives an empty
// file); throws FileError and leaves the old file when it cannot.
void Bewaar(const QString &pad, const QStringList &regels);

} // namespace ExtraTekst
