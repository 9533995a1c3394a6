#pragma once

#include "base/systeemcode.h"

#include <QByteArray>
#include <QtGlobal>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

// Folders held open, for work that acts in folders that other users of the
// computer may change as well (a program folder or a backup's folder that
// every account may write in, a folder of the data that another may add to):
// the backup, the restore and the start. A folder is opened once, without
// following a link at its end and without leaving its disk, and every make,
// open, link, mode change, removal and rename is made relative to it, one
// name at a time: a name that another changes between a look and an act
// changes nothing of what the act reaches. A link in such a folder is never
// followed but where the caller asks for it (volg).
//
// On Linux and its kind through descriptors (openat and the calls that go
// with it). On Windows the folders are held by their paths: every act checks
// what stands under a name the moment before, and links are never followed,
// but a name can still change between the look and the act there; the
// identity of an entry comes from its handle (volume serial number and file
// index).

// The error of an act that finds another entry under a name than the one
// looked at before it: the entry was changed meanwhile. A code of its own,
// never one the system gives.
inline std::error_code Veranderd()
{
    return Systeemcode::MaakCode(Systeemcode::Bevinding::Veranderd);
}

// The error of a file to read where something else stands: a folder, a
// link, a named pipe or a device.
inline std::error_code GeenGewoonBestand()
{
    return Systeemcode::MaakCode(Systeemcode::Bevinding::GeenBestand);
}

// What the system says of an entry, from one look.
struct Kijk
{
    enum class Soort { Geen, Bestand, Map, Koppeling, Anders };
    Soort soort = Soort::Geen;
    std::error_code fout; // why there is none (Geen)
    std::filesystem::perms rechten = std::filesystem::perms::none;
    qint64 grootte = 0;
    qint64 gewijzigd = 0; // when its contents last changed, seconds since 1970
    quint32 eigenaar = 0; // the number of the user who owns it
    quint32 groep = 0;    // and of its group
    // Which entry it is: the disk's number and the entry's on it (on Windows
    // the volume's serial number and the file's index).
    quint64 schijf = 0, nummer = 0;
    // The mount it lies in (another disk, or a folder mounted there again),
    // where the system tells it (mountBekend); whether it is the root of one.
    quint64 koppeling = 0;
    bool mountBekend = false;
    bool mountWortel = false;

    // Whether this is the entry with these numbers: the one comparison of
    // an entry's identity.
    bool isZelfde(quint64 schijfNummer, quint64 ingangNummer) const
    {
        return soort != Soort::Geen && schijf == schijfNummer && nummer == ingangNummer;
    }
    bool isZelfde(const Kijk &ander) const
    {
        return ander.soort != Soort::Geen && isZelfde(ander.schijf, ander.nummer);
    }
    // Whether this entry, standing in the folder boven, lies in another
    // mount: another disk, or a folder or file mounted there again.
    bool andereKoppeling(const Kijk &boven) const
    {
        return mountWortel || schijf != boven.schijf ||
               (mountBekend && boven.mountBekend && koppeling != boven.koppeling);
    }
};

// A descriptor of an open file, closed with it.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { sluit(); }
    Descriptor(Descriptor &&ander) noexcept : m_fd(ander.m_fd) { ander.m_fd = -1; }
    Descriptor &operator=(Descriptor &&ander) noexcept;
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int fd() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    // Reads at most n bytes: the number read, 0 at the end, -1 where the
    // read failed (errno says why).
    qint64 lees(char *data, qint64 n) const;
    // Writes all n bytes; the error where it could not (ENOSPC where the
    // disk took nothing more without saying why).
    std::error_code schrijf(const char *data, qint64 n) const;
    // What was written, on the disk.
    std::error_code maakVast() const;
    // The file emptied: no byte left in it.
    std::error_code maakLeeg() const;
    // What the system says of the open file: which one it is among them.
    Kijk kijk() const;
    // Closes it; the error of the close (a write that failed late) where
    // there is one.
    std::error_code sluit();

private:
    int m_fd = -1;
};

class VasteMap
{
public:
    VasteMap();
    ~VasteMap();
    VasteMap(VasteMap &&ander) noexcept;
    VasteMap &operator=(VasteMap &&ander) noexcept;
    VasteMap(const VasteMap &) = delete;
    VasteMap &operator=(const VasteMap &) = delete;

    // The folder at pad as the user reaches it: the links on the way and at
    // its end followed. For the place where the work starts (the folder that
    // holds the data folder, a folder the user chose).
    static VasteMap open(const std::filesystem::path &pad, std::error_code &fout);

    bool isOpen() const;

    // What was looked at when the folder was opened (its identity, owner,
    // permissions and mount), and the same looked at again now.
    const Kijk &zelf() const { return m_zelf; }
    Kijk kijkOpnieuw() const;

    // The entry naam (one name, no "/") in this folder, its link at the end
    // followed where volg. Where the system gives no mount in the look,
    // metKoppeling has one found for it (a descriptor opened for the look).
    Kijk kijk(const QByteArray &naam, bool volg = false, bool metKoppeling = false) const;

