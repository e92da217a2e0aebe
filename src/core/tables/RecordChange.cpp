#include "core/tables/RecordChange.h"

#include "core/tables/LockedWrite.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace {

// Rounds of reading again after a change made elsewhere before the conflict
// goes to the wait of the locked write: a record changed this often is busy.
constexpr int kFreshReads = 50;

// One attempt: read the record when no edit is under way, make the change,
// write. A failed attempt leaves no edit behind (a pessimistic one would
// keep its lock), so the next one starts from the record as it is then.
void changeAndWrite(dao::Recordset& rs, const RecordChange& change)
{
    for (int round = 1;; ++round) {
        const bool adding = rs.EditMode() == dao::dbEditAdd;
        try {
            if (rs.EditMode() == dao::dbEditNone)
                rs.Edit();
            change(rs);
            rs.Update();
            return;
        } catch (const runtime::RuntimeError& e) {
            if (adding)
                throw;
            if (rs.EditMode() != dao::dbEditNone)
                rs.CancelUpdate();
            if (e.number() != dao::err::DataChanged)
                throw;
            // Busy: waited for as a lock, and read again after the wait.
            if (round == kFreshReads)
                dao::raise(dao::err::LockedRecord);
        }
    }
}

} // namespace

int saveRecordChange(dao::Recordset* rs, const RecordChange& change, bool silent)
{
    return runLockedWrite(WriteKind::RecordUpdate, [rs, &change] { changeAndWrite(*rs, change); }, silent).result;
}
