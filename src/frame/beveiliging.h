#pragma once

#include "base/ziparchive.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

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

// What a folder holds to restore, read from the archive's directory alone:
// nothing is unpacked or changed.
struct Beveiliging
{
    enum class Staat {
        Geen,       // no archive in the folder
        Onleesbaar, // a file under the archive's name that cannot be read as one
        Leeg,       // an archive with nothing to put back
        Terug,      // an archive to restore
    };
    Staat staat = Staat::Geen;
    // The archive's path as it stands in the folder, found by the program's
    // name rule ("KORVEL.BCK" too); empty when there is none.
    QString pad;
    // When the backup was made: the time of "Versie.txt" in it, which the
    // program writes just before it packs, else that of its newest member.
    // A copy of the archive keeps it, unlike the file's own time.
    QDateTime gemaakt;
    // Why nothing can be restored from it (Onleesbaar, Leeg), for the user.
    QString bezwaar;
    // The archive's members.
    QList<ZipEntry> leden;
};

// archief is the archive's path in the folder as BeveiligingsArchief gives
// it; the restore (ZetBeveiligingTerug) finds and reads it the same way.
Beveiliging LeesBeveiliging(const QString &archief);

// Unpacks the archive into the data folder and returns the number of files
// put back; 0 when the archive does not exist, and then nothing is changed.
// An archive that cannot be read or that holds nothing to put back is
// refused (LeesBeveiliging says why). Files of the data folder that the archive does not hold
// stay, journals of its tables do not. The archive is unpacked into a fresh
// folder beside the data folder ("Data.~uitpak"), which is renamed to
// "Data.~terug" once every member is unpacked: from that step on the restore
// is decided. The data folder then goes aside as "Data.~oud", the restored
// folder takes its place, and the old one is removed. A failure before the
// decision leaves the data folder as it was; the status tells each step. An
// archive holding a name that would leave the data folder or a symbolic link
// is refused as a whole, and so is one holding a table file of the program
// (in the data folder or a mode's folder) that is damaged, holds anything
// besides its table and that table's indexes, or has another structure than
// the program's own or an older one that the upgrade at the start knows; the
// message names each such file and why. Nothing SQLite keeps beside a
// table is put back, under any spelling that a system could open as one,
// nor copied from the data folder: an entry named as such a file of a file
// beside it or of a table the program keeps there. Every other entry is the
// user's: a backup restored gives back the data folder it was made from,
// name for name, and removes nothing that the archive does not replace. A
// mode's folder that the archive spells otherwise alone ("GROEPA"), or that
// the data folder holds under another spelling only, is restored under the
// program's spelling, where the program reads it; one that the archive
// holds under several spellings comes back under each.
// What an earlier broken-off restore left is dealt with first
// (HerstelOnderbrokenTerugzetting); while a link or a file holds the name of
// one of the restore's folders, nothing is restored. Throws KorvelError
// (FileError for a file that cannot be read or written).
int ZetBeveiligingTerug(const QString &archief, ProgressSink &voortgang);

// What a restore that was killed or failed left beside the data folder is
// finished or removed, whichever keeps the complete data: "Data.~uitpak"
// (unpacked in part) is removed and the data folder stays; "Data.~terug"
// (unpacked whole) takes the place of the data folder; "Data.~oud" (the data
// of before) is removed once the data folder stands, and put back when there
// is none. Only a real folder under these names is taken for the restore's:
// a symbolic link (to a folder or a file) or a file there is left as it is,
// neither followed nor removed, and the message names it as the thing for
// the user to remove; a restore that needs its name waits for that. No
// removal follows a link inside a folder either. Returns for the user which
// data is in use now and what was removed; empty when nothing was left.
// Called at every start and before every restore. Throws FileError when a
// folder cannot be renamed; the folders then stay as they are for the next
// time.
QString HerstelOnderbrokenTerugzetting();

// For tests that kill a restore in the middle: called before each step of
// a restore (and of the work above) that changes the disk.
void ZetTerugzetStapHaak(std::function<void()> haak);
