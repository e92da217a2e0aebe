#include "company/files/InterruptedRestore.h"

#include "company/files/DataDirectory.h"
#include "core/messages/AfficheMessage.h"
#include "platform/files/FolderReplace.h"

namespace company {

namespace {

void tell(const QString& dossier, files::Recovery recovery)
{
    const QString debut = QStringLiteral("i#La restauration du dossier ") + dossier + QStringLiteral(" a été interrompue.");
    if (recovery == files::Recovery::Finished)
        AfficheMessage(debut + QStringLiteral("@Elle vient d'être achevée : le dossier contient les données restaurées."),
                       QStringLiteral("Restauration"));
    else if (recovery == files::Recovery::Undone)
        AfficheMessage(debut + QStringLiteral("@Le dossier est resté tel qu'il était avant la restauration."),
                       QStringLiteral("Restauration"));
}

} // namespace

void finishInterruptedRestore(const QString& nomDossier)
{
    if (!nomDossier.isEmpty())
        tell(nomDossier, files::recoverReplacement(companyFolderPath(nomDossier)));
}

void finishInterruptedRestores()
{
    for (const files::Recovered& r : files::recoverReplacementsIn(RepertoireDonnees()))
        tell(r.folder, r.recovery);
}

} // namespace company
