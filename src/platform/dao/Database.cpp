/*
 * Turns calls on a database and its queries into work on one shared Connection. SQL text is
 * translated for SQLite, then either run by executeTranslated, which leaves the count of changed
 * rows on the connection, or given to a cursor that a Recordset wraps. Methods that need a live
 * file pass through open(), which raises when there is no connection. Recordsets and QueryDefs are
 * built on the same Connection, so closing or destroying the Database closes it for them too. The
 * last part ties a read snapshot on the connection to the lifetime of an object.
 */
#include "platform/dao/Database.h"

#include "platform/dao/Cursor.h"
#include "platform/dao/Errors.h"
#include "platform/dao/ReadSnapshot.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/State.h"
#include "platform/dao/storage/Types.h"
#include "platform/dao/sql/Translate.h"

namespace dao {

using namespace detail;

namespace {

// Gives callers a reference they can use without a null test of their own. It stays valid as long
// as the shared pointer it was taken from keeps the connection.
Connection& open(const std::shared_ptr<Connection>& c)
{
    if (!c)
        raise(err::ObjectInvalid);
    c->ensureOpen();
    return *c;
}

void bindNamed(sqlite3_stmt* st, const QStringList& names, const QVariantList& values)
{
    // Too few values raise with the number expected: two names and one value report 2. Surplus
    // values are not refused here.
    if (values.size() < names.size())
        raise(err::QueryParameters, QString::number(names.size()));
    bindDeclared(st, names, values);
}

bool changesSchema(const QString& sqliteSql)
{
    // Asked of every statement run: the first word is looked at in place.
    const QStringView text = QStringView(sqliteSql).trimmed();
    // Without a space indexOf gives -1, and left(-1) is the whole text, so a single word is
    // compared as it stands.
    const QStringView head = text.left(text.indexOf(QLatin1Char(' ')));
    return head.compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0
           || head.compare(QLatin1String("DROP"), Qt::CaseInsensitive) == 0
           || head.compare(QLatin1String("ALTER"), Qt::CaseInsensitive) == 0;
}

// Runs one prepared statement of a translation; the rows it changed.
long long runStatement(Connection& c, const sql::Translation& t, sqlite3_stmt* raw, const QVariantList& parameters)
{
    // A plain query that returns rows has to be opened as a recordset. Statements the translation
    // marks as actions are let through even when SQLite sees them as read-only with columns.
    if (!t.isAction && sqlite3_stmt_readonly(raw) && sqlite3_column_count(raw) > 0)
        raise(err::CannotExecuteSelect);
    // Asked before anything is bound or stepped, so a refused write has not started.
    if (!sqlite3_stmt_readonly(raw))
        c.ensureWritable();
    bindNamed(raw, t.parameters, parameters);
    int step = sqlite3_stmt_readonly(raw) ? c.stepRead(raw) : c.stepWrite(raw);
    // The first step goes through the connection; any rows are then read and dropped, because the
    // statement is complete only at SQLITE_DONE.
    while (step == SQLITE_ROW)
        step = sqlite3_step(raw);
    if (step != SQLITE_DONE) {
        // A lock conflict is told apart from the other failures, which are reported from the
        // statement itself.
        if (isBusy(step))
            c.raiseBusy(step, raw);
        raiseStatement(raw, step);
    }
    c.wrote();
    return sqlite3_changes(c.handle());
}

} // namespace

// Runs one translated statement; shared by Database and QueryDef.
long long executeTranslated(Connection& c, const sql::Translation& t, const QVariantList& parameters)
{
    // Schema statements skip the kept-statement path below even when they declare parameters, and
    // they end with schemaChanged.
    const bool schema = t.isSelectInto || changesSchema(t.sql);
    long long affected = 0;
    if (!t.parameters.isEmpty() && !schema) {
        // A text that declares parameters is run again with other values
        // (a purge's deletes, once per document): prepared once, it is kept
        // with the connection's statements. Texts with their values written
        // in would only crowd them out.
        const Statement statement = c.acquire(t.sql);
        affected = runStatement(c, t, statement.get(), parameters);
        c.setRecordsAffected(affected);
        return affected;
    }
    // Holds the UTF-8 bytes for the whole loop: tail and end point into it. One translation may
    // contain several statements, run in turn with the same parameters and their counts added, so
    // two updates of 3 and 2 rows report 5.
    const QByteArray text = t.sql.toUtf8();
    const char* tail = text.constData();
    const char* end = text.constData() + text.size();
    while (tail < end) {
        const Statement statement = Statement::prepareNext(c.handle(), &tail, end);
        // Blanks or a comment after the last statement prepare to nothing, which ends the loop.
        if (!statement)
            break;
        affected += runStatement(c, t, statement.get(), parameters);
    }
    // Told once, after all the statements have run, rather than after each of them.
    if (schema)
        c.schemaChanged();
    c.setRecordsAffected(affected);
    return affected;
}

Database::Database(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}

Database::~Database()
{
    Close();
}

QString Database::Name() const { return connection_ ? connection_->path() : QString(); }
bool Database::IsOpen() const { return connection_ && connection_->isOpen(); }
bool Database::ReadOnly() const { return open(connection_).readOnly(); }
bool Database::Exclusive() const { return open(connection_).exclusive(); }

// Needs no open connection, unlike the calls that go through open(). The destructor calls it again
// after an explicit Close, so the connection's close has to bear a second call.
void Database::Close()
{
    if (connection_)
        connection_->close();
}

void Database::Execute(const QString& sql, int, const QVariantList& parameters)
{
    Connection& c = open(connection_);
    executeTranslated(c, sql::translate(sql), parameters);
}

long long Database::RecordsAffected() const
{
    return open(connection_).recordsAffected();
}

// The source is first tried as a table name, and that answer settles both the default type and
// which cursor is opened. An explicit dbOpenTable on anything else raises instead of falling back
// to a query.
std::unique_ptr<Recordset> Database::OpenRecordset(const QString& source, int type, int options, int lockEdit)
{
    Connection& c = open(connection_);
    const QString trimmed = source.trimmed();
    QString tableName = trimmed;
    // Brackets come off for the lookup: [Clients] is sought as Clients. If it is no table, the
    // query cursor receives the source as it was written.
    if (tableName.startsWith('[') && tableName.endsWith(']'))
        tableName = tableName.mid(1, tableName.size() - 2);
    const bool isTable = !tableName.contains(' ') && c.table(tableName) != nullptr;
    if (type == 0)
        type = isTable ? dbOpenTable : dbOpenDynaset;
    std::shared_ptr<Cursor> cursor;
    if (type == dbOpenTable) {
        if (!isTable)
            raise(err::TableNotFound, tableName);
        cursor = openTableCursor(connection_, tableName);
    } else {
        // Forward-only is served by a snapshot; the remaining types open as a dynaset. A table's
        // name is accepted here too, when the caller asks for one of these types.
        cursor = openQueryCursor(connection_, isTable ? tableName : source,
                                 type == dbOpenSnapshot || type == dbOpenForwardOnly ? dbOpenSnapshot : dbOpenDynaset);
    }
    cursor->setReadOnlyOpen(options & dbReadOnly);
    // Any other value leaves the cursor's own locking default in place.
    if (lockEdit == dbOptimistic)
        cursor->setLockEdits(false);
    return std::make_unique<Recordset>(cursor);
}

// The index and the seek keys go into the opening of the cursor itself, so its first position is
// already the one wanted.
std::unique_ptr<Recordset> Database::OpenTable(const QString& table, const QString& index, const QString& comparison,
                                               const QVariantList& keys)
{
    open(connection_);
    return std::make_unique<Recordset>(openTableCursor(connection_, table, index, comparison, keys));
}

dao::TableDefs Database::TableDefs() const
{
    auto s = std::make_shared<TableDefsState>();
    s->connection = connection_;
    open(connection_);
    return dao::TableDefs(s);
}

dao::Properties Database::Properties() const
{
    open(connection_);
    auto owner = makePropertyOwner(connection_, QString(), QString());
    // The lambda holds a weak reference, so it does not itself keep the connection alive. Once the
    // connection is gone, or for a name not handled here, it returns false.
    std::weak_ptr<Connection> weak = connection_;
    owner->builtin = [weak](const QString& name, QVariant* value, int* type) {
        auto c = weak.lock();
        if (!c)
            return false;
        if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
            *type = dbText;
            *value = c->path();
            return true;
        }
        if (name.compare(QLatin1String("Updatable"), Qt::CaseInsensitive) == 0) {
            *type = dbBoolean;
            *value = !c->readOnly();
            return true;
        }
        return false;
    };
    return dao::Properties(owner);
}

