#pragma once

#include "schema/Database.h"

namespace schema {

// The predefined query and edition parameters, in the data directory.
DatabaseDecl paramDefDatabase();

} // namespace schema
