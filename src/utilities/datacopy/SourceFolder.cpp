/*
 * Decides whether a typed folder name can serve as the source of a copy, and opens its database
 * when it can. The name is first resolved to a real path, compared with the open company's folder,
 * then turned back into a plain name of the data directory. The database is opened only after
 * those tests, since the currency has to be read from it. The caller gets the connection only when
 * each test has passed.
 */
#include "utilities/datacopy/SourceFolder.h"

#include "company/files/CompanyFolders.h"
#include "company/files/DataDirectory.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QFileInfo>

namespace utilities {

namespace {

// The folder a name of the data directory stands for once "." and "..",
// doubled separators and symbolic links are followed; empty when none.
QString resolvedFolder(const QString& nom)
{
    const QFileInfo info(company::companyFolderPath(nom));
    // The canonical path makes two spellings of one folder compare equal as strings.
    return info.isDir() ? info.canonicalFilePath() : QString();
}

// The name in the data directory of the folder `nom` resolves to; empty when
// it resolves to no folder of the data directory.
QString folderOfDataDirectory(const QString& resolved)
{
    if (resolved.isEmpty())
        return {};
    // Made canonical like the folder it is compared with, or a data directory reached through a
    // link would match nothing.
    const QString data = QFileInfo(company::RepertoireDonnees()).canonicalFilePath();
    const QFileInfo folder(resolved);
    // Only a direct child passes: with data in /d, /d/Soc01 gives "Soc01", while /d/Soc01/x has
    // /d/Soc01 as its parent and gives an empty name.
    return !data.isEmpty() && folder.absolutePath() == data ? folder.fileName() : QString();
}

} // namespace

QString VerifieDossierSource(const QString& nom, const QString& dossierCourant, bool euroCourant,
                             std::unique_ptr<dao::Database>& source, QString* dossier)
{
    // A source left from an earlier call is closed first, so a refusal leaves the pointer null. A
    // blank name also returns no message with a null source.
    source.reset();
    const QString typed = nom.trimmed();
    if (typed.isEmpty())
        return {};
    const QString resolved = resolvedFolder(typed);
    const QString current = dossierCourant.trimmed();
    // The typed text is compared as well as the path, so the open company's name is refused even
    // when it resolves to no folder.
    if (typed.compare(current, Qt::CaseInsensitive) == 0
        || (!resolved.isEmpty() && !current.isEmpty() && resolved == resolvedFolder(current)))
        return QStringLiteral("!#Vous ne pouvez pas copier @le dossier [") + nom + QStringLiteral("] sur lui-même !");
    const QString name = folderOfDataDirectory(resolved);
    if (!company::folderIsComplete(name))
        return QStringLiteral("!#Ce dossier n'existe pas.@Pour consulter la liste des dossiers,@appuyez sur la "
                              "touche F4@ou cliquez sur le bouton de recherche.");
    const QString folder = company::companyFolderPath(name);
    auto base = dao::OpenDatabase(company::fileIn(folder, QStringLiteral("Pradel.mdb")));
    bool euro = false;
    {
        // The inner block closes the record set before the database is handed over or closed.
        auto rs = base->OpenRecordset(QStringLiteral("SELECT DossierEuro FROM DefSte"), dao::dbOpenSnapshot);
        // A DefSte without a row counts as not being in euros.
        euro = !rs->Eof() && rs->Fields(0).Value().toBool();
    }
    if (euro != euroCourant)
        return QStringLiteral("!#Le dossier [") + nom + QStringLiteral("] et le dossier en@cours n'ont pas la même "
                                                                       "monnaie.");
    source = std::move(base);
    if (dossier)
        *dossier = name;
    return {};
}

} // namespace utilities
