/*
 * Gives the existence checks the customer table and its name field.
 */
#pragma once

#include "core/records/ExistenceTable.h"

namespace records {

inline constexpr ExistenceTable kCustomerTable{.name = "Client", .nameField = "Nom"};

} // namespace records
