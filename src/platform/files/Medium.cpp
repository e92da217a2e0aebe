/*
 * Works out the free space of a folder that plays a removable medium, by taking the sizes of the
 * files under it from a process-wide capacity.
 */
#include "platform/files/Medium.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace files {

namespace {

constexpr qint64 kDiskette = 1457664;
qint64 g_capacity = kDiskette;

} // namespace

qint64 mediumCapacity()
{
    return g_capacity;
}

void setMediumCapacity(qint64 bytes)
{
    g_capacity = bytes > 0 ? bytes : kDiskette;
}

qint64 mediumFreeSpace(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable())
        return -1;
    qint64 used = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        used += it.fileInfo().size();
    }
    // Files beyond the capacity give 0, since -1 means no medium. With 1,000,000 bytes used of the
    // default, 457,664 are left, or less if the disk has less.
    const qint64 left = std::max<qint64>(0, g_capacity - used);
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() >= 0)
        return std::min(left, storage.bytesAvailable());
    return left;
}

} // namespace files
