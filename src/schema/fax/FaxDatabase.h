#pragma once

#include "schema/Database.h"

namespace schema {

// The fax database of the data directory: the queue of faxes to send.
DatabaseDecl faxDatabase();

} // namespace schema
