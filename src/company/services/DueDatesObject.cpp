/*
 * Stores a replaceable factory and calls it for each due-date object requested; the caller owns
 * the result.
 */
#include "company/services/DueDatesObject.h"

namespace {

DueDatesObjectMaker& dueDatesMaker()
{
    static DueDatesObjectMaker m;
    return m;
}

} // namespace

void setDueDatesObjectMaker(DueDatesObjectMaker m)
{
    dueDatesMaker() = std::move(m);
}

std::unique_ptr<EcheancierFinancier> ObjetEcheances()
{
    return dueDatesMaker() ? dueDatesMaker()() : nullptr;
}
