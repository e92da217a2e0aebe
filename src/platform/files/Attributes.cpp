/*
 * Maps file attribute flags to Unix permissions and names. Both functions go through existing(),
 * which raises error 53 for a missing path.
 */
#include "platform/files/Attributes.h"

#include "platform/files/Paths.h"
#include "platform/runtime/RuntimeError.h"

#include <QFile>
#include <QFileInfo>

namespace files {

namespace {

QFileInfo existing(const QString& path)
{
    QFileInfo info(nativePath(path));
    if (!info.exists())
        throw runtime::RuntimeError(53, QStringLiteral("Fichier introuvable"));
    return info;
}

constexpr auto kWrite = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;

} // namespace

int attributes(const QString& path)
{
    const QFileInfo info = existing(path);
    int a = info.isDir() ? Directory : Archive;
    // The owner bit, not the user one: root may write anything.
    if (!(info.permissions() & QFile::WriteOwner))
        a |= ReadOnly;
    // Hidden comes from the name alone, so a folder ".cache" gives Directory and Hidden.
    if (info.fileName().startsWith(QLatin1Char('.')))
        a |= Hidden;
    return a;
}

void setAttributes(const QString& path, int attributes)
{
    const QFileInfo info = existing(path);
    QFile::Permissions p = info.permissions();
    // Only ReadOnly is acted on. Clearing it gives write access back to the owner alone: 0664 set
    // read-only becomes 0444, then 0644 once cleared.
    if (attributes & ReadOnly)
        p &= ~kWrite;
    else
        p |= QFile::WriteOwner | QFile::WriteUser;
    if (!QFile::setPermissions(info.filePath(), p))
        throw runtime::RuntimeError(75, QStringLiteral("Erreur d'accès au chemin/fichier"));
}

} // namespace files
