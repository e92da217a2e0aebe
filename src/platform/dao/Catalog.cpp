/*
 * Keeps table definitions in two places that must agree: SQLite's own schema, and rows in the MSys
 * tables for what SQLite has no room for. Reading starts from the columns SQLite declares, lays
 * the MSysFields rows over them, then gathers the indexes from MSysIndexes into one TableInfo. A
 * schema change goes the other way: its DDL runs first through execAll, which raises on failure,
 * and the metadata rows follow. The MSys tables must therefore exist before a definition is loaded
 * or changed. Nothing is cached here between calls.
 */
#include "platform/dao/Catalog.h"

#include "platform/dao/storage/Collation.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/storage/Types.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace dao::detail {

int TableInfo::fieldIndex(const QString& fieldName) const
{
    // Texts equal but for case have the same length: most names are passed
    // over on it, without the slower comparison.
    const qsizetype size = fieldName.size();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.size() == size && fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Scans without regard to case, as fieldIndex does. loadTable relies on the -1 to know that a row
// of MSysIndexes starts a new index.
int TableInfo::indexIndex(const QString& indexName) const
{
    for (int i = 0; i < indexes.size(); ++i)
        if (indexes[i].name.compare(indexName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool isSystemTable(const QString& name)
{
    // SQLite reserves the sqlite_ prefix for its own tables, such as sqlite_sequence, which it
    // creates by itself as soon as a table uses AUTOINCREMENT.
    return name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

void execAll(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    // One call runs every statement of the text in turn and stops at the first that fails, which
    // is how createSystemTables can pass four at once.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // Freed before any error is raised, since nothing after the raise would do it; raiseSqlite
    // gets the code and the SQL, not this text.
    if (message)
        sqlite3_free(message);
    if (rc != SQLITE_OK)
        raiseSqlite(db, rc, {}, sql);
}

void createSystemTables(sqlite3* db)
{
    // IF NOT EXISTS lets this run again on a file that already has the tables. TableName is NOCASE
    // throughout, so `TableName=?` matches whatever the case of the bound name. The primary key of
    // MSysFields is what makes the INSERT OR REPLACE of writeFieldInfo overwrite a field's row
    // instead of adding a second one.
    execAll(db, QStringLiteral(
        "CREATE TABLE IF NOT EXISTS MSysFields(TableName TEXT COLLATE NOCASE, FieldName TEXT COLLATE NOCASE,"
        " Ordinal INTEGER, Type INTEGER, Size INTEGER, Attributes INTEGER, Required INTEGER,"
        " AllowZeroLength INTEGER, DefaultValue TEXT, PRIMARY KEY(TableName, FieldName));"
        "CREATE TABLE IF NOT EXISTS MSysIndexes(TableName TEXT COLLATE NOCASE, IndexName TEXT COLLATE NOCASE,"
        " Position INTEGER, FieldName TEXT, Descending INTEGER, IsPrimary INTEGER, IsUnique INTEGER,"
        " IsRequired INTEGER, IgnoreNulls INTEGER, PRIMARY KEY(TableName, IndexName, Position));"
        "CREATE TABLE IF NOT EXISTS MSysProperties(Seq INTEGER PRIMARY KEY AUTOINCREMENT,"
        " TableName TEXT COLLATE NOCASE NOT NULL, FieldName TEXT COLLATE NOCASE NOT NULL,"
        " Name TEXT COLLATE NOCASE NOT NULL, Type INTEGER, Value, UNIQUE(TableName, FieldName, Name));"
        "CREATE TABLE IF NOT EXISTS MSysRelations(Seq INTEGER PRIMARY KEY AUTOINCREMENT,"
        " Name TEXT COLLATE NOCASE NOT NULL, Position INTEGER, TableName TEXT COLLATE NOCASE,"
        " ForeignTable TEXT COLLATE NOCASE, Attributes INTEGER, FieldName TEXT, ForeignName TEXT);"));
}

QString sqliteType(int type)
{
    switch (type) {
    case dbBoolean: case dbByte: case dbInteger: case dbLong: return QStringLiteral("INTEGER");
    case dbCurrency: case dbSingle: case dbDouble: case dbDate: return QStringLiteral("REAL");
    case dbLongBinary: return QStringLiteral("BLOB");
    // Text, memo and any type not listed. The collation is part of the column, so comparisons,
    // sorts and indexes on it use that collation unless the SQL names another.
    default: return QStringLiteral("TEXT COLLATE ") + QLatin1String(kCollationName);
    }
}

QString sqliteIndexName(const QString& table, const QString& index)
{
    // SQLite wants index names unique in the whole file, while here two tables may each have an
    // index of the same name: PrimaryKey of Orders becomes Orders~PrimaryKey.
    return table + '~' + index;
}

namespace {

// Type of a column made by SQL DDL without our metadata.
FieldInfo inferField(const QString& name, const QString& declared, bool notNull, bool isRowid)
{
    // The tests run from the particular to the general, and their order matters: TINYINT and
    // SMALLINT must be caught before the search for INT, and LONGTEXT before the search for TEXT,
    // or they would come out as dbLong and dbText.
    FieldInfo f;
    f.name = name;
    const QString d = declared.toUpper();
    static const QRegularExpression sizeRx(QStringLiteral("\\((\\d+)"));
    const auto m = sizeRx.match(d);
    if (isRowid || d.contains(QLatin1String("COUNTER")) || d.contains(QLatin1String("AUTOINC"))) {
        f.type = dbLong;
        if (isRowid)
            f.attributes = dbAutoIncrField | dbFixedField;
    } else if (d.startsWith(QLatin1String("BIT")) || d.startsWith(QLatin1String("BOOL")) || d.startsWith(QLatin1String("YESNO")) || d.startsWith(QLatin1String("LOGICAL")))
        f.type = dbBoolean;
    else if (d.startsWith(QLatin1String("BYTE")) || d.startsWith(QLatin1String("TINYINT")))
        f.type = dbByte;
    else if (d.startsWith(QLatin1String("SHORT")) || d.startsWith(QLatin1String("SMALLINT")))
        f.type = dbInteger;
    else if (d.startsWith(QLatin1String("CURRENCY")) || d.startsWith(QLatin1String("MONEY")))
        f.type = dbCurrency;
    else if (d.startsWith(QLatin1String("SINGLE")) || d.startsWith(QLatin1String("FLOAT4")))
        f.type = dbSingle;
    else if (d.startsWith(QLatin1String("DATE")) || d.startsWith(QLatin1String("TIME")))
        f.type = dbDate;
    else if (d.contains(QLatin1String("INT")) || d.startsWith(QLatin1String("LONG ")) || d == QLatin1String("LONG"))
        f.type = dbLong;
    else if (d.startsWith(QLatin1String("MEMO")) || d.startsWith(QLatin1String("LONGTEXT")) || d.startsWith(QLatin1String("LONGCHAR")))
        f.type = dbMemo;
    else if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")) || d.contains(QLatin1String("CLOB")) || d.isEmpty())
        f.type = d.isEmpty() ? dbMemo : dbText;
    else if (d.contains(QLatin1String("BLOB")) || d.contains(QLatin1String("BINARY")) || d.contains(QLatin1String("IMAGE")) || d.contains(QLatin1String("OLE")))
        f.type = dbLongBinary;
    else
        f.type = dbDouble;
    // The first number in parentheses is the size: VARCHAR(50) gives 50, a bare TEXT gives 255.
    if (f.type == dbText)
        f.size = m.hasMatch() ? m.captured(1).toInt() : 255;
    f.required = notNull;
    f.allowZeroLength = true;
    return f;
}

int fixedSize(int type)
{
    switch (type) {
    case dbBoolean: case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong: case dbSingle: return 4;
    case dbCurrency: case dbDouble: case dbDate: return 8;
    // Memo and binary fields have no fixed size. Text comes with its own, which loadTable keeps.
    default: return 0;
    }
}

} // namespace

std::shared_ptr<TableInfo> loadTable(const std::function<Statement(const QString& sql)>& prepare, const QString& name)
{
    // The name is looked up in any case, but the spelling SQLite holds is the one kept in the
    // definition and bound in the queries below.
    Statement master = prepare(kTableByNameSql);
    master.bindText(1, name);
    if (!master.step())
        return nullptr;
    auto info = std::make_shared<TableInfo>();
    info->name = master.columnText(0);

    Statement columns = prepare(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)"));
    columns.bindText(1, info->name);
    QVector<FieldInfo> declared;
    QVector<int> pkFlags;
    while (columns.step()) {
        const bool isRowid = columns.columnInt(3) == 1 && columns.columnText(1).toUpper() == QLatin1String("INTEGER");
        declared.append(inferField(columns.columnText(0), columns.columnText(1), columns.columnInt(2) != 0, isRowid));
        pkFlags.append(int(columns.columnInt(3)));
    }
    // A rowid column needs a single-column INTEGER primary key.
    int pkCount = 0;
    for (int pk : pkFlags)
        pkCount += pk > 0 ? 1 : 0;
    for (int i = 0; i < declared.size(); ++i) {
        // In a key of two columns the first also has flag 1, so an INTEGER one was marked as a
        // counter above. With flags 1 and 2, pkCount is 2 and the mark is taken off again; only a
        // key of one column leaves counterField set.
        if (pkFlags[i] == 1 && pkCount == 1 && declared[i].attributes & dbAutoIncrField)
            info->counterField = i;
        else
            declared[i].attributes &= ~dbAutoIncrField;
    }

    Statement meta = prepare(QStringLiteral("SELECT FieldName, Ordinal, Type, Size, Attributes, Required, AllowZeroLength,"
                                      " DefaultValue FROM MSysFields WHERE TableName=?"));
    meta.bindText(1, info->name);
    while (meta.step()) {
        // The kept metadata replaces what was inferred from the declared type. A column without a
        // row keeps the inferred values, and a row whose column is gone from the SQLite table
        // matches nothing and is passed over.
        for (auto& f : declared) {
            if (f.name.compare(meta.columnText(0), Qt::CaseInsensitive) != 0)
                continue;
            f.ordinal = int(meta.columnInt(1));
            f.type = int(meta.columnInt(2));
            f.size = int(meta.columnInt(3));
            f.attributes = int(meta.columnInt(4));
            f.required = meta.columnInt(5) != 0;
            f.allowZeroLength = meta.columnInt(6) != 0;
            f.defaultValue = meta.columnText(7);
        }
    }
    for (int i = 0; i < declared.size(); ++i) {
        // Only text has a size of its own; for other types it follows from the final type,
        // whatever size was stored.
        if (declared[i].type != dbText)
            declared[i].size = fixedSize(declared[i].type);
        // Zero also stands for no ordinal given, so such a column takes its position in the SQLite
        // table.
        if (declared[i].ordinal == 0)
            declared[i].ordinal = i;
    }
    // Columns come in their kept order: a reordering moves no data.
    QVector<int> order(declared.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions, not fields, so the counter can be followed to its new place. Ordinals 3, 1,
    // 2 give the order 1, 2, 0. Columns with equal ordinals stay in SQLite's order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return declared[a].ordinal < declared[b].ordinal; });
    // Compared through a copy because the loop writes counterField. With the order 2, 0, 1 and the
    // counter at 0, the second turn sets it to 1; comparing with that new value would match again
    // on the third turn and move it to 2.
    const int counter = info->counterField;
    QVector<FieldInfo> sorted;
    for (int i : order) {
        if (i == counter)
            info->counterField = int(sorted.size());
        sorted.append(declared[i]);
    }
    declared = sorted;
    info->fields = declared;

    // There is one row per key field. writeIndexInfo inserts them in key order, so reading by
    // rowid appends the fields in the order of the key.
    Statement indexes = prepare(QStringLiteral("SELECT IndexName, FieldName, Descending, IsPrimary, IsUnique, IsRequired,"
                                         " IgnoreNulls FROM MSysIndexes WHERE TableName=? ORDER BY rowid"));
    indexes.bindText(1, info->name);
    while (indexes.step()) {
        const QString indexName = indexes.columnText(0);
        int at = info->indexIndex(indexName);
        // The flags are repeated on each row of an index, so those of its first row are enough.
        if (at < 0) {
            IndexInfo index;
            index.name = indexName;
            index.primary = indexes.columnInt(3) != 0;
            index.unique = indexes.columnInt(4) != 0;
            index.required = indexes.columnInt(5) != 0;
            index.ignoreNulls = indexes.columnInt(6) != 0;
            info->indexes.append(index);
            at = int(info->indexes.size()) - 1;
        }
        info->indexes[at].fields.append({indexes.columnText(1), indexes.columnInt(2) != 0});
    }
    return info;
}

QStringList tableNames(sqlite3* db)
{
    QStringList names;
    Statement st(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"));
    while (st.step()) {
        const QString name = st.columnText(0);
        if (!isSystemTable(name))
            names.append(name);
    }
    return names;
}

bool textLiteral(const QString& defaultValue, QString* text)
{
    const QString d = defaultValue.trimmed();
    // The size test keeps a lone quote from serving as both the opening and the closing one. An
    // empty literal, just two quotes, passes and gives an empty text.
    if (d.size() < 2 || !d.startsWith('"') || !d.endsWith('"'))
        return false;
    QString result;
    for (int i = 1; i < d.size() - 1; ++i) {
        if (d[i] == '"') {
            // Inside the literal a quote comes doubled; a single one ends it.
            if (i + 1 >= d.size() - 1 || d[i + 1] != '"')
                return false;
            // Skips the first quote of a pair so that one is added below. Four quotes in a row
            // give a single quote as text; three are refused, as the middle one has no partner
            // before the closing one. The caller's text is written only on success.
            ++i;
        }
        result += d[i];
    }
    *text = result;
    return true;
}

namespace {

QString literalDefault(const FieldInfo& f)
{
    // Only plain literals go into the column; expressions are applied by AddNew.
    QString d = f.defaultValue.trimmed();
    if (d.isEmpty())
        return {};
    QString text;
    // The quoting changes from double to single quotes, with inner single quotes doubled:
    // "O'Brien" becomes 'O''Brien'. True and False, in English or French, become -1 and 0.
    if (textLiteral(d, &text))
        d = '\'' + text.replace('\'', QStringLiteral("''")) + '\'';
    else if (d.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || d.compare(QLatin1String("Vrai"), Qt::CaseInsensitive) == 0)
        d = QStringLiteral("-1");
    else if (d.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || d.compare(QLatin1String("Faux"), Qt::CaseInsensitive) == 0)
        d = QStringLiteral("0");
    else {
        // A number goes into the SQL as it was written. Anything else gives no DEFAULT clause, but
        // its text still reaches MSysFields through writeFieldInfo.
        bool ok = false;
        d.toDouble(&ok);
        if (!ok)
            return {};
    }
    return QStringLiteral(" DEFAULT ") + d;
}

QString columnDefinition(const FieldInfo& f, bool asRowid)
{
    // SQLite accepts AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY, so the
    // field's type and default are left out. It also keeps SQLite from giving the number of a
    // deleted row again.
    if (asRowid)
        return quoteIdentifier(f.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    // Required and AllowZeroLength are not in the SQL: they are kept in MSysFields alone.
    return quoteIdentifier(f.name) + ' ' + sqliteType(f.type) + literalDefault(f);
}

void writeFieldInfo(sqlite3* db, const QString& table, const FieldInfo& f)
{
    Statement st(db, QStringLiteral("INSERT OR REPLACE INTO MSysFields(TableName, FieldName, Ordinal, Type, Size,"
                                    " Attributes, Required, AllowZeroLength, DefaultValue) VALUES(?,?,?,?,?,?,?,?,?)"));
    st.bindText(1, table);
    st.bindText(2, f.name);
    st.bindInt(3, f.ordinal);
    st.bindInt(4, f.type);
    st.bindInt(5, f.size);
    st.bindInt(6, f.attributes);
    st.bindInt(7, f.required);
    st.bindInt(8, f.allowZeroLength);
    st.bindText(9, f.defaultValue);
    st.step();
}

void writeIndexInfo(sqlite3* db, const QString& table, const IndexInfo& index)
{
    Statement st(db, QStringLiteral("INSERT INTO MSysIndexes(TableName, IndexName, Position, FieldName, Descending,"
                                    " IsPrimary, IsUnique, IsRequired, IgnoreNulls) VALUES(?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < index.fields.size(); ++i) {
        // SQLite refuses to bind to a statement that has been stepped and not reset, so each turn
        // of the loop starts with this; on the first it changes nothing.
        st.reset();
        st.bindText(1, table);
        st.bindText(2, index.name);
        st.bindInt(3, i);
        st.bindText(4, index.fields[i].name);
        st.bindInt(5, index.fields[i].descending);
        st.bindInt(6, index.primary);
        // A primary index is recorded as unique even if its own flag is not set, which agrees with
        // the UNIQUE index createIndex makes.
        st.bindInt(7, index.unique || index.primary);
        st.bindInt(8, index.required);
        st.bindInt(9, index.ignoreNulls);
        st.step();
    }
}

} // namespace

void updateFieldInfo(sqlite3* db, const QString& table, const FieldInfo& field)
{
    // Changes the metadata only; the SQLite column keeps its declared type and default. The row is
    // found by table and field name, so a new name has to go through renameField.
    writeFieldInfo(db, table, field);
}

void createTable(sqlite3* db, const TableInfo& table)
{
    if (table.fields.isEmpty())
        raise(err::NoFieldDefined);
    QStringList columns;
    int counters = 0;
    for (const auto& f : table.fields)
        counters += (f.attributes & dbAutoIncrField) ? 1 : 0;
    // Each counter becomes the table's INTEGER PRIMARY KEY, and SQLite allows one per table.
    // Checked before any SQL runs.
    if (counters > 1)
        raise(err::InvalidArgument);
    for (const auto& f : table.fields)
        columns.append(columnDefinition(f, f.attributes & dbAutoIncrField));
    execAll(db, QStringLiteral("CREATE TABLE ") + quoteIdentifier(table.name) + '(' + columns.join(", ") + ')');
    for (const auto& f : table.fields)
        writeFieldInfo(db, table.name, f);
    // Indexes come last, since the table must exist for them. A primary index is made here as a
    // unique index, not as a PRIMARY KEY clause of the table.
    for (const auto& index : table.indexes)
        createIndex(db, table.name, index);
}

void addField(sqlite3* db, const QString& table, const FieldInfo& field)
{
    // ALTER TABLE cannot add a PRIMARY KEY column, and a counter is always one, so it can only be
    // made with its table.
    if (field.attributes & dbAutoIncrField)
        raise(err::OperationNotSupported);
    execAll(db, QStringLiteral("ALTER TABLE ") + quoteIdentifier(table) + QStringLiteral(" ADD COLUMN ")
                    + columnDefinition(field, false));
    writeFieldInfo(db, table, field);
}

void dropField(sqlite3* db, const TableInfo& table, const QString& field)
{
    // Looks through every key field of every index, not just the first of each, before anything is
    // changed. The definition passed in must be current for this to hold.
    for (const auto& index : table.indexes)
        for (const auto& f : index.fields)
            if (f.name.compare(field, Qt::CaseInsensitive) == 0)
                raise(err::CannotDeleteIndexedField);
    execAll(db, QStringLiteral("ALTER TABLE ") + quoteIdentifier(table.name) + QStringLiteral(" DROP COLUMN ")
                    + quoteIdentifier(field));
    Statement st(db, QStringLiteral("DELETE FROM MSysFields WHERE TableName=? AND FieldName=?"));
    st.bindText(1, table.name);
    st.bindText(2, field);
    st.step();
    Statement props(db, QStringLiteral("DELETE FROM MSysProperties WHERE TableName=? AND FieldName=?"));
    props.bindText(1, table.name);
    props.bindText(2, field);
    props.step();
}

void createIndex(sqlite3* db, const QString& table, const IndexInfo& index)
{
    if (index.fields.isEmpty())
        raise(err::InvalidArgument);
    QStringList columns;
    for (const auto& f : index.fields)
        columns.append(quoteIdentifier(f.name) + (f.descending ? QStringLiteral(" DESC") : QString()));
    // Both flags lead to the same SQL. A unique, descending index PK on Id of Orders runs as
    // CREATE UNIQUE INDEX Orders~PK ON Orders(Id DESC), with the names quoted.
    const bool unique = index.unique || index.primary;
    execAll(db, QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ")
                    + quoteIdentifier(sqliteIndexName(table, index.name)) + QStringLiteral(" ON ")
                    + quoteIdentifier(table) + '(' + columns.join(", ") + ')');
    writeIndexInfo(db, table, index);
}

void dropIndex(sqlite3* db, const QString& table, const QString& index)
{
    // IF EXISTS lets the metadata below be removed even when SQLite has no index of that name.
    execAll(db, QStringLiteral("DROP INDEX IF EXISTS ") + quoteIdentifier(sqliteIndexName(table, index)));
    Statement st(db, QStringLiteral("DELETE FROM MSysIndexes WHERE TableName=? AND IndexName=?"));
    st.bindText(1, table);
    st.bindText(2, index);
    st.step();
}

void dropTable(sqlite3* db, const QString& table)
{
    // SQLite drops the table's indexes along with it, so only their metadata is left to delete.
    execAll(db, QStringLiteral("DROP TABLE ") + quoteIdentifier(table));
    // In the last statement the plain ? is parameter 1 and ?1 names it again, so the single bind
    // serves both columns, and relations go whichever side the table is on.
    for (const char* sql : {"DELETE FROM MSysFields WHERE TableName=?", "DELETE FROM MSysIndexes WHERE TableName=?",
                            "DELETE FROM MSysProperties WHERE TableName=?",
                            "DELETE FROM MSysRelations WHERE TableName=? OR ForeignTable=?1"}) {
        Statement st(db, QString::fromLatin1(sql));
        st.bindText(1, table);
        st.step();
    }
}

void renameTable(sqlite3* db, const QString& from, const QString& to)
{
    execAll(db, QStringLiteral("ALTER TABLE ") + quoteIdentifier(from) + QStringLiteral(" RENAME TO ") + quoteIdentifier(to));
    // The numbered parameters let all five statements share the same two binds, though the new
    // name comes first in the SQL. The two sides of a relation are updated apart, so a table
    // related to itself is renamed on both.
    for (const char* sql : {"UPDATE MSysFields SET TableName=?2 WHERE TableName=?1",
                            "UPDATE MSysIndexes SET TableName=?2 WHERE TableName=?1",
                            "UPDATE MSysProperties SET TableName=?2 WHERE TableName=?1",
                            "UPDATE MSysRelations SET TableName=?2 WHERE TableName=?1",
                            "UPDATE MSysRelations SET ForeignTable=?2 WHERE ForeignTable=?1"}) {
        Statement st(db, QString::fromLatin1(sql));
        st.bindText(1, from);
        st.bindText(2, to);
        st.step();
    }
}

void renameField(sqlite3* db, const QString& table, const QString& from, const QString& to)
{
    // SQLite carries the new name into its own indexes on the column; the metadata rows are plain
    // data to it and are changed below.
    execAll(db, QStringLiteral("ALTER TABLE ") + quoteIdentifier(table) + QStringLiteral(" RENAME COLUMN ")
                    + quoteIdentifier(from) + QStringLiteral(" TO ") + quoteIdentifier(to));
    for (const char* sql : {"UPDATE MSysFields SET FieldName=?3 WHERE TableName=?1 AND FieldName=?2",
                            "UPDATE MSysIndexes SET FieldName=?3 WHERE TableName=?1 AND FieldName=?2",
                            "UPDATE MSysProperties SET FieldName=?3 WHERE TableName=?1 AND FieldName=?2"}) {
        Statement st(db, QString::fromLatin1(sql));
        st.bindText(1, table);
        st.bindText(2, from);
        st.bindText(3, to);
        st.step();
    }
}

} // namespace dao::detail
