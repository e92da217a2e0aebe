#pragma once

#include "schema/Database.h"

namespace schema {

// The company database, copied into each new company folder.
DatabaseDecl companyDatabase();

} // namespace schema
