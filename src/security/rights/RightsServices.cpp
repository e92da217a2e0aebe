/*
 * Fills the company services with functions that forward to the rights code, so a call through
 * them before installation does not reach it.
 */
#include "security/rights/RightsServices.h"

#include "company/services/CompanyServices.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"

namespace security {

void installRightsServices()
{
    CompanyServices& s = companyServices();
    s.ajouteTravail = [](int travail, const QString& cles) { return security::AjouteTravail(travail, cles); };
    s.verifieDroitAcces = [](int travail, const QString& cles) { return security::VerifieDroitAcces(travail, cles); };
    // Ends ordinary works as well as exclusive ones, since TravailExclusifEnCours builds the key
    // from the right.
    s.termineTravail = [](int travail) { security::TravailExclusifEnCours(travail); };
    s.droitAccorde = [](int droit) { return security::DroitAccorde(droit); };
}

} // namespace security
