/*
 * Names company folders and tests what they hold. folderIsComplete wants the exact identity and
 * database files, while folderPresent accepts names matching a pattern.
 */
#include "company/files/CompanyFolders.h"

#include "platform/files/Listing.h"
#include "platform/files/Paths.h"
#include "company/files/DataDirectory.h"
#include "company/files/SteDat.h"

#include <QFileInfo>

namespace company {

QString numberedFolderName(int numero)
{
    // Pads to two digits: 7 gives "Soc07", 123 gives "Soc123".
    return QStringLiteral("Soc") + QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0'));
}

bool folderIsComplete(const QString& nomDossier)
{
    if (nomDossier.isEmpty())
        return false;
    const QString folder = companyFolderPath(nomDossier);
    return QFileInfo(folder).isDir() && fileExistsIn(folder, QString::fromLatin1(kIdentityFile))
           && fileExistsIn(folder, QString::fromLatin1(kCompanyDatabaseFile));
}

bool folderPresent(const QString& nomDossier)
{
    if (nomDossier.isEmpty())
        return false;
    const QString folder = companyFolderPath(nomDossier);
    // The pattern is appended directly, so the folder path has to end with a separator.
    return QFileInfo(folder).isDir() && !files::listDirectory(folder + QStringLiteral("Ste*.dat")).isEmpty()
           && !files::listDirectory(folder + QStringLiteral("Pradel*.mdb")).isEmpty();
}

QString lastCompanyFolder(const QString& valeur)
{
    // Skips the first character and keeps up to eight: "1Soc07   " gives "Soc07".
    QString folder = valeur.mid(1, 8);
    while (folder.endsWith(QLatin1Char(' ')))
        folder.chop(1);
    return folder;
}

} // namespace company
