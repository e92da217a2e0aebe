#pragma once

#include "printing/Layout.h"

#include <optional>

namespace dao {
class Database;
}

// Print layouts kept in the table `Param` of the print-layout database,
// keyed by (type, number).
namespace printing {

// Saves the layout under its type and number; a number of 0 or less takes
// the next free number of the type. Returns the number saved, 0 when it
// could not be saved (reported).
int EnregistreParamEdition(dao::Database* db, const Layout& layout);
std::optional<Layout> readLayout(dao::Database* db, const QString& type, int number);
bool deleteLayout(dao::Database* db, const QString& type, int number);

} // namespace printing
