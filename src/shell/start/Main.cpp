#include "shell/start/Main.h"

#include "core/forms/FormTable.h"
#include "core/startup/DemarreApplication.h"
#include "core/startup/StartState.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/Taches.h"
#include "dialogs/calendar/Alarmes.h"
#include "dialogs/calendar/Calendrier.h"
#include "company/lifecycle/OuvreSociete.h"
#include "shell/companylist/OuvreDernierDossier.h"
#include "shell/companylist/frmChoixSoc.h"
#include "company/files/Societe.h"
#include "company/services/CompanyServices.h"
#include "company/settings/OptionsGenerales.h"
#include "shell/start/CommandLine.h"
#include "shell/start/DonneesDemonstration.h"
#include "shell/start/frmSplashScreen.h"

#include <QDir>
#include <QWidget>

namespace {

// Width of the company code in the task file's entries.
constexpr int kCompanyCodeWidth = 8;
constexpr int kWorkstationSlots = 60;

bool& demonstrationPreparee()
{
    static bool prepared = false;
    return prepared;
}

// An empty folder named by "/CH:" becomes the demonstration data directory.
void prepareDossierVide(const QString& ligne)
{
    const QString folder = startup::valeurSwitch(ligne, QStringLiteral("/CH:"));
    if (!folder.isEmpty() && QDir(folder).exists() && QDir(folder).isEmpty())
        demonstrationPreparee() = shell::prepareDonneesDemonstration(folder, shell::dossierModeles());
}

} // namespace

bool Main(const std::function<void()>& afficheFenetrePrincipale)
{
    const QString ligne = startup::ligneCommande();
    DefinitDrapeauDeveloppeur(startup::ligneContient(ligne, QStringLiteral("/DEBUG")));
    DefinitDrapeauLienCompta(true);
    companyServices().fermeEcranAccueil = [] { FermeEcranAccueil(); };
    prepareDossierVide(ligne);
    if (!DrapeauDeveloppeur() && !AfficheEcranAccueil())
        return false;
    startup::setCompanyCodeWidth(kCompanyCodeWidth);
    if (afficheFenetrePrincipale)
        afficheFenetrePrincipale();
    return true;
}

namespace shell {

void installeServices()
{
    CompanyServices& s = companyServices();
    s.ouvreCalendrier = [] { calendrier::Ouvre(); };
    s.fermeCalendrier = [] { calendrier::Ferme(); };
    s.afficheAlarmes = [] { calendrier::AfficheAlarmes(); };
    s.fermeEcranAccueil = [] { FermeEcranAccueil(); };
}

bool demarreSociete(QWidget* fenetrePrincipale)
{
    forms::setMainWindow(fenetrePrincipale);
    company::setCaptionSink([fenetrePrincipale](const QString& legende) { fenetrePrincipale->setWindowTitle(legende); });
    if (!DemarreApplication())
        return false;
    InitialiseMenuGeneral();
    if (!InscritUtilisateur(kWorkstationSlots) || !InscritPoste(true))
        return false;
    if (demonstrationPreparee()) {
        demonstrationPreparee() = false;
        creeSocieteDemonstration();
    }
    OuvreDernierDossier();
    if (NomDossierCourant().isEmpty()) {
        frmChoixSoc liste(fenetrePrincipale);
        if (liste.Charge())
            liste.exec();
    }
    FermeEcranAccueil();
    return !NomDossierCourant().isEmpty();
}

void termineProgramme()
{
    FermeSociete();
    DesinscritUtilisateur();
    FermeFichierTaches();
}

} // namespace shell
