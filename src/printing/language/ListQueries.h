#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

// The SQL texts the language builds for its lists: related lists, read
// criteria, the first-row limit of the analysis mode.
namespace printing::language {

// A value as a literal of the SQL dialect: texts through the core's one
// literal helper (delimiter doubled), dates with four-digit years.
QString sqlValue(const QVariant& value);
// A table or field name, in brackets when it holds a space.
QString sqlName(const QString& name);

// The fields pairing `table` with `parent` through a relation of the
// database, in either direction: (field of parent, field of table).
using FieldPairs = QList<QPair<QString, QString>>;
std::optional<FieldPairs> relationFields(dao::Database& db, const QString& table, const QString& parent);
// The fields of the first index of the table whose fields begin with
// `leading`, joined by ", "; empty when no index does.
QString relatedOrder(dao::Database& db, const QString& table, const QStringList& leading);
// "Select * from " table [" where " condition] [" order by " order].
QString relatedSql(const QString& table, const QString& condition, const QString& order);

// "(a = b) AND (c = d)": one pair alone without parentheses.
QString criterion(const QList<QPair<QString, QVariant>>& pairs);

// "SELECT TOP 1 ", after "SELECT DISTINCT" when present.
QString firstRowOnly(const QString& sql);

} // namespace printing::language
