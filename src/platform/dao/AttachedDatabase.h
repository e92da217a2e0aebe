#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace dao {

class Database;

namespace detail {
class Connection;
} // namespace detail

// A field given one value for every row a copy appends.
struct FixedValue {
    QString field;
    QVariant value;
};

// Another database file read, while this lives, by the statements of a
// database's own connection, so that a table is copied from one file to the
// other in one statement (INSERT ... SELECT) rather than row by row. The
// other file is read only: a transaction of the database locks nothing in it.
class AttachedDatabase {
public:
    // 3251 when `db` is in a transaction or holds an edit (SQLite attaches
    // nothing inside one) or when the other file is on a rollback journal
    // (the transactions of `db` would hold its writers off), 3044 when the
    // other file cannot be read.
    AttachedDatabase(Database& db, Database& other);
    ~AttachedDatabase();
    AttachedDatabase(const AttachedDatabase&) = delete;
    AttachedDatabase& operator=(const AttachedDatabase&) = delete;

    // Appends every row of the other file's `table` to the table of the same
    // name here, each field copied as it is stored, the `fixed` ones set to
    // their value (converted and checked as SetValue and Update do). Only
    // when no row needs a change on the way: both tables have the same
    // fields (names, types, sizes), and no row of the other file breaks a
    // check of this one (a required field Null, an empty text where none is
    // allowed, a Null key, a text too long) nor a key of this one (a code
    // met twice). False otherwise, with nothing written: the caller copies
    // row by row, which names the row refused. Other errors (a lock, a full
    // disk) are the engine's, nothing written.
    bool appendAll(const QString& table, const QList<FixedValue>& fixed = {});

private:
    std::shared_ptr<detail::Connection> connection_;
    std::shared_ptr<detail::Connection> other_;
    QString alias_;
};

} // namespace dao
