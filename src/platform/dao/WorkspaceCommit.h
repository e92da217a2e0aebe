#pragma once

#include <QString>
#include <memory>
#include <sqlite3.h>
#include <vector>

// A workspace transaction over several files, committed as one. SQLite in WAL
// mode commits file by file, so the rows each file's transaction wrote are
// noted as they are written; at the commit, the files other than the first
// get an intent beside them (those rows as the transaction leaves them, and
// the first file's name), then the first file commits with a mark of the
// transaction: that is the decision. A writer that dies after it leaves the
// others to the next opening or write of each, which writes the rows again;
// one that dies before it leaves intents that are dropped.
namespace dao::detail {

class Connection;

// Noting of the rows written, from the workspace's begin to its end (for
// every connection at once).
void startNotingRows(const std::shared_ptr<Connection>& connection);
void stopNotingRows();

// Commits the outermost transaction of each connection, atomically as a set.
void commitAsOne(const std::vector<std::shared_ptr<Connection>>& connections);

// Whether a dead writer left an intent beside `path`; cheap, for each write.
bool hasIntent(const QString& path);
// Finishes or drops that intent on `db`, the file at `path` open for writing
// outside any transaction. Leaves it when its writer is still at work, or
// when the file is locked for writing elsewhere.
void settleIntent(sqlite3* db, const QString& path);

} // namespace dao::detail
