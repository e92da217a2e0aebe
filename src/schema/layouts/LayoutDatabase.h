#pragma once

#include "schema/Database.h"

namespace schema {

// The print-layout database beside the company database.
DatabaseDecl layoutDatabase();

} // namespace schema
