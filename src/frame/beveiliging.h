#pragma once

#include "base/lijstinmelding.h"
#include "base/ziparchive.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class ProgressSink;
class TDM;

// The backup of the data folder: the archive "Korvel.bck", a ZIP of every file
// and folder below the data folder (empty folders too) with paths relative to
// it, so that unpacking it into the data folder puts everything back in place.
// How the data folder is walked, and what counts as a table or as SQLite's
// beside one, is frame/gegevensmap's.

// The archive's path in a chosen folder.
QString BeveiligingsArchief(const QString &map);

// Writes the program version as the only line of "Versie.txt" in the data
// folder, so that it travels in the backup. The program writes it when the
// backup is chosen from the menu. Throws FileError.
void SchrijfVersiebestand(const QString &versie);

// Closes every table of the data module whose file lies in the data folder or
// below, so that no open file is packed half written or swapped away.
void SluitDatatabellen(TDM &dm);

// What a backup packed, and what it left out and why ("Data/x", why), for
// the user, in the order of their paths.
struct Beveiligd
{
    int bestanden = 0;
    QList<Vermelding> weggelaten;
};

// Packs everything below the data folder into the archive, as the file
// system holds it (frame/gegevensmap): each entry under its own bytes with
// its permissions, a link as the file or folder it shows; an entry that
// cannot be packed is named in weggelaten. Nothing in the data folder
// changes but a table whose change was broken off, which is first rolled
// back by its journal; nothing SQLite keeps beside a table is packed.
// bestanden is 0 when there was nothing to pack and nothing was written.
// The archive is written under a temporary name beside it that nobody can
// guess, made where nothing stands under it and open to the user alone, and
// put in place of an older one only when it is complete and while that name
// still holds it, so a failed backup leaves the older backup as it was; the
// folder is held open, and nothing there is opened or removed by a name
// another user may have given it (a shared folder): of what a killed backup
// left, only the user's own files are removed. The files of the data folder
// are read through what the walk saw, and a file found swapped since fails
// the backup. A link of another user's is not followed. Another user's
// entry under the archive's name (a shared folder) is never replaced: the
// backup names it and writes nothing. The archive is never more
// readable to others than the data folder. Throws FileError, also for a
// data folder larger than a restore takes, or a loop of links.
Beveiligd MaakBeveiliging(const QString &archief, ProgressSink &voortgang);

struct Terugzetplan;

// What a folder holds to restore, read from the archive's directory and
// the data folder as they stand: nothing is unpacked or changed. The
// restore (ZetBeveiligingTerug) reads it the same way and follows the plan
// it holds.
struct Beveiliging
{
    enum class Staat {
        Geen,       // no archive in the folder
        Onleesbaar, // a file under the archive's name that cannot be read as one
        Leeg,       // an archive with nothing to put back
        Geweigerd,  // an archive that the restore refuses as it stands
        Vreemd,     // no plain file of the user's own under the archive's name (another user's, a link): not read
        Terug,      // an archive to restore
    };
    Staat staat = Staat::Geen;
    // The archive's path as it stands in the folder, found by the program's
    // name rule ("KORVEL.BCK" too); empty when there is none.
    QString pad;
    // When the backup was made: the time of its newest member, which is
    // "Versie.txt" where the program could write it when the backup was
    // chosen. A copy of the archive keeps it, unlike the file's own time.
    QDateTime gemaakt;
    // Why nothing can be restored from it (Onleesbaar, Leeg, Geweigerd,
    // Vreemd), for the user, as the restore says it.
    QString bezwaar;
    // What stands under the archive's name where it is Vreemd, as a sentence
    // goes on after the name: "is van een andere gebruiker (jan)".
    QString vreemd;
    // Where to unpack each member, what the data folder keeps: made once
    // from the archive's directory and the data folder.
    std::shared_ptr<const Terugzetplan> plan;
};

// archief is the archive's path in the folder as BeveiligingsArchief gives
// it; the restore (ZetBeveiligingTerug) finds and reads it the same way:
// found among the names the folder lists, and opened through the folder
// held open, never through a link and only as a plain file of the user's
// own (root's for root). Anything else under the name (another user's
// file, which another may put in a shared folder, a link, a pipe) is not
// read but Vreemd, saying whose or what it is. The reading is linear in
// the archive's members.
Beveiliging LeesBeveiliging(const QString &archief);

// What a restore did: the files put back, and what the user must still
// know (a folder that could not be removed); empty when nothing.
struct Teruggezet
{
    int bestanden = 0;
    QString opmerking;
};

