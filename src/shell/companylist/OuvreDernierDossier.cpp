#include "shell/companylist/OuvreDernierDossier.h"

#include "core/taskfile/LockWait.h"
#include "shell/company/OuvreSociete.h"
#include "shell/files/CompanyFolders.h"
#include "shell/files/Societe.h"
#include "shell/files/SteDat.h"
#include "shell/services/ShellServices.h"

namespace {

void abandonne(const QString& dossier)
{
    shell::ecritDerSoc(QLatin1Char('-') + dossier);
    shell::oublieDossierCourant();
}

} // namespace

void OuvreDernierDossier()
{
    ShellServices& s = shellServices();
    const QString dossier = shell::dossierDerSoc(shell::litDerSoc());
    if (dossier.isEmpty() || !shell::dossierComplet(dossier)) {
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
