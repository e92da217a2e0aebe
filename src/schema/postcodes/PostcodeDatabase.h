#pragma once

#include "schema/Database.h"

namespace schema {

// The postcode database of the data directory, shared by every company,
// with the few towns of its declaration.
DatabaseDecl postcodeDatabase();

// The same with every town of the postcode list at `list` (see
// PostcodeList.h) in place of the declared few, each cut to `townSize` when
// its own field is larger: the delivered file.
DatabaseDecl postcodeDatabase(const QString& list, int townSize);

} // namespace schema
