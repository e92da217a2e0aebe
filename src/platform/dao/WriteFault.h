#pragma once

#include "platform/dao/Errors.h"

#include <QString>

namespace dao::faults {

// For tests of the rollback paths: while one lives, the nth statement that
// writes from its start (an insert, update or delete of a recordset, or an
// action query) raises `number` instead of writing. With a file name only
// the writes of that database count. One at a time.
class WriteFault {
public:
    explicit WriteFault(int nth, const QString& file = {}, int number = err::DiskFull);
    ~WriteFault();
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;

    // The writes counted so far, the failed one included.
    int writesSeen() const;
};

} // namespace dao::faults

namespace dao::detail {
// Called before each writing statement of the database at `path`.
void beforeWrite(const QString& path);
} // namespace dao::detail
