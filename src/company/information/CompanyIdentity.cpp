/*
 * Checks and file work behind a company's identity: the folder name rule, the placing of the logo
 * file and the name line of the identity file. Nothing is kept between calls; each function works
 * on the text or folder path it is given. Both file writers tell of a failure through their result
 * and show no message, so the caller decides what to say.
 */
#include "company/information/CompanyIdentity.h"

#include "company/files/DataDirectory.h"
#include "company/files/SteDat.h"
#include "core/settings/Parametres.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace company {

bool distributorLinkOn()
{
    return LitParametre(QStringLiteral("INTERNET"), QStringLiteral("CSO")).trimmed() == QLatin1String("OUI");
}

bool validFolderName(const QString& nom)
{
    if (nom.isEmpty() || nom.size() > 8)
        return false;
    for (const QChar c : nom) {
        // The ASCII test is needed because isLetterOrNumber() also accepts accented letters:
        // "SOC-01" passes, "SOCIÉTÉ" does not.
        const bool ascii = c.unicode() < 0x80;
        if (!(ascii && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-'))))
            return false;
    }
    return true;
}

QString logoFileOf(const QString& folder)
{
    return fileIn(folder, QString::fromLatin1(kLogoFile));
}

QString installLogo(const QString& chosen, const QString& folder)
{
    const QString target = logoFileOf(folder);
    const QFileInfo from(chosen);
    if (!from.isFile())
        return QString();
    // Canonical paths see through links and relative parts. A missing file has an empty one, hence
    // the existence test first.
    if (QFileInfo::exists(target) && from.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return target;
    // Copied aside first: a failed copy leaves the current logo whole.
    const QString fresh = target + QStringLiteral(".new");
    // QFile::copy() never overwrites, so a leftover ".new" would block the copy.
    QFile::remove(fresh);
    if (!QFile::copy(chosen, fresh))
        return QString();
    // QFile::rename() does not replace an existing file either.
    QFile::remove(target);
    if (!QFile::rename(fresh, target)) {
        QFile::remove(fresh);
        return QString();
    }
    return target;
}

bool writeCompanyNameLine(const QString& folder, const QString& nom)
{
    if (!QDir(folder).exists() || !fileExistsIn(folder, QString::fromLatin1(kCompanyDatabaseFile)))
        return false;
    const QString path = fileIn(folder, QString::fromLatin1(kIdentityFile));
    QStringList lignes = identityLines(path);
    while (lignes.size() < 3)
        lignes << QString();
    lignes[0] = identityLine(nom);
    return writeIdentityLines(path, lignes.mid(0, 3));
}

} // namespace company
