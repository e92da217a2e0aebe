#pragma once

#include "platform/dao/Field.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>

namespace dao {

// A record as ReadForward gives it: what Bookmark(), AbsolutePosition() and
// Values() give on it.
struct RecordRead {
    QByteArray bookmark;       // empty for a place not filled
    long long position = -1;
    QVector<QVariant> values;
};

namespace detail {
class Cursor;
} // namespace detail

// An open set of records, of three kinds:
// - table (dbOpenTable, on a table name): ordered by the current index
//   (`SetIndex`, "PrimaryKey" or another index name, case-insensitive) and
//   positioned by `Seek`; reads page through the index, never the whole table;
// - dynaset (dbOpenDynaset, from SQL or a table name): the keys of the rows are
//   gathered as they are reached, the rows read by key, updatable when the
//   query reads one table;
// - snapshot (dbOpenSnapshot): the rows as they were, read-only.
// `Eof`/`Bof` stand for the engine's EOF/BOF (EOF is a C macro).
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    QString Name() const;
    int Type() const;
    bool Updatable() const;
    void Close();

    // Moves.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long long rows);
    bool Bof() const;
    bool Eof() const;
    long long RecordCount() const;       // table: all rows; others: all rows of the query
    long long AbsolutePosition() const;  // from 0; -1 without a current record
    void SetAbsolutePosition(long long position);
    void Requery();

    // Bookmarks: valid across Requery; a record deleted since gives 3167.
    bool Bookmarkable() const;
    QByteArray Bookmark() const;
    void SetBookmark(const QByteArray& bookmark);
    QByteArray LastModified() const;     // the record last added or changed here
    // The bookmarks of the records in order from the first, at most `limit`,
    // read without their values; the current record stays.
    QList<QByteArray> Bookmarks(qsizetype limit) const;
    // The values of the records of `bookmarks`, each row as Values() gives
    // it, read together; a record deleted since (or an empty bookmark) gives
    // an empty row. Afterwards the current record may be any of them.
    QVector<QVector<QVariant>> ValuesAt(const QList<QByteArray>& bookmarks) const;
    // Reads forward from the current record, as a loop of Bookmark,
    // AbsolutePosition, Values and MoveNext would, into the places of `into`
    // from `from` on until they are full or the records run out; the
    // recordset then stands on the record after the last one looked at. A
    // record it cannot read (deleted since, or a new one being added) takes
    // no place. `known(position, place)`, when given, may fill the place
    // itself (true), and the record is then not read. Returns the places filled.
    using KnownRecord = std::function<bool(long long position, RecordRead& place)>;
    qsizetype ReadForward(QVector<RecordRead>& into, qsizetype from, const KnownRecord& known = {});
    std::unique_ptr<Recordset> Clone() const;

    // Table recordsets.
    QString Index() const;
    void SetIndex(const QString& name);  // 3015 unknown index
    // comparison "=", ">=", ">", "<=", "<"; 1 to the index's number of key
    // values, missing trailing ones compare lowest.
    void Seek(const QString& comparison, const QVariantList& keys);
    bool NoMatch() const;

    // Criteria in the engine's SQL dialect, as a WHERE clause without WHERE.
    void FindFirst(const QString& criteria);
    void FindLast(const QString& criteria);
    void FindNext(const QString& criteria);
    void FindPrevious(const QString& criteria);

    // Changes.
    void Edit();
    void AddNew();
    void Update();                       // 3022, 3163, 3167, 3197, 3260, 3314, 3315
    void CancelUpdate();
    void Delete();
    int EditMode() const;
    bool LockEdits() const;              // true (pessimistic) by default
    void SetLockEdits(bool pessimistic);

    dao::Fields Fields() const;
    Field Fields(int index) const;               // 3265 out of range
    Field Fields(const QString& name) const;     // 3265 when missing
    Field operator[](const QString& name) const { return Fields(name); }
    Field operator[](const char* name) const { return Fields(QString::fromUtf8(name)); }
    Field operator[](int index) const { return Fields(index); }
    // The values of all fields, as Fields(i).Value() gives them: a whole row
    // without a copy per field.
    QVector<QVariant> Values() const;

    // Something a caller works out once from the fields (from their
    // properties, say) and keeps while the columns stay as they are: `make`
    // runs at the first call with `key`, and again once the columns changed.
    std::shared_ptr<const void> Memo(const void* key, const std::function<std::shared_ptr<const void>()>& make) const;

    explicit Recordset(std::shared_ptr<detail::Cursor> cursor);

private:
    friend bool DataUpdated(const Recordset& rs, int column);
    std::shared_ptr<detail::Cursor> cursor_;
};

} // namespace dao
