#pragma once

#include "platform/dao/Database.h"
#include "platform/dao/Stamp.h"

#include <QList>
#include <memory>
#include <optional>

namespace dao {

// The last few values worked out from a company file, each kept with the
// stamp it was read under: a value is given back only while the stamp says
// nothing it came from may have changed.
template <typename Key, typename Value, qsizetype Most>
class StampedCache {
public:
    std::optional<Value> find(const Database& db, const Key& key, const TableStamp& stamp) const
    {
        for (const Entry& e : entries_)
            if (e.key == key && sameConnection(e, db))
                return e.stamp == stamp ? std::optional<Value>(e.value) : std::nullopt;
        return std::nullopt;
    }

    void keep(const Database& db, const Key& key, const TableStamp& stamp, const Value& value)
    {
        entries_.removeIf(
            [&](const Entry& e) { return e.connection.expired() || (e.key == key && sameConnection(e, db)); });
        if (entries_.size() >= Most)
            entries_.removeFirst();
        entries_.append(Entry{db.connection(), key, stamp, value});
    }

private:
    struct Entry {
        // Of the connection, not of the Database object: a file opened again
        // after another was closed may get the address of the one before.
        std::weak_ptr<detail::Connection> connection;
        Key key;
        TableStamp stamp;
        Value value;
    };

    static bool sameConnection(const Entry& e, const Database& db)
    {
        return !e.connection.expired() && e.connection.lock() == db.connection();
    }

    QList<Entry> entries_;
};

} // namespace dao
