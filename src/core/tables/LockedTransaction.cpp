/*
 * Repeats BeginTrans until it succeeds or the user gives up, and commits through runLockedWrite,
 * which waits the same way. The base guard is armed only once the transaction has begun and
 * disarmed only after a successful commit, which leaves the rollback to its destructor.
 */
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
            error_ = e.number();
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
    const WriteOutcome outcome = runLockedWrite(WriteKind::Commit, [this] { database_.CommitTrans(); }, silent);
    const int result = outcome.result;
    // A number that counts as done comes with result 0 and is not kept as an error.
    if (outcome.error != 0 && result != 0)
        error_ = outcome.error;
    if (result == 0)
        disarm();
    return result;
}

} // namespace tables
