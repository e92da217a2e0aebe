#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace dao {

class Database;

// Changes rows of one table found by the values of key columns, through a
// prepared UPDATE of the columns set for the row: no recordset, no read of
// the row and, for the typed setters, no QVariant. Values are converted and
// checked as the Fields' SetValue and Update of a table recordset convert
// and check them. It begins no transaction: a run of rows goes inside the
// caller's. Runs of rows mostly change the same columns, and share their
// statement.
//
// Open: 3420 closed database, 3027 read-only one, 3078 no such table,
// 3265 a column not in the table, 3113 a counter among the columns set.
class RowUpdater {
public:
    // `skipMissing`: a column the table lacks (an older file) is left out
    // instead of refused; Has() tells which.
    RowUpdater(Database& db, const QString& table, const QStringList& columns, const QStringList& keys,
               bool skipMissing = false);
    ~RowUpdater();
    RowUpdater(const RowUpdater&) = delete;
    RowUpdater& operator=(const RowUpdater&) = delete;

    bool Has(int column) const;

    // `column`: the position in the list of columns given; 3265 one left
    // out. 3163 a text
    // longer than its field, 6 a number out of its field's range, 3464 a
    // text that is no date.
    void SetNull(int column);
    void SetDouble(int column, double value);
    void SetInt(int column, int value);
    void SetText(int column, const QString& value);
    void SetValue(int column, const QVariant& value);

    // Writes the columns set since the last Update to the rows whose keys
    // hold `key` (in the order of the keys given), then forgets them; the
    // number of rows changed, 0 when none has that key or nothing was set.
    // 3314 Null in a required field, 3315 an empty text where none is
    // allowed, 3058 Null in a key, 3022 a duplicate key, 3420 closed
    // database, the lock errors (3260).
    int Update(const QVariantList& key);

private:
    // One UPDATE of the columns set, on the row of `rowid` with those keys,
    // else on the rows of those keys (stored values); the rows changed.
    int write(const QVariantList& key, qint64 rowid);

    struct State;
    std::unique_ptr<State> s_;
};

} // namespace dao
