#include "utilities/datacopy/SourceFolder.h"

#include "company/files/CompanyFolders.h"
#include "company/files/DataDirectory.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace utilities {

QString VerifieDossierSource(const QString& nom, const QString& dossierCourant, bool euroCourant,
                             std::unique_ptr<dao::Database>& source)
{
    source.reset();
    if (nom.trimmed().isEmpty())
        return {};
    if (nom.trimmed().compare(dossierCourant.trimmed(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("!#Vous ne pouvez pas copier @le dossier [") + nom + QStringLiteral("] sur lui-même !");
    if (!company::folderIsComplete(nom))
        return QStringLiteral("!#Ce dossier n'existe pas.@Pour consulter la liste des dossiers,@appuyez sur la "
                              "touche F4@ou cliquez sur le bouton de recherche.");
    const QString folder = company::companyFolderPath(nom);
    auto base = dao::OpenDatabase(company::fileIn(folder, QStringLiteral("Pradel.mdb")));
    bool euro = false;
    {
        auto rs = base->OpenRecordset(QStringLiteral("SELECT DossierEuro FROM DefSte"), dao::dbOpenSnapshot);
        euro = !rs->Eof() && rs->Fields(0).Value().toBool();
    }
    if (euro != euroCourant)
        return QStringLiteral("!#Le dossier [") + nom + QStringLiteral("] et le dossier en@cours n'ont pas la même "
                                                                       "monnaie.");
    source = std::move(base);
    return {};
}

} // namespace utilities
