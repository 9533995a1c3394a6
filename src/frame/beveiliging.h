#pragma once

#include <QString>

class ProgressSink;
class TDM;

// The backup of the data folder: the archive "Korvel.bck", a ZIP of every file
// and folder below the data folder (empty folders too) with paths relative to
// it, so that unpacking it into the data folder puts everything back in place.

// The archive's path in a chosen folder.
QString BeveiligingsArchief(const QString &map);

// Writes the program version as the only line of "Versie.txt" in the data
// folder, so that it travels in the backup. Throws FileError.
void SchrijfVersiebestand(const QString &versie);

// Closes every table of the data module whose file lies in the data folder or
// below, so that no open file is packed half written or swapped away.
void SluitDatatabellen(TDM &dm);

// Packs everything below the data folder into the archive and returns the
// number of files packed (0: there was nothing to pack and nothing was
// written). The archive is written under a temporary name beside it and put
// in place of an older one only when it is complete, so a failed backup
// leaves the older backup as it was; what a killed backup left beside it is
// removed. It is never more readable to others than the data folder. A table
// whose change was broken off is first rolled back by its journal, and no
// journal is packed. Throws FileError.
int MaakBeveiliging(const QString &archief, ProgressSink &voortgang);

// Unpacks the archive into the data folder and returns the number of files
// put back; 0 when the archive does not exist (or holds no file), and then
// nothing is changed. Files of the data folder that the archive does not hold
// stay, journals of its tables do not. The archive is unpacked into a fresh
// folder beside the data folder and swapped in only when every member was
// unpacked, so a failed restore leaves the data folder as it was; the status
// tells each step. An archive holding a name that would leave the data folder
// or a symbolic link is refused as a whole. A data folder missing after an
// earlier broken-off restore is put back first (HerstelOnderbrokenTerugzetting).
// Throws KorvelError (FileError for a file that cannot be read or written).
int ZetBeveiligingTerug(const QString &archief, ProgressSink &voortgang);

// A restore killed while it put the new data folder in place can leave no
// data folder, but "Data.~terug" (the complete new one) or "Data.~oud" (the
// old one) beside it. Puts the new one back, else the old one, and returns
// what was done for the user to read; empty when the data folder is there or
// nothing can stand in for it. Deletes nothing. Throws FileError when the
// folder cannot be renamed.
QString HerstelOnderbrokenTerugzetting();
