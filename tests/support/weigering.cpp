// A system other than this one, for a program under test: loaded before the
// C library (LD_PRELOAD), this library makes the system behave as the
// environment names. It refuses as a limit of threads, a full disk, a small
// disk or a missing right would, finds and numbers names as a disk that
// ignores case may, keeps no permissions as a FAT disk, shows a renamed
// folder empty and writes a file only forward as a FAT disk through FUSE
// may, hides the mount id as an older kernel, records the calls that make files durable or change a
// folder's names, and lets a second user act just before a call of the
// program. Each setting is read at every call, so that a test can turn it
// on after its preparation.
//
//   KORVEL_WEIGER_TAKEN=1         no new thread: pthread_create answers EAGAIN
//   KORVEL_WEIGER_SCHRIJVEN=map   no write to a file below the folder (an
//                                 absolute path): write answers ENOSPC, and
//                                 so does a stream of the C library opened
//                                 for writing there while it is set
//   KORVEL_VRIJE_RUIMTE=n         every disk has n bytes free
//   KORVEL_WEIGER_LEZEN=pad       no read of the file or folder at pad (an
//                                 absolute path; several, one a line) or
//                                 below it, as for a user without the right:
//                                 opening it to read or listing it answers
//                                 EACCES
//   KORVEL_HOOFDLETTERDOOF=map    below the folder (an absolute path) the
//                                 disk ignores the case of letters and keeps
//                                 the case a name was made with (gevonden)
//   KORVEL_EIGEN_NUMMERS=1        with KORVEL_HOOFDLETTERDOOF: an entry found
//                                 under another spelling than its own has a
//                                 number of its own for that spelling where a
//                                 look at its path answers one, as on a FAT
//                                 disk through FUSE or an SMB share without
//                                 the server's numbers (spellingsNummer)
//   KORVEL_GEEN_RECHTEN=map       below the folder (an absolute path) the
//                                 disk keeps no permissions: changing them
//                                 answers ENOSYS and changes nothing; nor
//                                 does it take hard links: a link whose old
//                                 or new path lies there answers EPERM, and
//                                 a file without a name made there (O_TMPFILE)
//                                 EOPNOTSUPP
//   KORVEL_HERNOEMD_LEEG=map      below the folder (an absolute path) a
//                                 folder once renamed shows empty under its
//                                 new name, as on a FAT disk through a FUSE
//                                 driver that loses a renamed folder's
//                                 entries: a listing of it (readdir) gives
//                                 only . and .., while a look-up by name of
//                                 what it held still answers, as the kernel
//                                 answers it from its cache. A folder
//                                 counts whose old or new path lies there,
//                                 renamed while the setting is set, and
//                                 stays empty for the life of the process,
//                                 renamed again too, until it is removed or
//                                 replaced (hernoemdeMappen)
//   KORVEL_NIEUWE_NUMMERS=1       every look at an entry (stat, statx and
//                                 their kind) answers a number other than
//                                 the disk's, as a FAT disk numbers its
//                                 entries anew when it is mounted again
//   KORVEL_GEEN_TERUGSCHRIJVEN=map
//                                 below the folder (an absolute path) a file
//                                 is written from its start to its end only,
//                                 as on a FAT disk through fusefat: a write
//                                 (write, pwrite, writev, pwritev) that starts
//                                 before the file's end answers EPERM, and so
//                                 does a change of its length through its
//                                 descriptor (ftruncate) to more than 0 that
//                                 does not shorten it. The driver takes such a
//                                 write and refuses the next one past it;
//                                 here it is refused itself
//   KORVEL_VASTE_EIGENAAR=map     below the folder (an absolute path;
//                                 several, one a line) every look at an
//                                 entry answers root as its owner, as a FAT
//                                 or NTFS disk mounted without an owner
//                                 shows one owner for all
//   KORVEL_WEIGER_VERWIJDEREN=pad no removing of the entry at pad (an
//                                 absolute path; several, one a line) or
//                                 below it, as for a user without the right:
//                                 it answers EACCES; renaming it passes
//   KORVEL_GEEN_NIETVERVANGEN=map below the folder (an absolute path) the
//                                 disk cannot refuse to rename over a name
//                                 that stands, as some network and FUSE
//                                 disks: renameat2 with RENAME_NOREPLACE
//                                 whose old or new path lies there answers
//                                 EINVAL and renames nothing
//   KORVEL_WEIGER_VASTLEGGEN=pad  no folder made durable at pad (an absolute
//                                 path; several, one a line) or below it,
//                                 as on a disk that fails to write: fsync of
//                                 such a folder answers EIO
//   KORVEL_SYSTEEMLOG=bestand     one line in the file for each call that
//                                 makes data durable or changes a folder's
//                                 names, in the order of the calls (gelogd)
//   KORVEL_GEEN_KOPPELNUMMER=1    no mount id, as from a kernel before 5.8:
//                                 statx answers without STATX_MNT_ID (and
//                                 STATX_MNT_ID_UNIQUE) in stx_mask, with
//                                 stx_mnt_id 0, and without
//                                 STATX_ATTR_MOUNT_ROOT in stx_attributes_mask
//                                 and stx_attributes
//   KORVEL_GEEN_KOPPELNUMMER=2    nor from anywhere else: opening a
//                                 descriptor's fdinfo or a mountinfo of /proc
//                                 (of self, thread-self or a number, also of
//                                 a task in it) answers EACCES, as a refused
//                                 read, and name_to_handle_at EOPNOTSUPP
//   KORVEL_ANDERE_DAAD=soort:n:fd[:pad]
//                                 a second user's act just before the n-th
//                                 call (from 1) of the kind (a call's name, a
//                                 group's or *, see kGroepen) that this
//                                 process makes under this value, of the
//                                 calls whose path (either path of a call on
//                                 two) lies at or below pad (an absolute
//                                 path) where it is given: the library asks
//                                 for the act through the socket fd, whose
//                                 other end andergebruiker.h holds, waits
//                                 until it is done, then makes the call.
//                                 Several, one a line, each once; a child of
//                                 fork counts anew (andereDaad)
//
// Linux only (a descriptor's path is read from /proc). What the library
// itself asks of the disk goes to the system directly, never through the
// calls it stands in for, and takes no memory from the heap, so that a child
// between fork and exec may call it.

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

template <typename Functie>
Functie echt(const char *naam)
{
    return reinterpret_cast<Functie>(dlsym(RTLD_NEXT, naam));
}

bool aan(const char *naam)
{
    const char *waarde = std::getenv(naam);
    return waarde && std::strcmp(waarde, "1") == 0;
}

// A path built in place, on the stack. A path that does not fit is refused
// (false), and the program's own path goes to the system as it was given.
struct Pad
{
    char tekst[PATH_MAX];
    size_t lengte = 0;

    Pad() { tekst[0] = '\0'; }
    bool voegToe(const char *bytes, size_t aantal)
    {
        if (lengte + aantal >= sizeof tekst)
            return false;
        std::memcpy(tekst + lengte, bytes, aantal);
        lengte += aantal;
        tekst[lengte] = '\0';
        return true;
    }
    bool voegToe(const char *bytes) { return voegToe(bytes, std::strlen(bytes)); }
    void kort(size_t tot)
    {
        lengte = tot;
        tekst[lengte] = '\0';
    }
};

// The path the system gives for a descriptor, or for the current folder.
bool padVan(int fd, Pad &uit)
{
    long n;
    if (fd == AT_FDCWD) {
        n = syscall(SYS_getcwd, uit.tekst, sizeof uit.tekst);
        n = n > 0 ? long(std::strlen(uit.tekst)) : -1;
    } else {
        char koppeling[32] = "/proc/self/fd/";
        char cijfers[12];
        int c = 0;
        for (unsigned waarde = unsigned(fd); c == 0 || waarde; waarde /= 10)
            cijfers[c++] = char('0' + waarde % 10);
        for (size_t i = std::strlen(koppeling); c;)
            koppeling[i++] = cijfers[--c];
        n = syscall(SYS_readlinkat, AT_FDCWD, koppeling, uit.tekst, sizeof uit.tekst - 1);
    }
    if (n <= 0 || uit.tekst[0] != '/')
        return false;
    uit.kort(size_t(n));
    return true;
}

// The path as the folder of the descriptor takes it, from the root.
bool absoluut(int fd, const char *pad, Pad &uit)
{
    uit.kort(0);
    if (pad[0] != '/' && (!padVan(fd, uit) || !uit.voegToe("/", 1)))
        return false;
    return uit.voegToe(pad);
}

// The length of the folder's path at the start of the path where the path
// is the folder or lies below it, else 0.
size_t onder(const char *pad, const char *map, size_t lengte)
{
    return std::strncmp(pad, map, lengte) == 0 && (pad[lengte] == '/' || pad[lengte] == '\0') ? lengte : 0;
}

// The next letter of a name as the disk compares it: ASCII letters, and the
// two-byte UTF-8 letters of Latin-1, Latin Extended-A, Greek and Cyrillic, as
// their small letter; any other byte as itself, equal to no letter.
char32_t gevouwen(const unsigned char *&p)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b >= 'A' && b <= 'Z' ? b + 0x20 : b;
    if (b < 0xC2 || b > 0xDF || (*p & 0xC0) != 0x80)
        return 0x110000 + b;
    const char32_t c = char32_t(b & 0x1F) << 6 | (*p++ & 0x3F);
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c == 0x178)
        return 0xFF;
    // Latin Extended-A pairs its letters, the capital first: on an even
    // code point, and on an odd one in the two runs that a letter without
    // a pair shifts.
    const bool paar = c >= 0x100 && c <= 0x17E && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149;
    const bool oneven = (c >= 0x139 && c <= 0x148) || c >= 0x179;
    return paar && (c & 1) == (oneven ? 1u : 0u) ? c + 1 : c;
}

bool zelfdeLetters(const char *a, size_t aantalA, const char *b, size_t aantalB)
{
    auto *p = reinterpret_cast<const unsigned char *>(a);
    auto *q = reinterpret_cast<const unsigned char *>(b);
    const auto *eindA = p + aantalA, *eindB = q + aantalB;
    while (p < eindA && q < eindB)
        if (gevouwen(p) != gevouwen(q))
            return false;
    return p == eindA && q == eindB;
}

