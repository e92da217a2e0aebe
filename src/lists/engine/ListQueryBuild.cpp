// The text a list runs, built from its query and clauses or taken from the
// last list built on them.
#include "lists/engine/ListEngine.h"

#include "lists/sql/QueryClauses.h"
#include "lists/sql/QueryText.h"
#include "platform/runtime/RuntimeError.h"

#include <optional>

namespace lists {

ListQueryText ListEngine::buildQuery() const
{
    const KeptQueries::Key key{baseSql_, clause_, filter_};
    std::optional<dao::TableStamp> stamp;
    try {
        stamp = KeptQueries::stamp(*db_);
        if (std::optional<ListQueryText> known = KeptQueries::find(*db_, key, *stamp))
            return *std::move(known);
    } catch (const runtime::RuntimeError&) {
        // A file that cannot tell its stamp: the query is built and not kept.
        stamp.reset();
    }
    ListQueryText built;
    built.sql = fullSql();
    QString cleaned = normaliseQuery(baseSql_);
    DecoupeRequete(cleaned, built.parts);
    built.sort = firstSortItem(built.parts.orderBy);
    if (stamp)
        KeptQueries::keep(*db_, key, *stamp, built);
    return built;
}

} // namespace lists
