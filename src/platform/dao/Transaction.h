#pragma once

#include "platform/dao/Database.h"

namespace dao {

// A transaction of one database for our own multi-row writes: rolled back in
// the destructor unless committed.
class Transaction {
public:
    explicit Transaction(Database& database) : database_(&database) { database_->BeginTrans(); }
    ~Transaction()
    {
        if (database_ && database_->IsOpen()) {
            try {
                database_->Rollback();
            } catch (...) {
                // A failed rollback leaves nothing more to undo here.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit()
    {
        database_->CommitTrans();
        database_ = nullptr;
    }

private:
    Database* database_;
};

} // namespace dao