TableDef Database::CreateTableDef(const QString& name) const
{
    open(connection_);
    return TableDef(makeTableDef(nullptr, name));
}

Property Database::CreateProperty(const QString& name, int type, const QVariant& value) const
{
    auto p = std::make_shared<PropertyState>();
    p->name = name;
    p->type = type;
    p->value = value;
    return Property(p);
}

// The translation serves to find errors early and to list the parameters; the QueryDef keeps the
// original text and translates it again at each run. A SELECT INTO is not prepared here, so a
// wrong name in it shows at Execute.
QueryDef Database::CreateQueryDef(const QString& name, const QString& sql)
{
    Connection& c = open(connection_);
    const sql::Translation t = sql::translate(sql);
    // Preparing checks the names of tables and fields too.
    if (!t.isSelectInto) {
        const Statement check(c.handle(), t.sql);
    }
    return QueryDef(connection_, name, sql, t.parameters);
}

void Database::BeginTrans() { open(connection_).begin(); }
void Database::CommitTrans() { open(connection_).commit(); }
void Database::Rollback() { open(connection_).rollback(); }
int Database::TransactionLevel() const { return open(connection_).transactionLevel(); }

void Database::whenRolledBack(std::function<void()> undo)
{
    open(connection_).whenRolledBack(std::move(undo));
}

