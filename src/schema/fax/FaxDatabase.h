#pragma once

#include "schema/Database.h"

namespace schema {

// The fax database of the data directory: faxes waiting, sent and failed,
// the archive reloaded from a file, the address book and mailing results.
DatabaseDecl faxDatabase();

} // namespace schema