// The name in the folder that differs from the given one in case alone: as
// a disk that ignores case holds one of them only, where the folder holds
// several (made before the setting was on) the first in byte order.
bool zoekGevouwen(const char *map, const char *naam, size_t lengte, char (&gevonden)[NAME_MAX + 1])
{
    const int fd = int(syscall(SYS_openat, AT_FDCWD, map, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd < 0)
        return false;
    bool gezien = false;
    alignas(struct dirent64) char blok[4096];
    for (long n; (n = syscall(SYS_getdents64, fd, blok, sizeof blok)) > 0;) {
        for (long plaats = 0; plaats < n;) {
            const auto *ingang = reinterpret_cast<const struct dirent64 *>(blok + plaats);
            plaats += ingang->d_reclen;
            const size_t eigen = std::strlen(ingang->d_name);
            if (zelfdeLetters(ingang->d_name, eigen, naam, lengte) &&
                (!gezien || std::strcmp(ingang->d_name, gevonden) < 0)) {
                std::memcpy(gevonden, ingang->d_name, eigen + 1);
                gezien = true;
            }
        }
    }
    syscall(SYS_close, fd);
    return gezien;
}

// The entry at the path (relative to the folder of the descriptor, opened
// with the flags given) as the system names it from the root.
bool echtPad(int fd, const char *pad, int vlaggen, Pad &uit)
{
    const int fout = errno;
    const int plek = int(syscall(SYS_openat, fd, pad, O_PATH | O_CLOEXEC | vlaggen));
    const bool gelukt = plek >= 0 && padVan(plek, uit);
    if (plek >= 0)
        syscall(SYS_close, plek);
    errno = fout;
    return gelukt;
}

// The path below the folding folder resolved entry by entry as the disk
// would, into uit, and into gespeld the same path with each entry named as
// the program spelled it; werk holds the path from the root and is used up.
// A link on the way (and the last entry, where volgLaatste) is followed
// here, from its folder as spelled, so that the names behind it are found in
// the same way, and `..` goes back to the folder an entry stands in, also
// out of the folding folder and into it again. Where an entry is missing or
// is no folder, the rest goes as given: the system refuses it as the disk
// would.
bool opgelost(Pad &werk, const char *doof, size_t lengte, Pad &uit, Pad &gespeld, bool volgLaatste)
{
    Pad echt;
    bool echtGezocht = false;
    const auto echteDoof = [&] {
        if (!echtGezocht)
            echtGezocht = echtPad(AT_FDCWD, doof, O_DIRECTORY, echt);
        return echtGezocht;
    };
    // Starts again from werk's place from the root: the bytes of `tot`,
    // then the rest of werk from `vanaf`.
    Pad nieuw;
    const auto opnieuwVanaf = [&](const char *tot, size_t aantal, size_t vanaf) {
        nieuw.kort(0);
        if (!nieuw.voegToe(tot, aantal) || !nieuw.voegToe(werk.tekst + vanaf))
            return false;
        if (nieuw.lengte == 0)
            nieuw.voegToe("/", 1);
        std::memcpy(werk.tekst, nieuw.tekst, nieuw.lengte + 1);
        werk.lengte = nieuw.lengte;
        return true;
    };
    const auto voegBeideToe = [&](const char *bytes, size_t aantal) {
        return uit.voegToe(bytes, aantal) && gespeld.voegToe(bytes, aantal);
    };
    const auto terug = [](Pad &pad) {
        size_t map = pad.lengte;
        while (pad.tekst[map - 1] != '/')
            --map;
        pad.kort(map - 1);
    };
    int sprongen = 0;
    for (bool herstart = false;; herstart = true) {
        size_t begin = onder(werk.tekst, doof, lengte);
        if (!begin && echteDoof())
            begin = onder(werk.tekst, echt.tekst, echt.lengte);
        uit.kort(0);
        gespeld.kort(0);
        if (!begin) {
            // Led out of the folder: the rest is found as the system finds it.
            return herstart && voegBeideToe(werk.tekst, werk.lengte);
        }
        if (!voegBeideToe(werk.tekst, begin))
            return false;
        bool opnieuw = false;
        int diepte = 0;
        size_t i = begin;
        while (!opnieuw) {
            while (werk.tekst[i] == '/')
                ++i;
            if (!werk.tekst[i]) {
                if (werk.lengte > begin && werk.tekst[werk.lengte - 1] == '/' && !voegBeideToe("/", 1))
                    return false;
                return true;
            }
            size_t eind = i;
            while (werk.tekst[eind] && werk.tekst[eind] != '/')
                ++eind;
            size_t volgende = eind;
            while (werk.tekst[volgende] == '/')
                ++volgende;
            const bool laatste = !werk.tekst[volgende];
            const char *deel = werk.tekst + i;
            const size_t aantal = eind - i;
            if (aantal == 1 && deel[0] == '.') {
                i = eind;
                continue;
            }
            if (aantal == 2 && deel[0] == '.' && deel[1] == '.') {
                if (diepte > 0) {
                    terug(uit);
                    terug(gespeld);
                    --diepte;
                    i = eind;
                    continue;
                }
                // Above the folding folder: from the folder it stands in
                // as the system names it, which holds no link.
                if (!echteDoof())
                    return voegBeideToe(werk.tekst + i - 1, werk.lengte - (i - 1));
                size_t boven = echt.lengte;
                while (boven > 0 && echt.tekst[boven - 1] != '/')
                    --boven;
                if (!opnieuwVanaf(echt.tekst, boven > 0 ? boven - 1 : 0, eind))
                    return false;
                opnieuw = true;
                continue;
            }
            const size_t mapLengte = uit.lengte, gespeldeMap = gespeld.lengte;
            if (!voegBeideToe("/", 1) || !voegBeideToe(deel, aantal))
                return false;
            struct stat staat;
            bool bestaat = syscall(SYS_newfstatat, AT_FDCWD, uit.tekst, &staat, AT_SYMLINK_NOFOLLOW) == 0;
            if (!bestaat && errno == ENOENT) {
                char naam[NAME_MAX + 1];
                uit.kort(mapLengte);
                const bool gevonden = zoekGevouwen(uit.tekst, deel, aantal, naam);
                if (!uit.voegToe("/", 1) || !uit.voegToe(gevonden ? naam : deel, gevonden ? std::strlen(naam) : aantal))
                    return false;
                bestaat = gevonden && syscall(SYS_newfstatat, AT_FDCWD, uit.tekst, &staat, AT_SYMLINK_NOFOLLOW) == 0;
            }
            if (!bestaat || (!laatste && !S_ISDIR(staat.st_mode) && !S_ISLNK(staat.st_mode)))
                return voegBeideToe(werk.tekst + eind, werk.lengte - eind);
            if (S_ISLNK(staat.st_mode) && (!laatste || volgLaatste)) {
                // As the system, 40 links on one path at most.
                char doel[PATH_MAX];
                const long n = syscall(SYS_readlinkat, AT_FDCWD, uit.tekst, doel, sizeof doel - 1);
                if (++sprongen > 40 || n <= 0 || n >= long(sizeof doel - 1))
                    return voegBeideToe(werk.tekst + eind, werk.lengte - eind);
                doel[n] = '\0';
                // A link from the root starts there, any other in the
                // link's folder, as the system would take it: under the
                // spelling the folder was reached by.
                gespeld.kort(doel[0] == '/' ? 0 : gespeldeMap);
                if (!gespeld.voegToe(doel[0] == '/' ? "" : "/") || !gespeld.voegToe(doel, size_t(n)) ||
                    !opnieuwVanaf(gespeld.tekst, gespeld.lengte, eind))
                    return false;
                opnieuw = true;
                continue;
            }
            ++diepte;
            i = eind;
        }
    }
}

// The folder that the environment variable names (an absolute path) and
// the length of its name without the slashes after it; none where it names
// none.
const char *mapUit(const char *naam, size_t &lengte)
{
    const char *map = std::getenv(naam);
    if (!map || map[0] != '/')
        return nullptr;
    lengte = std::strlen(map);
    while (lengte > 1 && map[lengte - 1] == '/')
        --lengte;
    return map;
}

// The folder of the disk that ignores case and the length of its name where
// the path may lie below it; none where the path certainly does not, as an
// absolute path that does not start with the folder's name.
const char *doofVoor(const char *pad, size_t &lengte)
{
    const char *doof = mapUit("KORVEL_HOOFDLETTERDOOF", lengte);
    if (!doof || !pad || !pad[0])
        return nullptr;
    return pad[0] == '/' && !onder(pad, doof, lengte) ? nullptr : doof;
}

// The path the system is given for a path of the program (relative to the
// folder of the descriptor): below the folder KORVEL_HOOFDLETTERDOOF names,
// each entry is found as on a disk that ignores case: where an entry of
// exactly that name stands, that one; else one whose name differs in case
// alone; else the name as given, which a new entry is then made with. Any
// other path is given back untouched, at the cost of one look at the
// environment for an absolute path.
//
// An entry keeps the name it was made with: a file put under another
// spelling over one that stands (a rename, a link, an open that creates)
// takes the spelling that stood. Only renaming an entry to its own name in
// another spelling changes the name, as on the disk (see hernoemd).
//
// The folder is known by its name as given, and for a path relative to a
// folder also by the name the system gives it; a path that reaches it by
// another name or through a link from outside it is not below it. Calls
// that the C library makes inside itself pass unseen: those of fopen,
// opendir, remove, realpath and mkstemp are found at their entry.
//
// Where gespeld is asked for, it receives the path found as the program
// spelled it (see opgelost), and nothing for a path given back untouched.
const char *gevonden(int fd, const char *pad, Pad &uit, bool volgLaatste, Pad *gespeld = nullptr)
{
    if (gespeld)
        gespeld->kort(0);
    size_t lengte = 0;
    const char *doof = doofVoor(pad, lengte);
    if (!doof)
        return pad;
    const int fout = errno;
    Pad werk, eigen;
    Pad &spelling = gespeld ? *gespeld : eigen;
    const bool anders = absoluut(fd, pad, werk) && opgelost(werk, doof, lengte, uit, spelling, volgLaatste);
    errno = fout;
    if (!anders)
        spelling.kort(0);
    return anders ? uit.tekst : pad;
}

// The FNV-1a hash of the bytes.
unsigned long long fnv1a(const char *bytes, size_t aantal)
{
    unsigned long long hash = 14695981039346656037ull;
    for (size_t i = 0; i < aantal; ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    return hash;
}

// What turns an entry's number into that of the spelling it was found
// under, on a disk that numbers each spelling of a name apart (nothing for
// an entry found under its own): a hash of the path as spelled from the
// first entry that differs, so that a path from the root and one from a
// folder spell it alike, with the top bit set, so that the number never
// becomes its own.
unsigned long long spellingsNummer(const Pad &gevonden, const Pad &gespeld)
{
    if (gespeld.lengte == 0)
        return 0;
    size_t begin = 0;
    while (begin < gespeld.lengte && gespeld.tekst[begin] == gevonden.tekst[begin])
        ++begin;
    if (begin == gespeld.lengte && begin == gevonden.lengte)
        return 0;
    while (begin > 0 && gespeld.tekst[begin - 1] != '/')
        --begin;
    size_t eind = gespeld.lengte;
    while (eind > begin + 1 && gespeld.tekst[eind - 1] == '/')
        --eind;
    return fnv1a(gespeld.tekst + begin, eind - begin) | 1ull << 63;
}

// Where the last entry's name stands in the path: from begin to eind, the
// slashes after it left out.
void laatsteNaam(const char *pad, size_t &begin, size_t &eind)
{
    eind = std::strlen(pad);
    while (eind > 1 && pad[eind - 1] == '/')
        --eind;
    begin = eind;
    while (begin > 0 && pad[begin - 1] != '/')
        --begin;
}

bool volgtOpen(int vlaggen)
{
    return !(vlaggen & O_NOFOLLOW) && !((vlaggen & O_CREAT) && (vlaggen & O_EXCL));
}

// The path the log names: from the root, without `.` and `..` and doubled
// slashes, as the system then reads it.
void gelogdPad(int fd, const char *pad, Pad &uit)
{
    if (!absoluut(fd, pad, uit)) {
        uit.kort(0);
        uit.voegToe(pad);
        return;
    }
    char *t = uit.tekst;
    size_t schrijf = 0;
    for (size_t lees = 0; lees < uit.lengte;) {
        while (lees < uit.lengte && t[lees] == '/')
            ++lees;
        size_t eind = lees;
        while (eind < uit.lengte && t[eind] != '/')
            ++eind;
        const size_t aantal = eind - lees;
        if (aantal == 2 && t[lees] == '.' && t[lees + 1] == '.') {
            while (schrijf > 0 && t[schrijf - 1] != '/')
                --schrijf;
            if (schrijf > 0)
                --schrijf;
        } else if (aantal > 0 && !(aantal == 1 && t[lees] == '.')) {
            t[schrijf++] = '/';
            std::memmove(t + schrijf, t + lees, aantal);
            schrijf += aantal;
        }
        lees = eind;
    }
    if (schrijf == 0)
        t[schrijf++] = '/';
    uit.kort(schrijf);
    // A descriptor's link (as a file without a name is linked into a
    // folder) by the path it stands for.
    constexpr char kDescriptor[] = "/proc/self/fd/";
    constexpr size_t kLengte = sizeof kDescriptor - 1;
    if (std::strncmp(t, kDescriptor, kLengte) == 0 && t[kLengte] &&
        std::strspn(t + kLengte, "0123456789") == uit.lengte - kLengte) {
        Pad pad;
        if (padVan(std::atoi(t + kLengte), pad)) {
            uit.kort(0);
            uit.voegToe(pad.tekst, pad.lengte);
        }
    }
}

// One line of the log: the call, its mark, the paths it acted on and its
// result, the system's name of the error where it failed. Written with one
// write to a file opened for appending, so that the lines of threads and
// children never mix, and past the calls stood in for, so that the log
// neither logs itself nor is refused.
void logRegel(const char *roep, const char *merk, const char *eerste, const char *tweede, long uitkomst, int fout)
{
    const char *log = std::getenv("KORVEL_SYSTEEMLOG");
    if (!log || !*log)
        return;
    char regel[3 * PATH_MAX];
    size_t lengte = 0;
    const auto voeg = [&](const char *tekst) {
        const size_t aantal = std::min(std::strlen(tekst), sizeof regel - 1 - lengte);
        std::memcpy(regel + lengte, tekst, aantal);
        lengte += aantal;
    };
    // A path's control characters (a name may hold a line end) as \xNN,
    // and so its backslash as \\, so that each call keeps one line.
    const auto voegPad = [&](const char *pad) {
        for (const char *p = pad; *p && lengte + 4 < sizeof regel; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c < 0x20 || c == 0x7F)
                lengte += size_t(std::snprintf(regel + lengte, 5, "\\x%02x", c));
            else if (c == '\\')
                lengte += size_t(std::snprintf(regel + lengte, 3, "\\\\"));
            else
                regel[lengte++] = char(c);
        }
    };
    voeg(roep);
    if (merk) {
        voeg(" ");
        voeg(merk);
    }
    for (const char *pad : {eerste, tweede}) {
        if (pad) {
            voeg(" ");
            voegPad(pad);
        }
    }
    char getal[24];
    std::snprintf(getal, sizeof getal, " = %ld", uitkomst);
    voeg(getal);
    if (uitkomst < 0) {
        const char *naam = strerrorname_np(fout);
        std::snprintf(getal, sizeof getal, "%d", fout);
        voeg(" ");
        voeg(naam ? naam : getal);
    }
    voeg("\n");
    const int fd = int(syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd < 0)
        return;
    syscall(SYS_write, fd, regel, lengte);
    syscall(SYS_close, fd);
}

// The result of a call that acted on one or two paths (each the path the
// system was given, with the descriptor it was given with), logged.
long gelogd(const char *roep, const char *merk, long uitkomst, int fd, const char *pad, int fd2 = AT_FDCWD,
            const char *pad2 = nullptr)
{
    const int fout = errno;
    if (const char *log = std::getenv("KORVEL_SYSTEEMLOG"); log && *log) {
        Pad eerste, tweede;
        gelogdPad(fd, pad, eerste);
        if (pad2)
            gelogdPad(fd2, pad2, tweede);
        logRegel(roep, merk, eerste.tekst, pad2 ? tweede.tekst : nullptr, uitkomst, fout);
    }
    errno = fout;
    return uitkomst;
}

// The result of a call on a descriptor, logged with the descriptor's path.
long gelogdFd(const char *roep, long uitkomst, int fd)
{
    const int fout = errno;
    if (const char *log = std::getenv("KORVEL_SYSTEEMLOG"); log && *log) {
        Pad pad;
        logRegel(roep, nullptr, padVan(fd, pad) ? pad.tekst : "?", nullptr, uitkomst, fout);
    }
    errno = fout;
    return uitkomst;
}

// The kinds of call that KORVEL_ANDERE_DAAD may name: a call by the name
// of the C library's function that this library stands in for, a group
// below by its name, which counts each call it lists (its namesake among
// them), and "*", which counts each call that this library stands in for
// and that names a path, also those outside the groups (inotify_add_watch,
// name_to_handle_at) and fchmod, whose path is its descriptor's. chdir and
// execve count as none: a child calls them between fork and exec, where
// the counts are not its own.
constexpr struct
{
    const char *groep;
    const char *roepen; // one blank between two
} kGroepen[] = {
    {"open", "open open64 openat openat64 __open_2 __open64_2 __openat_2 __openat64_2 creat creat64 fopen fopen64 "
             "opendir mkstemp mkstemp64 mkostemp mkostemp64 mkstemps mkstemps64 mkostemps mkostemps64"},
    {"stat", "stat stat64 lstat lstat64 fstatat fstatat64 statx __xstat __xstat64 __lxstat __lxstat64 __fxstatat "
             "__fxstatat64"},
    {"access", "access faccessat eaccess euidaccess"},
    {"readlink", "readlink readlinkat __readlink_chk __readlinkat_chk"},
    {"realpath", "realpath __realpath_chk"},
    {"statfs", "statfs statfs64 statvfs statvfs64"},
    {"chmod", "chmod lchmod fchmodat fchmod"},
    {"chown", "chown lchown fchownat"},
    {"truncate", "truncate truncate64"},
    {"utime", "utime utimes utimensat"},
    {"mkdir", "mkdir mkdirat"},
    {"mknod", "mknod mknodat mkfifo mkfifoat"},
    {"symlink", "symlink symlinkat"},
    {"link", "link linkat"},
    {"rename", "rename renameat renameat2"},
    {"unlink", "unlink unlinkat rmdir remove"},
};

bool zelfdeNaam(const char *naam, const char *tekst, size_t lengte)
{
    return std::strlen(naam) == lengte && std::strncmp(naam, tekst, lengte) == 0;
}

// True when the call is of the kind (soort, of the length given).
bool vanSoort(const char *roep, const char *soort, size_t lengte)
{
    if ((lengte == 1 && soort[0] == '*') || zelfdeNaam(roep, soort, lengte))
        return true;
    for (const auto &groep : kGroepen) {
        if (!zelfdeNaam(groep.groep, soort, lengte))
            continue;
        for (const char *woord = groep.roepen; *woord;) {
            const size_t eind = std::strcspn(woord, " ");
            if (zelfdeNaam(roep, woord, eind))
                return true;
            woord += eind + (woord[eind] ? 1 : 0);
        }
    }
    return false;
}

// A lock of the library's own, held for its scope: it takes no memory and
// waits by giving way to the other threads.
struct Slot
{
    std::atomic<bool> &bezet;

    explicit Slot(std::atomic<bool> &b) : bezet(b)
    {
        while (bezet.exchange(true, std::memory_order_acquire))
            syscall(SYS_sched_yield);
    }
    ~Slot() { bezet.store(false, std::memory_order_release); }
    Slot(const Slot &) = delete;
    Slot &operator=(const Slot &) = delete;
};

// What the acts of KORVEL_ANDERE_DAAD have seen in this process, line by
// line: how many calls of the line's kind, and whether its act was asked
// for; under a lock, as threads call at once. A child of the C library's
// fork starts anew (nieuwProces). A child that shares its parent's memory
// until its exec (vfork, posix_spawn), or that another clone made, runs
// under a process id that the counts do not belong to and counts nothing.
// A change of the setting starts the counts anew.
constexpr int kDaden = 16;
struct Daden
{
    std::atomic<bool> bezet{false};
    long proces = 0;
    unsigned long long instelling = 0;
    int gezien[kDaden];
    bool gevraagd[kDaden];
} daden;

// The folders renamed on the disk that KORVEL_HERNOEMD_LEEG names, each by
// its path from the root as the system names it now; kept for the life of
// the process (a child of fork keeps those of its parent), those beyond
// the room not at all, and under a lock, as threads call at once.
constexpr int kHernoemd = 64;
struct HernoemdeMappen
{
    std::atomic<bool> bezet{false};
    std::atomic<int> aantal{0};
    char pad[kHernoemd][PATH_MAX];
} hernoemdeMappen;

void telOpnieuw(unsigned long long instelling)
{
    daden.instelling = instelling;
    std::fill(std::begin(daden.gezien), std::end(daden.gezien), 0);
    std::fill(std::begin(daden.gevraagd), std::end(daden.gevraagd), false);
}

void nieuwProces()
{
    daden.bezet.store(false);
    hernoemdeMappen.bezet.store(false);
    daden.proces = syscall(SYS_getpid);
    telOpnieuw(0);
}

[[gnu::constructor]] void kenProces()
{
    nieuwProces();
    pthread_atfork(nullptr, nullptr, nieuwProces);
}

// The act asked for through the socket of the second user's process
// (andergebruiker.h: a request of two 32-bit numbers, the asking thread and
// 1, then the path of the call from the root; an answer that starts with the
// thread it answers), and waited for. An
// answer for a thread that stopped waiting (a process killed meanwhile) is
// passed over; only the start of an answer is read, the rest of its packet
// dropped. A descriptor that is no socket, as one that a program started
// under the setting may hold under the number, is asked nothing.
void vraagDaad(int socket, const Pad &pad)
{
    struct stat staat;
    if (syscall(SYS_newfstatat, socket, "", &staat, AT_EMPTY_PATH) != 0 || !S_ISSOCK(staat.st_mode))
        return;
    const int32_t vraag[2] = {int32_t(syscall(SYS_gettid)), 1};
    char bericht[sizeof vraag + PATH_MAX];
    std::memcpy(bericht, vraag, sizeof vraag);
    std::memcpy(bericht + sizeof vraag, pad.tekst, pad.lengte);
    const size_t lengte = sizeof vraag + pad.lengte;
    long n;
    while ((n = syscall(SYS_sendto, socket, bericht, lengte, MSG_NOSIGNAL, nullptr, 0)) < 0 && errno == EINTR) {}
    if (n != long(lengte))
        return;
    for (;;) {
        int32_t draad = 0;
        n = syscall(SYS_recvfrom, socket, &draad, sizeof draad, 0, nullptr, nullptr);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < long(sizeof draad) || draad == vraag[0])
            return;
    }
}