void Database::Idle()
{
    open(connection_).checkpoint();
}

// QueryDef ----------------------------------------------------------------

QueryDef::QueryDef(std::shared_ptr<Connection> connection, QString name, QString sql, QStringList parameterNames)
    : connection_(std::move(connection)), name_(std::move(name)), sql_(std::move(sql)),
      parameterNames_(std::move(parameterNames))
{
    // One empty value for each name, so the two lists match by index and binding never runs short.
    // A parameter left unset goes on as an empty variant.
    parameterValues_ = QVariantList(parameterNames_.size());
}

// Names match without regard to case. The value stays for later runs until it is set again.
void QueryDef::SetParameter(const QString& name, const QVariant& value)
{
    for (int i = 0; i < parameterNames_.size(); ++i) {
        if (parameterNames_[i].compare(name, Qt::CaseInsensitive) == 0) {
            parameterValues_[i] = value;
            return;
        }
    }
    raise(err::ItemNotFound);
}

QVariant QueryDef::Parameter(const QString& name) const
{
    for (int i = 0; i < parameterNames_.size(); ++i)
        if (parameterNames_[i].compare(name, Qt::CaseInsensitive) == 0)
            return parameterValues_[i];
    raise(err::ItemNotFound);
}

void QueryDef::Execute(int)
{
    Connection& c = open(connection_);
    recordsAffected_ = executeTranslated(c, sql::translate(sql_), parameterValues_);
}

std::unique_ptr<Recordset> QueryDef::OpenRecordset(int type, int options)
{
    open(connection_);
    auto cursor = openQueryCursor(connection_, sql_, type == dbOpenSnapshot ? dbOpenSnapshot : dbOpenDynaset,
                                  parameterValues_, parameterNames_);
    cursor->setReadOnlyOpen(options & dbReadOnly);
    return std::make_unique<Recordset>(cursor);
}

// A null or closed database gives an object that holds nothing. Otherwise it shares ownership of
// the connection, so the release reaches the one that was held even if the Database goes first.
ReadSnapshot::ReadSnapshot(const Database* database)
{
    if (database && database->connection() && database->connection()->isOpen()) {
        connection_ = database->connection();
        connection_->holdSnapshot();
    }
}

ReadSnapshot::~ReadSnapshot()
{
    if (connection_)
        connection_->releaseSnapshot();
}

} // namespace dao
