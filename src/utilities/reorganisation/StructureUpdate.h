#pragma once

#include "platform/dao/Database.h"

#include <QString>

// Brings a company database to the structure of the reference database of
// the same name delivered with the program.
namespace reorg {

struct StructureOptions {
    // Advanced or automatic mode: field types and index definitions are
    // compared too, and a changed type rebuilds its table.
    bool thorough = false;
};

// Missing tables, fields (at the reference's place), properties, indexes and
// relations are added; fields made required get their empty values filled.
// False when a rebuild stopped (told; that table is left as it was).
bool updateStructure(dao::Database& base, dao::Database& reference, const StructureOptions& options = {});

// The same against the reference file at `referencePath`; "Base de données du
// logiciel inexistante !" and false when it is missing.
bool updateStructure(dao::Database& base, const QString& referencePath, const StructureOptions& options = {});

// "UPDATE t SET [f] = default WHERE ISNULL([f])", the default as the engine
// writes it: a text or memo default between single quotes. Empty for a field
// whose type has no value to put in (a date without default).
QString emptyValueUpdate(const QString& table, const QString& field, int type, const QString& defaultValue);

} // namespace reorg
