/*
 * Replaces three company callbacks with wrappers that keep the earlier one and run it too: before
 * the finance link opens, but after it has been released on closing.
 */
#include "links/finance/FinanceStart.h"

#include "company/services/CompanyServices.h"
#include "core/tables/Tables.h"
#include "links/finance/LienFinancierState.h"
#include "links/finance/ModuleFinancier.h"

namespace financelink {

void installFinanceLink()
{
    CompanyServices& s = companyServices();
    auto opening = s.initialiseLiens;
    s.initialiseLiens = [opening](bool financier, bool compta) {
        if (opening)
            opening(financier, compta);
        if (financier && companyDatabase())
            InitialiseLienFinancier(*companyDatabase());
    };
    auto closing = s.closeLinks;
    s.closeLinks = [closing] {
        LibereModuleFinancier();
        etatFinancier().lien = false;
        if (closing)
            closing();
    };
    auto deletion = s.supprimeDossierLie;
    // A finance dossier that cannot be deleted stops the chain, so the earlier deletion is not
    // run.
    s.supprimeDossierLie = [deletion] { return SupprimeDossierFinancier() && (!deletion || deletion()); };
}

} // namespace financelink
