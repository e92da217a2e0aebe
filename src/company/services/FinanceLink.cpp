/*
 * Holds the shared finance link; callers get their own shared_ptr, so replacing it leaves theirs
 * valid.
 */
#include "company/services/FinanceLink.h"

namespace {

std::shared_ptr<LienFinancier>& installed()
{
    static std::shared_ptr<LienFinancier> lien;
    return lien;
}

} // namespace

void setLienFinancier(std::shared_ptr<LienFinancier> lien)
{
    installed() = std::move(lien);
}

std::shared_ptr<LienFinancier> lienFinancier()
{
    return installed();
}
