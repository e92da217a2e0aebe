/*
 * Registers two SQLite VFSes that stand in front of the default one, one for databases reached
 * over a network and one for local files. An open passes through vfsOpen, which opens the real
 * file inside the same allocation and picks a method table; SQLite's later calls on the file then
 * reach the file* wrappers, which forward them. For a main database, the write, lock and unlock
 * wrappers also report to a PagesWritten object that lives as long as the open file. The default
 * VFS is looked up again at each call, so one installed later is used without registering these
 * again.
 */
#include "platform/dao/NetworkVfs.h"

#include "platform/dao/ChangeLog.h"

#include <QByteArray>

#include <algorithm>
#include <mutex>

namespace dao::detail {

namespace {

// The files of the default VFS, with what each commit writes to a database.
struct File {
    // Must stay first: SQLite only knows a sqlite3_file*, and the wrappers cast that pointer back
    // to File*.
    sqlite3_file base;
    sqlite3_file* real;   // allocated just after this struct
    // Owned by this file: created in vfsOpen, deleted in fileClose, and null for journals, WAL and
    // temporary files, so users test it first.
    PagesWritten* pages;  // a database's only
};

// Room for the file of whichever VFS is the default when one is opened.
constexpr int kRealFileRoom = 4096;

// The address matters as much as the content: innerVfs and vfsOpen compare pointers with it to
// tell which VFS they were given.
sqlite3_vfs& networkVfsItself()
{
    static sqlite3_vfs vfs = {};
    return vfs;
}

sqlite3_vfs& localVfsItself()
{
    static sqlite3_vfs vfs = {};
    return vfs;
}

// The default VFS now: a test may put its own in front for a while. When
// that one goes, SQLite makes the first one listed the default, which may
// be one of these: the system's is put back in front.
sqlite3_vfs* innerVfs()
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs != &networkVfsItself() && vfs != &localVfsItself())
        return vfs;
    // Forwarding to one of our own VFSes would call itself without end, so the system's is fetched
    // by name; registering it again with 1 only moves it to the front.
    sqlite3_vfs* system = sqlite3_vfs_find("unix");
    sqlite3_vfs_register(system, 1);
    return system;
}

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f)->real;
}

PagesWritten* pages(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f)->pages;
}

