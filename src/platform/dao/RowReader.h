#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>

struct sqlite3_stmt;

namespace dao {

class Database;

// The row a forward read stands on (ReadRows). Value(i) is what
// Fields(i).Value() of a snapshot on the same SQL gives; the typed reads
// give that value converted as QVariant converts it, without building it
// for the common field types.
class RowReader {
public:
    int Count() const { return int(types_.size()); }
    QString Name(int column) const { return names_.at(column); }
    bool IsNull(int column) const;
    QVariant Value(int column) const;
    double Double(int column) const;   // Value(column).toDouble()
    int Int(int column) const;         // Value(column).toInt()
    bool Bool(int column) const;       // Value(column).toBool()
    QString Text(int column) const;    // Value(column).toString()
    // The first character of Text(column), `ifEmpty` for an empty text.
    QChar FirstChar(int column, QChar ifEmpty) const;
    // The stored UTF-8 bytes of a text or memo column (Null reads as none),
    // valid until the next row: the caller converts only what it keeps.
    // False, and `bytes` untouched, for a column of another type.
    bool Utf8(int column, QByteArrayView& bytes) const;

private:
    friend void ReadRows(Database&, const QString&, const std::function<void(const RowReader&)>&, const QVariantList&);
    friend class RowLookup;
    friend struct RowSteps;
    RowReader() = default;

    sqlite3_stmt* stmt_ = nullptr;
    QVector<QString> names_;
    QVector<int> types_;   // engine field types; 0 until a value tells
};

// The rows of a SELECT read once, in order, each handed to `onRow` as it is
// stepped: no recordset, no values kept. For long reads that convert every
// row at once; `onRow` must not write through this database.
void ReadRows(Database& db, const QString& sql, const std::function<void(const RowReader&)>& onRow,
              const QVariantList& parameters = {});

// One SELECT read again and again with other parameters (the look-ups by
// key of a long run): translated, prepared and its columns typed once, its
// parameters bound as typed values, no QVariant. A read gives the rows
// ReadRows gives for the same SQL and values, and lets the statement go
// when it ends: no lock outlives it.
//
// Open: 3420 closed database, 3065 an action query, the translator's errors.
class RowLookup {
public:
    RowLookup(Database& db, const QString& sql);
    ~RowLookup();
    RowLookup(const RowLookup&) = delete;
    RowLookup& operator=(const RowLookup&) = delete;

    // `parameter`: its position in the PARAMETERS list, from 0; 3265 none there.
    void SetText(int parameter, const QString& value);
    void SetInt(int parameter, int value);

    // The rows of the values set, each handed to `onRow` (which must not
    // write through this database); whether any came. The values stay set.
    // 3420 closed database, the engine's errors (a lock conflict among them).
    bool Read(const std::function<void(const RowReader&)>& onRow = {});

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace dao
