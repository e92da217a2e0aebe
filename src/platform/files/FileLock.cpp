/*
 * Opens its own descriptor on the file and waits in fcntl for a write lock on all of it; closing
 * that descriptor in the destructor ends the lock.
 */
#include "platform/files/FileLock.h"

#include "platform/files/Paths.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace files {

ExclusiveFileLock::ExclusiveFileLock(const QString& path)
{
    const QByteArray native = QFile::encodeName(nativePath(path));
    fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return;
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_pid = 0; // required by open-file-description locks
    int rc;
    // A signal can end the wait early, so an interrupted call is made again.
    do
        rc = fcntl(fd_, F_OFD_SETLKW, &fl);
    while (rc != 0 && errno == EINTR);
    held_ = rc == 0;
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

} // namespace files
