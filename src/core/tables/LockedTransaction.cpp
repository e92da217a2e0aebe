#include "core/tables/LockedTransaction.h"

#include "core/tables/LockedWrite.h"
#include "core/taskfile/LockWait.h"
#include "platform/runtime/RuntimeError.h"

namespace tables {

LockedTransaction::LockedTransaction(dao::Database& database)
{
    qint64 since = lockWaitEnvironment().nowMs();
    for (;;) {
        try {
            transaction_.emplace(database);
            return;
        } catch (const runtime::RuntimeError& e) {
            if (!isLockConflict(e.number()))
                throw;
            if (!waitForLock(since, e.description(), true))
                return;
        }
    }
}

int LockedTransaction::commit(bool silent)
{
    if (!transaction_)
        return 1;
    return runLockedWrite(WriteKind::Commit, [this] { transaction_->Commit(); }, silent).result;
}

} // namespace tables
