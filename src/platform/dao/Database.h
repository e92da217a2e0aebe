#pragma once

#include "platform/dao/Property.h"
#include "platform/dao/QueryDef.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Relation.h"
#include "platform/dao/TableDef.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace dao {

namespace detail {
class Connection;
} // namespace detail

// An open database file. Open with dao::OpenDatabase or dao::CreateDatabase
// (Engine.h); several may be open at once. Recordsets opened from it stay
// usable until it is closed, then raise 3420.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString Name() const;                 // the file path as given
    bool IsOpen() const;
    bool ReadOnly() const;
    bool Exclusive() const;
    void Close();

    // SQL in the engine's dialect (action queries, SELECT ... INTO, DDL).
    // Parameters of a PARAMETERS clause take `parameters` in order.
    void Execute(const QString& sql, int options = 0, const QVariantList& parameters = {});
    long long RecordsAffected() const;

    // `source`: a table name or a SQL text. type 0 chooses table for a stored
    // table's name, dynaset otherwise. lockEdit: dbPessimistic / dbOptimistic
    // (0 keeps the default, pessimistic).
    std::unique_ptr<Recordset> OpenRecordset(const QString& source, int type = 0, int options = 0,
                                             int lockEdit = 0);

    // A table recordset already on `index`, as if opened then given
    // SetIndex, without first reading the table in its own order; with
    // `comparison`, as if then given Seek(comparison, keys), without reading
    // the index's first rows.
    std::unique_ptr<Recordset> OpenTable(const QString& table, const QString& index, const QString& comparison = {},
                                         const QVariantList& keys = {});

    dao::TableDefs TableDefs() const;
    dao::Relations Relations() const;
    dao::Properties Properties() const;
    TableDef CreateTableDef(const QString& name = {}) const;
    Relation CreateRelation(const QString& name = {}, const QString& table = {},
                            const QString& foreignTable = {}, int attributes = 0) const;
    Property CreateProperty(const QString& name, int type, const QVariant& value = {}) const;
    QueryDef CreateQueryDef(const QString& name, const QString& sql);

    // Transactions of this database alone (the workspace's span every open
    // database). Nested levels are counted; the outermost commit writes.
    void BeginTrans();
    void CommitTrans();                   // 3034 outside a transaction
    void Rollback();                      // 3034 outside a transaction
    int TransactionLevel() const;
    // Work outside this file (another program's records) undone when the
    // transaction level it was done in is rolled back; see the connection's.
    void whenRolledBack(std::function<void()> undo);

    // Lets other workstations see the latest writes and frees what can be
    // freed (a WAL checkpoint when no transaction is open).
    void Idle();

    explicit Database(std::shared_ptr<detail::Connection> connection);
    const std::shared_ptr<detail::Connection>& connection() const { return connection_; }

private:
    std::shared_ptr<detail::Connection> connection_;
};

} // namespace dao
