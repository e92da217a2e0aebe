#pragma once

#include "platform/dao/Forward.h"

#include <QStringList>

namespace lists {

// The tables a list's SQL reads (after FROM and JOIN) and the "Table.Field"
// references it names, each once, in the order met.
QStringList referencedTables(const QString& sql);
QStringList referencedFields(const QString& sql);

// What the database lacks for that SQL: table names, then "Table.Field" for
// the fields missing from tables it has. Empty when the list can open.
QStringList missingSources(dao::Database* db, const QString& sql);

} // namespace lists
