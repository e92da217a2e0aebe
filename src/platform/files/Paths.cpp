/*
 * Turns Windows-style paths into native ones. nativeSpelling changes the text alone: separators,
 * then the drive letter, then doubled slashes; nativePath adds the lookup of the real case on disk
 * through resolveCase. The drive letters come from two process-wide maps, one of folders and one
 * of types, which setDriveFolder and clearDriveFolders change together under upper-case keys.
 */
#include "platform/files/Paths.h"

#include "platform/files/CaseResolver.h"

#include <QHash>

namespace files {

namespace {

QHash<QChar, QString>& drives()
{
    static QHash<QChar, QString> map;
    return map;
}

QHash<QChar, int>& driveTypes()
{
    static QHash<QChar, int> map;
    return map;
}

bool hasDrive(const QString& p)
{
    // isLetter() also takes accented letters, so the code limit keeps this to ASCII.
    return p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter() && p.at(0).unicode() < 128;
}

} // namespace

QString nativePath(const QString& path)
{
    return resolveCase(nativeSpelling(path));
}

QString nativeSpelling(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (hasDrive(p)) {
        const QString folder = driveFolder(p.at(0));
        QString rest = p.mid(2);
        // With "A" mapped to "/media/a", "A:\X.DAT" gives "/media/a/X.DAT"; with "C" unmapped,
        // "C:\Data" gives "/Data".
        if (!folder.isEmpty()) {
            if (rest.startsWith(QLatin1Char('/')))
                rest.remove(0, 1);
            QString base = folder;
            base.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (!base.endsWith(QLatin1Char('/')))
                base += QLatin1Char('/');
            p = base + rest;
        } else {
            p = rest.startsWith(QLatin1Char('/')) ? rest : QLatin1Char('/') + rest;
        }
    }
    // Collapse doubled separators written by joining "dir\" and "\file".
    const bool unc = p.startsWith(QLatin1String("//"));
    // The search starts at 2 for a network path, so its leading pair of slashes is kept.
    while (p.indexOf(QLatin1String("//"), unc ? 2 : 0) >= 0)
        p.replace(p.indexOf(QLatin1String("//"), unc ? 2 : 0), 2, QStringLiteral("/"));
    return p;
}

QString folderText(const QString& path)
{
    QString p = nativePath(path);
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

void setDriveFolder(QChar letter, const QString& folder, int type)
{
    driveTypes().remove(letter.toUpper());
    if (folder.isEmpty()) {
        drives().remove(letter.toUpper());
        return;
    }
    drives().insert(letter.toUpper(), folder);
    driveTypes().insert(letter.toUpper(), type);
}

QString driveFolder(QChar letter)
{
    return drives().value(letter.toUpper());
}

QString driveLetters(int type)
{
    QString letters;
    // -1 stands for an unmapped letter, because 0 is the type a mapping has by default.
    for (char c = 'A'; c <= 'Z'; ++c)
        if (driveTypes().value(QLatin1Char(c), -1) == type)
            letters += QLatin1Char(c);
    return letters;
}

void clearDriveFolders()
{
    drives().clear();
    driveTypes().clear();
}

} // namespace files
