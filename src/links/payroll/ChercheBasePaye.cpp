/*
 * Tells from the files on disk which payroll database a folder holds and how a dossier in it is
 * numbered, and builds the path of the dossier's database from such answers. Files are only tested
 * for existence, not opened. The search returns at the first step that fails, leaving the later
 * fields at their defaults.
 */
#include "links/payroll/ChercheBasePaye.h"

#include "platform/files/Paths.h"

#include <QFileInfo>

namespace {

QString withBackslash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')) ? folder
                                                                                     : folder + QLatin1Char('\\');
}

bool isFile(const QString& path)
{
    return QFileInfo(files::nativePath(path)).isFile();
}

} // namespace

PayrollLocation ChercheBasePaye(const QString& folder, const QString& dossier)
{
    PayrollLocation found;
    const QString root = withBackslash(folder);
    // The empty folder is tested by itself because withBackslash turns it into "\", which could
    // pass for an existing directory.
    if (folder.isEmpty() || !QFileInfo(files::nativePath(root)).isDir())
        return found;
    found.folderExists = true;
    for (const char* marker : {"PAYE", "PAYESOL", "PAYEPRA"}) {
        if (isFile(root + QLatin1String(marker) + QStringLiteral(".MDB"))) {
            found.baseName = QLatin1String(marker);
            found.databaseFound = true;
            break;
        }
    }
    if (!found.databaseFound || dossier.isEmpty())
        return found;
    // For "SOC07" the number is "07" and STE07.DAT is tried first; if only STE.DAT exists, the
    // dossier is found with an empty number. Other names go straight to STE.DAT.
    QString number;
    if (dossier.size() == 5 && dossier.startsWith(QLatin1String("SOC"), Qt::CaseInsensitive))
        number = dossier.right(2);
    const QString dossierFolder = root + dossier + QLatin1Char('\\');
    if (isFile(dossierFolder + QStringLiteral("STE") + number + QStringLiteral(".DAT"))) {
        found.dossierFound = true;
        found.dossierNumber = number;
    } else if (!number.isEmpty() && isFile(dossierFolder + QStringLiteral("STE.DAT"))) {
        found.dossierFound = true;
    }
    return found;
}

QString payrollDossierFile(const QString& folder, const QString& dossier, const QString& baseName,
                           const QString& number)
{
    return withBackslash(folder) + dossier + QLatin1Char('\\') + baseName + number + QStringLiteral(".mdb");
}
