/*
 * Runs a SELECT forward and hands each row to a callback through one RowReader, whose getters read
 * straight from the statement's current row. Column types come from the connection's read plan,
 * which describeColumns fills once from a prepared statement; a type left at 0 is settled from
 * values while stepping. ReadRows binds and reads in one pass, while RowLookup keeps its statement
 * and bindings so that values can be set and Read called repeatedly. Both share the stepping loop
 * in RowSteps::run, so failures are raised alike.
 */
#include "platform/dao/RowReader.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/storage/Types.h"
#include "platform/dao/sql/Translate.h"

#include <QHash>

namespace dao {

using namespace detail;

bool RowReader::IsNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QVariant RowReader::Value(int column) const
{
    return fromStorage(types_.at(column), stmt_, column);
}

// SQLite reads Null as 0 or an empty text, as a Null QVariant converts:
// the typed reads need not ask first.
double RowReader::Double(int column) const
{
    switch (types_.at(column)) {
    case dbCurrency:
    case dbDouble: return sqlite3_column_double(stmt_, column);
    // Rounded through float, so a stored 0.1 reads as about 0.1000000015, the nearest single
    // widened again.
    case dbSingle: return float(sqlite3_column_double(stmt_, column));
    case dbByte:
    case dbInteger:
    case dbLong: return int(sqlite3_column_int64(stmt_, column));
    // Any nonzero stored value reads as 1: a stored -1 gives 1, not -1.
    case dbBoolean: return sqlite3_column_int64(stmt_, column) != 0 ? 1 : 0;
    default: return Value(column).toDouble();
    }
}

int RowReader::Int(int column) const
{
    switch (types_.at(column)) {
    case dbByte:
    case dbInteger:
    case dbLong: return int(sqlite3_column_int64(stmt_, column));
    case dbBoolean: return sqlite3_column_int64(stmt_, column) != 0 ? 1 : 0;
    // Real types come here too, because QVariant rounds where a C++ cast would truncate: a double
    // of 2.7 gives 3.
    default: return Value(column).toInt();
    }
}

bool RowReader::Bool(int column) const
{
    switch (types_.at(column)) {
    case dbBoolean:
    case dbByte:
    case dbInteger:
    case dbLong: return int(sqlite3_column_int64(stmt_, column)) != 0;
    default: return Value(column).toBool();
    }
}

QString RowReader::Text(int column) const
{
    switch (types_.at(column)) {
    case dbText:
    case dbMemo:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                 sqlite3_column_bytes(stmt_, column));
    default: return Value(column).toString();
    }
}

QChar RowReader::FirstChar(int column, QChar ifEmpty) const
{
    const int type = types_.at(column);
    if (type == dbText || type == dbMemo) {
        // A plain ASCII first byte is the first character: no text built.
        const auto* p = sqlite3_column_text(stmt_, column);
        // Asked after the text call, so that the length is that of the UTF-8 form; Null also gives
        // 0 and so returns ifEmpty.
        const int size = sqlite3_column_bytes(stmt_, column);
        if (size == 0)
            return ifEmpty;
        // In UTF-8 a byte below 0x80 is a whole character: "A" is 0x41 and returns here, while "é"
        // starts with 0xC3 and needs the full decoding below.
        if (p[0] < 0x80)
            return QChar(p[0]);
    }
    const QString text = Text(column);
    return text.isEmpty() ? ifEmpty : text.at(0);
}

bool RowReader::Utf8(int column, QByteArrayView& bytes) const
{
    const int type = types_.at(column);
    if (type != dbText && type != dbMemo)
        return false;
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // SQLite gives a null pointer for Null, and the view then has length 0.
    bytes = QByteArrayView(p, p ? sqlite3_column_bytes(stmt_, column) : 0);
    return true;
}

// Steps `row`'s statement to its end, each row handed to `onRow`; the types
// no column told are taken from the first values.
struct RowSteps {
    static void run(Connection& c, RowReader& row, const std::function<void(const RowReader&)>& onRow);
};

void RowSteps::run(Connection& c, RowReader& row, const std::function<void(const RowReader&)>& onRow)
{
    sqlite3_stmt* stmt = row.stmt_;
    const int count = int(row.types_.size());
    bool typesKnown = !row.types_.contains(0);
    for (;;) {
        const int rc = c.stepRead(stmt);
        if (rc == SQLITE_DONE)
            return;
        if (rc != SQLITE_ROW) {
            // Neither raise may return: the code after this block reads the statement as standing
            // on a row.
            if (isBusy(rc))
                c.raiseBusy(rc, stmt);
            raiseStatement(stmt, rc);
        }
        if (!typesKnown) {
            // Done before the callback, so it sees the types found. A column still at 0 after this
            // row is tried again on the next; once found, its type holds for the rest of the read.
            for (int i = 0; i < count; ++i)
                if (row.types_[i] == 0)
                    row.types_[i] = typeOfValue(stmt, i);
            typesKnown = !row.types_.contains(0);
        }
        onRow(row);
    }
}

namespace {

// The columns typed as a snapshot types them: by the field each one reads,
// else by its declared type; the rest by their first value, at each read.
void describeColumns(Connection& c, sqlite3_stmt* stmt, Connection::ReadPlan& plan)
{
    const int count = sqlite3_column_count(stmt);
    // Each table is looked up once however many columns read it; a null result is remembered too.
    QHash<QString, std::shared_ptr<TableInfo>> tables;
    plan.names.clear();
    plan.types.clear();
    for (int i = 0; i < count; ++i) {
        plan.names.append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
        const char* table = sqlite3_column_table_name(stmt, i);
        const char* origin = sqlite3_column_origin_name(stmt, i);
        int type = 0;
        // An expression has no table or origin name, so only its declared type can be asked for.
        if (table && origin) {
            const QString name = QString::fromUtf8(table);
            if (!tables.contains(name))
                tables.insert(name, c.table(name));
            const auto info = tables.value(name);
            const int f = info ? info->fieldIndex(QString::fromUtf8(origin)) : -1;
            type = f >= 0 ? info->fields[f].type : declaredType(stmt, i);
        } else {
            type = declaredType(stmt, i);
        }
        plan.types.append(type);
    }
    // Set last: if a table lookup throws, the plan stays undescribed and its next use starts again
    // from cleared lists.
    plan.described = true;
}

} // namespace

