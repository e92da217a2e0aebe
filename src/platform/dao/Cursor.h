#pragma once

#include "platform/dao/Connection.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QVector>
#include <QtEndian>
#include <memory>
#include <optional>

// The state of an open recordset: its columns, current record and edit
// buffer. Navigation is left to the kinds (table by index, query by keys).
namespace dao::detail {

struct Column {
    QString name;
    int type = 0;
    int size = 0;
    int attributes = 0;
    int baseField = -1;        // position in the base table, -1 when computed
    QString sourceTable;
    QString sourceField;
};

struct Row {
    qint64 rowid = 0;
    QVector<QVariant> values;  // engine values, by column
    // The columns read when only some were (the others are Null until read);
    // null for a whole row.
    std::shared_ptr<const QVector<bool>> read;
};

class Cursor : public std::enable_shared_from_this<Cursor> {
public:
    Cursor(std::shared_ptr<Connection> connection, int type, QString name);
    virtual ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Navigation, by kind.
    virtual void moveFirst() = 0;
    virtual void moveLast() = 0;
    virtual void moveNext() = 0;
    virtual void movePrevious() = 0;
    virtual long long recordCount() = 0;
    virtual long long absolutePosition() = 0;
    virtual void setAbsolutePosition(long long position) = 0;
    virtual void requery() = 0;
    virtual bool seekBookmark(qint64 rowid) = 0;   // false: the record is gone
    // The keys of the rows in order from the first, at most `limit`.
    virtual QVector<qint64> rowids(qsizetype limit) = 0;
    // The values of the rows of `rowids`, an empty row for one gone. This
    // form stands on each in turn; a kind that reads them together need not.
    virtual QVector<QVector<QVariant>> rowsAt(const QVector<qint64>& rowids);
    virtual void find(const QString& criteria, bool forward, bool fromEnds) = 0;
    virtual std::shared_ptr<Cursor> clone() = 0;
    virtual void seek(const QString& comparison, const QVariantList& keys);
    virtual void setIndex(const QString& name);
    virtual QString index() const { return {}; }
    virtual bool bookmarkable() const { return true; }
    // Recordset::ReadForward. This form moves to each record in turn; a kind
    // that holds the rows ahead may take them without standing on each.
    virtual qsizetype readForward(QVector<RecordRead>& into, qsizetype from, const Recordset::KnownRecord& known);

    void move(long long rows);
    void close();
    // As a call of its record set returns: where readers hold off writers,
    // the kind lets go of the read it holds and goes on at its next read,
    // unless it keeps it for the rest of the user action (keepRead).
    void endOfCall() noexcept
    {
        if (holdsRead() && connection_ && connection_->isOpen() && connection_->readersBlockWriters() && !keepRead())
            letGo();
    }
    // As a call of its record set starts: a read kept takes up again.
    virtual void beginOfCall() noexcept {}

    // What it reads; the connection is null once closed.
    const std::shared_ptr<Connection>& connection() const { return connection_; }
    int type() const { return type_; }
    const QString& name() const { return name_; }
    const QVector<Column>& columns() const { return columns_; }
    int columnIndex(const QString& name) const;      // -1 when missing
    const std::shared_ptr<TableInfo>& base() const { return base_; }  // null when read-only
    bool updatable() const;
    bool readOnlyOpen() const { return readOnlyOpen_; }
    void setReadOnlyOpen(bool readOnly) { readOnlyOpen_ = readOnly; }
    bool lockEdits() const { return lockEdits_; }
    void setLockEdits(bool pessimistic) { lockEdits_ = pessimistic; }

    // Position.
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    bool noMatch() const { return noMatch_; }
    void requireCurrent() const;                     // 3021 / 3167
    qint64 currentRowid() const { return current_.rowid; }
    bool hasLastModified() const { return hasLastModified_; }
    qint64 lastModified() const { return lastModified_; }

    // Current record.
    QVariant value(int column);
    const QVector<QVariant>& values();               // all columns, as value() gives them
    void setValue(int column, const QVariant& value);
    // Set since Edit or AddNew.
    bool changed(int column) const { return editMode_ != dbEditNone && dirty_.value(column); }
    qint64 fieldSize(int column);
    QByteArray getChunk(int column, qint64 offset, qint64 bytes);
    void appendChunk(int column, const QByteArray& data);

    // Changes.
    int editMode() const { return editMode_; }
    void edit();
    void addNew();
    void update();
    void cancelUpdate();
    void deleteCurrent();

    Fields fields();
    // Recordset::Memo.
    std::shared_ptr<const void> memo(const void* key, const std::function<std::shared_ptr<const void>()>& make);

protected:
    // After this cursor wrote a row: refresh the current one.
    virtual void afterWrite(qint64 rowid, bool added) = 0;
    virtual void afterDelete() = 0;
    // True when the current row was read since the last change to the
    // file: Edit need not read it again.
    virtual bool currentUnchangedSinceRead() { return false; }
    // Lets go of what the kind holds on the connection, at Close.
    virtual void release() {}
    // A statement of the kind stands midway through its rows.
    virtual bool holdsRead() const { return false; }
    virtual void letGo() noexcept {}
    virtual bool keepRead() noexcept { return false; }
    // The current row was read in part and `column` (-1: every column) was
    // asked for: the kind reads the whole row as the table holds it now.
    virtual void readRest(int column) { (void)column; }

