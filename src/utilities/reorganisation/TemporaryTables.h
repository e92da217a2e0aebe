#pragma once

namespace dao {
class Database;
}

namespace reorg {

// Deletes every table whose name starts with "TMP", whatever its case; a
// table already gone is passed over.
void EffaceTablesTemporaires(dao::Database& base);
// The same in the open company database.
void EffaceTablesTemporaires();

} // namespace reorg
