#pragma once

#include "base/tabledef.h"
#include "base/vastemap.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <vector>

// The data folder as the file system holds it, for the backup, the copy
// that a restore starts from and the restore itself: one walk that reads
// each entry by lstat under its own bytes (a name that is no UTF-8 is a
// name like any other), and one rule of what SQLite keeps beside a table.
//
// What SQLite keeps beside a table (a journal, a log, shared memory, under
// any name a system could open as one: Table::companionOwnerKey) is only
// SQLite's where it stands beside a file that is an SQLite database by its
// header, or where the program keeps a table at that place (it may make
// one there later). Every other entry is the user's, whatever its name
// ("Foto.jpg-journal" beside a photo, "Zee-wal" beside a text file "Zee").
// No file is opened as a table unless it is an SQLite database.

// How the walk takes a symbolic link: followed, as what it shows (the
// backup packs the file or folder the user sees there), or kept as the
// link it is (the copy of the data folder, which must not write through
// it).
enum class Koppelingen { Volgen, AlsKoppeling };

struct Ingang
{
    enum class Soort {
        Bestand,   // a file (through a link too, when links are followed)
        Map,       // a folder (likewise)
        Koppeling, // a link kept as a link
        Anders,    // a named pipe, socket or device, when links are kept
    };
    QByteArray pad; // relative to the folder walked, the system's bytes, "/" between parts
    QString naam;   // the same in letters, for rules and messages
    Soort soort = Soort::Bestand;
    std::filesystem::perms rechten = std::filesystem::perms::none; // of what it shows
    qint64 grootte = 0;                                            // a file's bytes
    std::filesystem::path bron;                                    // where it is read
    bool viaKoppeling = false;                                     // reached through a link: never opened for writing
    quint32 eigenaar = 0;                                          // the number of the user who owns it
    // Which entry the walk saw (of what it shows), so that an act on it
    // later knows it is still the same: the disk's and the entry's number.
    quint64 schijf = 0, nummer = 0;
    qint64 gewijzigd = 0; // when a file's contents last changed, seconds since 1970

    bool isZelfde(const Kijk &kijk) const { return kijk.isZelfde(schijf, nummer); }
};

// An entry that the walk cannot take, and why, for the user.
struct Weggelaten
{
    QString naam;
    QString waarom;
};

// What an entry of the data folder brings of the bytes of a walk: each
// entry of the data folder itself and each link followed, for a walk that
// stops at its limit.
struct Aandeel
{
    QString naam;          // relative to the folder walked
    QString koppelingNaar; // where a link leads; empty for another entry
    qint64 bytes = 0;      // counted until the walk stopped
    qint64 ingangen = 0;   // entries, likewise
    bool heel = true;      // all of it counted
};

struct Mapinhoud
{
    QList<Ingang> ingangen; // a folder before what it holds, each folder's entries in the order of their bytes
    QList<Weggelaten> weggelaten;
    // Folders of the user's own that the walk may not read as they stand
    // (mode 0000, say), where links are kept: their owner can open them.
    // They are in ingangen, what they hold is not.
    QList<QByteArray> dicht;
    // Folders where another disk is mounted (or a folder mounted again):
    // the walk never crosses into another mount, so they are neither in
    // ingangen nor is what they hold.
    QList<QByteArray> koppelpunten;
    // Where the walk had a limit: whether the files went over its bytes
    // (teGroot) or the entries over their number (teVeel), and then what
    // brought them there; the walk stops counting there.
    bool teGroot = false;
    bool teVeel = false;
    qint64 bytes = 0;
    qint64 aantal = 0;
    QList<Aandeel> aandelen;
};

// Every entry below the folder wortel, walked through the folders held
// open one by one (base/vastemap): each folder opened from the one above
// it, never through a link but where the walk follows links, and checked to
// be the folder that was looked at. A link to a folder that holds the link
// itself, a link that leads nowhere, a link of another user's (which the
// walk does not follow: it would pack what that user chose of the user's
// own), a file that cannot be read and, where links are followed, anything
// that is no file or folder are not taken but named; a mount point (of a
// folder or of a single file) is not entered (koppelpunten), also below a
// link followed, whose folder's own disk then counts. With a limit (grens,
// bytes of files; maxIngangen, entries), the walk stops once it is over it
// (teGroot, teVeel): a fan of links that shows the same folders again and
// again ends there. Throws FileError when wortel itself cannot be read.
Mapinhoud LeesGegevensmap(const VasteMap &wortel, const std::filesystem::path &pad, Koppelingen koppelingen,
                          qint64 grens = 0, qint64 maxIngangen = 0);
// The same for the folder at pad as the user reaches it (a link at its end
// followed).
Mapinhoud LeesGegevensmap(const std::filesystem::path &pad, Koppelingen koppelingen, qint64 grens = 0,
                          qint64 maxIngangen = 0);

// The folders below a held folder, reached name by name from it (never
// through a link, never onto another mount) and held while work stays in
// them: work in the order of a walk opens each folder once.
class Mappenketen
{
public:
    explicit Mappenketen(const VasteMap &wortel) : m_wortel(wortel) {}
    // The folder at rel ("" the root itself, "/" between parts). verwacht,
    // where given, says which entry each part must be (nullptr where that
    // is not known): another there fails with ESTALE.
    const VasteMap *map(const QByteArray &rel, std::error_code &fout,
                        const std::function<const Ingang *(const QByteArray &rel)> &verwacht = {});
    // Forgets what it holds at rel and below (after a rename or removal).
    void vergeet(const QByteArray &rel);

private:
    const VasteMap &m_wortel;
    std::vector<std::pair<QByteArray, VasteMap>> m_keten;
};

