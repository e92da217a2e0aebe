#include "documents/engine/LockedSave.h"

#include "core/tables/Tables.h"

void saveRow(dao::Recordset& rs)
{
    if (EnregistreModif(&rs) != 0)
        throw SaveRefused();
}
