/*
 * Works on files and folders by a single name inside a folder that is held, instead of by whole
 * paths. On Unix the folder is held as a descriptor and the system resolves names from there; on
 * Windows it is held as a path. The static open gives the first folder, map and volg go down from
 * it, and each folder keeps in m_zelf the look taken when it was opened, with which later looks
 * are compared. New files come back as a Descriptor; on Unix their contents are put on the disk by
 * its maakVast and their names by that of the folder.
 */
#include "base/vastemap.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef Q_OS_WIN
#include "base/paths.h"

#include <QFile>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#if defined(Q_OS_LINUX)
#include <sys/sysmacros.h>
#endif

namespace fs = std::filesystem;

namespace {

// The generic category holds errno values, so a caller can compare the result with std::errc on
// every system, as getoond does with file_exists.
std::error_code systeemfout(int code)
{
    return std::error_code(code, std::generic_category());
}

} // namespace

// Takes over the descriptor and leaves -1 behind, so that one object closes it. The one held
// before is closed first, and an error of that close is dropped; call sluit beforehand where it
// matters.
Descriptor &Descriptor::operator=(Descriptor &&ander) noexcept
{
    if (this != &ander) {
        sluit();
        m_fd = ander.m_fd;
        ander.m_fd = -1;
    }
    return *this;
}

#ifndef Q_OS_WIN

// Gives what one read gives: possibly fewer than n bytes, 0 at the end, negative on an error with
// the reason in errno. Only a read broken off by a signal is done again.
qint64 Descriptor::lees(char *data, qint64 n) const
{
    for (;;) {
        const ssize_t gelezen = ::read(m_fd, data, size_t(n));
        if (gelezen >= 0 || errno != EINTR)
            return qint64(gelezen);
    }
}

