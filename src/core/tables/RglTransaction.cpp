/*
 * Runs the payment-term transaction under a byte lock in the task file, so that workstations take
 * turns. A start takes the byte, begins the workspace transaction and enters the lock block, in
 * that order; a commit or a rollback ends by giving back the byte and leaving the block. The
 * nesting count in the task context is shared by the start, the end and the error handler's
 * rollback, and decides when the byte is really unlocked. The scope class ties the same steps to
 * an object's life.
 */
#include "core/tables/RglTransaction.h"

#include "core/errors/ErrorHooks.h"
#include "core/errors/ErrorReport.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/StatusPanel.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/LocksBlock.h"
#include "core/tables/TransactionGuard.h"
#include "core/taskfile/LockWait.h"
#include "core/taskfile/TaskContext.h"
#include "platform/dao/Engine.h"
#include "platform/dao/LockWaitOn.h"
#include "platform/files/TaskFile.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

namespace {

// When this is false the transaction starts without the byte and the nesting count is not raised.
bool usesOwnTaskFile()
{
    TaskFileContext& c = taskContext();
    return !c.otherMode && c.own.isOpen();
}

// Takes the transaction byte, or only counts one more level when this
// workstation already holds it.
bool takeTransactionByte()
{
    TaskFileContext& c = taskContext();
    if (c.transactionNesting > 0) {
        ++c.transactionNesting;
        return true;
    }
    qint64 since = lockWaitEnvironment().nowMs();
    for (;;) {
        const int answer = c.own.tryLock(taskentries::kTransactionByte);
        if (answer == files::TaskLockGranted) {
            c.transactionNesting = 1;
            return true;
        }
        // Only a byte held elsewhere is worth waiting for; another answer is shown and ends the
        // attempt.
        if (answer != files::TaskLockHeld) {
            AfficheMessage(QStringLiteral("Erreur de lock n°") + runtime::Str(answer));
            return false;
        }
        if (!waitForLock(since, QString(), false))
            return false;
    }
}

void endTransaction()
{
    tables::releaseTransactionByte();
    QuitteBlocVerrous();
}

} // namespace

namespace tables {

void releaseTransactionByte()
{
    TaskFileContext& c = taskContext();
    // Lets the end of a transaction run even when the byte was not taken, or when the error
    // handler has already set the count to 0.
    if (c.transactionNesting == 0)
        return;
    // With two levels open, the first call goes from 2 to 1 and keeps the byte; the second reaches
    // 0 and unlocks it.
    if (--c.transactionNesting == 0 && c.own.isOpen())
        c.own.unlock(taskentries::kTransactionByte);
}

void installTransactionRollback()
{
    errors::setTransactionRollback([] {
        if (dao::workspace::TransactionLevel() == 0)
            return false;
        // One level is undone per call, and true tells the handler that something was rolled back.
        dao::workspace::Rollback();
        if (dao::workspace::TransactionLevel() == 0) {
            TaskFileContext& c = taskContext();
            if (c.transactionNesting > 0 && c.own.isOpen())
                c.own.unlock(taskentries::kTransactionByte);
            // Set to 0 at once, not lowered by one: no workspace level is left, and a later
            // release then finds nothing to give back.
            c.transactionNesting = 0;
        }
        return true;
    });
}

} // namespace tables

bool DebuteTransactionRgl()
{
    messages::StatusPanel* panel = messages::statusPanel();
    const QString saved = panel ? panel->caption() : QString();
    tables::installTransactionRollback();
    const bool byte = !usesOwnTaskFile() || takeTransactionByte();
    // Comes before the test of `byte`, so the caption saved above is put back when the wait was
    // given up too.
    AfficheEtat(saved);
    if (!byte)
        return false;
    // Another workstation's write holds the database: wait and retry as the
    // locked writes do, the lock message included; never give up silently.
    qint64 since = lockWaitEnvironment().nowMs();
    for (;;) {
        try {
            // Lives for this attempt only: it is destroyed before the handler below runs, so it
            // does not cover the wait made there.
            const dao::OwnLockWait own;
            dao::workspace::BeginTrans();
            break;
        } catch (const runtime::RuntimeError& e) {
            // An error that is no lock conflict skips the wait and leaves `again` false: it is
            // logged and shown, then the start gives up. A conflict whose wait is refused gives up
            // without a message from here.
            const bool again = tables::isLockConflict(e.number()) && waitForLock(since, e.description(), true);
            if (!tables::isLockConflict(e.number())) {
                errors::journalError(QStringLiteral("Règlements (DT)"), e);
                AfficheMessage(QStringLiteral("!#") + e.description() + errors::developerWords(e));
            }
            if (!again) {
                tables::releaseTransactionByte();
                return false;
            }
        }
    }
    // Entered only once the transaction has begun, so a failed start has just the byte to give
    // back.
    EntreBlocVerrous();
    return true;
}

int EnregistreModifRgl(bool silencieux)
{
    const int result = runLockedWrite(WriteKind::Commit, [] { dao::workspace::CommitTrans(); }, silencieux).result;
    if (result != 0) {
        // A commit that failed must not leave part of the work pending.
        try {
            // Goes down to level 0, so enclosing transactions are rolled back as well.
            while (dao::workspace::TransactionLevel() > 0)
                dao::workspace::Rollback();
        } catch (...) {
            // The commit's failure is reported; the connection drops what is left.
        }
    }
    endTransaction();
    return result;
}

int AnnuleTransactionRgl()
{
    const int result = runLockedWrite(WriteKind::Rollback, [] { dao::workspace::Rollback(); }, false).result;
    endTransaction();
    return result;
}

namespace tables {

PaymentTermTransaction::PaymentTermTransaction()
{
    started_ = DebuteTransactionRgl();
    if (!started_)
        return;
    // If the start brought the level to 1 and the error handler has rolled back to 0, the test 0
    // >= 1 fails and no second rollback is tried. An object that did not start is not armed at
    // all.
    const int level = dao::workspace::TransactionLevel();
    arm([level] {
        // The error handler may have rolled it back already: then only the
        // byte and the lock block remain to give back.
        if (dao::workspace::TransactionLevel() >= level)
            AnnuleTransactionRgl();
        else
            endTransaction();
    });
}

int PaymentTermTransaction::commit(bool silencieux)
{
    // Must come first: the commit below ends the transaction even when it fails, and a guard still
    // armed would give back the byte and the lock block a second time.
    disarm();
    return EnregistreModifRgl(silencieux);
}

} // namespace tables
