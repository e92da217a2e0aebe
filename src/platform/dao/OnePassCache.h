#pragma once

#include <memory>

namespace dao {

class Database;
namespace detail {
class Connection;
}

// For the life of a run that reads most of what it reads once (a transfer,
// an analysis, a whole-file check): the connection's page cache held to
// `pages` pages, so that the run's memory stays flat whatever the size of
// the file, then set back as it was. The pages the run read go with it:
// the connection's large cache serves lists paging back and forth, and a
// page read once would only take fresh memory there.
class OnePassCache {
public:
    static constexpr int kPages = 256;

    explicit OnePassCache(Database& db, int pages = kPages);
    ~OnePassCache();
    OnePassCache(const OnePassCache&) = delete;
    OnePassCache& operator=(const OnePassCache&) = delete;

private:
    std::shared_ptr<detail::Connection> connection_;
    int saved_ = 0; // as PRAGMA cache_size gives it; 0 when left alone
};

} // namespace dao