// The acts that the setting names before this call, asked for in the
// order of its lines, each once; see andereDaad. Apart from it, so that a
// call without the setting takes no room for paths on its stack.
[[gnu::noinline]] void andereDaden(const char *instelling, const char *roep, int fd, const char *pad, int fd2,
                                   const char *pad2)
{
    const int fout = errno;
    Pad eerste, tweede;
    const bool metEerste = pad ? (gelogdPad(fd, pad, eerste), true) : padVan(fd, eerste);
    const bool metTweede = pad2 && (gelogdPad(fd2, pad2, tweede), true);
    bool telt[kDaden] = {};
    long nummer[kDaden] = {};
    int socket[kDaden] = {};
    int regels = 0;
    for (const char *regel = instelling; *regel && regels < kDaden; ++regels) {
        const size_t lengte = std::strcspn(regel, "\n");
        const char *eind = regel + lengte;
        // soort:n:fd[:pad]; a line of another form asks for nothing.
        const size_t soort = std::strcspn(regel, ":\n");
        char *rest = const_cast<char *>(regel + soort);
        if (*rest == ':')
            nummer[regels] = std::strtol(rest + 1, &rest, 10);
        if (*rest == ':' && soort > 0 && vanSoort(roep, regel, soort)) {
            socket[regels] = int(std::strtol(rest + 1, &rest, 10));
            size_t map = rest < eind && *rest == ':' ? size_t(eind - ++rest) : 0;
            while (map > 0 && rest[map - 1] == '/')
                --map;
            telt[regels] = rest == eind || (rest[0] == '/' && ((metEerste && onder(eerste.tekst, rest, map)) ||
                                                               (metTweede && onder(tweede.tekst, rest, map))));
        }
        regel = *eind ? eind + 1 : eind;
    }
    const unsigned long long waarde = fnv1a(instelling, std::strlen(instelling));
    Slot slot(daden.bezet);
    if (waarde != daden.instelling)
        telOpnieuw(waarde);
    for (int i = 0; i < regels; ++i) {
        if (telt[i] && !daden.gevraagd[i] && ++daden.gezien[i] == nummer[i]) {
            daden.gevraagd[i] = true;
            vraagDaad(socket[i], eerste);
        }
    }
    errno = fout;
}

