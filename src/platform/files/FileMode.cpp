/*
 * Works out permission bits: those of the target when it can be examined, otherwise 0666 less the
 * process's mask.
 */
#include "platform/files/FileMode.h"

#include <QFile>

#include <sys/stat.h>

namespace files {

mode_t newFileMode()
{
    // Asking umask() itself would mean changing the mask of the whole process for a moment.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        // The value is octal: 0022 gives 0666 & ~022 = 0644.
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                return 0666 & ~mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    }
    return 0644;
}

bool takeTargetMode(const QString& temporaryPath, const QString& targetPath)
{
    struct stat old = {};
    const mode_t mode =
        ::stat(QFile::encodeName(targetPath).constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    return ::chmod(QFile::encodeName(temporaryPath).constData(), mode) == 0;
}

} // namespace files
