#pragma once

#include <QString>

#include <sqlite3.h>

namespace bench {

// A bare SQLite handle on a file of ours (or ":memory:"), set up as the
// database layer sets up its own connections: the same text order and
// functions, page cache and journal, so that a raw side and the layer differ
// only by the work they do. The caller closes it.
sqlite3* openRawSqlite(const QString& path, int flags = SQLITE_OPEN_READWRITE);

// Runs statements whose failure leaves nothing to measure: it throws.
void execRaw(sqlite3* db, const char* sql);

} // namespace bench
