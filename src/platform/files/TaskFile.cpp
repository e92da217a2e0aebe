/*
 * Gives file access by numbered handles, each standing for a descriptor in one process-wide table.
 * A call looks its handle up first and answers TaskLockBadHandle, or -1 for the length, when it is
 * unknown. Positions are 1-based and become 0-based offsets at the system call. Tache_Get and
 * Tache_Put do not look at the locks, so callers sharing bytes have to take them with Tache_Lock
 * first.
 */
#include "platform/files/TaskFile.h"

#include "platform/files/Paths.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace files {

namespace {

// Never destroyed: a session held in a static closes its handle at exit,
// after the statics of this file may be gone.
QHash<int, int>& handles() // handle -> file descriptor
{
    static auto* map = new QHash<int, int>;
    return *map;
}

int descriptor(int handle)
{
    return handles().value(handle, -1);
}

int lockRange(int handle, qint64 first, qint64 last, short type)
{
    const int fd = descriptor(handle);
    if (fd < 0)
        return TaskLockBadHandle;
    // An empty range (last = first - 1) has to be refused here: a length of 0 would make fcntl
    // lock through to the end of the file.
    if (first < 1 || last < first)
        return TaskLockFailed;
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    // Bytes 5 to 8 become start 4 and length 4.
    fl.l_start = first - 1;
    fl.l_len = last - first + 1;
    fl.l_pid = 0; // required by open-file-description locks
    if (fcntl(fd, F_OFD_SETLK, &fl) == 0)
        return TaskLockGranted;
    return (errno == EAGAIN || errno == EACCES) ? TaskLockHeld : TaskLockFailed;
}

} // namespace

int Tache_Open(const QString& path)
{
    const QByteArray native = QFile::encodeName(nativePath(path));
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return 0;
    static int next = 0;
    // Counting starts at 1, which leaves 0 to mean failure; closing a handle does not free its
    // number.
    const int handle = ++next;
    handles().insert(handle, fd);
    return handle;
}

int Tache_Close(int handle)
{
    const int fd = descriptor(handle);
    if (fd < 0)
        return TaskLockBadHandle;
    // Forgotten before the close, as the system may give the same descriptor number to the next
    // open.
    handles().remove(handle);
    ::close(fd);
    return TaskLockGranted;
}

qint64 Tache_LOF(int handle)
{
    const int fd = descriptor(handle);
    if (fd < 0)
        return -1;
    // Moves the file offset, which Tache_Get and Tache_Put do not use.
    const off_t end = ::lseek(fd, 0, SEEK_END);
    return end < 0 ? -1 : static_cast<qint64>(end);
}

int Tache_Get(int handle, qint64 position, QByteArray& buffer)
{
    const int fd = descriptor(handle);
    if (fd < 0)
        return TaskLockBadHandle;
    if (position < 1)
        return TaskLockFailed;
    buffer.fill('\0');
    qsizetype done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::pread(fd, buffer.data() + done, buffer.size() - done, position - 1 + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return TaskLockFailed;
        if (n == 0)
            break; // past the end: the rest stays zero
        done += n;
    }
    return TaskLockGranted;
}

int Tache_Put(int handle, qint64 position, const QByteArray& buffer)
{
    const int fd = descriptor(handle);
    if (fd < 0)
        return TaskLockBadHandle;
    if (position < 1)
        return TaskLockFailed;
    qsizetype done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::pwrite(fd, buffer.constData() + done, buffer.size() - done, position - 1 + done);
        if (n < 0 && errno == EINTR)
            continue;
        // Bytes already written stay in the file; a return of 0 counts as failure so that the loop
        // cannot spin.
        if (n <= 0)
            return TaskLockFailed;
        done += n;
    }
    return TaskLockGranted;
}

int Tache_Lock(int handle, qint64 first, qint64 last)
{
    return lockRange(handle, first, last, F_WRLCK);
}

int Tache_Unlock(int handle, qint64 first, qint64 last)
{
    return lockRange(handle, first, last, F_UNLCK);
}

} // namespace files
