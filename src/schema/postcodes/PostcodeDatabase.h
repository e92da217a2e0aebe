#pragma once

#include "schema/Database.h"

namespace schema {

// The postcode database of the data directory, shared by every company,
// with the few towns of its declaration.
DatabaseDecl postcodeDatabase();

// The same with every town of the postcode list at `list` (see
// PostcodeList.h) in place of the declared few: the delivered file.
DatabaseDecl postcodeDatabase(const QString& list);

} // namespace schema
