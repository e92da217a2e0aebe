#pragma once

#include "platform/dao/Database.h"

#include <functional>

// The transaction guards of our multi-row writes (the database's, the
// workspace's, and the payment-term one of the core tables): whatever is not
// committed is rolled back in the destructor.
namespace dao {

class TransactionGuard {
public:
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    // A rollback that fails is thrown only when no other exception is on its
    // way: that one says what went wrong, and a second would end the program.
    ~TransactionGuard() noexcept(false);

    // False once committed (or when the transaction could not start).
    bool pending() const { return bool(rollback_); }

protected:
    TransactionGuard() = default;
    void arm(std::function<void()> rollback) { rollback_ = std::move(rollback); }
    // Arms for the transaction of `database` just begun.
    void armFor(Database& database);
    void disarm() { rollback_ = nullptr; }
    // Undoes now what the destructor would.
    void rollbackNow();

private:
    std::function<void()> rollback_;
};

// A transaction of one database.
class Transaction : public TransactionGuard {
public:
    explicit Transaction(Database& database);
    void Commit();

private:
    Database& database_;
};

// A transaction of the default workspace: every database open at its start.
class WorkspaceTransaction : public TransactionGuard {
public:
    WorkspaceTransaction();
    void Commit();
};

} // namespace dao
