/*
 * Switches this workstation from the company now open to the chosen one and reports what the list
 * must do next. The folder is tested before the current company closes, so a vanished folder
 * leaves that company's files alone. Then come the opening, the login and the version check, and
 * each can end the run early. Rights are applied last, for the user who logged in.
 */
#include "shell/companylist/ChoisitDossier.h"

#include "core/messages/AfficheMessage.h"
#include "core/taskfile/LockWait.h"
#include "core/taskfile/Taches.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/CompanyFolders.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/services/CompanyServices.h"
#include "security/rights/MenuRights.h"
#include "security/users/Login.h"

namespace {

void cache(const std::function<void()>& masque)
{
    if (masque)
        masque();
}

} // namespace

FolderChoice ChoisitDossier(const QString& dossier, bool creation, const std::function<void()>& masque)
{
    CompanyServices& s = companyServices();
    if (!company::folderPresent(dossier)) {
        AfficheMessage(QStringLiteral("!#Ce dossier a été supprimé@par un autre poste !"), QStringLiteral("Dossiers"));
        company::forgetCurrentFolder();
        return FolderChoice::StayInList;
    }
    // The old company closes before the current folder name changes to the new one.
    FermeSociete();
    EffaceTachesPoste();
    setCurrentFolderName(dossier);
    const int etat = OuvreSociete(true, true);
    if (etat == 1)
        return FolderChoice::StayInList;
    if (etat == 2)
        return FolderChoice::Reorganisation;
    // A new company skips the login, the version check and the alarms; its creator's rights are
    // granted first, then applied.
    if (creation) {
        security::grantCreatorRights();
        security::AppliqueDroitsUtilisateur();
        return FolderChoice::Opened;
    }

    if (!s.getPassWord()) {
        FermeSociete();
        EffaceTachesPoste();
        company::forgetCurrentFolder();
        return FolderChoice::StayInList;
    }
    bool okStructure = false, okEditions = false, reorganiser = false;
    VerifieVersionDossier(dossier, okStructure, okEditions, true, reorganiser);
    if (!okStructure) {
        if (!reorganiser)
            return FolderChoice::StayInList;
        // The list hides only here or in the branch below, once no refusal can follow.
        cache(masque);
        showHourglass();
        s.reorganisation(true);
        restorePointer();
    } else {
        cache(masque);
        s.afficheAlarmes();
    }
    s.verifieDossierEuro();
    security::AppliqueDroitsUtilisateur();
    return FolderChoice::Opened;
}
