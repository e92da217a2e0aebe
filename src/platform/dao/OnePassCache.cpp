#include "platform/dao/OnePassCache.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Sqlite.h"

namespace dao {

namespace {

void setCacheSize(detail::Connection& c, int size)
{
    detail::Statement st(c.handle(), QStringLiteral("PRAGMA cache_size=%1").arg(size));
    st.step();
}

} // namespace

OnePassCache::OnePassCache(Database& db, int pages) : connection_(db.connection())
{
    connection_->ensureOpen();
    detail::Statement size(connection_->handle(), QStringLiteral("PRAGMA cache_size"));
    if (size.step())
        saved_ = int(size.columnInt(0));
    if (saved_ != 0)
        setCacheSize(*connection_, pages);
}

OnePassCache::~OnePassCache()
{
    if (saved_ == 0)
        return;
    try {
        setCacheSize(*connection_, saved_);
    } catch (...) {
        // A connection closed under the run: the next opening sets its own
        // cache. Otherwise only paging is slower, nothing is lost.
    }
}

} // namespace dao