// Unpacks the archive into the data folder; bestanden is 0 when the
// archive does not exist, and then nothing is changed. An archive that
// cannot be read, holds nothing to put back or that the plan refuses is
// refused (LeesBeveiliging says why), before any step. The restore works
// where the data folder stands: beside the folder that a link "Data" leads
// to, on that disk, the link left as it is (frame/terugzetplan); a data
// folder that is a disk of its own, or one beside which nothing may be
// written, is refused; so is a disk that shows a folder empty once it is
// renamed (tried on a small folder of the restore's own before anything of
// the data folder is copied). Every step acts through the folders it holds
// open (frame/terugzetting, base/vastemap): a name that another user
// changes meanwhile changes nothing of what is done. The data folder is
// copied as it stands into a fresh folder beside it ("Data.~uitpak", open
// to the user alone, noted with the data folder in "Data.~terugzet"), each
// entry only while it is the one the plan looked at: links as links (but
// another user's, which would become the user's own for the next backup to
// follow: named in opmerking as left out), every other entry as it is but
// the files the archive puts back, nothing SQLite
// keeps beside a table; a folder of the user's own that the user may not
// read is opened for the copy and closed again. The archive is unpacked
// over the copy: each member made anew under its own name with its own
// bytes and permissions (no setuid, setgid or sticky bit; no more open to
// group and others than the entry it replaces), an entry in its way (a
// link too) replaced as an entry, never written through; a name the disk
// gives to an entry made for another member (a disk that ignores case)
// stops the restore, naming both. Only the program's tables and the modes'
// folders, which the program finds whatever their case, go where the data
// folder spells them. Once every member is unpacked, the folder takes the
// data folder's permissions, is put on the disk at once and renamed to
// "Data.~terug": from that step on the restore is decided. The data folder
// then goes aside as "Data.~oud", the restored folder takes its place, the
// names are put on the disk, and once the data folder shows what was
// unpacked, the old folder is removed: what cannot be removed is kept aside
// and named in opmerking. Each rename takes place only while the name holds
// the folder the restore made or looked at. A failure before the decision leaves the data folder
// as it was; the status tells each step. An archive holding a name that
// would leave the data folder or a symbolic link is refused as a whole,
// and so is one holding a table file of the program that is damaged, holds
// anything besides its table and that table's indexes, or has another
// structure than the program's own or an older one that the upgrade at the
// start knows: the one the program opens at that place, or where it opens
// none, any entry a wider system might open as it. The message names each
// such file and why, as its place in the data folder. Nothing SQLite keeps
// beside a table is put back (frame/gegevensmap); every other entry is the
// user's: a backup restored gives back the data folder it was made from,
// and removes nothing that the archive does not replace. A mode's folder
// that the archive spells otherwise alone ("GROEPA"), or that the data
// folder holds under another spelling only, is restored under the
// program's spelling; one that the archive holds under several spellings
// comes back under each. What an earlier broken-off restore left is dealt
// with first (HerstelOnderbrokenTerugzetting); while a link or a file holds
// the name of one of the restore's folders, nothing is restored. Throws
// KorvelError (FileError for a file that cannot be read or written).
Teruggezet ZetBeveiligingTerug(const QString &archief, ProgressSink &voortgang);

// What a restore that was killed or failed left beside the data folder
// (where the restore works, see ZetBeveiligingTerug) is finished or
// removed, whichever keeps the complete data; a folder it opened to read
// it is closed again as it was: "Data.~uitpak"
// (unpacked in part) is removed and the data folder stays; "Data.~terug"
// (unpacked whole) takes the place of the data folder; "Data.~oud" (the data
// of before) is removed once the data folder stands, and put back when there
// is none. Only what the restore made is taken for the restore's: a folder
// of the user's own that the restore's note ("Data.~terugzet", of the
// user's own too) names by its number. Anything else under these names (a
// link, a file, another user's folder, a folder no restore noted, another
// user's note) is left as it is, neither followed nor removed, and the
// message names it as the thing for the user to remove; a restore that
// needs its name waits for that, and the start goes on with the data folder
// as it stands. No removal follows a link inside a folder either. A folder
// that cannot be removed whole is named, and what is left of it goes aside
// as "Data.~rest" (a number after it where that is taken), so that it holds
// up no later restore. Returns for the user which data is in use now and
// what was removed; empty when nothing was left. Called at every start and
// before every restore. Throws FileError when a folder cannot be renamed,
// saying where the data are; the folders then stay as they are for the next
// time. Everything acts through the folder that holds the data folder, held
// open (frame/terugzetting).
QString HerstelOnderbrokenTerugzetting();

// For tests that kill a restore in the middle: called before each step of
// a restore (and of the work above) that changes the disk.
void ZetTerugzetStapHaak(std::function<void()> haak);
