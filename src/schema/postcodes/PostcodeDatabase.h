#pragma once

#include "schema/Database.h"

namespace schema {

// The postcode database of the data directory, shared by every company.
DatabaseDecl postcodeDatabase();

} // namespace schema
