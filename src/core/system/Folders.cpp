/*
 * Lists, tests, creates and removes folders, with the callers' paths made native by the platform
 * layer first. A company folder is recognised by its content: folderEntries keeps a folder when
 * companyNameIn reads a name from its identity file. Removal goes through checks in a fixed order:
 * SupprimeRepertoire trims the path, asks isProtectedFolder and refuses links before removeTree
 * deletes anything.
 */
#include "core/system/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include "core/messages/AfficheMessage.h"
#include "platform/files/Listing.h"
#include "platform/files/Paths.h"
#include "platform/files/TextCodec.h"

namespace {

constexpr int kCodeWidth = 8;

QString withoutTrailingSeparator(QString path)
{
    // The size test keeps "/" from becoming an empty path.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString companyNameIn(const QString& identityFile)
{
    QFile file(files::nativePath(identityFile));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray line = file.readLine();
    QString name = files::decodeOwnText(line);
    while (name.endsWith(QLatin1Char('\n')) || name.endsWith(QLatin1Char('\r')))
        name.chop(1);
    // A blank first line gives the same empty name as an unreadable file, so folderEntries leaves
    // both out.
    return name.trimmed();
}

QStringList folderEntries(const QString& directory, const QString& excludedFolder, bool oldNames)
{
    const QString folder = files::folderText(directory);
    // Only the last part of the excluded path is compared. The trailing "/" must go first, as
    // fileName() of "/data/SOC01/" is empty.
    const QString excluded = QFileInfo(withoutTrailingSeparator(files::nativePath(excludedFolder))).fileName();
    QStringList entries;
    const QStringList names = files::listDirectory(folder + QStringLiteral("*"), 16);
    for (const QString& name : names) {
        if (!QFileInfo(folder + name).isDir() || name.contains(QLatin1Char('.')) || name.size() > kCodeWidth)
            continue;
        if (!excluded.isEmpty() && name.compare(excluded, Qt::CaseInsensitive) == 0)
            continue;
        QString company = companyNameIn(folder + name + QStringLiteral("/Ste.Dat"));
        // "SOC01" is tried with "Ste01.Dat"; the length test guarantees that both characters
        // exist.
        if (company.isEmpty() && oldNames && name.startsWith(QStringLiteral("SOC"), Qt::CaseInsensitive)
            && name.size() >= 5)
            company = companyNameIn(folder + name + QStringLiteral("/Ste") + name.mid(3, 2) + QStringLiteral(".Dat"));
        if (company.isEmpty())
            continue;
        // The code fills 8 places before the tab: "SOC01" gets three blanks. Longer names were
        // refused above, so none is cut here.
        entries << name.leftJustified(kCodeWidth, QLatin1Char(' '), true) + QLatin1Char('\t') + company;
    }
    return entries;
}

void CreeArborescence(const QString& path)
{
    const QString native = files::nativePath(path);
    if (native.isEmpty())
        return;
    QDir().mkpath(native);
}

namespace {

// Paths whose removal would wipe far more than a company's files.
bool isProtectedFolder(const QString& original, const QString& native)
{
    // Both spellings are measured, because a root such as "C:\" can stand for a longer native
    // path.
    if (original.trimmed().size() <= 3 || native.size() <= 3)
        return true;
    // Links are resolved before the comparisons below. The result is empty for a path that does
    // not exist, which is refused as well.
    const QString canonical = QFileInfo(native).canonicalFilePath();
    if (canonical.isEmpty() || canonical == QStringLiteral("/"))
        return true;
    if (canonical == QDir(QDir::homePath()).canonicalPath())
        return true;
    return QStorageInfo(canonical).rootPath() == canonical;
}

void makeWritable(const QString& path)
{
    // Rights are added to those present: a folder must be writable and enterable before its
    // entries can be removed.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner
                                     | QFileDevice::ExeOwner);
}

bool removeTree(const QString& folder)
{
    makeWritable(folder);
    bool ok = true;
    QDir dir(folder);
    // Hidden and system entries are listed too, since one left behind would make the final rmdir
    // fail.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link is removed, never followed.
        if (entry.isDir() && !entry.isSymLink()) {
            // The removal stands before "&& ok", so one failure does not keep the remaining
            // entries from being tried.
            ok = removeTree(entry.filePath()) && ok;
        } else {
            // Changing the permissions of a link would change those of its target, outside the
            // tree.
            if (!entry.isSymLink())
                QFile::setPermissions(entry.filePath(), entry.permissions() | QFileDevice::WriteOwner);
            ok = QFile::remove(entry.filePath()) && ok;
        }
    }
    return QDir().rmdir(folder) && ok;
}

} // namespace

bool SupprimeRepertoire(const QString& path)
{
    // The trailing "/" is dropped before the link test below, because "link/" can name the target
    // instead of the link.
    const QString native = withoutTrailingSeparator(files::nativePath(path));
    if (isProtectedFolder(path, native))
        return false;
    const QFileInfo info(native);
    if (!info.isDir() || info.isSymLink())
        return false;
    return removeTree(native);
}

bool VerifieRepertoire(const QString& path, bool silent)
{
    const QString native = files::nativePath(path);
    if (!native.isEmpty() && QFileInfo(native).isDir())
        return true;
    if (silent)
        return false;
    // A drive letter standing for removable media whose folder is missing is
    // media not inserted; any other letter is no device of this machine.
    const QString trimmed = path.trimmed();
    if (trimmed.size() >= 2 && trimmed[1] == QLatin1Char(':') && trimmed[0].isLetter()) {
        const QString media = files::driveFolder(trimmed[0].toUpper());
        // A letter with no folder declared falls through to the general message; a declared folder
        // that is missing means the media is absent.
        if (!media.isEmpty() && !QFileInfo(files::nativePath(media)).isDir()) {
            AfficheMessage(QStringLiteral("!#Vérifiez que la disquette est correctement insérée."),
                           QStringLiteral("Disque non prêt"));
            return false;
        }
    }
    AfficheMessage(QStringLiteral("!#Le répertoire spécifié n'est pas valide."), QStringLiteral("Répertoire"));
    return false;
}

bool FichierExiste(const QString& path)
{
    const QString native = files::nativePath(path);
    return !native.isEmpty() && QFileInfo::exists(native);
}

bool FichierPresentLecteur(const QString& path)
{
    const QString native = files::nativePath(path.trimmed());
    if (native.isEmpty())
        return false;
    // Without a wildcard the path must be a file: a folder gives false here, where FichierExiste
    // gives true.
    if (!native.contains(QLatin1Char('*')) && !native.contains(QLatin1Char('?')))
        return QFileInfo(native).isFile();
    return !files::listDirectory(native).isEmpty();
}
