#pragma once

#include "platform/dao/Connection.h"
#include "platform/dao/Field.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QVector>
#include <memory>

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
};

class Cursor : public std::enable_shared_from_this<Cursor> {
public:
    Cursor(std::shared_ptr<Connection> connection, int type, QString name);
    virtual ~Cursor();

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
    virtual void find(const QString& criteria, bool forward, bool fromEnds) = 0;
    virtual std::shared_ptr<Cursor> clone() = 0;
    virtual void seek(const QString& comparison, const QVariantList& keys);
    virtual void setIndex(const QString& name);
    virtual QString index() const { return {}; }
    // After this cursor wrote a row: refresh the current one.
    virtual void afterWrite(qint64 rowid, bool added) = 0;
    virtual void afterDelete() = 0;
    virtual bool bookmarkable() const { return true; }
    // Lets go of what the kind holds on the connection, at Close.
    virtual void release() {}

    void move(long long rows);
    void close();

    // Current record.
    void requireCurrent() const;                     // 3021 / 3167
    QVariant value(int column);
    const QVector<QVariant>& values();               // all columns, as value() gives them
    void setValue(int column, const QVariant& value);
    qint64 fieldSize(int column);
    QByteArray getChunk(int column, qint64 offset, qint64 bytes);
    void appendChunk(int column, const QByteArray& data);
    int columnIndex(const QString& name) const;      // -1 when missing

    // Changes.
    void edit();
    void addNew();
    void update();
    void cancelUpdate();
    void deleteCurrent();

    Fields fields();

    std::shared_ptr<Connection> connection;
    int type;
    QString name;
    QVector<Column> columns;
    QHash<QString, int> byName;                      // lower-case names
    std::shared_ptr<TableInfo> base;                 // table written to, null when read-only
    bool readOnlyOpen = false;
    bool lockEdits = true;
    bool noMatch = false;
    bool bof = true;
    bool eof = true;
    bool deleted = false;                            // the current record was deleted here
    Row current;                                     // valid unless bof, eof or deleted
    qint64 lastModified = 0;
    bool hasLastModified = false;

    int editMode = 0;
    QVector<QVariant> buffer;                        // Edit/AddNew values
    QVector<QVariant> stored;                        // the same, as written to the file
    QVector<bool> dirty;
    QVector<QVariant> original;                      // as read at Edit
    qint64 editRowid = 0;

protected:
    void setColumnsFromTable(const TableInfo& table);
    void ensureUsable() const;
    void leaveEdit();                                // a move drops a pending edit
    void setCurrent(Row row);
    void setNoCurrent(bool atEnd);
    // Reads one row of the base table by rowid into the columns' order.
    bool readBaseRow(qint64 rowid, QVector<QVariant>* values);

private:
    sqlite3_stmt* insert_ = nullptr;                 // kept for runs of AddNew
    void applyDefaults();
    void checkRow();
    qint64 insertRow();
    void updateRow();
};

// Opens a table recordset, or a query one (dynaset or snapshot) on SQL.
std::shared_ptr<Cursor> openTableCursor(const std::shared_ptr<Connection>& connection, const QString& table);
std::shared_ptr<Cursor> openQueryCursor(const std::shared_ptr<Connection>& connection, const QString& sql,
                                        int type, const QVariantList& parameters = {},
                                        const QStringList& parameterNames = {});

} // namespace dao::detail
