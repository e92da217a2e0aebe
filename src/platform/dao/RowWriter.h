#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace dao {

class Database;

// Appends rows to one table through one prepared INSERT of the columns
// named, each value bound as it is set: no recordset and, for the typed
// setters, no QVariant. Values are converted and checked as AddNew, the
// Fields' SetValue and Update of a table recordset convert and check them.
// It begins no transaction: a run of rows goes inside the caller's, and a
// row that fails leaves nothing of itself. A field not named, or named but
// not set for the row, takes its default value as AddNew gives it, else Null.
//
// Open: 3420 closed database, 3027 read-only one, 3078 no such table,
// 3265 a column not in the table.
class RowWriter {
public:
    RowWriter(Database& db, const QString& table, const QStringList& columns);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // `column`: the position in the list given. 3163 a text longer than its
    // field, 6 a number out of its field's range, 3464 a text that is no date.
    void SetNull(int column);
    void SetDouble(int column, double value);
    void SetInt(int column, int value);
    void SetText(int column, const QString& value);
    void SetValue(int column, const QVariant& value);

    // Writes the row, then starts the next from the defaults. 3314 Null in a
    // required field, 3315 an empty text where none is allowed, 3058 Null in
    // a key, 3022 a duplicate key, 3420 closed database, the lock errors
    // (3260) and the relations' (3201).
    void Append();

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace dao
