#pragma once

#include "platform/dao/Errors.h"

#include <QString>

#include <functional>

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

// For tests of a commit over several databases: while one lives, `step` is
// called before each step of such a commit (numbered from 1 in each commit),
// where a test may end the process.
class CommitStepHook {
public:
    explicit CommitStepHook(std::function<void(int)> step);
    ~CommitStepHook();
    CommitStepHook(const CommitStepHook&) = delete;
    CommitStepHook& operator=(const CommitStepHook&) = delete;
};

} // namespace dao::faults

namespace dao::detail {
// Called before each step of a commit over several databases; `first` starts
// the numbering of a new commit.
void beforeCommitStep(bool first = false);
// Called before each writing statement of the database at `path`.
void beforeWrite(const QString& path);
} // namespace dao::detail