void ReadRows(Database& db, const QString& sql, const std::function<void(const RowReader&)>& onRow,
              const QVariantList& parameters)
{
    if (!db.connection())
        raise(err::ObjectInvalid);
    Connection& c = *db.connection();
    c.ensureOpen();
    // Holding this pointer keeps the translation that t refers to alive for the whole read.
    const std::shared_ptr<Connection::ReadPlan> plan = c.readPlan(sql);
    const sql::Translation& t = plan->translation;
    if (t.isAction)
        raise(err::CannotExecuteSelect);
    CachedStatement st(c, t.sql);
    sqlite3_stmt* stmt = st.get();
    // Extra values pass this check, missing ones do not: two declared and one given raises with
    // "2" as its argument.
    if (parameters.size() < t.parameters.size())
        raise(err::QueryParameters, QString::number(t.parameters.size()));
    bindDeclared(stmt, t.parameters, parameters);
    if (!plan->described)
        describeColumns(c, stmt, *plan);

    RowReader row;
    row.stmt_ = stmt;
    row.names_ = plan->names;
    // The reader's own copy: types learnt from this read's values go there, and the plan keeps its
    // 0 for them.
    row.types_ = plan->types;
    RowSteps::run(c, row, onRow);
}

struct RowLookup::State {
    // Declared first and so destroyed last: the connection outlives the statement acquired from
    // it.
    std::shared_ptr<Connection> connection;
    RowReader row;
    QVector<int> planTypes;         // 0 where only a value tells
    std::vector<int> places;        // by declared parameter: its place, 0 when unused
    std::vector<QByteArray> texts;  // the bytes of the texts bound
    Statement statement;            // last: handed back before the texts it binds go
};

RowLookup::RowLookup(Database& db, const QString& sql) : s_(std::make_unique<State>())
{
    if (!db.connection())
        raise(err::ObjectInvalid);
    s_->connection = db.connection();
    Connection& c = *s_->connection;
    const std::shared_ptr<Connection::ReadPlan> plan = c.readPlan(sql);
    const sql::Translation& t = plan->translation;
    if (t.isAction)
        raise(err::CannotExecuteSelect);
    s_->statement = c.acquire(t.sql);
    sqlite3_stmt* stmt = s_->statement.get();
    if (!plan->described)
        describeColumns(c, stmt, *plan);
    s_->row.stmt_ = stmt;
    s_->row.names_ = plan->names;
    // The second copy stays untouched, so that Read can undo what an earlier read learnt from its
    // values.
    s_->row.types_ = s_->planTypes = plan->types;
    // Parameters are found by their names ?1, ?2 and so on. With two declared and only ?2 used in
    // the SQL, places becomes 0, 2.
    for (qsizetype i = 0; i < t.parameters.size(); ++i)
        s_->places.push_back(
            sqlite3_bind_parameter_index(stmt, ('?' + QByteArray::number(i + 1)).constData()));
    // Sized once here and not resized by the setters, so each text keeps its own buffer from one
    // read to the next.
    s_->texts.resize(s_->places.size());
}

// Defaulted here, where State is complete, as unique_ptr needs to delete it.
RowLookup::~RowLookup() = default;

void RowLookup::SetText(int parameter, const QString& value)
{
    if (parameter < 0 || parameter >= int(s_->places.size()))
        raise(err::ItemNotFound, QString::number(parameter));
    // A declared parameter the SQL does not use has place 0, and its value is ignored without
    // error.
    if (const int at = s_->places[std::size_t(parameter)])
        bindText(s_->statement.get(), at, value, &s_->texts[std::size_t(parameter)]);
}

void RowLookup::SetInt(int parameter, int value)
{
    if (parameter < 0 || parameter >= int(s_->places.size()))
        raise(err::ItemNotFound, QString::number(parameter));
    if (const int at = s_->places[std::size_t(parameter)])
        sqlite3_bind_int64(s_->statement.get(), at, value);
}

bool RowLookup::Read(const std::function<void(const RowReader&)>& onRow)
{
    Connection& c = *s_->connection;
    c.ensureOpen();
    sqlite3_stmt* stmt = s_->statement.get();
    // Reset whatever happens, the bindings kept: the read lock goes with it.
    struct Reset {
        sqlite3_stmt* stmt;
        // SQLite refuses to bind while a statement is mid-run, so this also readies it for the
        // next SetText or SetInt; onRow must not call them on this lookup.
        ~Reset() { sqlite3_reset(stmt); }
    } reset{stmt};
    bool any = false;
    // Types found by the last read are dropped: with plan types dbLong, 0 and a text met before,
    // dbLong, dbText goes back to dbLong, 0, and the new values decide.
    if (s_->row.types_ != s_->planTypes)
        s_->row.types_ = s_->planTypes;
    // All rows are stepped even when no callback was given, so a bare existence test costs the
    // full result.
    RowSteps::run(c, s_->row, [&](const RowReader& row) {
        any = true;
        if (onRow)
            onRow(row);
    });
    return any;
}

} // namespace dao
