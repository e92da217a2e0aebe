#pragma once

#include <QString>

#include <functional>

// The write loop shared by the table writes: a write that meets a lock held
// by another workstation waits and retries; the other outcomes follow the
// table of error numbers of each operation.
enum class WriteKind { RecordUpdate, RecordDelete, TableDelete, TableAppend, Commit, Rollback };

struct WriteOutcome {
    int result = 0;    // 0 done, 1 not done (already reported)
    int error = 0;     // the engine's number of the last attempt, 0 when none
};

// `onExists` handles the table append's "table exists" case and gives its
// result.
WriteOutcome runLockedWrite(WriteKind kind, const std::function<void()>& operation, bool silent,
                            const std::function<int()>& onExists = {});

// The optimistic-edit message: another workstation changed the data since
// they were read, and nothing was written over them.
void SignaleDonneesMisesAJour();

namespace dao {
class Database;
}

// Runs a writing statement as the table writes are run: another
// workstation's lock is waited for; a failure, the wait given up included,
// is thrown as the engine gave it, for the caller's handler to report.
void executeWaitingForLocks(dao::Database& base, const QString& sql);

// Waits before another attempt; false when the user chose to interrupt.
// `since` is the start of the current 120-second round. `engineText` is the
// failed attempt's text; `hasText` false for the transaction start.
bool waitForLock(qint64& since, const QString& engineText, bool hasText);

namespace tables {

// Whether the engine's number says another workstation holds a lock.
bool isLockConflict(int number);

inline constexpr qint64 kAskAfterMs = 120000;

// The pause before each retry, in seconds ("Pause" of section "ISAM").
void setRetryPause(double seconds);
double retryPause();

// Lock blocks: while one is open the engine keeps its read locks.
int lockBlockDepth();
void releaseReadLocks();

// A write outside these loops (a pessimistic Edit among them) that meets
// another workstation's lock beyond the database layer's wait of seconds
// waits on as they do: the state text, then the question after two minutes.
void installLockWaitOn();

QString applicationTitle();

} // namespace tables
