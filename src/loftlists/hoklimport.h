#pragma once

#include <QString>
#include <QStringList>

class MessageService;
class TDM;

// The ring number (7) and prefix (3, empty for none) taken from the
// 10-character ring field of a pigeon record. A German ring (country
// starting with "D") is DuitsRingnummer without a prefix; another ring is
// characters 1-7 when 8-10 are blank, else 4-10 with 1-3 as its prefix
// ("000" and blanks being no prefix).
struct Ringveld
{
    QString nummer;
    QString voorloop;
};
Ringveld SplitsRingveld(const QString &land, const QString &veld);

// The lines of a loft-list import file: a clock-data file as it is, a
// ".sudp" ring file (any case of the extension) deciphered to plain lines.
// Throws FileError when the file cannot be read and OntcijferingOntbreekt
// when a ring file cannot be deciphered in this version.
QStringList LeesHoklijstImport(const QString &pad);

// Adds the pigeons of the pigeon records (type 4) of the lines to the
// register, for every member of the members table, in one transaction. A
// line of exactly 128 characters is read in the old layout, else a record of
// version "401" to "407" in the layout of its version; a pigeon record of any
// other version asks "Onbekend versienummer" whether to go on: Yes passes
// that line over, No ends the import there (what was added stays). A ring the
// register has already, a ring number of blanks and members not in the
// members table add nothing. Returns the number of rings added.
int ImporteerHoklijstUdp(TDM &dm, MessageService &messages, const QStringList &regels);
