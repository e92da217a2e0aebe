/*
 * Keeps the single link state shared by its callers, created on first use.
 */
#include "links/finance/LienFinancierState.h"

namespace financelink {

EtatFinancier& etatFinancier()
{
    static EtatFinancier etat;
    return etat;
}

} // namespace financelink
