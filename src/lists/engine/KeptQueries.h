#pragma once

#include "lists/sql/QueryClauses.h"
#include "lists/sql/QueryText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Stamp.h"

#include <QString>
#include <optional>

namespace lists {

// What a list works out from its query's text before it runs it: the text
// run (with its clauses and the joins they need) and the parts and first
// sort item of the query it starts from.
struct ListQueryText {
    QString sql;
    QueryParts parts;
    SortItem sort;
};

// The queries built last, each kept with the stamp of the relations it was
// joined under: a list opened again on the same query and clauses takes its
// text from here instead of parsing it again, as long as no relation may
// have changed since.
class KeptQueries {
public:
    struct Key {
        QString base;
        QString clause;
        QString filter;
        bool operator==(const Key&) const = default;
    };
    static dao::TableStamp stamp(const dao::Database& db);
    static std::optional<ListQueryText> find(const dao::Database& db, const Key& key, const dao::TableStamp& stamp);
    static void keep(const dao::Database& db, const Key& key, const dao::TableStamp& stamp, const ListQueryText& query);
};

} // namespace lists
