#include "purchasing/orders/DeviseCommande.h"

#include "company/settings/Monnaie.h"
#include "company/settings/ParametresSociete.h"

namespace purchasing {

bool MemeDevise(bool commandeEuro)
{
    return commandeEuro == companyParameters().DossierEuro;
}

double VersDeviseCommande(double prix, bool commandeEuro)
{
    if (MemeDevise(commandeEuro))
        return prix;
    // A company in euros ordering in francs, or the other way round.
    return commandeEuro ? prix / currentEuroRate() : prix * currentEuroRate();
}

double VersDeviseSociete(double prix, bool commandeEuro)
{
    if (MemeDevise(commandeEuro))
        return prix;
    return commandeEuro ? prix * currentEuroRate() : prix / currentEuroRate();
}

} // namespace purchasing
