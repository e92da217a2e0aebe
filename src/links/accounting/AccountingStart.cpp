/*
 * Chains onto the initialiseLiens hook: the hook found at installation runs first, then the
 * accounting settings are loaded if compta is true.
 */
#include "links/accounting/AccountingStart.h"

#include "company/services/CompanyServices.h"
#include "links/accounting/LienCompta.h"

namespace accounting {

void installAccountingSettings()
{
    CompanyServices& s = companyServices();
    auto before = s.initialiseLiens;
    s.initialiseLiens = [before](bool financier, bool compta) {
        if (before)
            before(financier, compta);
        if (compta)
            ChargeParametresCompta();
    };
}

} // namespace accounting
