#include "platform/dao/Transaction.h"

#include "platform/dao/Engine.h"

#include <exception>

namespace dao {

TransactionGuard::~TransactionGuard() noexcept(false)
{
    try {
        rollbackNow();
    } catch (...) {
        if (std::uncaught_exceptions() == 0)
            throw;
    }
}

void TransactionGuard::rollbackNow()
{
    if (!rollback_)
        return;
    const std::function<void()> rollback = std::move(rollback_);
    rollback_ = nullptr;
    rollback();
}

// The level reached at the start: an error handler may already have rolled
// the transaction back, and then there is nothing left to undo here (an
// outer level is not ours).
void TransactionGuard::armFor(Database& database)
{
    const int level = database.TransactionLevel();
    arm([&database, level] {
        if (database.IsOpen() && database.TransactionLevel() >= level)
            database.Rollback();
    });
}

Transaction::Transaction(Database& database) : database_(database)
{
    database_.BeginTrans();
    armFor(database_);
}

void Transaction::Commit()
{
    database_.CommitTrans();
    disarm();
}

WorkspaceTransaction::WorkspaceTransaction()
{
    workspace::BeginTrans();
    const int level = workspace::TransactionLevel();
    arm([level] {
        if (workspace::TransactionLevel() >= level)
            workspace::Rollback();
    });
}

void WorkspaceTransaction::Commit()
{
    workspace::CommitTrans();
    disarm();
}

} // namespace dao