// Writes all n bytes or gives an error, after which part may have been written. A write may take
// less than asked: of 10 bytes the first may take 6, and the loop goes on with the 4 left.
std::error_code Descriptor::schrijf(const char *data, qint64 n) const
{
    while (n > 0) {
        const ssize_t geschreven = ::write(m_fd, data, size_t(n));
        if (geschreven < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno and would keep the loop going for ever, so it counts as
        // a full disk.
        if (geschreven <= 0)
            return systeemfout(geschreven < 0 ? errno : ENOSPC);
        data += geschreven;
        n -= qint64(geschreven);
    }
    return {};
}

std::error_code Descriptor::maakVast() const
{
    return ::fsync(m_fd) == 0 ? std::error_code() : systeemfout(errno);
}

// Cuts the file to no bytes but does not move the position: a write from further on would leave a
// gap of zeros before it.
std::error_code Descriptor::maakLeeg() const
{
    return ::ftruncate(m_fd, 0) == 0 ? std::error_code() : systeemfout(errno);
}

// Closing can bring out an error of an earlier write, so whoever wrote the file should look at the
// result. A second call does nothing and gives no error.
std::error_code Descriptor::sluit()
{
    std::error_code fout;
    // A close broken off by a signal is not repeated or reported: on Linux the number is free by
    // then and may already belong to another file.
    if (m_fd >= 0 && ::close(m_fd) != 0 && errno != EINTR)
        fout = systeemfout(errno);
    // Given up whatever close answered, so the number is not closed twice.
    m_fd = -1;
    return fout;
}

// What a held folder owns on Unix. The folder has it through a unique_ptr, so moving a VasteMap
// hands the descriptor over and it is closed once, with the last holder.
struct VasteMap::Greep
{
    int fd = -1;
    // Opened for its path only (a folder its owner may not read): what
    // needs to read it, or its permissions changed, goes through a path that
    // names the descriptor.
    bool alleenPad = false;
    // The path it was reached by, in letters, for a library that opens by
    // path (pad).
    fs::path letters;
    ~Greep()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {

#ifdef O_PATH
// O_PATH asks no read permission on the folder itself. Where the system lacks it, the second try
// in openMap is an ordinary open for reading again and fails in the same way.
constexpr int kAlleenPad = O_PATH;
#else
constexpr int kAlleenPad = O_RDONLY;
#endif

Kijk::Soort soortVan(mode_t modus)
{
    // Only the bits for the type count here: mode 0100644 is a Bestand, 0040755 a Map. Pipes,
    // sockets and devices all become Anders.
    switch (modus & S_IFMT) {
    case S_IFREG:
        return Kijk::Soort::Bestand;
    case S_IFDIR:
        return Kijk::Soort::Map;
    case S_IFLNK:
        return Kijk::Soort::Koppeling;
    default:
        return Kijk::Soort::Anders;
    }
}

// The path that names the descriptor itself, for a call that takes a path.
std::string procPad(int fd)
{
    // Descriptor 7 gives /proc/self/fd/7, which leads to the very folder held, also after it was
    // renamed.
    return "/proc/self/fd/" + std::to_string(fd);
}

#if defined(Q_OS_LINUX)
// The mount the descriptor lies in, from what the system tells of the
// descriptor where a look gives none (a kernel before 5.8); none where that
// cannot be read either.
bool koppelingUitFdinfo(int fd, quint64 &koppeling)
{
    // The system writes this as lines of text, one of which reads mnt_id, a colon, white space and
    // the number.
    const std::string pad = "/proc/self/fdinfo/" + std::to_string(fd);
    const int info = ::open(pad.c_str(), O_RDONLY | O_CLOEXEC);
    if (info < 0)
        return false;
    char tekst[4096];
    ssize_t gelezen = 0;
    // Reads until the end or until the buffer is full, with one byte kept for the closing zero. A
    // read broken off by a signal adds 0 and is tried again; another error ends the loop with what
    // has come in.
    for (ssize_t n;
         gelezen < ssize_t(sizeof tekst - 1) &&
         ((n = ::read(info, tekst + gelezen, sizeof tekst - 1 - size_t(gelezen))) > 0 || (n < 0 && errno == EINTR));)
        gelezen += n > 0 ? n : 0;
    ::close(info);
    tekst[gelezen] = '\0';
    // Tries the pattern at the start of each line; the space in it also matches a tab. At a line
    // that does not match it goes on after the next line end, and without one the search stops.
    for (const char *regel = tekst; regel && *regel;) {
        unsigned long long waarde = 0;
        if (std::sscanf(regel, "mnt_id: %llu", &waarde) == 1) {
            koppeling = waarde;
            return true;
        }
        regel = std::strchr(regel, '\n');
        if (regel)
            ++regel;
    }
    return false;
}

Kijk kijkAt(int map, const char *naam, int vlaggen)
{
    Kijk k;
    struct statx sx;
    // naam is looked up from the descriptor map, or is empty with AT_EMPTY_PATH for a look at the
    // descriptor itself. AT_NO_AUTOMOUNT keeps a mere look from mounting something.
    if (::statx(map, naam, vlaggen | AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_MODE | STATX_UID | STATX_GID | STATX_SIZE | STATX_INO | STATX_MTIME | STATX_MNT_ID,
                &sx) != 0) {
        // Of a look that fails only the error is filled in.
        k.fout = systeemfout(errno);
        return k;
    }
    k.soort = soortVan(sx.stx_mode);
    // Mode 0100644 leaves 0644; the mask keeps the setuid, setgid and sticky bits as well.
    k.rechten = fs::perms(sx.stx_mode & 07777);
    k.grootte = qint64(sx.stx_size);
    k.gewijzigd = qint64(sx.stx_mtime.tv_sec);
    k.eigenaar = sx.stx_uid;
    k.groep = sx.stx_gid;
    // Joined into one number, the form in which stat gives a device.
    k.schijf = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    k.nummer = sx.stx_ino;
    // The system tells in stx_mask what it really filled in. Without this bit the mount number
    // means nothing, so it becomes 0 and mountBekend stays false.
    k.mountBekend = sx.stx_mask & STATX_MNT_ID;
    k.koppeling = k.mountBekend ? sx.stx_mnt_id : 0;
    // The first mask tells whether the system knows this attribute at all, the second whether it
    // holds here; both are needed for a yes.
    k.mountWortel = (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    return k;
}
#else
Kijk kijkAt(int map, const char *naam, int vlaggen)
{
    Kijk k;
    struct stat st;
    if (::fstatat(map, naam, &st, vlaggen) != 0) {
        k.fout = systeemfout(errno);
        return k;
    }
    k.soort = soortVan(st.st_mode);
    k.rechten = fs::perms(st.st_mode & 07777);
    k.grootte = qint64(st.st_size);
    k.gewijzigd = qint64(st.st_mtime);
    k.eigenaar = st.st_uid;
    k.groep = st.st_gid;
    k.schijf = quint64(st.st_dev);
    k.nummer = quint64(st.st_ino);
    return k;
}
#endif

// The look at the descriptor itself, with its mount where the system tells
// it another way.
Kijk kijkFd(int fd)
{
#if defined(Q_OS_LINUX)
    // The empty name with AT_EMPTY_PATH means the descriptor itself, so no name is looked up and a
    // rename meanwhile makes no difference.
    Kijk k = kijkAt(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW);
    // The second way costs opening and reading a file, so it is taken only after a look that
    // succeeded without giving the mount.
    if (k.soort != Kijk::Soort::Geen && !k.mountBekend)
        k.mountBekend = koppelingUitFdinfo(fd, k.koppeling);
    return k;
#else
    return kijkAt(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW);
#endif
}

// A folder opened, for reading where it may be read, else for its path.
std::pair<int, bool> openMap(int boven, const char *naam, int vlaggen)
{
    // A folder of mode 0300, which its owner may enter but not read, answers EACCES here and is
    // then opened for its path only. Other errors go straight back. The second value tells which
    // way it went, and on failure errno is still there for the caller to read.
    int fd = ::openat(boven, naam, O_RDONLY | O_DIRECTORY | O_CLOEXEC | vlaggen);
    if (fd >= 0 || errno != EACCES)
        return {fd, false};
    fd = ::openat(boven, naam, kAlleenPad | O_DIRECTORY | O_CLOEXEC | vlaggen);
    return {fd, true};
}

} // namespace

Kijk Descriptor::kijk() const
{
    return kijkFd(m_fd);
}

VasteMap::VasteMap() = default;
VasteMap::~VasteMap() = default;
VasteMap::VasteMap(VasteMap &&ander) noexcept = default;
VasteMap &VasteMap::operator=(VasteMap &&ander) noexcept = default;

VasteMap::VasteMap(std::unique_ptr<Greep> greep) : m_greep(std::move(greep))
{
    // Looked at through the descriptor, so m_zelf describes the folder really held. It is not
    // renewed later; kijkOpnieuw gives a fresh look beside it.
    m_zelf = kijkFd(m_greep->fd);
}

namespace {

// The folder naam opened in the folder boven (a descriptor, or AT_FDCWD)
// and held, where it is one.
template <typename Maak>
VasteMap houdVast(int boven, const char *naam, int vlaggen, std::error_code &fout, Maak maak)
{
    const auto [fd, alleenPad] = openMap(boven, naam, vlaggen);
    if (fd < 0) {
        // ELOOP comes from a link that may not be followed, or from links that run in a circle. In
        // both cases no folder is reached, and the caller gets the one answer for that.
        fout = systeemfout(errno == ELOOP ? ENOTDIR : errno);
        return {};
    }
    // From here on the object owns the descriptor, so the return below closes it too.
    VasteMap map = maak(fd, alleenPad);
    // Checks what was opened and not the name again, which could stand for something else by now.
    if (map.zelf().soort != Kijk::Soort::Map) {
        fout = map.zelf().fout ? map.zelf().fout : systeemfout(ENOTDIR);
        return {};
    }
    return map;
}

} // namespace

// Takes over fd: the caller must not close it any more.
VasteMap VasteMap::maak(int fd, bool alleenPad)
{
    auto greep = std::make_unique<Greep>();
    greep->fd = fd;
    greep->alleenPad = alleenPad;
    return VasteMap(std::move(greep));
}

VasteMap VasteMap::open(const fs::path &pad, std::error_code &fout)
{
    fout.clear();
    // Without O_NOFOLLOW: a path that ends in a link to a folder opens that folder.
    VasteMap map = houdVast(AT_FDCWD, pad.c_str(), 0, fout, &VasteMap::maak);
    // Made absolute at once, so that a later change of the working directory does not make the
    // letters point elsewhere. pad needs them; the other calls go by the descriptor.
    if (map.isOpen())
        map.m_greep->letters = fs::absolute(pad);
    return map;
}

bool VasteMap::isOpen() const
{
    // An object made empty, or one whose contents were moved away, has no greep.
    return m_greep && m_greep->fd >= 0;
}

Kijk VasteMap::kijkOpnieuw() const
{
    return isOpen() ? kijkFd(m_greep->fd) : Kijk{};
}

// Looks at one name in the folder; volg decides whether a link is looked at itself or through to
// its target. With metKoppeling more is done to learn the mount, where the plain look does not
// give it.
Kijk VasteMap::kijk(const QByteArray &naam, bool volg, bool metKoppeling) const
{
    if (!isOpen())
        return Kijk{Kijk::Soort::Geen, systeemfout(EBADF)};
    Kijk k = kijkAt(m_greep->fd, naam.constData(), volg ? 0 : AT_SYMLINK_NOFOLLOW);
#if defined(Q_OS_LINUX)
    if (metKoppeling && k.soort != Kijk::Soort::Geen && !k.mountBekend) {
        // Opened for its path only, so that no read permission is needed and a pipe or a device is
        // not set going.
        const int fd = ::openat(m_greep->fd, naam.constData(), kAlleenPad | O_CLOEXEC | (volg ? 0 : O_NOFOLLOW));
        if (fd >= 0) {
            const Kijk eigen = kijkFd(fd);
            ::close(fd);
            // Between the look and the open the name may have come to stand for something else;
            // the mount is taken over only when both saw the same thing.
            if (eigen.isZelfde(k)) {
                k.mountBekend = eigen.mountBekend;
                k.koppeling = eigen.koppeling;
            }
        }
    }
#else
    Q_UNUSED(metKoppeling)
#endif
    return k;
}

VasteMap VasteMap::map(const QByteArray &naam, std::error_code &fout) const
{
    VasteMap map = volgOfNiet(naam, false, fout);
    // A folder under which another disk or mount begins is refused with EXDEV, so going down with
    // map stays within one mount. The error is tested first, since a folder that did not open has
    // no look to compare.
    if (!fout && map.m_zelf.andereKoppeling(m_zelf)) {
        fout = systeemfout(EXDEV);
        return {};
    }
    return map;
}

VasteMap VasteMap::volg(const QByteArray &naam, std::error_code &fout) const
{
    // Unlike map this follows a link and does not compare mounts, so the folder it gives may lie
    // anywhere.
    return volgOfNiet(naam, true, fout);
}

VasteMap VasteMap::volgOfNiet(const QByteArray &naam, bool volg, std::error_code &fout) const
{
    fout.clear();
    if (!isOpen()) {
        fout = systeemfout(EBADF);
        return {};
    }
    // One name at a time: with a/b or .. the open would pass through or out of this folder without
    // the checks made for each step.
    if (naam.isEmpty() || naam == "." || naam == ".." || naam.contains('/')) {
        fout = systeemfout(EINVAL);
        return {};
    }
    VasteMap map = houdVast(m_greep->fd, naam.constData(), volg ? 0 : O_NOFOLLOW, fout, &VasteMap::maak);
    // Only a folder whose own letters are known can give them to the one below it.
    if (map.isOpen() && !m_greep->letters.empty())
        map.m_greep->letters = m_greep->letters / naam.toStdString();
    return map;
}

std::vector<QByteArray> VasteMap::namen(std::error_code &fout) const
{
    fout.clear();
    std::vector<QByteArray> uit;
    if (!isOpen()) {
        fout = systeemfout(EBADF);
        return uit;
    }
    // Opened anew instead of using the held descriptor: closedir closes what fdopendir was given,
    // and a copy would share its reading position, so that a second listing would start at the
    // end. A folder held for its path only that may not be read gives its error here.
    const int fd = ::openat(m_greep->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *lijst = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!lijst) {
        // The error is kept before the close below, which may change errno.
        fout = systeemfout(errno);
        if (fd >= 0)
            ::close(fd);
        return uit;
    }
    for (;;) {
        // readdir gives null both at the end and on an error. Only errno tells them apart, and it
        // is not cleared by the call itself.
        errno = 0;
        const dirent *ingang = ::readdir(lijst);
        if (!ingang) {
            // The names read so far are still returned, so a caller must look at fout before
            // taking the list for complete.
            if (errno != 0)
                fout = systeemfout(errno);
            break;
        }
        const char *naam = ingang->d_name;
        // The folder itself and the one above it are left out, so that a caller who goes down
        // through the names does not run in circles.
        if (std::strcmp(naam, ".") != 0 && std::strcmp(naam, "..") != 0)
            uit.emplace_back(naam);
    }
    ::closedir(lijst);
    return uit;
}

// The system takes the creation mask off rechten: 0777 under a mask of 022 makes 0755. A name that
// stands already gives an error, also when it is a folder.
bool VasteMap::maakMap(const QByteArray &naam, unsigned rechten, std::error_code &fout) const
{
    fout.clear();
    if (!isOpen() || ::mkdirat(m_greep->fd, naam.constData(), mode_t(rechten & 07777)) != 0)
        fout = systeemfout(isOpen() ? errno : EBADF);
    return !fout;
}

Descriptor VasteMap::maakBestand(const QByteArray &naam, std::error_code &fout) const
{
    fout.clear();
    if (!isOpen()) {
        fout = systeemfout(EBADF);
        return {};
    }
    // O_EXCL makes the call fail on any name that stands, a link included, so an existing file is
    // not opened or emptied. Mode 0600 leaves the new file to its owner alone.
    Descriptor fd(::openat(m_greep->fd, naam.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd)
        fout = systeemfout(errno);
    return fd;
}

// Opens for reading only what is an ordinary file; a folder, pipe or device gives the error of
// GeenGewoonBestand. With volg a link to an ordinary file will do as well.
Descriptor VasteMap::openBestand(const QByteArray &naam, std::error_code &fout, bool volg) const
{
    fout.clear();
    if (!isOpen()) {
        fout = systeemfout(EBADF);
        return {};
    }
    // Without O_NONBLOCK opening a pipe would wait until somebody writes to it, before the check
    // below could refuse it. O_NOCTTY keeps a terminal from becoming that of the program.
    Descriptor fd(::openat(m_greep->fd, naam.constData(),
                           O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (volg ? 0 : O_NOFOLLOW)));
    if (!fd) {
        fout = errno == ELOOP ? GeenGewoonBestand() : systeemfout(errno);
        return {};
    }
    struct stat st;
    // Asked of the descriptor and not of the name, so that what was checked is also what will be
    // read.
    if (::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode)) {
        fout = GeenGewoonBestand();
        return {};
    }
    return fd;
}

// The target is stored as it is given: it is not looked up and need not exist. A name that stands
// already gives an error.
bool VasteMap::maakKoppeling(const QByteArray &naam, const QByteArray &doel, std::error_code &fout) const
{
    fout.clear();
    if (!isOpen() || ::symlinkat(doel.constData(), m_greep->fd, naam.constData()) != 0)
        fout = systeemfout(isOpen() ? errno : EBADF);
    return !fout;
}

QByteArray VasteMap::leesKoppeling(const QByteArray &naam, std::error_code &fout) const
{
    fout.clear();
    if (!isOpen()) {
        fout = systeemfout(EBADF);
        return {};
    }
    QByteArray doel(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlinkat(m_greep->fd, naam.constData(), doel.data(), size_t(doel.size()));
        if (n < 0) {
            fout = systeemfout(errno);
            return {};
        }
        // readlinkat cuts a long target off without a sign, so a result that fills the buffer may
        // be incomplete. At 256 bytes in a buffer of 256 the loop doubles it to 512 and reads
        // again; only with room left over is the target known to be whole.
        if (n < doel.size()) {
            doel.truncate(qsizetype(n));
            return doel;
        }
        doel.resize(doel.size() * 2);
    }
}

// Gives the same file a second name. Both folders must be on one file system, a name that stands
// is not replaced, and without flags a symbolic link gets the second name itself, not what it
// points to.
bool VasteMap::link(const QByteArray &naam, const VasteMap &naar, const QByteArray &nieuw, std::error_code &fout) const
{
    fout.clear();
    if (!isOpen() || !naar.isOpen() ||
        ::linkat(m_greep->fd, naam.constData(), naar.m_greep->fd, nieuw.constData(), 0) != 0)
        fout = systeemfout(isOpen() && naar.isOpen() ? errno : EBADF);
    return !fout;
}

bool VasteMap::zetRechten(unsigned rechten, std::error_code &fout) const
{
    fout.clear();
    if (!isOpen()) {
        fout = systeemfout(EBADF);
        return false;
    }
    const mode_t modus = mode_t(rechten & 07777);
    // fchmod refuses a descriptor opened for its path only, so there the change goes through the
    // path that names the descriptor. Both reach the folder held, whatever its name is by now.
    const int gelukt = m_greep->alleenPad ? ::chmod(procPad(m_greep->fd).c_str(), modus) : ::fchmod(m_greep->fd, modus);
    if (gelukt != 0)
        fout = systeemfout(errno);
    return !fout;
}

bool VasteMap::zetGroep(quint32 groep, std::error_code &fout) const
{
    fout.clear();
    // An owner of -1 leaves the owner as it is. The empty name with AT_EMPTY_PATH means the held
    // folder itself, which also works for one opened for its path only.
    if (!isOpen() || ::fchownat(m_greep->fd, "", uid_t(-1), gid_t(groep), AT_EMPTY_PATH) != 0)
        fout = systeemfout(isOpen() ? errno : EBADF);
    return !fout;
}

bool VasteMap::verwijder(const QByteArray &naam, bool map, std::error_code &fout) const
{
    fout.clear();
    // The caller must say what he removes: with map only an empty folder goes, without it only
    // something that is not a folder. A link is removed itself and its target stays.
    if (!isOpen() || ::unlinkat(m_greep->fd, naam.constData(), map ? AT_REMOVEDIR : 0) != 0)
        fout = systeemfout(isOpen() ? errno : EBADF);
    return !fout;
}

// Renames or moves without replacing what stands under the new name; that gives EEXIST. Use
// vervang where replacing is the intention.
bool VasteMap::hernoem(const QByteArray &naam, const VasteMap &naar, const QByteArray &nieuw, std::error_code &fout) const
{
    fout.clear();
    if (!isOpen() || !naar.isOpen()) {
        fout = systeemfout(EBADF);
        return false;
    }
#if defined(Q_OS_LINUX)
    // Here the system does the check and the rename in one step, so no name can appear in between.
    if (::renameat2(m_greep->fd, naam.constData(), naar.m_greep->fd, nieuw.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // A disk that cannot refuse a name that stands (some network and FUSE
    // disks) is asked first.
    if (errno != EINVAL && errno != ENOSYS) {
        fout = systeemfout(errno);
        return false;
    }
#endif
    struct stat st;
    // The link itself is looked at, so a link to nothing also counts as a name that stands.
    if (::fstatat(naar.m_greep->fd, nieuw.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        fout = systeemfout(EEXIST);
        return false;
    }
    if (::renameat(m_greep->fd, naam.constData(), naar.m_greep->fd, nieuw.constData()) != 0)
        fout = systeemfout(errno);
    return !fout;
}

// Puts the entry under the new name and replaces a file there in one step: who opens that name
// finds the old file or the new one, not a half one. Both folders must be on one file system.
bool VasteMap::vervang(const QByteArray &naam, const VasteMap &naar, const QByteArray &nieuw, std::error_code &fout) const
{
    fout.clear();
    if (!isOpen() || !naar.isOpen() || ::renameat(m_greep->fd, naam.constData(), naar.m_greep->fd, nieuw.constData()) != 0)
        fout = systeemfout(isOpen() && naar.isOpen() ? errno : EBADF);
    return !fout;
}

// Puts the names in the folder on the disk, which is needed after making, renaming or removing an
// entry. The contents of a file need the maakVast of its own Descriptor.
bool VasteMap::maakVast(std::error_code &fout) const
{
    fout.clear();
    if (!isOpen()) {
        fout = systeemfout(EBADF);
        return false;
    }
    // A descriptor for a path only cannot be synchronized, so the folder is opened for reading
    // after all, which fails where that is not allowed. Otherwise a copy is used, so that closing
    // it leaves the held descriptor open.
    Descriptor fd(m_greep->alleenPad ? ::openat(m_greep->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                     : ::dup(m_greep->fd));
    // A disk that has no synchronization for a folder answers EINVAL or
    // EROFS: there the names stay as the system has them.
    if (!fd || (::fsync(fd.fd()) != 0 && errno != EINVAL && errno != EROFS))
        fout = systeemfout(errno);
    return !fout;
}

// Writes out the whole file system the folder lies on, the work of other programs included, so it
// can take long. Outside Linux all disks are written, by a call that gives no result to pass on.
bool VasteMap::schijfVast(std::error_code &fout) const
{
    fout.clear();
    if (!isOpen()) {
        fout = systeemfout(EBADF);
        return false;
    }
#if defined(Q_OS_LINUX)
    Descriptor fd(m_greep->alleenPad ? ::openat(m_greep->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                     : ::dup(m_greep->fd));
    if (!fd || ::syncfs(fd.fd()) != 0)
        fout = systeemfout(errno);
#else
    ::sync();
#endif
    return !fout;
}

// Gives a path for a library that cannot work with a descriptor: the folder's own for an empty
// name, else that of the entry in it. An empty path means there is none to give, and the caller
// must test for that.
fs::path VasteMap::pad(const QByteArray &naam) const
{
    if (!isOpen() || m_greep->letters.empty())
        return {};
    // Only while the letters reach the folder held. Nobody but the user and
    // root may rename on the way to the folders the program holds (the
    // backup and the restore refuse to work elsewhere), so what the path
    // reaches now it reaches while the library opens it.
    if (const Kijk nu = kijkAt(AT_FDCWD, m_greep->letters.c_str(), 0);
        nu.soort != Kijk::Soort::Map || !nu.isZelfde(m_zelf))
        return {};
    return naam.isEmpty() ? m_greep->letters : m_greep->letters / naam.toStdString();
}

Kijk KijkOpPad(const fs::path &pad)
{
    // Links are followed, so this tells about what the path leads to.
    return kijkAt(AT_FDCWD, pad.c_str(), 0);
}

quint32 EigenGebruiker()
{
    // The effective user, since that is the one the system makes new files for.
    return quint32(::geteuid());
}

bool IsEigen(const Kijk &kijk)
{
    return kijk.soort != Kijk::Soort::Geen && kijk.eigenaar == EigenGebruiker();
}

unsigned Aanmaakmasker()
{
#if defined(Q_OS_LINUX)
    // The system call umask can only tell the mask by setting another, for all threads at once;
    // reading it here changes nothing.
    Descriptor fd(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    char tekst[8192];
    qint64 gelezen = 0;
    for (qint64 n; fd && gelezen < qint64(sizeof tekst - 1) &&
                   (n = fd.lees(tekst + gelezen, qint64(sizeof tekst - 1) - gelezen)) > 0;)
        gelezen += n;
    tekst[gelezen] = '\0';
    for (const char *regel = tekst; regel && *regel;) {
        unsigned masker = 0;
        // The mask is written in octal: the line with 0022 gives 022, which takes writing from
        // group and others.
        if (std::sscanf(regel, "Umask: %o", &masker) == 1)
            return masker & 0777;
        regel = std::strchr(regel, '\n');
        if (regel)
            ++regel;
    }
#endif
    // Reached where the mask cannot be read. This strict one leaves group and others nothing.
    return 077;
}

#else // Q_OS_WIN

qint64 Descriptor::lees(char *data, qint64 n) const
{
    // The count of this call is an unsigned int and its result an int, so at most 1 GiB is asked
    // at once. As on Unix, fewer bytes than n is not yet the end; 0 is.
    return ::_read(m_fd, data, unsigned(std::min<qint64>(n, 1 << 30)));
}

std::error_code Descriptor::schrijf(const char *data, qint64 n) const
{
    while (n > 0) {
        // In portions of at most 1 GiB: 2.5 GiB takes at least three rounds.
        const int geschreven = ::_write(m_fd, data, unsigned(std::min<qint64>(n, 1 << 30)));
        if (geschreven <= 0)
            return systeemfout(geschreven < 0 ? errno : ENOSPC);
        data += geschreven;
        n -= geschreven;
    }
    return {};
}

std::error_code Descriptor::maakVast() const
{
    return ::_commit(m_fd) == 0 ? std::error_code() : systeemfout(errno);
}

std::error_code Descriptor::maakLeeg() const
{
    // This call gives its error as the result, so errno is not consulted.
    const errno_t fout = ::_chsize_s(m_fd, 0);
    return fout == 0 ? std::error_code() : systeemfout(fout);
}

namespace {

// The seconds since 1970 of a time of the system (100 ns since 1601).
qint64 secondenVan(const FILETIME &tijd)
{
    // Whole seconds come first, then the 11644473600 seconds between 1601 and 1970 go off:
    // 116444736000000000 units give exactly 0. The result is signed, so a time before 1970 comes
    // out negative.
    return qint64(((quint64(tijd.dwHighDateTime) << 32) | tijd.dwLowDateTime) / 10000000ULL) - 11644473600LL;
}

} // namespace

Kijk Descriptor::kijk() const
{
    Kijk k;
    BY_HANDLE_FILE_INFORMATION info;
    // The handle still belongs to the descriptor and must not be closed here.
    if (!::GetFileInformationByHandle(HANDLE(::_get_osfhandle(m_fd)), &info)) {
        k.fout = std::error_code(int(::GetLastError()), std::system_category());
        return k;
    }
    // Rights and owner are not filled in here, unlike on Unix.
    k.soort = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kijk::Soort::Map : Kijk::Soort::Bestand;
    k.schijf = info.dwVolumeSerialNumber;
    k.nummer = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    k.grootte = qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    k.gewijzigd = secondenVan(info.ftLastWriteTime);
    return k;
}

std::error_code Descriptor::sluit()
{
    std::error_code fout;
    if (m_fd >= 0 && ::_close(m_fd) != 0)
        fout = systeemfout(errno);
    m_fd = -1;
    return fout;
}

// Windows opens no file relative to a folder's handle through its own calls:
// the folder is held by its path, every act checks what stands under the
// name the moment before, and a reparse point (a link, a junction) is never
// followed but through volg. Names come and go as the rest of the program
// spells them (QFile::encodeName), never as UTF-8.
struct VasteMap::Greep
{
    fs::path pad;
};

namespace {

Kijk kijkPad(const fs::path &pad, bool volg)
{
    Kijk k;
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened at all. The other flag opens a
    // link itself instead of its target.
    const DWORD vlaggen = FILE_FLAG_BACKUP_SEMANTICS | (volg ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    // Asks for the attributes only and shares everything, so a look does not stand in the way of
    // other programs and also succeeds on a file in use.
    HANDLE h = ::CreateFileW(pad.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, vlaggen, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        // Both codes for a missing entry become ENOENT, so a caller can test for it as on Unix;
        // other codes keep their own number in the category of the system.
        k.fout = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND
                     ? systeemfout(ENOENT)
                     : std::error_code(int(code), std::system_category());
        return k;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool gelukt = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    if (!gelukt) {
        k.fout = std::error_code(int(::GetLastError()), std::system_category());
        return k;
    }
    // The link is tested first, since a junction carries the attribute of a folder as well and
    // would otherwise pass for a Map.
    k.soort = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && !volg ? Kijk::Soort::Koppeling
              : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)            ? Kijk::Soort::Map
                                                                              : Kijk::Soort::Bestand;
    // Only the read-only attribute is looked at, so there are two outcomes: 0555 with it and 0777
    // without.
    k.rechten = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? fs::perms(0555) : fs::perms(0777);
    k.grootte = qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    k.gewijzigd = secondenVan(info.ftLastWriteTime);
    k.schijf = info.dwVolumeSerialNumber;
    // The two halves make one number of 64 bits: high 1 and low 2 give 4294967298.
    k.nummer = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return k;
}

} // namespace

VasteMap::VasteMap() = default;
VasteMap::~VasteMap() = default;
VasteMap::VasteMap(VasteMap &&ander) noexcept = default;
VasteMap &VasteMap::operator=(VasteMap &&ander) noexcept = default;

VasteMap::VasteMap(std::unique_ptr<Greep> greep) : m_greep(std::move(greep))
{
    // A link is not followed here; open and volgOfNiet put their own look in its place, since they
    // may have come through one.
    m_zelf = kijkPad(m_greep->pad, false);
}

VasteMap VasteMap::open(const fs::path &pad, std::error_code &fout)
{
    fout.clear();
    auto greep = std::make_unique<Greep>();
    greep->pad = fs::absolute(pad, fout);
    if (fout)
        return {};
    VasteMap map(std::move(greep));
    // The path given may end in a link to a folder, so this look follows it and replaces the one
    // of the constructor.
    map.m_zelf = kijkPad(map.m_greep->pad, true);
    if (map.m_zelf.soort != Kijk::Soort::Map) {
        fout = map.m_zelf.fout ? map.m_zelf.fout : systeemfout(ENOTDIR);
        return {};
    }
    return map;
}

bool VasteMap::isOpen() const
{
    // Tells only that a path is held, not that the folder still stands there; kijkOpnieuw tells
    // that.
    return bool(m_greep);
}

Kijk VasteMap::kijkOpnieuw() const
{
    return isOpen() ? kijkPad(m_greep->pad, false) : Kijk{};
}

Kijk VasteMap::kijk(const QByteArray &naam, bool volg, bool) const
{
    if (!isOpen())
        return Kijk{Kijk::Soort::Geen, systeemfout(EBADF)};
    return kijkPad(m_greep->pad / systemPathOfName(naam), volg);
}

VasteMap VasteMap::map(const QByteArray &naam, std::error_code &fout) const
{
    return volgOfNiet(naam, false, fout);
}

VasteMap VasteMap::volg(const QByteArray &naam, std::error_code &fout) const
{
    return volgOfNiet(naam, true, fout);
}

VasteMap VasteMap::volgOfNiet(const QByteArray &naam, bool volg, std::error_code &fout) const
{
    fout.clear();
    const QString letters = QFile::decodeName(naam);
    // The backslash parts names here as well as the slash, so both are refused, for the same
    // reason as on Unix: one step at a time.
    if (letters.isEmpty() || letters == QLatin1String(".") || letters == QLatin1String("..") ||
        letters.contains(QLatin1Char('/')) || letters.contains(QLatin1Char('\\'))) {
        fout = systeemfout(EINVAL);
        return {};
    }
    // For a folder that is not open kijk answers EBADF, so the return below comes before m_greep
    // is used. Without volg a link is a Koppeling here and gives ENOTDIR.
    const Kijk k = kijk(naam, volg);
    if (k.soort != Kijk::Soort::Map) {
        fout = k.fout ? k.fout : systeemfout(ENOTDIR);
        return {};
    }
    auto greep = std::make_unique<Greep>();
    greep->pad = m_greep->pad / systemPathOfName(naam);
    VasteMap map(std::move(greep));
    // The look that was just checked, which followed the link where volg asks for it; the
    // constructor's look did not.
    map.m_zelf = k;
    if (!volg && map.m_zelf.andereKoppeling(m_zelf)) {
        fout = systeemfout(EXDEV);
        return {};
    }
    return map;
}

std::vector<QByteArray> VasteMap::namen(std::error_code &fout) const
{
    fout.clear();
    std::vector<QByteArray> uit;
    // The iterator leaves out the folder itself and the one above it. An error ends the loop with
    // the names so far, so fout must be looked at here too.
    for (fs::directory_iterator it(m_greep->pad, fout), eind; !fout && it != eind; it.increment(fout))
        uit.push_back(systemNameOf(it->path().filename()));
    return uit;
}

bool VasteMap::maakMap(const QByteArray &naam, unsigned, std::error_code &fout) const
{
    fout.clear();
    // create_directory gives false without an error for a folder that stands already; that is made
    // EEXIST, as mkdirat answers on Unix. The rights are not used here.
    if (!fs::create_directory(m_greep->pad / systemPathOfName(naam), fout) && !fout)
        fout = systeemfout(EEXIST);
    return !fout;
}

Descriptor VasteMap::maakBestand(const QByteArray &naam, std::error_code &fout) const
{
    fout.clear();
    const fs::path pad = m_greep->pad / systemPathOfName(naam);
    // _O_BINARY keeps line ends as they are written, and _O_NOINHERIT keeps the file from programs
    // started later, as O_CLOEXEC does on Unix.
    Descriptor fd(::_wopen(pad.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE));
    if (!fd)
        fout = systeemfout(errno);
    return fd;
}

Descriptor VasteMap::openBestand(const QByteArray &naam, std::error_code &fout, bool volg) const
{
    fout.clear();
    // A folder, or a link where volg is false, stops here; what could not be looked at gives its
    // own error.
    const Kijk k = kijk(naam, volg);
    if (k.soort != Kijk::Soort::Bestand) {
        fout = k.fout ? k.fout : GeenGewoonBestand();
        return {};
    }
    const fs::path pad = m_greep->pad / systemPathOfName(naam);
    Descriptor fd(::_wopen(pad.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    if (!fd)
        fout = systeemfout(errno);
    return fd;
}

bool VasteMap::maakKoppeling(const QByteArray &naam, const QByteArray &doel, std::error_code &fout) const
{
    fout.clear();
    fs::create_symlink(systemPathOfName(doel), m_greep->pad / systemPathOfName(naam), fout);
    return !fout;
}

QByteArray VasteMap::leesKoppeling(const QByteArray &naam, std::error_code &fout) const
{
    fout.clear();
    const fs::path doel = fs::read_symlink(m_greep->pad / systemPathOfName(naam), fout);
    return fout ? QByteArray() : systemNameOf(doel);
}

bool VasteMap::link(const QByteArray &naam, const VasteMap &naar, const QByteArray &nieuw, std::error_code &fout) const
{
    fout.clear();
    fs::create_hard_link(m_greep->pad / systemPathOfName(naam), naar.m_greep->pad / systemPathOfName(nieuw), fout);
    return !fout;
}

bool VasteMap::zetRechten(unsigned rechten, std::error_code &fout) const
{
    fout.clear();
    // Windows keeps of these only whether the folder is read-only.
    fs::permissions(m_greep->pad, fs::perms(rechten & 0777), fout);
    return !fout;
}

bool VasteMap::zetGroep(quint32, std::error_code &fout) const
{
    // Entries have no group by number here.
    fout.clear();
    return true;
}

bool VasteMap::verwijder(const QByteArray &naam, bool map, std::error_code &fout) const
{
    fout.clear();
    const fs::path pad = m_greep->pad / systemPathOfName(naam);
    // Looked at without following, so a junction is not a Map and is refused where a folder is to
    // be removed.
    const Kijk k = kijkPad(pad, false);
    if (map && k.soort != Kijk::Soort::Map) {
        fout = systeemfout(ENOTDIR);
        return false;
    }
    // remove gives false without an error when nothing stood there; that becomes ENOENT, as on
    // Unix.
    if (!fs::remove(pad, fout) && !fout)
        fout = systeemfout(ENOENT);
    return !fout;
}

bool VasteMap::hernoem(const QByteArray &naam, const VasteMap &naar, const QByteArray &nieuw, std::error_code &fout) const
{
    fout.clear();
    const fs::path van = m_greep->pad / systemPathOfName(naam);
    const fs::path doel = naar.m_greep->pad / systemPathOfName(nieuw);
    // Without MOVEFILE_REPLACE_EXISTING an entry that stands is never
    // replaced.
    if (!::MoveFileExW(van.c_str(), doel.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = ::GetLastError();
        // Both codes for a name that stands become EEXIST, so callers need one test for all
        // systems.
        fout = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS
                   ? systeemfout(EEXIST)
                   : std::error_code(int(code), std::system_category());
    }
    return !fout;
}

bool VasteMap::vervang(const QByteArray &naam, const VasteMap &naar, const QByteArray &nieuw, std::error_code &fout) const
{
    fout.clear();
    const fs::path van = m_greep->pad / systemPathOfName(naam);
    const fs::path doel = naar.m_greep->pad / systemPathOfName(nieuw);
    // Copying is not allowed by these flags, so a file moved to another disk gives an error
    // instead of a slow copy. The write-through flag is what maakVast below relies on.
    if (!::MoveFileExW(van.c_str(), doel.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fout = std::error_code(int(::GetLastError()), std::system_category());
    return !fout;
}

bool VasteMap::maakVast(std::error_code &fout) const
{
    // A rename made with MOVEFILE_WRITE_THROUGH is on the disk when it
    // returns.
    fout.clear();
    return true;
}

bool VasteMap::schijfVast(std::error_code &fout) const
{
    // Each file of the program's own was written through and flushed.
    fout.clear();
    return true;
}

fs::path VasteMap::pad(const QByteArray &naam) const
{
    // Unlike on Unix the folder is not looked at again here.
    return naam.isEmpty() ? m_greep->pad : m_greep->pad / systemPathOfName(naam);
}

Kijk KijkOpPad(const fs::path &pad)
{
    return kijkPad(pad, true);
}

quint32 EigenGebruiker()
{
    // No owner is read on this system, so there is one number for everybody.
    return 0;
}

bool IsEigen(const Kijk &kijk)
{
    // Whatever could be looked at counts as the user's own.
    return kijk.soort != Kijk::Soort::Geen;
}

unsigned Aanmaakmasker()
{
    return 0;
}

#endif

// An entry is the user's when it carries his number, or the number this disk shows for files he
// makes. The second is asked only when the first says no, so that the trial file of getoond is not
// made without need.
bool EigenOpSchijf::isEigen(const Kijk &kijk) const
{
    return IsEigen(kijk) || (kijk.soort != Kijk::Soort::Geen && kijk.eigenaar == getoond());
}

// Finds out which owner the disk shows for a new file of this user, which can be another number
// than his own, as on some network disks. It makes a file, looks and removes it again. The answer
// is kept in m_getoond, so this happens once for each object.
quint32 EigenOpSchijf::getoond() const
{
    if (!m_getoond) {
        // Stands as the answer when no trial file can be made, for example in a folder that may
        // not be written to.
        m_getoond = EigenGebruiker();
        std::error_code fout;
        for (int poging = 0; poging < 20; ++poging) {
            // A random number of 64 bits takes at most 13 characters in base 36, so meeting a name
            // that stands is very unlikely.
            const QByteArray naam = "~eigenaar." + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
            const Descriptor fd = m_map.maakBestand(naam, fout);
            if (fd) {
                m_getoond = fd.kijk().eigenaar;
                // The answer holds also when the removal fails; that error is not passed on.
                m_map.verwijder(naam, false, fout);
                break;
            }
            // Only a name that was taken is worth another try with a new number; any other error
            // would come back each time.
            if (fout != std::errc::file_exists)
                break;
        }
    }
    return *m_getoond;
}