int fileClose(sqlite3_file* f)
{
    // SQLite does not run destructors on its file memory, so the record is freed here, before the
    // real file closes.
    delete pages(f);
    reinterpret_cast<File*>(f)->pages = nullptr;
    return real(f)->pMethods->xClose(real(f));
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    // Noted before the write and whatever its result, so a failed or partial write still counts as
    // touching those pages.
    if (pages(f))
        pages(f)->wrote(offset, amount);
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file* f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int fileLock(sqlite3_file* f, int level)
{
    const int rc = real(f)->pMethods->xLock(real(f), level);
    // Told only once the lock is granted, and given the file underneath rather than this wrapper.
    if (rc == SQLITE_OK && pages(f))
        pages(f)->locked(real(f), level);
    return rc;
}
int fileUnlock(sqlite3_file* f, int level)
{
    // Told before the real unlock, while the lock is still held.
    if (pages(f))
        pages(f)->unlocking(level);
    return real(f)->pMethods->xUnlock(real(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int fileDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* at)
{
    return real(f)->pMethods->xUnfetch(real(f), offset, at);
}

// Each version adds methods to the one before: methods(2) has the four shared memory calls but
// null fetch and unfetch, methods(3) has them all.
constexpr sqlite3_io_methods methods(int version)
{
    return {version,
            fileClose,
            fileRead,
            fileWrite,
            fileTruncate,
            fileSync,
            fileSize,
            fileLock,
            fileUnlock,
            fileCheckReservedLock,
            fileControl,
            fileSectorSize,
            fileDeviceCharacteristics,
            version >= 2 ? fileShmMap : nullptr,
            version >= 2 ? fileShmLock : nullptr,
            version >= 2 ? fileShmBarrier : nullptr,
            version >= 2 ? fileShmUnmap : nullptr,
            version >= 3 ? fileFetch : nullptr,
            version >= 3 ? fileUnfetch : nullptr};
}

// Version 1: no shared memory, so SQLite refuses WAL (SQLITE_CANTOPEN)
// instead of following a file put in WAL under it. A local file offers
// what the file underneath offers.
const sqlite3_io_methods kMethods[] = {methods(1), methods(2), methods(3)};

int vfsOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    sqlite3_vfs* inner = innerVfs();
    auto* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose after a failed open only when pMethods is set, so it stays null until
    // the real file is open.
    file->base.pMethods = nullptr;
    file->pages = nullptr;
    // SQLite sized the allocation at registration, but the default VFS may have changed since; a
    // larger file structure would overrun the room.
    if (inner->szOsFile > kRealFileRoom)
        return SQLITE_CANTOPEN;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->real->pMethods = nullptr;
    const int rc = inner->xOpen(inner, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // The inner VFS may set its methods even when it fails and then expects a close; SQLite
        // will not do it, as the wrapper's own pMethods is still null.
        if (file->real->pMethods)
            file->real->pMethods->xClose(file->real);
        return rc;
    }
    // The table is indexed from 0: a network file takes kMethods[0], a local one whose real file
    // reports version 3 takes kMethods[2].
    const int version = vfs == &networkVfsItself() ? 1 : std::clamp(file->real->pMethods->iVersion, 1, 3);
    file->base.pMethods = &kMethods[version - 1];
    if ((flags & SQLITE_OPEN_MAIN_DB) && name)
        file->pages = new PagesWritten(QByteArray(name));
    return rc;
}

// Here and below, the inner VFS is passed as its own first argument, since it may keep its state
// there.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return innerVfs()->xDelete(innerVfs(), name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return innerVfs()->xAccess(innerVfs(), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return innerVfs()->xFullPathname(innerVfs(), name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name)
{
    return innerVfs()->xDlOpen(innerVfs(), name);
}
void vfsDlError(sqlite3_vfs*, int size, char* out)
{
    innerVfs()->xDlError(innerVfs(), size, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return innerVfs()->xDlSym(innerVfs(), handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle)
{
    innerVfs()->xDlClose(innerVfs(), handle);
}
int vfsRandomness(sqlite3_vfs*, int size, char* out)
{
    return innerVfs()->xRandomness(innerVfs(), size, out);
}
int vfsSleep(sqlite3_vfs*, int microseconds)
{
    return innerVfs()->xSleep(innerVfs(), microseconds);
}
int vfsCurrentTime(sqlite3_vfs*, double* out)
{
    return innerVfs()->xCurrentTime(innerVfs(), out);
}
int vfsGetLastError(sqlite3_vfs*, int size, char* out)
{
    sqlite3_vfs* inner = innerVfs();
    return inner->xGetLastError ? inner->xGetLastError(inner, size, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return innerVfs()->xCurrentTimeInt64(innerVfs(), out);
}

void registerOnce(sqlite3_vfs& vfs, const char* name)
{
    vfs.iVersion = 2;
    // With 8-byte pointers File takes 24 bytes, so SQLite allocates 4120 for each open file.
    vfs.szOsFile = int(sizeof(File)) + kRealFileRoom;
    vfs.mxPathname = innerVfs()->mxPathname;
    vfs.zName = name;
    vfs.xOpen = vfsOpen;
    vfs.xDelete = vfsDelete;
    vfs.xAccess = vfsAccess;
    vfs.xFullPathname = vfsFullPathname;
    vfs.xDlOpen = vfsDlOpen;
    vfs.xDlError = vfsDlError;
    vfs.xDlSym = vfsDlSym;
    vfs.xDlClose = vfsDlClose;
    vfs.xRandomness = vfsRandomness;
    vfs.xSleep = vfsSleep;
    vfs.xCurrentTime = vfsCurrentTime;
    vfs.xGetLastError = vfsGetLastError;
    vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // The 0 leaves the default as it is: a connection gets this VFS only by asking for its name.
    sqlite3_vfs_register(&vfs, 0);
}

} // namespace

const char* networkVfs()
{
    static std::once_flag registered;
    // SQLite keeps the pointer and links the structure into its list, so it is filled once, even
    // when several threads open their first database together.
    std::call_once(registered, [] { registerOnce(networkVfsItself(), kNetworkVfsName); });
    return kNetworkVfsName;
}

const char* localVfs()
{
    static std::once_flag registered;
    std::call_once(registered, [] { registerOnce(localVfsItself(), kLocalVfsName); });
    return kLocalVfsName;
}

void keepSystemVfsDefault()
{
    // The result is dropped on purpose: the call is made for its side effect of putting the
    // system's VFS back in front.
    innerVfs();
}

bool onNetworkVfs(sqlite3* db)
{
    // SQLite fills this with the VFS the main database was opened through; a null connection or a
    // failed query gives false.
    sqlite3_vfs* vfs = nullptr;
    return db && sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) == SQLITE_OK && vfs
        && qstrcmp(vfs->zName, kNetworkVfsName) == 0;
}

} // namespace dao::detail
