/*
 * Ties the works' table to its label column for existence lookups.
 */
#pragma once

#include "core/records/ExistenceTable.h"

namespace records {

inline constexpr ExistenceTable kWorkTable{.name = "ElementOuv", .nameField = "Libelle"};

} // namespace records
