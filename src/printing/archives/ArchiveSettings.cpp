/*
 * Finds the library that editions are archived in, and remembers the last one used, through the
 * company settings. The archiving setting may be a question mark, empty, a bare name or a full
 * path, and archivingLibrary turns each form into a choice its caller can act on. It may write the
 * setting and create folders on the way.
 */
#include "printing/archives/ArchiveSettings.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/settings/Parametres.h"
#include "core/system/Folders.h"
#include "platform/files/Paths.h"
#include "printing/archives/ArchiveLibrary.h"

namespace printing::archives {

namespace {

const QString kSection = QStringLiteral("SvgEdition");
const QString kDefaultKey = QStringLiteral("CheminSvgDefaut");
const QString kLastKey = QStringLiteral("DernBaseSauvee");

} // namespace

QString companyFolder() { return files::folderText(company::companyFolderPath(currentFolderName())); }

LibraryChoice archivingLibrary()
{
    QString setting = LitParametreDossier(kSection, kDefaultKey).trimmed();
    if (setting == QLatin1String("?"))
        return {LibraryChoice::Ask, {}};
    if (setting.isEmpty()) {
        setting = companyFolder() + kDefaultLibrary;
        EcritParametreDossier(kSection, kDefaultKey, setting);
        return {LibraryChoice::Path, setting};
    }
    // Settings written on the original platform use "\".
    QString path = setting;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype last = path.lastIndexOf(QLatin1Char('/'));
    // No separator: "Ed.Fae" is joined to the company folder, whose text already ends with one.
    if (last < 0)
        return {LibraryChoice::Path, companyFolder() + path};
    if (last == 0)
        return {LibraryChoice::Invalid, {}};
    // For "D:\Arch\Ed.Fae" the folder made is "D:/Arch", before any library is opened there.
    CreeArborescence(path.left(last));
    return {LibraryChoice::Path, files::nativePath(path)};
}

QString lastLibrary() { return LitParametreDossier(kSection, kLastKey); }

void setLastLibrary(const QString& path) { EcritParametreDossier(kSection, kLastKey, path); }

} // namespace printing::archives