    void setBase(std::shared_ptr<TableInfo> table)
    {
        base_ = std::move(table);
        rowChecks_.reset();
        defaults_.reset();
        memos_.clear();
    }
    void setColumnsFromTable(const TableInfo& table);
    // Names find the first column that bears them.
    void setColumns(QVector<Column> columns);
    void setColumnType(int column, int type)
    {
        columns_[column].type = type;
        defaults_.reset();
        memos_.clear();
    }
    void ensureUsable() const;
    void leaveEdit();                                // a move drops a pending edit

    const Row& current() const { return current_; }
    // A record as ReadForward gives it, written over what the place held.
    // Inline: a page takes each of its rows through it.
    static void fillRead(RecordRead& place, qint64 rowid, long long position, const QVector<QVariant>& values)
    {
        // A place read into before, and its own by now, takes the new
        // bookmark without allocating.
        if (place.bookmark.size() != 8)
            place.bookmark.resize(8);
        qToLittleEndian(rowid, place.bookmark.data());
        place.position = position;
        place.values = values;
    }
    bool deleted() const { return deleted_; }
    void setNoMatch(bool noMatch) { noMatch_ = noMatch; }
    void setCurrent(Row row);
    void setNoCurrent(bool atEnd);                   // before the first or after the last
    void setAtBothEnds() { bof_ = eof_ = true; }
    void setEmpty();                                 // no record at all
    void setAfterLast();                             // a Seek found nothing
    void setCurrentGone(qint64 rowid);               // stands on a record deleted since
    void markDeleted() { deleted_ = true; }
    // The values of the row as the last Update wrote them, read from afterWrite.
    const QVector<QVariant>& writtenValues() const { return buffer_; }
    // The connection's own writes to the base table (see Connection::
    // localWritesTo) just before the last Update, read from afterWrite.
    quint32 writesBeforeUpdate() const { return writesBeforeUpdate_; }
    // The connection's counter of writes to the base table.
    quint32* writesOfBase();
    // Reads one row of the base table by rowid into the columns' order.
    bool readBaseRow(qint64 rowid, QVector<QVariant>* values);

private:
    // What Update checks of a row, found once per set of columns: by column,
    // in their order, whether it must not be Null or an empty text; then the
    // columns of required indexes.
    struct RowChecks {
        QVector<QPair<int, int>> fields;   // column, FieldCheck bits
        QVector<int> indexed;
    };
    enum FieldCheck { NotNull = 1, NotEmpty = 2 };
    const RowChecks& rowChecks();

    // The columns with a default, and its value unless it reads the clock:
    // found once per set of columns.
    struct Default {
        int column;
        bool clock;
        QVariant value;
        QVariant stored;
    };
    const QVector<Default>& defaults();
    void applyDefaults();
    bool unread(int column) const { return current_.read && !(*current_.read)[column]; }
    void readRestOfEdit(int column);
    void checkRow();
    qint64 insertRow();
    void updateRow();
    void takeEditLock();                             // waits while held elsewhere

    std::shared_ptr<Connection> connection_;
    quint32 writesBeforeUpdate_ = 0;
    quint32* baseWrites_ = nullptr;
    QString baseWritesName_;
    int type_;
    QString name_;
    QVector<Column> columns_;
    QHash<QString, int> byName_;                     // lower-case names
    QHash<QString, int> byExactName_;                // the first column of each lower-case name, as spelt
    QString baseRowSql_;                             // of readBaseRow
    std::optional<RowChecks> rowChecks_;             // none until asked, or once the columns change
    std::optional<QVector<Default>> defaults_;       // the same
    QHash<const void*, std::shared_ptr<const void>> memos_; // the same
    std::shared_ptr<TableInfo> base_;                // table written to, null when read-only
    bool readOnlyOpen_ = false;
    bool lockEdits_ = true;
    bool noMatch_ = false;
    bool bof_ = true;
    bool eof_ = true;
    bool deleted_ = false;                           // the current record was deleted here
    Row current_;                                    // valid unless bof, eof or deleted
    qint64 lastModified_ = 0;
    bool hasLastModified_ = false;

    int editMode_ = 0;
    QVector<QVariant> buffer_;                       // Edit/AddNew values
    QVector<QVariant> stored_;                       // the same, as written to the file
    QVector<bool> dirty_;
    QVector<QVariant> original_;                     // as read at Edit
    bool optimisticEdit_ = false;                    // checked against original_ at Update
    quint64 editStamp_ = 0;                          // the table's stamp original_ was current at
    qint64 editRowid_ = 0;
    // The texts bound to insert_ and update_, kept until bound again.
    QVector<QByteArray> insertTexts_;
    QVector<QByteArray> updateTexts_;
    Statement insert_;                               // kept for runs of AddNew
    Statement update_;                               // of updatePrepared_, kept for runs of Update
    QString updatePrepared_;
    QString updateSql_;                              // of the last Update, for
    QVector<bool> updateColumns_;                    // these columns changed
    std::shared_ptr<TableInfo> updateBase_;          // of this table
};

// Opens a table recordset, or a query one (dynaset or snapshot) on SQL.
// `index` empty: in the table's own order. With `comparison`, placed by a
// seek of `keys` instead of on the first row.
std::shared_ptr<Cursor> openTableCursor(const std::shared_ptr<Connection>& connection, const QString& table,
                                        const QString& index = {}, const QString& comparison = {},
                                        const QVariantList& keys = {});
std::shared_ptr<Cursor> openQueryCursor(const std::shared_ptr<Connection>& connection, const QString& sql,
                                        int type, const QVariantList& parameters = {},
                                        const QStringList& parameterNames = {});

} // namespace dao::detail
