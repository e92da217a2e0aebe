#pragma once

#include "platform/dao/ReadSnapshot.h"

#include <optional>

namespace lists {

// The reads of one action of the list (opening it, running its query
// again, a search) made in one read of the file: on a rollback journal each
// read took the file's lock and checked its header again, over the network
// a round trip each.
// The outermost scope of an action holds it; nested ones share it. It goes
// with the action, and before anything that may wait on the user or on
// another workstation (a message, a notice to the owner): between two
// actions the list holds nothing, and the next one sees every commit.
class SharedRead {
public:
    SharedRead(std::optional<dao::ReadSnapshot>& held, const dao::Database* database) : held_(held)
    {
        if (!held_) {
            held_.emplace(database);
            owner_ = true;
        }
    }
    ~SharedRead()
    {
        if (owner_)
            held_.reset();
    }
    SharedRead(const SharedRead&) = delete;
    SharedRead& operator=(const SharedRead&) = delete;

private:
    std::optional<dao::ReadSnapshot>& held_;
    bool owner_ = false;
};

} // namespace lists
