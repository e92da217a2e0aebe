#pragma once

#include "schema/Database.h"

namespace schema {

// Every template database the program folder holds, in writing order.
const QList<DatabaseDecl>& templateDatabases();

// Lookups for reorganisation: names compare without regard to case.
const DatabaseDecl* findTemplate(const QString& fileName);
const TableDecl* findTemplateTable(const QString& fileName, const QString& tableName);

} // namespace schema
