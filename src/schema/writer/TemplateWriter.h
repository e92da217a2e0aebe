#pragma once

#include "platform/dao/Forward.h"
#include "schema/Database.h"

#include <QStringList>

// Writes declared tables into database files through the engine's own
// schema calls, so a template reads back exactly as a company does.
namespace schema {

// Adds the table with its fields, indexes and properties (3010 when it exists).
void createTable(dao::Database& db, const TableDecl& table);
// Appends the table's reference rows.
void addReferenceRows(dao::Database& db, const TableDecl& table);
// Creates the relation (3012 when its name exists).
void createRelation(dao::Database& db, const RelationDecl& relation);

// Creates `path` from the declaration; 3204 when the file exists, 3001 when
// the declaration is faulty (nothing is written then).
void writeDatabase(const DatabaseDecl& database, const QString& path);

// Writes every template database into `folder`, replacing older copies, and
// returns the paths written. The postcode database holds the towns of
// `postcodeList` when one is given, the declared few otherwise.
QStringList writeTemplates(const QString& folder, const QString& postcodeList = QString());

} // namespace schema
