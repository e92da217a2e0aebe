/*
 * Reopens the last used company at start-up without showing the list. Every step that refuses goes
 * through giveUp, and a company already opened is closed before that. State 2 and an accepted
 * reorganisation return early without giving up, so the stored name stays as it was.
 */
#include "shell/companylist/OpenLastFolder.h"

#include "core/taskfile/LockWait.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/CompanyFolders.h"
#include "company/files/InterruptedRestore.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/services/CompanyServices.h"

namespace {

// The mark goes before the folder: "DEMO" is stored as "-DEMO", and an empty name as "-" alone.
void giveUp(const QString& dossier)
{
    company::writeLastCompany(QLatin1Char('-') + dossier);
    company::forgetCurrentFolder();
}

} // namespace

void openLastFolder()
{
    CompanyServices& s = companyServices();
    // Before the folder is looked for: a restore may have left it aside.
    company::finishInterruptedRestores();
    const QString dossier = company::lastCompanyFolder(company::readLastCompany());
    if (dossier.isEmpty() || !company::folderIsComplete(dossier)) {
        giveUp(dossier);
        return;
    }
    setCurrentFolderName(dossier);
    const int etat = OuvreSociete();
    if (etat == 2)
        return; // the main window goes on in restricted mode
    if (etat != 0) {
        giveUp(dossier);
        return;
    }
    // The login needs the company open, so a refusal must close it again.
    if (!s.getPassWord()) {
        FermeSociete();
        giveUp(dossier);
        return;
    }
    bool okStructure = false, okEditions = false, reorganiser = false;
    VerifieVersionDossier(dossier, okStructure, okEditions, true, reorganiser);
    if (!okStructure) {
        if (reorganiser) {
            showHourglass();
            s.reorganisation(false);
            restorePointer();
            return;
        }
        // Nothing stays open behind an abandoned opening.
        FermeSociete();
        giveUp(dossier);
        return;
    }
    // Layouts are upgraded only once the structure is accepted, and before the alarms show.
    if (!okEditions)
        s.updateStandardLayouts();
    s.verifieDossierEuro();
    s.afficheAlarmes();
}
