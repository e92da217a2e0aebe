/*
 * Prepares a folder beside its target, fills it by recursive copy and has it take the target's
 * place.
 */
#include "utilities/backup/FolderSwap.h"

#include "platform/files/FolderReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace backup {

namespace {

// "/data/ABC/" with the tag "restauration" gives "/data/.ABC.restauration"; without cleanPath the
// final slash would leave an empty file name.
QString voisin(const QString& cible, const QString& tag)
{
    const QFileInfo info(QDir::cleanPath(cible));
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + tag;
}

} // namespace

QString dossierVoisin(const QString& cible, const QString& tag)
{
    const QString path = voisin(cible, tag);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

bool copieContenu(const QString& source, const QString& cible)
{
    if (!QDir().mkpath(cible))
        return false;
    for (const QFileInfo& info : QDir(source).entryInfoList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString to = QDir(cible).filePath(info.fileName());
        // QFile::copy does not overwrite, so a file already present in `cible` makes the whole
        // copy fail.
        if (info.isDir() ? !copieContenu(info.filePath(), to) : !QFile::copy(info.filePath(), to))
            return false;
    }
    return true;
}

bool substitueDossier(const QString& nouveau, const QString& cible)
{
    return files::replaceFolder(nouveau, cible);
}

} // namespace backup
