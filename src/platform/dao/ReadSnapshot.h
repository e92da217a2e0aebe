#pragma once

#include <memory>

namespace dao {

class Database;
namespace detail {
class Connection;
}

// While one lives, the reads of `database` share one snapshot of the file:
// one read transaction, where each record set opened and each query took
// its own, each a lock taken and given back. Commits of another workstation
// show once it goes; the first write of the connection lets the snapshot go
// before it starts. On a rollback journal, where it holds off every other
// workstation's commit, one snapshot lasts kActionHoldMs at most
// (ActionHold.h): given up then, even while nothing reads, and taken again
// at the next read, so a long scope may see another's commit between two
// reads. Keep it round reads that wait on no one (no message, no lock
// wait), so that the file is not held in the past while a user reads.
class ReadSnapshot {
public:
    explicit ReadSnapshot(const Database* database);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    std::shared_ptr<detail::Connection> connection_;
};

} // namespace dao
