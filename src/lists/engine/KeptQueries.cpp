#include "lists/engine/KeptQueries.h"

#include <QList>
#include <memory>

namespace lists {

namespace {

constexpr qsizetype kKept = 32;

struct Kept {
    // Of the connection, not of the Database object: a file opened again
    // after another was closed may get the address of the one before.
    std::weak_ptr<dao::detail::Connection> connection;
    KeptQueries::Key key;
    dao::TableStamp stamp;
    ListQueryText query;
};

QList<Kept>& kept()
{
    static QList<Kept> queries;
    return queries;
}

bool sameConnection(const Kept& k, const dao::Database& db)
{
    return !k.connection.expired() && k.connection.lock() == db.connection();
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
    for (const Kept& k : kept())
        if (k.key == key && sameConnection(k, db))
            return k.stamp == stamp ? std::optional<ListQueryText>(k.query) : std::nullopt;
    return std::nullopt;
}

void KeptQueries::keep(const dao::Database& db, const Key& key, const dao::TableStamp& stamp, const ListQueryText& query)
{
    QList<Kept>& queries = kept();
    queries.removeIf([&](const Kept& k) { return k.connection.expired() || (k.key == key && sameConnection(k, db)); });
    if (queries.size() >= kKept)
        queries.removeFirst();
    queries.append(Kept{db.connection(), key, stamp, query});
}

} // namespace lists
