#include "core/tables/LockedTransaction.h"

#include "core/tables/LockedWrite.h"
#include "core/taskfile/LockWait.h"
#include "platform/dao/LockWaitOn.h"
#include "platform/runtime/RuntimeError.h"

namespace tables {

LockedTransaction::LockedTransaction(dao::Database& database) : database_(database)
{
    qint64 since = lockWaitEnvironment().nowMs();
    for (;;) {
        try {
            const dao::OwnLockWait own;
            database_.BeginTrans();
            break;
        } catch (const runtime::RuntimeError& e) {
            if (!isLockConflict(e.number()))
                throw;
            if (!waitForLock(since, e.description(), true))
                return;
        }
    }
    started_ = true;
    armFor(database_);
}

int LockedTransaction::commit(bool silent)
{
    if (!started_)
        return 1;
    const int result = runLockedWrite(WriteKind::Commit, [this] { database_.CommitTrans(); }, silent).result;
    if (result == 0)
        disarm();
    return result;
}

} // namespace tables
