/*
 * Takes an exclusive lock on a file in a temporary folder and probes it through a second
 * descriptor, which conflicts even inside one process because the probe asks for an
 * open-file-description lock.
 */
#include "platform/files/FileLock.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// True when another open file description could take the lock now.
bool lockFree(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
    if (fd < 0)
        return false;
    // Zeroed l_start and l_len cover the whole file, and l_pid has to be 0 for F_OFD_SETLK.
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const bool free = fcntl(fd, F_OFD_SETLK, &fl) == 0;
    ::close(fd);
    return free;
}

TEST(FileLockTest, HeldForItsScopeAndCreatesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Store.lck");
    {
        files::ExclusiveFileLock lock(path);
        ASSERT_TRUE(lock.held());
        EXPECT_FALSE(lockFree(path));
    }
    EXPECT_TRUE(lockFree(path));
}

TEST(FileLockTest, AFolderThatIsMissingGivesNoLock)
{
    QTemporaryDir dir;
    files::ExclusiveFileLock lock(dir.filePath("missing/Store.lck"));
    EXPECT_FALSE(lock.held());
}

} // namespace
