#pragma once

#include "platform/dao/Forward.h"

namespace reorg {

// Deletes every table whose name starts with "TMP", whatever its case; a
// table already gone is passed over.
void EffaceTablesTemporaires(dao::Database& base);
// The same in the open company database.
void EffaceTablesTemporaires();

} // namespace reorg
