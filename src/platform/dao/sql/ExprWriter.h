#pragma once

#include "platform/dao/sql/Expr.h"

#include <QString>

namespace dao::sql {

// SQLite text of an expression used as a value: a test gives -1/0 as the
// engine's do.
QString writeValue(const Expr& e);

// SQLite text of an expression used as a condition (WHERE, ON, HAVING,
// IIf's test, operands of AND/OR/NOT).
QString writeCondition(const Expr& e);

// A name as a SQLite identifier.
QString quoteName(const QString& name);

// Text compared by the engine's collation: a term of ORDER BY or GROUP BY,
// or the left side of a comparison, that is not a plain column (a column's
// declared collation already applies).
QString withTextCollation(const Expr& e, const QString& written);

} // namespace dao::sql
