#pragma once

#include "platform/dao/Transaction.h"

namespace tables {

// A transaction of one database for writes of the company's shared files:
// its start waits, as the locked writes do, while another workstation
// writes; rolled back in the destructor unless committed.
class LockedTransaction : public dao::TransactionGuard {
public:
    explicit LockedTransaction(dao::Database& database);

    // False when the user interrupted the wait (told): nothing was begun.
    bool started() const { return started_; }
    // 0 when written; 1 when not (reported unless silent), and the
    // destructor then rolls back.
    int commit(bool silent = false);
    // The engine's number of the last attempt that failed (the start or the
    // commit), 0 when none: what a refusal writes to the error journal.
    int error() const { return error_; }

private:
    dao::Database& database_;
    bool started_ = false;
    int error_ = 0;
};

} // namespace tables
