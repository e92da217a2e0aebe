#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;

namespace dao::sql {

// A column of CREATE TABLE, in the engine's terms (Types.h numbering).
struct ColumnDefinition {
    QString name;
    int type = 0;
    int size = 0;               // text: declared size (255 when not given)
    bool autoIncrement = false; // COUNTER
    bool required = false;      // NOT NULL
};

// Where the rows of a SELECT come from, for a reader that keeps each row's
// key: set when every row of the query is one row of one table (one table in
// FROM, no join, union, grouping, aggregate or DISTINCT).
struct QueryShape {
    QString table;               // as named in FROM
    QString qualifier;           // the SQLite text naming it: its alias, or its name quoted
    qsizetype selectListAt = -1; // where the select list starts in the SQLite text
    bool isSingleTable() const { return selectListAt >= 0; }
    // Of a single-table query sorted up on columns of its table and ending
    // with its ORDER BY (no TOP): each sort column as ORDER BY writes it
    // and its field, so that a reader can go on after a row by its values.
    // Empty otherwise.
    QStringList orderTerms;
    QStringList orderFields;
    qsizetype conditionAt = -1;  // where the WHERE condition starts, -1 without one
    qsizetype orderByAt = -1;    // where " ORDER BY" starts
};

// The SQLite text of one statement written in the engine's dialect.
struct Translation {
    QString sql;
    // PARAMETERS names in declaration order, with their engine types. Each
    // reference to a parameter is written ?N, N its 1-based position here,
    // so the caller binds the values by position.
    QStringList parameters;
    QList<int> parameterTypes;
    // SELECT ... INTO: `sql` is the CREATE TABLE ... AS SELECT that makes it.
    bool isSelectInto = false;
    QString intoTable;
    // Anything but a plain SELECT: INSERT, UPDATE, DELETE, SELECT INTO, DDL.
    bool isAction = false;
    // A plain SELECT: where its rows come from.
    QueryShape shape;
    // CREATE TABLE / DROP TABLE: the table, and the columns created.
    bool isSchemaChange = false;
    QString schemaTable;
    std::vector<ColumnDefinition> columns;
};

// A text longer than this is built with its values (a list of codes, as a
// run over batches of documents makes): it will not come again, and a cache
// keeping it would grow with the run. The widest field list of a table stays
// well below it.
inline constexpr qsizetype kLongestCachedText = 2000;
inline bool worthCaching(const QString& text) { return text.size() <= kLongestCachedText; }

// Cached per text (thread-safe). Throws runtime::RuntimeError with the
// engine's syntax error numbers and a readable French text; a text that
// cannot be translated never yields a different statement.
Translation translate(const QString& engineSql);

// A criteria text of FindFirst/FindNext or a filter: one expression, written
// as a SQLite condition. Raises 3077 when it is not one.
QString translateCriteria(const QString& whereText);

// Registers on one connection the functions SQLite lacks (jet_*).
void registerFunctions(sqlite3* db);

// A run-time error raised inside one of those functions, as SQLite reports
// it: the language's error number and text. False for any other message.
bool functionError(const QString& sqliteMessage, int* number, QString* text);

} // namespace dao::sql