// Before a call of the program, the acts of a second user that
// KORVEL_ANDERE_DAAD names for it. The call acts on the path (and on the
// second, of a call on two; on the descriptor's entry where no path is
// given), each taken from the root as the log names it: as the program
// spelled it, without following a link. The thread waits for each act,
// and so meanwhile does every other thread of the process that makes a
// call the setting counts.
void andereDaad(const char *roep, int fd, const char *pad, int fd2 = AT_FDCWD, const char *pad2 = nullptr)
{
    const char *instelling = std::getenv("KORVEL_ANDERE_DAAD");
    if (instelling && *instelling && syscall(SYS_getpid) == daden.proces)
        andereDaden(instelling, roep, fd, pad, fd2, pad2);
}

// How far the environment hides the mount id (KORVEL_GEEN_KOPPELNUMMER):
// 0 not, 1 from statx, 2 from everywhere.
int koppelnummerVerborgen()
{
    const char *waarde = std::getenv("KORVEL_GEEN_KOPPELNUMMER");
    if (!waarde || (waarde[0] != '1' && waarde[0] != '2') || waarde[1])
        return 0;
    return waarde[0] - '0';
}

// The answer of statx without the mount id, as from a kernel before 5.8,
// which knew neither the id (nor the unique id of 6.8) nor the mark of a
// mount's root.
void zonderKoppelnummer(struct statx &s)
{
    constexpr unsigned kUniekKoppelnummer = 0x4000; // STATX_MNT_ID_UNIQUE
    s.stx_mask &= ~(STATX_MNT_ID | kUniekKoppelnummer);
    s.stx_mnt_id = 0;
    s.stx_attributes_mask &= ~uint64_t(STATX_ATTR_MOUNT_ROOT);
    s.stx_attributes &= ~uint64_t(STATX_ATTR_MOUNT_ROOT);
}

// True where the environment hides the mount id from everywhere and the
// path, from the root, is a file of /proc that names it: a descriptor's
// fdinfo or a mountinfo, of self, thread-self or a process by its number,
// or of a thread (task) of it.
bool koppelnummerBron(int fd, const char *pad)
{
    if (koppelnummerVerborgen() != 2)
        return false;
    const int fout = errno;
    Pad plek;
    gelogdPad(fd, pad, plek);
    errno = fout;
    const char *p = plek.tekst;
    const auto neem = [&p](const char *deel) {
        const size_t lengte = std::strlen(deel);
        if (std::strncmp(p, deel, lengte) != 0)
            return false;
        p += lengte;
        return true;
    };
    const auto getal = [&p] {
        const size_t lengte = std::strspn(p, "0123456789");
        p += lengte;
        return lengte > 0;
    };
    if (!neem("/proc/") || !(neem("self") || neem("thread-self") || getal()))
        return false;
    if (neem("/task/") && !getal())
        return false;
    return std::strcmp(p, "/mountinfo") == 0 || (neem("/fdinfo/") && *p);
}

// The file mapped at the address, from the process's list of mappings.
bool gemapt(const void *adres, Pad &uit)
{
    const int fd = int(syscall(SYS_openat, AT_FDCWD, "/proc/self/maps", O_RDONLY | O_CLOEXEC));
    if (fd < 0)
        return false;
    const auto plek = reinterpret_cast<unsigned long>(adres);
    char blok[PATH_MAX + 256];
    size_t gevuld = 0;
    bool gevonden = false;
    for (;;) {
        const long n = syscall(SYS_read, fd, blok + gevuld, sizeof blok - 1 - gevuld);
        if (n > 0)
            gevuld += size_t(n);
        blok[gevuld] = '\0';
        char *eind = std::strchr(blok, '\n');
        if (!eind && n > 0 && gevuld < sizeof blok - 1)
            continue;
        if (!eind && gevuld == 0)
            break;
        if (eind)
            *eind = '\0';
        char *rest = nullptr;
        const unsigned long van = std::strtoul(blok, &rest, 16);
        const unsigned long tot = *rest == '-' ? std::strtoul(rest + 1, nullptr, 16) : 0;
        if (plek >= van && plek < tot) {
            const char *pad = std::strchr(blok, '/');
            gevonden = pad && uit.voegToe(pad);
            break;
        }
        if (!eind)
            break;
        const size_t gebruikt = size_t(eind + 1 - blok);
        std::memmove(blok, eind + 1, gevuld - gebruikt);
        gevuld -= gebruikt;
    }
    syscall(SYS_close, fd);
    return gevonden;
}

// The mark of an open whose writes are on the disk before they return.
const char *synchroon(int vlaggen)
{
    if ((vlaggen & O_SYNC) == O_SYNC)
        return "O_SYNC";
    return vlaggen & O_DSYNC ? "O_DSYNC" : nullptr;
}

// True when the path from the root is one that the list (absolute paths,
// one a line) names, or lies below one.
bool inLijst(const char *pad, const char *lijst)
{
    for (const char *begin = lijst; *begin;) {
        const char *eind = std::strchr(begin, '\n');
        const size_t lengte = eind ? size_t(eind - begin) : std::strlen(begin);
        if (lengte > 0 && onder(pad, begin, lengte))
            return true;
        begin += lengte + (eind ? 1 : 0);
    }
    return false;
}

// True when the descriptor's entry, as the system names it, is one that the
// list in the environment variable names, or lies below one.
bool genoemd(int fd, const char *naam)
{
    const char *lijst = std::getenv(naam);
    if (fd < 0 || !lijst || !*lijst)
        return false;
    const int fout = errno;
    Pad pad;
    const bool gelukt = padVan(fd, pad);
    errno = fout;
    return gelukt && inLijst(pad.tekst, lijst);
}

// The same for the entry that a call on the path acts on: its last link
// followed where the call follows it.
bool genoemd(int fd, const char *pad, bool volgLaatste, const char *naam)
{
    const char *lijst = std::getenv(naam);
    Pad echt;
    return lijst && *lijst && echtPad(fd, pad, volgLaatste ? 0 : O_NOFOLLOW, echt) && inLijst(echt.tekst, lijst);
}

// True when the descriptor is the file or folder the environment names for
// reading, or one below it.
bool lezenGeweigerd(int fd)
{
    return genoemd(fd, "KORVEL_WEIGER_LEZEN");
}

// The entry at the path (relative to the folder of the descriptor) from the
// root: the folder it stands in as the system names it, then its own name
// as given, which starts at `naam`; so that a link is named as itself and a
// new entry where it would stand.
bool ingangPad(int fd, const char *pad, Pad &uit, size_t &naam)
{
    size_t begin, eind;
    laatsteNaam(pad, begin, eind);
    Pad map;
    if (!map.voegToe(begin ? pad : ".", begin ? begin : 1) || !echtPad(fd, map.tekst, O_DIRECTORY, uit) ||
        !(uit.tekst[uit.lengte - 1] == '/' || uit.voegToe("/", 1)))
        return false;
    naam = uit.lengte;
    return uit.voegToe(pad + begin, eind - begin);
}

// True when the entry at the path stands where the list in the environment
// variable names (see genoemd), judged as ingangPad names it.
bool ingangGenoemd(int fd, const char *pad, const char *naam)
{
    const char *lijst = std::getenv(naam);
    Pad echt;
    size_t begin;
    return lijst && *lijst && ingangPad(fd, pad, echt, begin) && inLijst(echt.tekst, lijst);
}

// The call made; where the environment refuses it, not made but answered
// with the error given.
template <typename Roep>
auto tenzijGeweigerd(bool geweigerd, int fout, Roep roep) -> decltype(roep())
{
    if (!geweigerd)
        return roep();
    errno = fout;
    if constexpr (std::is_pointer_v<decltype(roep())>)
        return nullptr;
    else
        return -1;
}

// True for the name of an entry, false for . and .. and for no name.
bool echteNaam(const char *naam)
{
    return naam[0] && std::strcmp(naam, ".") != 0 && std::strcmp(naam, "..") != 0;
}

// Whether the path from the root is a folder renamed on the disk that
// KORVEL_HERNOEMD_LEEG names (1), lies below one (2), or neither (0).
int hernoemdeMap(const char *pad)
{
    if (hernoemdeMappen.aantal.load() == 0)
        return 0;
    Slot slot(hernoemdeMappen.bezet);
    int waar = 0;
    for (int i = 0; i < hernoemdeMappen.aantal.load() && waar < 2; ++i) {
        const size_t lengte = std::strlen(hernoemdeMappen.pad[i]);
        if (onder(pad, hernoemdeMappen.pad[i], lengte))
            waar = std::max(waar, pad[lengte] && pad[lengte + 1] ? 2 : 1);
    }
    return waar;
}

// After a rename of the entry at van to naar (each from the root), or its
// removal where naar is none: the renamed folders kept at or below van go
// with it, or are forgotten, and one at or below naar was replaced and is
// forgotten; where the two entries were exchanged (ruil), those at or below
// naar go to van instead.
void hernoemdeMappenVerplaatst(const Pad &van, const Pad *naar, bool ruil)
{
    Slot slot(hernoemdeMappen.bezet);
    int aantal = hernoemdeMappen.aantal.load();
    for (int i = 0; i < aantal;) {
        char *map = hernoemdeMappen.pad[i];
        const size_t vanaf = onder(map, van.tekst, van.lengte);
        const size_t naarAf = naar && !vanaf ? onder(map, naar->tekst, naar->lengte) : 0;
        const Pad *nieuw = vanaf ? naar : ruil && naarAf ? &van : nullptr;
        const size_t oud = vanaf ? vanaf : naarAf, rest = std::strlen(map + oud);
        if (oud && (!nieuw || nieuw->lengte + rest >= PATH_MAX)) {
            const char *laatste = hernoemdeMappen.pad[--aantal];
            std::memmove(map, laatste, std::strlen(laatste) + 1);
            continue;
        }
        if (oud) {
            std::memmove(map + nieuw->lengte, map + oud, rest + 1);
            std::memcpy(map, nieuw->tekst, nieuw->lengte);
        }
        ++i;
    }
    hernoemdeMappen.aantal.store(aantal);
}

// The folder at the path from the root kept as renamed, once, while there
// is room.
void hernoemdeMapOnthouden(const Pad &map)
{
    Slot slot(hernoemdeMappen.bezet);
    const int aantal = hernoemdeMappen.aantal.load();
    for (int i = 0; i < aantal; ++i)
        if (std::strcmp(hernoemdeMappen.pad[i], map.tekst) == 0)
            return;
    if (aantal < kHernoemd) {
        std::memcpy(hernoemdeMappen.pad[aantal], map.tekst, map.lengte + 1);
        hernoemdeMappen.aantal.store(aantal + 1);
    }
}

// True while the disk that KORVEL_HERNOEMD_LEEG names has renamed folders
// to show empty.
bool leegHernoemd()
{
    size_t lengte;
    return hernoemdeMappen.aantal.load() > 0 && mapUit("KORVEL_HERNOEMD_LEEG", lengte);
}

// See leegGelezen; apart from it, so that a call without the setting takes
// no room for paths on its stack.
[[gnu::noinline]] bool isHernoemdeMap(int fd)
{
    const int fout = errno;
    Pad pad;
    const bool leeg = padVan(fd, pad) && hernoemdeMap(pad.tekst) == 1;
    errno = fout;
    return leeg;
}