    // The folder naam in this one. A link there is not followed (fout
    // ELOOP or ENOTDIR), and another mount is not entered (EXDEV): another
    // disk, or a folder mounted there again. A folder that its owner may not
    // read is opened all the same, for its owner to change its permissions.
    VasteMap map(const QByteArray &naam, std::error_code &fout) const;
    // The same through a link at naam, as a walk that follows links takes it:
    // where the link leads, on whatever disk that is.
    VasteMap volg(const QByteArray &naam, std::error_code &fout) const;

    // The names of the entries of the folder, in no order.
    std::vector<QByteArray> namen(std::error_code &fout) const;

    bool maakMap(const QByteArray &naam, unsigned rechten, std::error_code &fout) const;
    // A new file for reading and writing, open to its user alone at first:
    // made where nothing stands under the name, never through a link.
    Descriptor maakBestand(const QByteArray &naam, std::error_code &fout) const;
    // An existing plain file for reading: never through a link at its end
    // but where volg, never waiting on what stands there (a named pipe is
    // refused as no file, fout GeenGewoonBestand).
    Descriptor openBestand(const QByteArray &naam, std::error_code &fout, bool volg = false) const;
    bool maakKoppeling(const QByteArray &naam, const QByteArray &doel, std::error_code &fout) const;
    QByteArray leesKoppeling(const QByteArray &naam, std::error_code &fout) const;
    // A second name nieuw in the folder naar for the entry naam here, the
    // entry itself (a link as a link).
    bool link(const QByteArray &naam, const VasteMap &naar, const QByteArray &nieuw, std::error_code &fout) const;
    // The permissions of this folder itself.
    bool zetRechten(unsigned rechten, std::error_code &fout) const;
    // The group of this folder itself (its owner unchanged).
    bool zetGroep(quint32 groep, std::error_code &fout) const;
    // Removes the entry naam: a folder (empty) where map, else any other.
    bool verwijder(const QByteArray &naam, bool map, std::error_code &fout) const;
    // Renames naam here to nieuw in naar, never over an entry that stands
    // there (fout EEXIST).
    bool hernoem(const QByteArray &naam, const VasteMap &naar, const QByteArray &nieuw, std::error_code &fout) const;
    // The same, replacing what stands under nieuw as an entry (a link is
    // replaced, never followed).
    bool vervang(const QByteArray &naam, const VasteMap &naar, const QByteArray &nieuw, std::error_code &fout) const;
    // The names of the folder on the disk (after a make or a rename in it);
    // true also on a disk that cannot make a folder's names durable, false
    // where it fails to (EIO).
    bool maakVast(std::error_code &fout) const;
    // Everything written to the disk of the folder, at once.
    bool schijfVast(std::error_code &fout) const;

    // The path by which the folder was reached, with naam below it, for a
    // library that takes a path (SQLite): only while that path still
    // reaches the folder held, empty where it does not (the folder was
    // renamed or replaced). It holds while nobody but the user and root may
    // rename a folder on the way, which is where the program holds folders.
    std::filesystem::path pad(const QByteArray &naam = {}) const;

private:
    struct Greep;
    explicit VasteMap(std::unique_ptr<Greep> greep);
    // Holds the descriptor (POSIX).
    static VasteMap maak(int fd, bool alleenPad);
    VasteMap volgOfNiet(const QByteArray &naam, bool volg, std::error_code &fout) const;
    std::unique_ptr<Greep> m_greep;
    Kijk m_zelf;
};

// What the system says of the entry at pad, a link at its end followed
// (for a library that takes a path).
Kijk KijkOpPad(const std::filesystem::path &pad);

// The numbers of the user the program runs as, as entries' owners are
// numbered (0 on Windows, where entries have no owner by number).
quint32 EigenGebruiker();

// Whether the entry looked at is the user's own: owned by the user the
// program runs as (on Windows, where that is not told, every entry).
bool IsEigen(const Kijk &kijk);

// The user's file-creation mask (umask), read without setting it: setting
// it and back, as the C library alone offers, would give a file that
// another thread makes meanwhile a mask of 0. Where the system does not
// tell it (a Linux before 4.7), 077: what the program makes is then open to
// the user alone. 0 on Windows, where entries have no such mask.
unsigned Aanmaakmasker();

// Whether an entry of a held folder is the user's own as its disk shows
// owners: owned by the user, or, on a disk that shows one owner for every
// entry (a FAT or NTFS disk mounted without an owner, a network share),
// owned as the disk shows what the user makes there. That owner is learnt
// from a file made for it, once, and only where an entry shows another
// owner than the user; where none can be made, the user's own number.
class EigenOpSchijf
{
public:
    explicit EigenOpSchijf(const VasteMap &map) : m_map(map) {}
    bool isEigen(const Kijk &kijk) const;

private:
    quint32 getoond() const;
    const VasteMap &m_map;
    mutable std::optional<quint32> m_getoond;
};