// Whether a backup follows a link of the owner with this number: the
// user's own, or the system's (root's). A link of another user's would have
// the user pack what that user chose, of the user's own too; so the
// restore's copy of the data folder does not make one anew as the user's
// own either.
bool MagKoppelingVolgen(quint32 eigenaar);

// Whether something is mounted at naam in the folder boven (another disk,
// or a folder or file mounted there again), as the system says without
// following a link at its end. False where nothing stands there.
bool IsKoppelpunt(const VasteMap &boven, const QByteArray &naam);

// Changes the permissions of the folder rel (the system's bytes, "/"
// between parts) below the held folder data: reached part by part without
// following any link and without leaving data's disk, and only where it is
// a folder of the user's own. nieuw gives the permissions from those it
// has; a folder for which it gives none (std::nullopt) is left as it is.
// False where rel names no such folder there or the change failed; nothing
// is changed then. A disk that keeps no permissions changes none and counts
// as done.
bool ZetEigenMapRechten(const VasteMap &data, const QByteArray &rel,
                        const std::function<std::optional<unsigned>(unsigned)> &nieuw);

// True when the bytes begin as an SQLite database does.
bool IsSqliteKop(QByteArrayView kop);
// The same for the file at pad (a link read as what it leads to); false
// when it cannot be read or is no plain file: a named pipe is never
// waited on.
bool IsSqliteBestand(const std::filesystem::path &pad);

// The tables the program keeps below the data folder, each with its
// structure: those of the data folder and of every mode's folder, keyed by
// their path relative to it ("GroepA/KampSrt.DB") under the program's name
// rule (fileNameKey).
struct Tabelplek
{
    QString pad; // as the program spells it
    TableDef opbouw;
};
const QHash<QString, Tabelplek> &Tabelplekken();

// The modes' own folders below the data folder, by their paths relative to
// it as the program spells them ("GroepA").
const QStringList &Modusmappen();

// What SQLite keeps beside a table, decided for an entry by what stands
// beside it.
class SqliteNaast
{
public:
    SqliteNaast();
    // True when the entry naam in the folder map (relative to the data
    // folder, "" for the data folder itself) is SQLite's. isDatabase says
    // whether a file of that folder, whose name lookAlikeKey takes as the
    // key given, is an SQLite database; it is asked only where the name
    // calls for it and no table of the program belongs there.
    bool isVanSqlite(const QString &map, const QString &naam,
                     const std::function<bool(const QString &sleutel)> &isDatabase) const;

private:
    QSet<QString> m_tabellen; // each table's path relative to the data folder, as lookAlikeKey has it
};

// The walk without what SQLite keeps beside a table (a folder of such a
// name with all it holds), judged by what the walked folder holds.
void LaatSqliteWeg(Mapinhoud &inhoud);

// A table that was being written when the program was killed keeps the
// pages it had before in its journal, and SQLite puts them back the first
// time the file is read; a table in WAL mode keeps its latest changes in
// its log. Each SQLite database of the walk with SQLite's files beside it
// (not one reached through a link) is opened once, through its folder as
// held and only while it is the file the walk saw, so that what is copied
// or packed is the whole table. Nothing else is opened, and no table beside
// which something under a name of SQLite's is no plain file of its own (a
// named pipe there would keep SQLite waiting for ever, a link would have it
// write elsewhere): such a table is taken as it stands and named, with why.
QList<Weggelaten> RondAfgebrokenWijzigingenAf(const Mapinhoud &inhoud, const VasteMap &wortel);

// Whether the held folder lists an entry of exactly the name (its bytes);
// none where it cannot be listed. A disk that ignores case finds a name
// under another spelling too, and some disks give each spelling a number
// of its own: only the listing tells which spelling stands.
std::optional<bool> StaatInLijst(const VasteMap &map, const QByteArray &naam);

// Why a walk or a removal stops at a folder where another disk (or a
// folder of elsewhere) is mounted, for the user.
QString AndereSchijfHier();

// Where the removal of a tree stopped, and why.
struct Verwijderfout
{
    std::filesystem::path pad;
    std::error_code oorzaak;
    bool koppelpunt = false; // another disk is mounted at pad
    explicit operator bool() const { return bool(oorzaak) || koppelpunt; }
    // Why, for the user.
    QString waarom() const;
};

// Removes the entry naam of the held folder boven and, for a folder, all it
// holds, each folder held while it is emptied. A link is removed as a link,
// never followed; a folder that its owner may not change or read is opened
// to the owner first; a mount point (another disk, or a folder mounted
// again) is never entered, nor its disk emptied. What cannot be removed
// stays, with the folders above it; everything else goes. Names the first
// entry that stayed, below getoond (the path of naam, for the user).
Verwijderfout VerwijderBoom(const VasteMap &boven, const QByteArray &naam, const std::filesystem::path &getoond);

// The folder of a relative path of bytes ("/" between parts), empty for
// one in the folder itself.
QByteArray MapVan(const QByteArray &pad);

// The relative path of naam in map, its opposite: naam alone where map is
// empty.
QByteArray PadIn(const QByteArray &map, const QByteArray &naam);

// Letters for a path of bytes, for messages.
QString Getoond(const std::filesystem::path &pad);
