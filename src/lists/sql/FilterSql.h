#pragma once

#include "lists/sql/SqlLiterals.h"
#include "platform/dao/Forward.h"

#include <QList>
#include <QString>

namespace lists {

// One row of a filter or search form: the field reference ("Table.Field",
// brackets allowed, or a bare name), the operator word ("=", ">", ">=", "<",
// "<=", "<>", "Entre", "Comme", "Dans") and the value as typed.
struct FilterCriterion {
    QString champ;
    QString operatorText;
    QString valeur;
};

// The operators offered by the filter and search forms, in their order.
QStringList criterionOperators();

struct SqlFilter {
    QString condition;    // starts with a blank; empty when no row counts
    QString parametersClause;   // for "PARAMETERS ...;", empty when none
    bool valid = true;    // false: a row was refused (message already shown)
};

// Adds to `from` the LEFT JOIN of the table through the first relation
// between it and the main table, unless `from` already reads it.
void joinTable(dao::Database* db, QString& from, const QString& mainTable, const QString& table);

// The condition of the rows, the LEFT JOINs their tables need added to
// `from` through the database's relations, and the parameters met. An
// "Entre" value without its two bounds is refused with the "ENTRE" message.
SqlFilter ConstruitFiltreSql(dao::Database* db, const QList<FilterCriterion>& lignes, QString& from,
                             const QString& tablePrincipale);

} // namespace lists
