#pragma once

// A program killed in the middle of its writes to SQLite's files, as kill -9
// or a power cut would stop it: a file system layer over SQLite's own that
// calls a hook before every write, sync, truncate and delete (and after a
// delete, which commits a transaction). With DoodBijStap the hook kills the
// child at the step it counts to. The shared memory of a table in WAL mode
// is passed on as it is: it is made anew from the log after a crash.
// The layer also stands in for a disk that fails to read: see g_leesFout.

#include <sqlite3.h>

#include <cstring>
#include <functional>

namespace crash {

inline sqlite3_vfs *g_real = nullptr;
inline sqlite3_vfs g_vfs;
inline std::function<void()> g_hook;
// When set, every read answers its code instead where that is not
// SQLITE_OK; it leaves in errno what the system would have said.
inline std::function<int()> g_leesFout;

inline void tick()
{
    if (g_hook)
        g_hook();
}

struct File
{
    sqlite3_file base;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

inline File *shim(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f);
}

inline int xClose(sqlite3_file *f)
{
    sqlite3_file *r = shim(f)->real();
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
inline int xRead(sqlite3_file *f, void *p, int n, sqlite3_int64 o)
{
    if (g_leesFout)
        if (const int rc = g_leesFout(); rc != SQLITE_OK)
            return rc;
    return shim(f)->real()->pMethods->xRead(shim(f)->real(), p, n, o);
}
inline int xWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 o)
{
    tick();
    return shim(f)->real()->pMethods->xWrite(shim(f)->real(), p, n, o);
}
inline int xTruncate(sqlite3_file *f, sqlite3_int64 n)
{
    tick();
    return shim(f)->real()->pMethods->xTruncate(shim(f)->real(), n);
}
inline int xSync(sqlite3_file *f, int flags)
{
    tick();
    return shim(f)->real()->pMethods->xSync(shim(f)->real(), flags);
}
inline int xFileSize(sqlite3_file *f, sqlite3_int64 *n)
{
    return shim(f)->real()->pMethods->xFileSize(shim(f)->real(), n);
}
inline int xLock(sqlite3_file *f, int l)
{
    return shim(f)->real()->pMethods->xLock(shim(f)->real(), l);
}
inline int xUnlock(sqlite3_file *f, int l)
{
    return shim(f)->real()->pMethods->xUnlock(shim(f)->real(), l);
}
inline int xCheckReservedLock(sqlite3_file *f, int *r)
{
    return shim(f)->real()->pMethods->xCheckReservedLock(shim(f)->real(), r);
}
inline int xFileControl(sqlite3_file *f, int op, void *a)
{
    return shim(f)->real()->pMethods->xFileControl(shim(f)->real(), op, a);
}
inline int xSectorSize(sqlite3_file *f)
{
    return shim(f)->real()->pMethods->xSectorSize(shim(f)->real());
}
inline int xDeviceCharacteristics(sqlite3_file *f)
{
    return shim(f)->real()->pMethods->xDeviceCharacteristics(shim(f)->real());
}
inline int xShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **p)
{
    return shim(f)->real()->pMethods->xShmMap(shim(f)->real(), page, size, extend, p);
}
inline int xShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return shim(f)->real()->pMethods->xShmLock(shim(f)->real(), offset, n, flags);
}
inline void xShmBarrier(sqlite3_file *f)
{
    shim(f)->real()->pMethods->xShmBarrier(shim(f)->real());
}
inline int xShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return shim(f)->real()->pMethods->xShmUnmap(shim(f)->real(), deleteFlag);
}

inline const sqlite3_io_methods g_methods = {2,
                                             xClose,
                                             xRead,
                                             xWrite,
                                             xTruncate,
                                             xSync,
                                             xFileSize,
                                             xLock,
                                             xUnlock,
                                             xCheckReservedLock,
                                             xFileControl,
                                             xSectorSize,
                                             xDeviceCharacteristics,
                                             xShmMap,
                                             xShmLock,
                                             xShmBarrier,
                                             xShmUnmap,
                                             nullptr,
                                             nullptr};

inline int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *out)
{
    File *s = shim(f);
    std::memset(s->real(), 0, size_t(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, name, s->real(), flags, out);
    s->base.pMethods = rc == SQLITE_OK ? &g_methods : nullptr;
    return rc;
}
inline int xDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    tick();
    const int rc = g_real->xDelete(g_real, name, syncDir);
    // Deleting the journal commits: a kill just after it as well.
    tick();
    return rc;
}
inline int xAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return g_real->xAccess(g_real, name, flags, out);
}
inline int xFullPathname(sqlite3_vfs *, const char *name, int n, char *out)
{
    return g_real->xFullPathname(g_real, name, n, out);
}

// Makes the layer the default for every file opened from now on; the hook
// is called at every step of the files opened through it.
inline void install(std::function<void()> hook)
{
    g_hook = std::move(hook);
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.iVersion = 1;
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.zName = "korvel-crash";
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    g_vfs.xAccess = xAccess;
    g_vfs.xFullPathname = xFullPathname;
    sqlite3_vfs_register(&g_vfs, 1);
}

// Makes SQLite's own layer the default again for the files opened from now
// on, and turns off the hook and the read failure.
inline void uninstall()
{
    g_hook = {};
    g_leesFout = {};
    sqlite3_vfs_register(g_real, 1);
}

} // namespace crash
