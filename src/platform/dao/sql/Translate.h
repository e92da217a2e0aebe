#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace dao::sql {

// The SQLite text of one statement written in the engine's dialect.
struct Translation {
    QString sql;
    // PARAMETERS names in declaration order; the caller binds their values
    // as :name (the translation names each parameter placeholder so).
    QStringList parameters;
    // SELECT ... INTO: `sql` is the CREATE TABLE ... AS SELECT that makes it.
    bool isSelectInto = false;
    QString intoTable;
    // The statement writes rows (INSERT, UPDATE, DELETE, CREATE, SELECT INTO...).
    bool isAction = false;
};

// Cached per text (thread-safe). Throws runtime::RuntimeError with the
// engine's syntax error numbers and a readable French text.
Translation translate(const QString& engineSql);

// A criteria text of FindFirst/FindNext or a filter: an expression only.
QString translateCriteria(const QString& whereText);

// Registers on one connection the functions SQLite lacks.
void registerFunctions(sqlite3* db);

} // namespace dao::sql
