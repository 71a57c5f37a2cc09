/*
 * Puts a SQLite file-system layer in front of the system's own and lets the current FaultVfs
 * observe file operations or make them fail. shimOpen pairs each file with the system's file and
 * installs kMethods, so later calls on it land in the shim functions, which run the hooks,
 * possibly answer with an error, and otherwise forward to the real file. The hooks are looked up
 * through g_active at each call, so a test can set or change them while a connection is open.
 * Files SQLite opens without a name skip the hooks.
 */
#include "FaultVfs.h"

#include <sqlite3.h>

#include <cerrno>

namespace {

FaultVfs *g_active = nullptr;
sqlite3_vfs *g_system = nullptr;
// Static because SQLite keeps the pointer once it is registered, and connections may outlive the
// FaultVfs that registered it.
sqlite3_vfs g_vfs;

// Our file: the system layer's file follows it in the same allocation.
struct ShimFile
{
    // Must stay first: SQLite hands back a sqlite3_file pointer, which the shim functions cast to
    // ShimFile.
    sqlite3_file base;
    sqlite3_file *real;
    const char *path;   // SQLite keeps the name alive until the file closes
    int lastErrno;      // of the last failure this layer made
};

// The system's error number of a failing disk, kept by the file.
int diskFailed(sqlite3_file *f, int code)
{
    // The number is kept in the file as well, since later calls may overwrite errno before SQLite
    // asks for it.
    reinterpret_cast<ShimFile *>(f)->lastErrno = EIO;
    errno = EIO;
    return code;
}

int readFaultOf(sqlite3_file *f)
{
    const char *path = reinterpret_cast<ShimFile *>(f)->path;
    return g_active && g_active->readFault && path ? g_active->readFault(path) : 0;
}

sqlite3_file *real(sqlite3_file *f)
{
    return reinterpret_cast<ShimFile *>(f)->real;
}

// Runs before the forwarded call, so the file on disk still has its old content when the hook
// looks at it.
void changing(sqlite3_file *f)
{
    const char *path = reinterpret_cast<ShimFile *>(f)->path;
    if (g_active && g_active->beforeChange && path)
        g_active->beforeChange(path);
}

int shimClose(sqlite3_file *f)
{
    return real(f)->pMethods->xClose(real(f));
}
int shimRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    if (const int code = readFaultOf(f))
        return diskFailed(f, code);
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int shimWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    // Comes before the fault checks, so a write that is then refused has been announced too.
    changing(f);
    const char *path = reinterpret_cast<ShimFile *>(f)->path;
    if (g_active && g_active->writeFault && path) {
        if (const int code = g_active->writeFault(path))
            return code;
    }
    // The hook's code only switches the fault on here: with SQLITE_IOERR_CORRUPTFS from readFault,
    // a read returns that code but a write returns SQLITE_IOERR_WRITE.
    if (readFaultOf(f))
        return diskFailed(f, SQLITE_IOERR_WRITE);
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int shimTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    changing(f);
    return real(f)->pMethods->xTruncate(real(f), size);
}
int shimSync(sqlite3_file *f, int flags)
{
    changing(f);
    const char *path = reinterpret_cast<ShimFile *>(f)->path;
    if (g_active && g_active->beforeSync && path)
        g_active->beforeSync(path);
    if (readFaultOf(f))
        return diskFailed(f, SQLITE_IOERR_FSYNC);
    return real(f)->pMethods->xSync(real(f), flags);
}
int shimFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int shimLock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}
int shimUnlock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}
int shimCheckReservedLock(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int shimFileControl(sqlite3_file *f, int op, void *arg)
{
    // Once a failure was made here, its number is the answer until the file is reopened; the
    // system's layer never saw that failure.
    if (op == SQLITE_FCNTL_LAST_ERRNO && reinterpret_cast<ShimFile *>(f)->lastErrno != 0) {
        *static_cast<int *>(arg) = reinterpret_cast<ShimFile *>(f)->lastErrno;
        return SQLITE_OK;
    }
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int shimSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int shimDeviceCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int shimShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int shimShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file *f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int shimShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int shimFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    // No memory-mapped reads: every page goes through shimRead.
    *out = nullptr;
    (void)f;
    (void)offset;
    (void)amount;
    return SQLITE_OK;
}
// Nothing to release, as shimFetch hands out no page.
int shimUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *page)
{
    (void)f;
    (void)offset;
    (void)page;
    return SQLITE_OK;
}

const sqlite3_io_methods kMethods = {
    3,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    shimFetch,
    shimUnfetch,
};

int shimDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    if (g_active && g_active->beforeChange && name)
        g_active->beforeChange(name);
    return g_system->xDelete(g_system, name, syncDir);
}
int shimAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return g_system->xAccess(g_system, name, flags, out);
}
int shimFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return g_system->xFullPathname(g_system, name, size, out);
}

int shimOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *shim = reinterpret_cast<ShimFile *>(file);
    // The system's file starts right after this struct, in the extra room the constructor asks for
    // through szOsFile.
    shim->real = reinterpret_cast<sqlite3_file *>(shim + 1);
    shim->path = name;
    shim->lastErrno = 0;
    if (g_active && g_active->openFault && name && g_active->openFault(name)) {
        // Null methods tell SQLite there is nothing to close, which holds as the system's open was
        // never called.
        shim->base.pMethods = nullptr;
        errno = EIO;
        return SQLITE_CANTOPEN;
    }
    const int rc = g_system->xOpen(g_system, name, shim->real, flags, outFlags);
    // SQLite calls xClose even after a failed open if the methods are set, so this follows what
    // the system's layer left, not rc.
    shim->base.pMethods = shim->real->pMethods ? &kMethods : nullptr;
    return rc;
}

} // namespace

FaultVfs::FaultVfs()
{
    // Looked up once: while the shim is the default, a new lookup would return the shim itself and
    // its calls would recurse without end.
    if (!g_system) {
        g_system = sqlite3_vfs_find(nullptr);
        // Copying keeps the entries not replaced below, such as time and randomness, on the
        // system's functions.
        g_vfs = *g_system;
        g_vfs.zName = "vellumry-test-faults";
        g_vfs.szOsFile = int(sizeof(ShimFile)) + g_system->szOsFile;
        g_vfs.pNext = nullptr;
        g_vfs.xOpen = shimOpen;
        g_vfs.xDelete = shimDelete;
        g_vfs.xAccess = shimAccess;
        g_vfs.xFullPathname = shimFullPathname;
    }
    g_active = this;
    sqlite3_vfs_register(&g_vfs, 1);
}

FaultVfs::~FaultVfs()
{
    // The shim stays registered and only loses its place as default, so files opened through it
    // keep valid methods.
    g_active = nullptr;
    // Connections still open keep working: the layer only passes through now.
    sqlite3_vfs_register(g_system, 1);
}