// True where the descriptor is of a folder renamed on the disk that
// KORVEL_HERNOEMD_LEEG names, which a listing shows empty.
bool leegGelezen(int fd)
{
    return leegHernoemd() && isHernoemdeMap(fd);
}

// True where the entry at the path (relative to the folder of the
// descriptor) is a folder, not a link to one.
bool isMap(int fd, const char *pad)
{
    const int fout = errno;
    struct stat staat;
    const bool map = syscall(SYS_newfstatat, fd, pad, &staat, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(staat.st_mode);
    errno = fout;
    return map;
}

// A change of an entry's permissions, which a disk that the environment
// names as keeping none refuses.
template <typename Roep>
int rechtenGezet(const char *roep, int fd, const char *pad, bool volgLaatste, Roep zet)
{
    andereDaad(roep, fd, pad);
    Pad plek;
    const char *gegeven = gevonden(fd, pad, plek, volgLaatste);
    return tenzijGeweigerd(genoemd(fd, gegeven, volgLaatste, "KORVEL_GEEN_RECHTEN"), ENOSYS,
                           [&] { return zet(gegeven); });
}

// The descriptor an open gave, or the refusal of a read the environment
// names (the descriptor closed again).
int leesbaar(int fd, int vlaggen)
{
    if ((vlaggen & O_ACCMODE) == O_WRONLY || (vlaggen & O_PATH) || !lezenGeweigerd(fd))
        return fd;
    syscall(SYS_close, fd);
    errno = EACCES;
    return -1;
}

// An open of any kind: the path found, the call made, the open logged where
// it writes synchronously.
template <typename Roep>
int geopend(const char *roep, int fd, const char *pad, int vlaggen, Roep open)
{
    andereDaad(roep, fd, pad);
    if (koppelnummerBron(fd, pad)) {
        errno = EACCES;
        return -1;
    }
    Pad plek;
    const char *gegeven = gevonden(fd, pad, plek, volgtOpen(vlaggen));
    // A disk that takes no hard links makes no file without a name either,
    // which only a link could name.
    const bool naamloos = (vlaggen & O_TMPFILE) == O_TMPFILE;
    const int uitkomst = tenzijGeweigerd(naamloos && genoemd(fd, gegeven, true, "KORVEL_GEEN_RECHTEN"), EOPNOTSUPP,
                                         [&] { return open(gegeven); });
    if (const char *merk = synchroon(vlaggen))
        gelogd(roep, merk, uitkomst, fd, gegeven);
    return leesbaar(uitkomst, vlaggen);
}

// The next entry of a listing; of a renamed folder that the disk
// KORVEL_HERNOEMD_LEEG names shows empty, only . and .., as the system
// gives them.
template <typename Ingang>
Ingang *gelezen(DIR *map, Ingang *(*lees)(DIR *))
{
    Ingang *ingang = lees(map);
    if (!ingang || !leegGelezen(dirfd(map)))
        return ingang;
    while (ingang && echteNaam(ingang->d_name))
        ingang = lees(map);
    return ingang;
}

mode_t rechtenVan(int vlaggen, va_list &argumenten)
{
    return __OPEN_NEEDS_MODE(vlaggen) ? mode_t(va_arg(argumenten, int)) : 0;
}

// A rename of any kind, exchanging the two entries where ruil. Renaming an
// entry to its own name in another spelling gives it that spelling, as the
// disk does; any other name that differs from one that stands in case alone
// is that entry. A folder renamed where KORVEL_HERNOEMD_LEEG names is kept
// under its new path, and the renamed folders kept go with their entries.
template <typename Roep>
int hernoemd(const char *roep, int vanFd, const char *van, int naarFd, const char *naar, bool ruil, Roep hernoem)
{
    andereDaad(roep, vanFd, van, naarFd, naar);
    Pad plekVan, plekNaar;
    const char *bron = gevonden(vanFd, van, plekVan, false);
    const char *doel = gevonden(naarFd, naar, plekNaar, false);
    if (bron != van && doel != naar && std::strcmp(bron, doel) == 0) {
        size_t begin, eind;
        laatsteNaam(naar, begin, eind);
        size_t map = plekNaar.lengte;
        while (map > 0 && plekNaar.tekst[map - 1] == '/')
            --map;
        while (map > 0 && plekNaar.tekst[map - 1] != '/')
            --map;
        if (!(eind - begin <= 2 && naar[begin] == '.' && naar[eind - 1] == '.')) {
            plekNaar.kort(map);
            plekNaar.voegToe(naar + begin, eind - begin);
        }
    }
    size_t leegLengte = 0, naam;
    const char *leeg = mapUit("KORVEL_HERNOEMD_LEEG", leegLengte);
    Pad oud, nieuw;
    const bool mappenVolgen = (leeg || hernoemdeMappen.aantal.load() > 0) && ingangPad(vanFd, bron, oud, naam) &&
                              ingangPad(naarFd, doel, nieuw, naam);
    const bool telt = mappenVolgen && leeg &&
                      (onder(oud.tekst, leeg, leegLengte) || onder(nieuw.tekst, leeg, leegLengte));
    const bool mapNaarNieuw = telt && isMap(vanFd, bron), mapNaarOud = telt && ruil && isMap(naarFd, doel);
    const int uitkomst = hernoem(bron, doel);
    if (uitkomst == 0 && mappenVolgen) {
        hernoemdeMappenVerplaatst(oud, &nieuw, ruil);
        if (mapNaarNieuw)
            hernoemdeMapOnthouden(nieuw);
        if (mapNaarOud)
            hernoemdeMapOnthouden(oud);
    }
    gelogd(roep, nullptr, uitkomst, vanFd, bron, naarFd, doel);
    return uitkomst;
}

// A removal of any kind: the path found, the call made unless the
// environment refuses it, the result logged.
template <typename Roep>
int verwijderd(const char *roep, int fd, const char *pad, Roep verwijder)
{
    andereDaad(roep, fd, pad);
    Pad plek;
    const char *gegeven = gevonden(fd, pad, plek, false);
    Pad weg;
    size_t naam;
    const bool mappenVolgen = hernoemdeMappen.aantal.load() > 0 && ingangPad(fd, gegeven, weg, naam);
    const int uitkomst = tenzijGeweigerd(ingangGenoemd(fd, gegeven, "KORVEL_WEIGER_VERWIJDEREN"), EACCES,
                                         [&] { return verwijder(gegeven); });
    if (uitkomst == 0 && mappenVolgen)
        hernoemdeMappenVerplaatst(weg, nullptr, false);
    return int(gelogd(roep, nullptr, uitkomst, fd, gegeven));
}

// A hard link of any kind: the paths found, the link made unless a disk
// that keeps no permissions holds either path, as such a disk takes none,
// the result logged.
template <typename Roep>
int gelinkt(const char *roep, int vanFd, const char *van, int naarFd, const char *naar, bool volgLaatste, Roep link)
{
    andereDaad(roep, vanFd, van, naarFd, naar);
    Pad plekVan, plekNaar;
    const char *bron = gevonden(vanFd, van, plekVan, volgLaatste);
    const char *doel = gevonden(naarFd, naar, plekNaar, false);
    const bool geweigerd = ingangGenoemd(vanFd, bron, "KORVEL_GEEN_RECHTEN") ||
                           ingangGenoemd(naarFd, doel, "KORVEL_GEEN_RECHTEN");
    const int uitkomst = tenzijGeweigerd(geweigerd, EPERM, [&] { return link(bron, doel); });
    return int(gelogd(roep, nullptr, uitkomst, vanFd, bron, naarFd, doel));
}

// A temporary file made from a template: the C library makes it with an
// open of its own that this library does not see, so the folder part of the
// template is found here and the name the library chose is copied back.
template <typename Roep>
int tijdelijk(const char *roep, char *sjabloon, Roep vrijMaken)
{
    andereDaad(roep, AT_FDCWD, sjabloon);
    const auto maak = [&](char *s) { return vrijMaken(s); };
    char *schuin = std::strrchr(sjabloon, '/');
    if (!schuin || schuin == sjabloon)
        return maak(sjabloon);
    Pad map;
    if (!map.voegToe(sjabloon, size_t(schuin - sjabloon)))
        return maak(sjabloon);
    Pad plek;
    const char *gegeven = gevonden(AT_FDCWD, map.tekst, plek, true);
    if (gegeven == map.tekst)
        return maak(sjabloon);
    const size_t staart = std::strlen(schuin);
    if (!plek.voegToe(schuin, staart))
        return maak(sjabloon);
    const int uitkomst = maak(plek.tekst);
    if (uitkomst >= 0)
        std::memcpy(schuin, plek.tekst + plek.lengte - staart, staart);
    return uitkomst;
}

// True when the descriptor is a file below the folder the environment names.
bool schrijvenGeweigerd(int fd)
{
    const char *map = std::getenv("KORVEL_WEIGER_SCHRIJVEN");
    if (!map || !*map)
        return false;
    const int fout = errno;
    Pad pad;
    const bool gelukt = padVan(fd, pad);
    errno = fout;
    const size_t lengte = std::strlen(map);
    return gelukt && std::strncmp(pad.tekst, map, lengte) == 0 && pad.tekst[lengte] == '/';
}

// True when the descriptor is a file on the disk that
// KORVEL_GEEN_TERUGSCHRIJVEN names and the place given (-1: where the
// descriptor's position stands, or the end where it appends) lies before
// its end.
bool terugGeschreven(int fd, off64_t plek)
{
    if (!genoemd(fd, "KORVEL_GEEN_TERUGSCHRIJVEN"))
        return false;
    const int fout = errno;
    struct stat staat;
    bool terug = syscall(SYS_fstat, fd, &staat) == 0 && S_ISREG(staat.st_mode);
    if (terug && plek < 0)
        plek = (syscall(SYS_fcntl, fd, F_GETFL) & O_APPEND) ? staat.st_size : syscall(SYS_lseek, fd, 0, SEEK_CUR);
    terug = terug && plek >= 0 && plek < staat.st_size;
    errno = fout;
    return terug;
}

// True for a change of the length of the descriptor's file that the disk
// KORVEL_GEEN_TERUGSCHRIJVEN names refuses: to more than 0, not shorter.
bool langerGemaakt(int fd, off64_t lengte)
{
    if (lengte <= 0 || !genoemd(fd, "KORVEL_GEEN_TERUGSCHRIJVEN"))
        return false;
    const int fout = errno;
    struct stat staat;
    const bool langer = syscall(SYS_fstat, fd, &staat) == 0 && S_ISREG(staat.st_mode) && lengte >= staat.st_size;
    errno = fout;
    return langer;
}

// A call on one path (relative to the folder of the descriptor) whose last
// entry it follows, or not: the path found, the call made where the entry
// is found.
template <typename Functie, typename... Argumenten>
auto opPad(const char *roep, Functie eigen, int fd, const char *pad, bool volgLaatste, Argumenten... argumenten)
{
    andereDaad(roep, fd, pad);
    Pad plek;
    const char *gegeven = gevonden(fd, pad, plek, volgLaatste);
    return eigen(gegeven, argumenten...);
}

// The same for a call that takes the descriptor before the path.
template <typename Functie, typename... Argumenten>
auto opPadAt(const char *roep, Functie eigen, int fd, const char *pad, bool volgLaatste, Argumenten... argumenten)
{
    return opPad(
        roep, [&](const char *p) { return eigen(fd, p, argumenten...); }, fd, pad, volgLaatste);
}

// The answer of the system's own call on the path as the disk finds it,
// with the free space the environment names.
template <typename Stat>
int metRuimte(const char *naam, const char *pad, Stat *s)
{
    using Functie = int (*)(const char *, Stat *);
    static const Functie eigen = echt<Functie>(naam);
    const int uitkomst = opPad(naam, eigen, AT_FDCWD, pad, true, s);
    const char *waarde = std::getenv("KORVEL_VRIJE_RUIMTE");
    if (uitkomst != 0 || !waarde || !*waarde)
        return uitkomst;
    const unsigned long long vrij = std::strtoull(waarde, nullptr, 10);
    const unsigned long long blok = s->f_frsize ? s->f_frsize : s->f_bsize;
    s->f_bavail = blok ? vrij / blok : 0;
    if (s->f_bfree > s->f_bavail)
        s->f_bfree = s->f_bavail;
    return uitkomst;
}

// A stream of the C library writes its buffer with the library's own write,
// which the write below does not stand in for: a stream opened for writing
// below the refused folder is one that reads, writes and seeks through the
// calls below, on the descriptor of the stream the system opened.
int descriptor(void *stroom)
{
    return fileno(static_cast<FILE *>(stroom));
}

ssize_t stroomLees(void *stroom, char *bytes, size_t aantal)
{
    return read(descriptor(stroom), bytes, aantal);
}

ssize_t stroomSchrijf(void *stroom, const char *bytes, size_t aantal)
{
    return write(descriptor(stroom), bytes, aantal);
}

int stroomZoek(void *stroom, off64_t *plaats, int vanaf)
{
    const off64_t nieuw = lseek64(descriptor(stroom), *plaats, vanaf);
    if (nieuw < 0)
        return -1;
    *plaats = nieuw;
    return 0;
}

int stroomSluit(void *stroom)
{
    return fclose(static_cast<FILE *>(stroom));
}

FILE *omgeleid(FILE *stroom, const char *wijze)
{
    if (stroom && (wijze[0] == 'r' || std::strchr(wijze, '+')) && lezenGeweigerd(fileno(stroom))) {
        fclose(stroom);
        errno = EACCES;
        return nullptr;
    }
    if (!stroom || !std::strpbrk(wijze, "wa+") || !schrijvenGeweigerd(fileno(stroom)))
        return stroom;
    FILE *omweg = fopencookie(stroom, wijze, {stroomLees, stroomSchrijf, stroomZoek, stroomSluit});
    if (!omweg) {
        const int fout = errno;
        fclose(stroom);
        errno = fout;
    }
    return omweg;
}

FILE *stroomOpen(const char *roep, FILE *(*eigen)(const char *, const char *), const char *pad, const char *wijze)
{
    andereDaad(roep, AT_FDCWD, pad);
    if (koppelnummerBron(AT_FDCWD, pad)) {
        errno = EACCES;
        return nullptr;
    }
    Pad plek;
    const bool volgLaatste = !std::strchr(wijze, 'x');
    const char *gegeven = gevonden(AT_FDCWD, pad, plek, volgLaatste);
    return omgeleid(eigen(gegeven, wijze), wijze);
}

// What KORVEL_NIEUWE_NUMMERS changes in every entry's number: a bit far
// above the numbers a disk gives, so that no entry takes another's.
constexpr unsigned long long kNieuweNummers = 1ULL << 52;

// The entry's owner in the answer of a look.
template <typename Staat>
auto &eigenaarVan(Staat &staat)
{
    if constexpr (requires { staat.stx_uid; })
        return staat.stx_uid;
    else
        return staat.st_uid;
}

// The entry's number in the answer of a look, which statx names apart.
template <typename Staat>
auto &nummerVan(Staat &staat)
{
    if constexpr (requires { staat.stx_ino; })
        return staat.stx_ino;
    else
        return staat.st_ino;
}

// A look at the entry at a path: the path found, the call made, and the
// number the answer gives made that of the spelling it was found under
// where the environment asks for it.
template <typename Staat, typename Roep>
int bekeken(const char *roep, int fd, const char *pad, bool volgLaatste, Staat *s, Roep kijk)
{
    andereDaad(roep, fd, pad);
    const bool eigenNummers = aan("KORVEL_EIGEN_NUMMERS");
    Pad plek, gespeld;
    const char *gegeven = gevonden(fd, pad, plek, volgLaatste, eigenNummers ? &gespeld : nullptr);
    const int uitkomst = kijk(gegeven);
    if (uitkomst == 0 && eigenNummers)
        nummerVan(*s) ^= spellingsNummer(plek, gespeld);
    if (uitkomst == 0 && aan("KORVEL_NIEUWE_NUMMERS"))
        nummerVan(*s) ^= kNieuweNummers;
    if (uitkomst == 0 && std::getenv("KORVEL_VASTE_EIGENAAR") &&
        (gegeven && *gegeven ? genoemd(fd, gegeven, volgLaatste, "KORVEL_VASTE_EIGENAAR")
                             : genoemd(fd, "KORVEL_VASTE_EIGENAAR")))
        eigenaarVan(*s) = 0;
    return uitkomst;
}

[[gnu::noinline]] long gevondenNaarHetSysteem(long roep, const char *pad, long a, long b)
{
    Pad plek;
    return syscall(roep, gevonden(AT_FDCWD, pad, plek, true), a, b);
}

// A call that a child makes between fork and exec (a program that starts
// another; a death test of GoogleTest, on a stack of one page): straight to
// the system, where looking up the system's function could wait for a lock
// that another thread of the parent held, and with room for paths on the
// stack only for a path that may lie below the folder of the disk that
// ignores case.
long rechtNaarHetSysteem(long roep, const char *pad, long a = 0, long b = 0)
{
    size_t lengte;
    if (!doofVoor(pad, lengte))
        return syscall(roep, pad, a, b);
    return gevondenNaarHetSysteem(roep, pad, a, b);
}

// The old entry points of the stat calls, which programs built against an
// older C library call.
using XStat = int (*)(int, const char *, struct stat *);
using XStatAt = int (*)(int, int, const char *, struct stat *, int);

} // namespace

