#pragma once

#include "schema/Database.h"

#include <QStringList>

namespace schema {

// What is wrong with a declaration, one text per fault, empty when sound.
// The writer refuses a database with faults rather than write half of it.
QStringList problems(const TableDecl& table);
QStringList problems(const DatabaseDecl& database);

} // namespace schema
