#pragma once

#include "platform/dao/Database.h"
#include "platform/dao/TableDef.h"

#include <QString>

namespace reorg {

// Rebuilds the company's table `name` with the structure of `reference`,
// its own extra fields (those carrying `Supplement`) kept, through a table
// "Temp_" + name that then takes its name. All of it is one transaction: a
// value or row that cannot be copied is told with the table and field, and
// leaves the old table and its rows as they were, and no "Temp_" table.
// Returns false then. An index the rows' duplicates refuse is told and
// passed over.
bool rebuildTable(dao::Database& base, const dao::TableDef& reference, const QString& name);

// "Caractéristiques incorrectes" of one field of a table.
void tellBadField(const QString& table, const QString& field);
// The same of an index refused because of duplicates.
void tellDuplicateIndex(const QString& table, const QString& index);

} // namespace reorg
