/*
 * Takes the workstation's last company from its stored name to a usable state: folder test,
 * opening, login, version check, then layouts and alarms. A refusal ends in abandonne, after
 * FermeSociete when the opening had succeeded. The early returns for state 2 and for a
 * reorganisation keep the stored name unmarked.
 */
#include "shell/companylist/OuvreDernierDossier.h"

#include "core/taskfile/LockWait.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/CompanyFolders.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/services/CompanyServices.h"

namespace {

// Marks the name and drops the current folder together, so neither still points to the refused
// company: "DEMO" becomes "-DEMO".
void abandonne(const QString& dossier)
{
    company::ecritDerSoc(QLatin1Char('-') + dossier);
    company::oublieDossierCourant();
}

} // namespace

void OuvreDernierDossier()
{
    CompanyServices& s = companyServices();
    const QString dossier = company::dossierDerSoc(company::litDerSoc());
    if (dossier.isEmpty() || !company::dossierComplet(dossier)) {
        abandonne(dossier);
        return;
    }
    DefinitNomDossierCourant(dossier);
    const int etat = OuvreSociete();
    if (etat == 2)
        return; // the main window goes on in restricted mode
    if (etat != 0) {
        abandonne(dossier);
        return;
    }
    if (!s.getPassWord()) {
        FermeSociete();
        abandonne(dossier);
        return;
    }
    bool okStructure = false, okEditions = false, reorganiser = false;
    // The three flags are filled by this call; reorganiser counts only when okStructure is false.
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
        abandonne(dossier);
        return;
    }
    if (!okEditions)
        s.majEditionsStandard();
    s.verifieDossierEuro();
    s.afficheAlarmes();
}