extern "C" {

// Opening.

int open(const char *pad, int vlaggen, ...)
{
    static const auto eigen = echt<decltype(&::open)>("open");
    va_list argumenten;
    va_start(argumenten, vlaggen);
    const mode_t rechten = rechtenVan(vlaggen, argumenten);
    va_end(argumenten);
    return geopend("open", AT_FDCWD, pad, vlaggen, [&](const char *p) { return eigen(p, vlaggen, rechten); });
}

int open64(const char *pad, int vlaggen, ...)
{
    static const auto eigen = echt<decltype(&::open64)>("open64");
    va_list argumenten;
    va_start(argumenten, vlaggen);
    const mode_t rechten = rechtenVan(vlaggen, argumenten);
    va_end(argumenten);
    return geopend("open64", AT_FDCWD, pad, vlaggen, [&](const char *p) { return eigen(p, vlaggen, rechten); });
}

int openat(int fd, const char *pad, int vlaggen, ...)
{
    static const auto eigen = echt<decltype(&::openat)>("openat");
    va_list argumenten;
    va_start(argumenten, vlaggen);
    const mode_t rechten = rechtenVan(vlaggen, argumenten);
    va_end(argumenten);
    return geopend("openat", fd, pad, vlaggen, [&](const char *p) { return eigen(fd, p, vlaggen, rechten); });
}

int openat64(int fd, const char *pad, int vlaggen, ...)
{
    static const auto eigen = echt<decltype(&::openat64)>("openat64");
    va_list argumenten;
    va_start(argumenten, vlaggen);
    const mode_t rechten = rechtenVan(vlaggen, argumenten);
    va_end(argumenten);
    return geopend("openat64", fd, pad, vlaggen, [&](const char *p) { return eigen(fd, p, vlaggen, rechten); });
}

// The checked opens of programs built with _FORTIFY_SOURCE.
int __open_2(const char *pad, int vlaggen)
{
    static const auto eigen = echt<int (*)(const char *, int)>("__open_2");
    return geopend("__open_2", AT_FDCWD, pad, vlaggen, [&](const char *p) { return eigen(p, vlaggen); });
}

int __open64_2(const char *pad, int vlaggen)
{
    static const auto eigen = echt<int (*)(const char *, int)>("__open64_2");
    return geopend("__open64_2", AT_FDCWD, pad, vlaggen, [&](const char *p) { return eigen(p, vlaggen); });
}

int __openat_2(int fd, const char *pad, int vlaggen)
{
    static const auto eigen = echt<int (*)(int, const char *, int)>("__openat_2");
    return geopend("__openat_2", fd, pad, vlaggen, [&](const char *p) { return eigen(fd, p, vlaggen); });
}

int __openat64_2(int fd, const char *pad, int vlaggen)
{
    static const auto eigen = echt<int (*)(int, const char *, int)>("__openat64_2");
    return geopend("__openat64_2", fd, pad, vlaggen, [&](const char *p) { return eigen(fd, p, vlaggen); });
}

int creat(const char *pad, mode_t rechten)
{
    static const auto eigen = echt<decltype(&::creat)>("creat");
    return opPad("creat", eigen, AT_FDCWD, pad, true, rechten);
}

int creat64(const char *pad, mode_t rechten)
{
    static const auto eigen = echt<decltype(&::creat64)>("creat64");
    return opPad("creat64", eigen, AT_FDCWD, pad, true, rechten);
}

FILE *fopen(const char *pad, const char *wijze)
{
    static const auto eigen = echt<decltype(&::fopen)>("fopen");
    return stroomOpen("fopen", eigen, pad, wijze);
}

FILE *fopen64(const char *pad, const char *wijze)
{
    static const auto eigen = echt<decltype(&::fopen64)>("fopen64");
    return stroomOpen("fopen64", eigen, pad, wijze);
}

// A folder is listed through opendir, which opens it by a call of the C
// library's own that open above does not stand in for, or through
// fdopendir on a folder opened otherwise.
DIR *opendir(const char *pad)
{
    static const auto eigen = echt<decltype(&::opendir)>("opendir");
    DIR *map = opPad("opendir", eigen, AT_FDCWD, pad, true);
    if (map && lezenGeweigerd(dirfd(map))) {
        closedir(map);
        errno = EACCES;
        return nullptr;
    }
    return map;
}

DIR *fdopendir(int fd)
{
    static const auto eigen = echt<decltype(&::fdopendir)>("fdopendir");
    if (lezenGeweigerd(fd)) {
        errno = EACCES;
        return nullptr;
    }
    return eigen(fd);
}

struct dirent *readdir(DIR *map)
{
    static const auto eigen = echt<decltype(&::readdir)>("readdir");
    return gelezen(map, eigen);
}

struct dirent64 *readdir64(DIR *map)
{
    static const auto eigen = echt<decltype(&::readdir64)>("readdir64");
    return gelezen(map, eigen);
}

// Temporary files.

int mkstemp(char *sjabloon)
{
    static const auto eigen = echt<decltype(&::mkstemp)>("mkstemp");
    return tijdelijk("mkstemp", sjabloon, [&](char *s) { return eigen(s); });
}

int mkstemp64(char *sjabloon)
{
    static const auto eigen = echt<decltype(&::mkstemp64)>("mkstemp64");
    return tijdelijk("mkstemp64", sjabloon, [&](char *s) { return eigen(s); });
}

int mkostemp(char *sjabloon, int vlaggen)
{
    static const auto eigen = echt<decltype(&::mkostemp)>("mkostemp");
    return tijdelijk("mkostemp", sjabloon, [&](char *s) { return eigen(s, vlaggen); });
}

int mkostemp64(char *sjabloon, int vlaggen)
{
    static const auto eigen = echt<decltype(&::mkostemp64)>("mkostemp64");
    return tijdelijk("mkostemp64", sjabloon, [&](char *s) { return eigen(s, vlaggen); });
}

int mkstemps(char *sjabloon, int staart)
{
    static const auto eigen = echt<decltype(&::mkstemps)>("mkstemps");
    return tijdelijk("mkstemps", sjabloon, [&](char *s) { return eigen(s, staart); });
}

int mkstemps64(char *sjabloon, int staart)
{
    static const auto eigen = echt<decltype(&::mkstemps64)>("mkstemps64");
    return tijdelijk("mkstemps64", sjabloon, [&](char *s) { return eigen(s, staart); });
}

int mkostemps(char *sjabloon, int staart, int vlaggen)
{
    static const auto eigen = echt<decltype(&::mkostemps)>("mkostemps");
    return tijdelijk("mkostemps", sjabloon, [&](char *s) { return eigen(s, staart, vlaggen); });
}

int mkostemps64(char *sjabloon, int staart, int vlaggen)
{
    static const auto eigen = echt<decltype(&::mkostemps64)>("mkostemps64");
    return tijdelijk("mkostemps64", sjabloon, [&](char *s) { return eigen(s, staart, vlaggen); });
}

// Looking.

int stat(const char *pad, struct stat *s) noexcept
{
    static const auto eigen = echt<decltype(&::stat)>("stat");
    return bekeken("stat", AT_FDCWD, pad, true, s, [&](const char *p) { return eigen(p, s); });
}

int stat64(const char *pad, struct stat64 *s) noexcept
{
    static const auto eigen = echt<decltype(&::stat64)>("stat64");
    return bekeken("stat64", AT_FDCWD, pad, true, s, [&](const char *p) { return eigen(p, s); });
}

int lstat(const char *pad, struct stat *s) noexcept
{
    static const auto eigen = echt<decltype(&::lstat)>("lstat");
    return bekeken("lstat", AT_FDCWD, pad, false, s, [&](const char *p) { return eigen(p, s); });
}

int lstat64(const char *pad, struct stat64 *s) noexcept
{
    static const auto eigen = echt<decltype(&::lstat64)>("lstat64");
    return bekeken("lstat64", AT_FDCWD, pad, false, s, [&](const char *p) { return eigen(p, s); });
}

int fstatat(int fd, const char *pad, struct stat *s, int vlaggen) noexcept
{
    static const auto eigen = echt<decltype(&::fstatat)>("fstatat");
    return bekeken("fstatat", fd, pad, !(vlaggen & AT_SYMLINK_NOFOLLOW), s,
                   [&](const char *p) { return eigen(fd, p, s, vlaggen); });
}

int fstatat64(int fd, const char *pad, struct stat64 *s, int vlaggen) noexcept
{
    static const auto eigen = echt<decltype(&::fstatat64)>("fstatat64");
    return bekeken("fstatat64", fd, pad, !(vlaggen & AT_SYMLINK_NOFOLLOW), s,
                   [&](const char *p) { return eigen(fd, p, s, vlaggen); });
}

int __xstat(int versie, const char *pad, struct stat *s)
{
    static const auto eigen = echt<XStat>("__xstat");
    return bekeken("__xstat", AT_FDCWD, pad, true, s, [&](const char *p) { return eigen(versie, p, s); });
}

int __xstat64(int versie, const char *pad, struct stat *s)
{
    static const auto eigen = echt<XStat>("__xstat64");
    return bekeken("__xstat64", AT_FDCWD, pad, true, s, [&](const char *p) { return eigen(versie, p, s); });
}

int __lxstat(int versie, const char *pad, struct stat *s)
{
    static const auto eigen = echt<XStat>("__lxstat");
    return bekeken("__lxstat", AT_FDCWD, pad, false, s, [&](const char *p) { return eigen(versie, p, s); });
}

int __lxstat64(int versie, const char *pad, struct stat *s)
{
    static const auto eigen = echt<XStat>("__lxstat64");
    return bekeken("__lxstat64", AT_FDCWD, pad, false, s, [&](const char *p) { return eigen(versie, p, s); });
}

int __fxstatat(int versie, int fd, const char *pad, struct stat *s, int vlaggen)
{
    static const auto eigen = echt<XStatAt>("__fxstatat");
    return bekeken("__fxstatat", fd, pad, !(vlaggen & AT_SYMLINK_NOFOLLOW), s,
                   [&](const char *p) { return eigen(versie, fd, p, s, vlaggen); });
}

int __fxstatat64(int versie, int fd, const char *pad, struct stat *s, int vlaggen)
{
    static const auto eigen = echt<XStatAt>("__fxstatat64");
    return bekeken("__fxstatat64", fd, pad, !(vlaggen & AT_SYMLINK_NOFOLLOW), s,
                   [&](const char *p) { return eigen(versie, fd, p, s, vlaggen); });
}

int statx(int fd, const char *pad, int vlaggen, unsigned int velden, struct statx *s) noexcept
{
    static const auto eigen = echt<decltype(&::statx)>("statx");
    const int uitkomst = bekeken("statx", fd, pad, !(vlaggen & AT_SYMLINK_NOFOLLOW), s,
                                 [&](const char *p) { return eigen(fd, p, vlaggen, velden, s); });
    if (uitkomst == 0 && koppelnummerVerborgen() > 0)
        zonderKoppelnummer(*s);
    return uitkomst;
}

// A file handle comes with the id of the mount its entry is on.
int name_to_handle_at(int fd, const char *pad, struct file_handle *handvat, int *koppeling, int vlaggen) noexcept
{
    static const auto eigen = echt<decltype(&::name_to_handle_at)>("name_to_handle_at");
    const auto handvatVan = [](int f, const char *p, struct file_handle *h, int *k, int v) {
        return tenzijGeweigerd(koppelnummerVerborgen() == 2, EOPNOTSUPP, [&] { return eigen(f, p, h, k, v); });
    };
    return opPadAt("name_to_handle_at", handvatVan, fd, pad, (vlaggen & AT_SYMLINK_FOLLOW) != 0, handvat, koppeling,
                   vlaggen);
}

int access(const char *pad, int soort) noexcept
{
    static const auto eigen = echt<decltype(&::access)>("access");
    return opPad("access", eigen, AT_FDCWD, pad, true, soort);
}

int faccessat(int fd, const char *pad, int soort, int vlaggen) noexcept
{
    static const auto eigen = echt<decltype(&::faccessat)>("faccessat");
    return opPadAt("faccessat", eigen, fd, pad, !(vlaggen & AT_SYMLINK_NOFOLLOW), soort, vlaggen);
}

int eaccess(const char *pad, int soort) noexcept
{
    static const auto eigen = echt<decltype(&::eaccess)>("eaccess");
    return opPad("eaccess", eigen, AT_FDCWD, pad, true, soort);
}

int euidaccess(const char *pad, int soort) noexcept
{
    static const auto eigen = echt<decltype(&::euidaccess)>("euidaccess");
    return opPad("euidaccess", eigen, AT_FDCWD, pad, true, soort);
}

ssize_t readlink(const char *pad, char *doel, size_t ruimte) noexcept
{
    static const auto eigen = echt<decltype(&::readlink)>("readlink");
    return opPad("readlink", eigen, AT_FDCWD, pad, false, doel, ruimte);
}

ssize_t readlinkat(int fd, const char *pad, char *doel, size_t ruimte) noexcept
{
    static const auto eigen = echt<decltype(&::readlinkat)>("readlinkat");
    return opPadAt("readlinkat", eigen, fd, pad, false, doel, ruimte);
}

ssize_t __readlink_chk(const char *pad, char *doel, size_t ruimte, size_t buffer)
{
    static const auto eigen = echt<ssize_t (*)(const char *, char *, size_t, size_t)>("__readlink_chk");
    return opPad("__readlink_chk", eigen, AT_FDCWD, pad, false, doel, ruimte, buffer);
}

ssize_t __readlinkat_chk(int fd, const char *pad, char *doel, size_t ruimte, size_t buffer)
{
    static const auto eigen = echt<ssize_t (*)(int, const char *, char *, size_t, size_t)>("__readlinkat_chk");
    return opPadAt("__readlinkat_chk", eigen, fd, pad, false, doel, ruimte, buffer);
}

char *realpath(const char *pad, char *uit) noexcept
{
    static const auto eigen = echt<decltype(&::realpath)>("realpath");
    return opPad("realpath", eigen, AT_FDCWD, pad, true, uit);
}

char *__realpath_chk(const char *pad, char *uit, size_t ruimte)
{
    static const auto eigen = echt<char *(*)(const char *, char *, size_t)>("__realpath_chk");
    return opPad("__realpath_chk", eigen, AT_FDCWD, pad, true, uit, ruimte);
}

int statfs(const char *pad, struct statfs *s) noexcept
{
    return metRuimte("statfs", pad, s);
}

int statfs64(const char *pad, struct statfs64 *s) noexcept
{
    return metRuimte("statfs64", pad, s);
}

int statvfs(const char *pad, struct statvfs *s) noexcept
{
    return metRuimte("statvfs", pad, s);
}

int statvfs64(const char *pad, struct statvfs64 *s) noexcept
{
    return metRuimte("statvfs64", pad, s);
}

int inotify_add_watch(int fd, const char *pad, uint32_t soort) noexcept
{
    static const auto eigen = echt<decltype(&::inotify_add_watch)>("inotify_add_watch");
    return opPad(
        "inotify_add_watch", [&](const char *p) { return eigen(fd, p, soort); }, AT_FDCWD, pad,
        !(soort & IN_DONT_FOLLOW));
}

// Changing an entry in place.

int chdir(const char *pad) noexcept
{
    return int(rechtNaarHetSysteem(SYS_chdir, pad));
}

int chmod(const char *pad, mode_t rechten) noexcept
{
    static const auto eigen = echt<decltype(&::chmod)>("chmod");
    return rechtenGezet("chmod", AT_FDCWD, pad, true, [&](const char *p) { return eigen(p, rechten); });
}

// The C library's lchmod changes the permissions by calls of its own.
int lchmod(const char *pad, mode_t rechten) noexcept
{
    static const auto eigen = echt<decltype(&::lchmod)>("lchmod");
    return rechtenGezet("lchmod", AT_FDCWD, pad, false, [&](const char *p) { return eigen(p, rechten); });
}

int fchmodat(int fd, const char *pad, mode_t rechten, int vlaggen) noexcept
{
    static const auto eigen = echt<decltype(&::fchmodat)>("fchmodat");
    return rechtenGezet("fchmodat", fd, pad, !(vlaggen & AT_SYMLINK_NOFOLLOW),
                        [&](const char *p) { return eigen(fd, p, rechten, vlaggen); });
}

int fchmod(int fd, mode_t rechten) noexcept
{
    static const auto eigen = echt<decltype(&::fchmod)>("fchmod");
    andereDaad("fchmod", fd, nullptr);
    return tenzijGeweigerd(genoemd(fd, "KORVEL_GEEN_RECHTEN"), ENOSYS, [&] { return eigen(fd, rechten); });
}

int chown(const char *pad, uid_t eigenaar, gid_t groep) noexcept
{
    static const auto eigen = echt<decltype(&::chown)>("chown");
    return opPad("chown", eigen, AT_FDCWD, pad, true, eigenaar, groep);
}

int lchown(const char *pad, uid_t eigenaar, gid_t groep) noexcept
{
    static const auto eigen = echt<decltype(&::lchown)>("lchown");
    return opPad("lchown", eigen, AT_FDCWD, pad, false, eigenaar, groep);
}

int fchownat(int fd, const char *pad, uid_t eigenaar, gid_t groep, int vlaggen) noexcept
{
    static const auto eigen = echt<decltype(&::fchownat)>("fchownat");
    return opPadAt("fchownat", eigen, fd, pad, !(vlaggen & AT_SYMLINK_NOFOLLOW), eigenaar, groep, vlaggen);
}

int truncate(const char *pad, off_t lengte) noexcept
{
    static const auto eigen = echt<decltype(&::truncate)>("truncate");
    return opPad("truncate", eigen, AT_FDCWD, pad, true, lengte);
}

int truncate64(const char *pad, off64_t lengte) noexcept
{
    static const auto eigen = echt<decltype(&::truncate64)>("truncate64");
    return opPad("truncate64", eigen, AT_FDCWD, pad, true, lengte);
}

int utime(const char *pad, const struct utimbuf *tijden) noexcept
{
    static const auto eigen = echt<decltype(&::utime)>("utime");
    return opPad("utime", eigen, AT_FDCWD, pad, true, tijden);
}

int utimes(const char *pad, const struct timeval tijden[2]) noexcept
{
    static const auto eigen = echt<decltype(&::utimes)>("utimes");
    return opPad("utimes", eigen, AT_FDCWD, pad, true, tijden);
}

int utimensat(int fd, const char *pad, const struct timespec tijden[2], int vlaggen) noexcept
{
    static const auto eigen = echt<decltype(&::utimensat)>("utimensat");
    return opPadAt("utimensat", eigen, fd, pad, !(vlaggen & AT_SYMLINK_NOFOLLOW), tijden, vlaggen);
}

int execve(const char *pad, char *const argumenten[], char *const omgeving[]) noexcept
{
    return int(rechtNaarHetSysteem(SYS_execve, pad, long(argumenten), long(omgeving)));
}

int execv(const char *pad, char *const argumenten[]) noexcept
{
    return execve(pad, argumenten, environ);
}

// Making and removing entries.

int mkdir(const char *pad, mode_t rechten) noexcept
{
    static const auto eigen = echt<decltype(&::mkdir)>("mkdir");
    return opPad("mkdir", eigen, AT_FDCWD, pad, false, rechten);
}

int mkdirat(int fd, const char *pad, mode_t rechten) noexcept
{
    static const auto eigen = echt<decltype(&::mkdirat)>("mkdirat");
    return opPadAt("mkdirat", eigen, fd, pad, false, rechten);
}

int mkfifo(const char *pad, mode_t rechten) noexcept
{
    static const auto eigen = echt<decltype(&::mkfifo)>("mkfifo");
    return opPad("mkfifo", eigen, AT_FDCWD, pad, false, rechten);
}

int mkfifoat(int fd, const char *pad, mode_t rechten) noexcept
{
    static const auto eigen = echt<decltype(&::mkfifoat)>("mkfifoat");
    return opPadAt("mkfifoat", eigen, fd, pad, false, rechten);
}

int mknod(const char *pad, mode_t rechten, dev_t apparaat) noexcept
{
    static const auto eigen = echt<decltype(&::mknod)>("mknod");
    return opPad("mknod", eigen, AT_FDCWD, pad, false, rechten, apparaat);
}

int mknodat(int fd, const char *pad, mode_t rechten, dev_t apparaat) noexcept
{
    static const auto eigen = echt<decltype(&::mknodat)>("mknodat");
    return opPadAt("mknodat", eigen, fd, pad, false, rechten, apparaat);
}

int symlink(const char *doel, const char *pad) noexcept
{
    static const auto eigen = echt<decltype(&::symlink)>("symlink");
    return opPad(
        "symlink", [&](const char *p) { return eigen(doel, p); }, AT_FDCWD, pad, false);
}

int symlinkat(const char *doel, int fd, const char *pad) noexcept
{
    static const auto eigen = echt<decltype(&::symlinkat)>("symlinkat");
    return opPad(
        "symlinkat", [&](const char *p) { return eigen(doel, fd, p); }, fd, pad, false);
}

int link(const char *van, const char *naar) noexcept
{
    static const auto eigen = echt<decltype(&::link)>("link");
    return gelinkt("link", AT_FDCWD, van, AT_FDCWD, naar, false,
                   [&](const char *a, const char *b) { return eigen(a, b); });
}

int linkat(int vanFd, const char *van, int naarFd, const char *naar, int vlaggen) noexcept
{
    static const auto eigen = echt<decltype(&::linkat)>("linkat");
    return gelinkt("linkat", vanFd, van, naarFd, naar, vlaggen & AT_SYMLINK_FOLLOW,
                   [&](const char *a, const char *b) { return eigen(vanFd, a, naarFd, b, vlaggen); });
}

int rename(const char *van, const char *naar) noexcept
{
    static const auto eigen = echt<decltype(&::rename)>("rename");
    return hernoemd("rename", AT_FDCWD, van, AT_FDCWD, naar, false,
                    [&](const char *a, const char *b) { return eigen(a, b); });
}

int renameat(int vanFd, const char *van, int naarFd, const char *naar) noexcept
{
    static const auto eigen = echt<decltype(&::renameat)>("renameat");
    return hernoemd("renameat", vanFd, van, naarFd, naar, false,
                    [&](const char *a, const char *b) { return eigen(vanFd, a, naarFd, b); });
}

int renameat2(int vanFd, const char *van, int naarFd, const char *naar, unsigned int vlaggen) noexcept
{
    static const auto eigen = echt<decltype(&::renameat2)>("renameat2");
    return hernoemd("renameat2", vanFd, van, naarFd, naar, vlaggen & RENAME_EXCHANGE, [&](const char *a, const char *b) {
        const bool geweigerd = (vlaggen & RENAME_NOREPLACE) && (ingangGenoemd(vanFd, a, "KORVEL_GEEN_NIETVERVANGEN") ||
                                                                ingangGenoemd(naarFd, b, "KORVEL_GEEN_NIETVERVANGEN"));
        return tenzijGeweigerd(geweigerd, EINVAL, [&] { return eigen(vanFd, a, naarFd, b, vlaggen); });
    });
}

int unlink(const char *pad) noexcept
{
    static const auto eigen = echt<decltype(&::unlink)>("unlink");
    return verwijderd("unlink", AT_FDCWD, pad, [&](const char *p) { return eigen(p); });
}

int unlinkat(int fd, const char *pad, int vlaggen) noexcept
{
    static const auto eigen = echt<decltype(&::unlinkat)>("unlinkat");
    return verwijderd("unlinkat", fd, pad, [&](const char *p) { return eigen(fd, p, vlaggen); });
}

int rmdir(const char *pad) noexcept
{
    static const auto eigen = echt<decltype(&::rmdir)>("rmdir");
    return verwijderd("rmdir", AT_FDCWD, pad, [&](const char *p) { return eigen(p); });
}

// The C library's remove unlinks or removes a folder by calls of its own.
int remove(const char *pad) noexcept
{
    static const auto eigen = echt<decltype(&::remove)>("remove");
    return verwijderd("remove", AT_FDCWD, pad, [&](const char *p) { return eigen(p); });
}

// Making data durable.

int fsync(int fd)
{
    static const auto eigen = echt<decltype(&::fsync)>("fsync");
    struct stat staat;
    if (genoemd(fd, "KORVEL_WEIGER_VASTLEGGEN") && syscall(SYS_newfstatat, fd, "", &staat, AT_EMPTY_PATH) == 0 &&
        S_ISDIR(staat.st_mode)) {
        errno = EIO;
        return int(gelogdFd("fsync", -1, fd));
    }
    return int(gelogdFd("fsync", eigen(fd), fd));
}

int fdatasync(int fd)
{
    static const auto eigen = echt<decltype(&::fdatasync)>("fdatasync");
    return int(gelogdFd("fdatasync", eigen(fd), fd));
}

int syncfs(int fd) noexcept
{
    static const auto eigen = echt<decltype(&::syncfs)>("syncfs");
    return int(gelogdFd("syncfs", eigen(fd), fd));
}

// A sync cannot fail: its line says 0.
void sync() noexcept
{
    static const auto eigen = echt<decltype(&::sync)>("sync");
    eigen();
    const int fout = errno;
    logRegel("sync", nullptr, nullptr, nullptr, 0, 0);
    errno = fout;
}

int sync_file_range(int fd, off64_t van, off64_t aantal, unsigned int vlaggen)
{
    static const auto eigen = echt<decltype(&::sync_file_range)>("sync_file_range");
    return int(gelogdFd("sync_file_range", eigen(fd, van, aantal, vlaggen), fd));
}

// Only a synchronous msync makes data durable; its line names the mapped
// file.
int msync(void *adres, size_t lengte, int vlaggen)
{
    static const auto eigen = echt<decltype(&::msync)>("msync");
    const int uitkomst = eigen(adres, lengte, vlaggen);
    if (vlaggen & MS_SYNC) {
        const int fout = errno;
        if (const char *log = std::getenv("KORVEL_SYSTEEMLOG"); log && *log) {
            Pad pad;
            logRegel("msync", nullptr, gemapt(adres, pad) ? pad.tekst : "?", nullptr, uitkomst, fout);
        }
        errno = fout;
    }
    return uitkomst;
}

// Refusing.

int pthread_create(pthread_t *draad, const pthread_attr_t *soort, void *(*werk)(void *), void *argument)
{
    using Functie = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    static const Functie eigen = echt<Functie>("pthread_create");
    if (aan("KORVEL_WEIGER_TAKEN"))
        return EAGAIN;
    return eigen(draad, soort, werk, argument);
}

ssize_t write(int fd, const void *bytes, size_t aantal)
{
    using Functie = ssize_t (*)(int, const void *, size_t);
    static const Functie eigen = echt<Functie>("write");
    if (schrijvenGeweigerd(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return tenzijGeweigerd(terugGeschreven(fd, -1), EPERM, [&] { return eigen(fd, bytes, aantal); });
}

ssize_t pwrite(int fd, const void *bytes, size_t aantal, off_t plek)
{
    static const auto eigen = echt<decltype(&::pwrite)>("pwrite");
    return tenzijGeweigerd(terugGeschreven(fd, plek), EPERM, [&] { return eigen(fd, bytes, aantal, plek); });
}

ssize_t pwrite64(int fd, const void *bytes, size_t aantal, off64_t plek)
{
    static const auto eigen = echt<decltype(&::pwrite64)>("pwrite64");
    return tenzijGeweigerd(terugGeschreven(fd, plek), EPERM, [&] { return eigen(fd, bytes, aantal, plek); });
}

ssize_t writev(int fd, const struct iovec *delen, int aantal)
{
    static const auto eigen = echt<decltype(&::writev)>("writev");
    return tenzijGeweigerd(terugGeschreven(fd, -1), EPERM, [&] { return eigen(fd, delen, aantal); });
}

ssize_t pwritev(int fd, const struct iovec *delen, int aantal, off_t plek)
{
    static const auto eigen = echt<decltype(&::pwritev)>("pwritev");
    return tenzijGeweigerd(terugGeschreven(fd, plek), EPERM, [&] { return eigen(fd, delen, aantal, plek); });
}

ssize_t pwritev64(int fd, const struct iovec *delen, int aantal, off64_t plek)
{
    static const auto eigen = echt<decltype(&::pwritev64)>("pwritev64");
    return tenzijGeweigerd(terugGeschreven(fd, plek), EPERM, [&] { return eigen(fd, delen, aantal, plek); });
}

int ftruncate(int fd, off_t lengte) noexcept
{
    static const auto eigen = echt<decltype(&::ftruncate)>("ftruncate");
    return tenzijGeweigerd(langerGemaakt(fd, lengte), EPERM, [&] { return eigen(fd, lengte); });
}

int ftruncate64(int fd, off64_t lengte) noexcept
{
    static const auto eigen = echt<decltype(&::ftruncate64)>("ftruncate64");
    return tenzijGeweigerd(langerGemaakt(fd, lengte), EPERM, [&] { return eigen(fd, lengte); });
}

} // extern "C"
