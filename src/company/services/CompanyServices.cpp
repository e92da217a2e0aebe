/*
 * Holds the single table of service hooks, built on first use with defaults that grant, report
 * success or do nothing, apart from work registration, which goes to the task file. A hook added
 * to the struct needs a default here, since calling an empty std::function throws.
 */
#include "company/services/CompanyServices.h"

#include "core/taskfile/Taches.h"

namespace {

CompanyServices leastServices()
{
    CompanyServices s;
    // With no users managed no work conflicts, but the task file still
    // tells other workstations what this one holds.
    s.ajouteTravail = [](int travail, const QString&) {
        InscritTache(QString::number(travail));
        return true;
    };
    // Must build the same text as the registration: work 12 is entered and withdrawn as "12".
    s.termineTravail = [](int travail) { RetireTache(QString::number(travail)); };
    // Asks through companyServices(), not s, so an ajouteTravail installed later is the one used.
    s.verifieDroitAcces = [](int travail, const QString& cles) { return companyServices().ajouteTravail(travail, cles); };
    s.getPassWord = [] { return true; };
    s.droitAccorde = [](int) { return true; };
    s.reorganisation = [](bool) {};
    s.updateStandardLayouts = [] {};
    s.verifieDossierEuro = [] {};
    s.openCalendar = [] {};
    s.closeCalendar = [] {};
    s.closePostcodes = [] {};
    s.afficheAlarmes = [] {};
    s.creeChampsCso = [] { return true; };
    s.initialiseLiens = [](bool, bool) {};
    s.closeLinks = [] {};
    s.supprimeDossierLie = [] { return true; };
    s.initialiseFax = [] {};
    s.fermeEcranAccueil = [] {};
    s.editGeneralDetails = [](const QString&) {};
    return s;
}

} // namespace

CompanyServices& companyServices()
{
    static CompanyServices s = leastServices();
    return s;
}

void resetCompanyServices()
{
    companyServices() = leastServices();
}
