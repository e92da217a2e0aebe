/*
 * Both overloads turn a nonzero result of the locked write into a SaveRefused exception.
 */
#include "documents/engine/LockedSave.h"

#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"

void saveRow(dao::Recordset& rs)
{
    if (EnregistreModif(&rs) != 0)
        throw SaveRefused();
}

void saveRow(const std::function<void()>& write)
{
    if (runLockedWrite(WriteKind::RecordUpdate, write, false).result != 0)
        throw SaveRefused();
}
