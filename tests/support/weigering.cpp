// A system that refuses, for a program under test: loaded before the C
// library (LD_PRELOAD), this library refuses what the environment names, as
// a limit of threads, a full disk or a small disk would. Each setting is read
// at every call, so that a test can turn it on after its preparation.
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
//
// Linux only (the descriptor's path is read from /proc).

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The path the descriptor was opened under; false when it has none.
bool padVan(int fd, char (&pad)[4096])
{
    char koppeling[64];
    std::snprintf(koppeling, sizeof koppeling, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(koppeling, pad, sizeof pad - 1);
    if (n <= 0)
        return false;
    pad[n] = '\0';
    return true;
}

// True when the descriptor is a file below the folder the environment names.
bool schrijvenGeweigerd(int fd)
{
    const char *map = std::getenv("KORVEL_WEIGER_SCHRIJVEN");
    char pad[4096];
    if (!map || !*map || !padVan(fd, pad))
        return false;
    const size_t lengte = std::strlen(map);
    return std::strncmp(pad, map, lengte) == 0 && pad[lengte] == '/';
}

// True when the descriptor is the file or folder the environment names for
// reading, or one below it.
bool lezenGeweigerd(int fd)
{
    const char *weg = std::getenv("KORVEL_WEIGER_LEZEN");
    char pad[4096];
    if (fd < 0 || !weg || !*weg || !padVan(fd, pad))
        return false;
    for (const char *begin = weg; *begin;) {
        const char *eind = std::strchr(begin, '\n');
        const size_t lengte = eind ? size_t(eind - begin) : std::strlen(begin);
        if (lengte > 0 && std::strncmp(pad, begin, lengte) == 0 && (pad[lengte] == '\0' || pad[lengte] == '/'))
            return true;
        begin += lengte + (eind ? 1 : 0);
    }
    return false;
}

// The descriptor the system's own open gave, or the refusal of a read the
// environment names (the descriptor closed again).
int geopend(int fd, int vlaggen)
{
    if ((vlaggen & O_ACCMODE) == O_WRONLY || (vlaggen & O_PATH) || !lezenGeweigerd(fd))
        return fd;
    close(fd);
    errno = EACCES;
    return -1;
}

// The mode of a file made by open: an argument only where it makes one.
mode_t modus(int vlaggen, va_list &argumenten)
{
    return (vlaggen & O_CREAT) || (vlaggen & O_TMPFILE) == O_TMPFILE ? va_arg(argumenten, mode_t) : 0;
}

// The answer of the system's own call, with the free space the environment
// names.
template <typename Stat>
int metRuimte(const char *naam, const char *pad, Stat *s)
{
    using Functie = int (*)(const char *, Stat *);
    static const Functie eigen = echt<Functie>(naam);
    const int uitkomst = eigen(pad, s);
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

} // namespace

extern "C" {

FILE *fopen(const char *pad, const char *wijze)
{
    using Functie = FILE *(*)(const char *, const char *);
    static const Functie eigen = echt<Functie>("fopen");
    return omgeleid(eigen(pad, wijze), wijze);
}

FILE *fopen64(const char *pad, const char *wijze)
{
    using Functie = FILE *(*)(const char *, const char *);
    static const Functie eigen = echt<Functie>("fopen64");
    return omgeleid(eigen(pad, wijze), wijze);
}

// open and open64, the system's own call under the same name with the
// mode of a file it makes, the answer refused where the environment names
// the file for reading.
#define KORVEL_OPEN(naam)                                                                                              \
    int naam(const char *pad, int vlaggen, ...)                                                                        \
    {                                                                                                                  \
        using Functie = int (*)(const char *, int, ...);                                                               \
        static const Functie eigen = echt<Functie>(#naam);                                                             \
        va_list argumenten;                                                                                            \
        va_start(argumenten, vlaggen);                                                                                 \
        const mode_t m = modus(vlaggen, argumenten);                                                                   \
        va_end(argumenten);                                                                                            \
        return geopend(eigen(pad, vlaggen, m), vlaggen);                                                               \
    }
KORVEL_OPEN(open)
KORVEL_OPEN(open64)
#undef KORVEL_OPEN

// A folder is listed through opendir, which opens it by a call of the C
// library's own that open above does not stand in for, or through
// fdopendir on a folder opened otherwise.
DIR *opendir(const char *pad)
{
    using Functie = DIR *(*)(const char *);
    static const Functie eigen = echt<Functie>("opendir");
    DIR *map = eigen(pad);
    if (map && lezenGeweigerd(dirfd(map))) {
        closedir(map);
        errno = EACCES;
        return nullptr;
    }
    return map;
}

DIR *fdopendir(int fd)
{
    using Functie = DIR *(*)(int);
    static const Functie eigen = echt<Functie>("fdopendir");
    if (lezenGeweigerd(fd)) {
        errno = EACCES;
        return nullptr;
    }
    return eigen(fd);
}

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
    return eigen(fd, bytes, aantal);
}

int statfs(const char *pad, struct statfs *s)
{
    return metRuimte("statfs", pad, s);
}

int statfs64(const char *pad, struct statfs64 *s)
{
    return metRuimte("statfs64", pad, s);
}

int statvfs(const char *pad, struct statvfs *s)
{
    return metRuimte("statvfs", pad, s);
}

int statvfs64(const char *pad, struct statvfs64 *s)
{
    return metRuimte("statvfs64", pad, s);
}

} // extern "C"
