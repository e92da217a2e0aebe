#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>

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

} // namespace dao
