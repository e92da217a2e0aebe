#include "company/files/CompanyFolders.h"

#include "platform/files/Listing.h"
#include "platform/files/Paths.h"
#include "company/files/DataDirectory.h"
#include "company/files/SteDat.h"

#include <QDir>
#include <QFileInfo>

namespace company {

QString numberedFolderName(int numero)
{
    return QStringLiteral("Soc") + QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0'));
}

QString reserveNewFolder(const QString& dataDirectory)
{
    const QString base = files::folderText(dataDirectory);
    QDir dir(base);
    for (int n = 1; n <= kMaxCompanyNumber; ++n) {
        const QString name = numberedFolderName(n);
        // A folder of that name in another case is taken too.
        if (QFileInfo::exists(files::nativePath(base + name)))
            continue;
        if (dir.mkdir(name))
            return name;
    }
    return QString();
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
    return QFileInfo(folder).isDir() && !files::listDirectory(folder + QStringLiteral("Ste*.dat")).isEmpty()
           && !files::listDirectory(folder + QStringLiteral("Pradel*.mdb")).isEmpty();
}

QString lastCompanyFolder(const QString& valeur)
{
    QString folder = valeur.mid(1, 8);
    while (folder.endsWith(QLatin1Char(' ')))
        folder.chop(1);
    return folder;
}

} // namespace company
