/*
 * Makes temporary files and ties their life to handles: temporaryFileName claims a random name by
 * creating the file, and a SharedTemporaryFile given that path deletes it when the last copy goes.
 */
#include "platform/files/TempFiles.h"

#include "platform/files/Paths.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace files {

QString temporaryFileName(const QString& prefix, const QString& folder)
{
    const QString dir = folderText(folder.isEmpty() ? QDir::currentPath() : folder);
    const QString start = prefix.left(3);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const quint32 n = QRandomGenerator::global()->bounded(1u, 0x10000u);
        // Prefix "Societe" and number 0x1A2B give "Soc1A2B.tmp".
        const QString path = dir + start + QString::number(n, 16).toUpper() + QStringLiteral(".tmp");
        QFile f(path);
        // NewOnly makes the claim atomic between workstations.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        // In a missing folder no attempt can succeed, so the retries stop.
        if (!QDir(dir).exists())
            break;
    }
    return QString();
}

struct SharedTemporaryFile::Owner {
    explicit Owner(const QString& p) : path(p) {}
    // A copied Owner would delete the file while other handles still use it.
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner() { QFile::remove(path); }
    const QString path;
};

SharedTemporaryFile::SharedTemporaryFile(const QString& path)
{
    if (!path.isEmpty())
        owner_ = std::make_shared<const Owner>(path);
}

} // namespace files
