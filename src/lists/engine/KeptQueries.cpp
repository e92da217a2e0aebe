#include "lists/engine/KeptQueries.h"

#include "platform/dao/StampedCache.h"

namespace lists {

namespace {

using Queries = dao::StampedCache<KeptQueries::Key, ListQueryText, 32>;

Queries& kept()
{
    static Queries queries;
    return queries;
}

} // namespace

dao::TableStamp KeptQueries::stamp(const dao::Database& db)
{
    // The joins come from the relations, which the schema's generation and
    // any write not told as another table's cover.
    return dao::StampOf(db, QStringLiteral("MSysRelations"));
}

std::optional<ListQueryText> KeptQueries::find(const dao::Database& db, const Key& key, const dao::TableStamp& stamp)
{
    return kept().find(db, key, stamp);
}

void KeptQueries::keep(const dao::Database& db, const Key& key, const dao::TableStamp& stamp, const ListQueryText& query)
{
    kept().keep(db, key, stamp, query);
}

} // namespace lists
