#pragma once

#include "platform/dao/ChangeLog.h"

#include <QString>

#include <functional>
#include <sqlite3.h>

// The copy of a database kept in the rollback journal while other
// workstations write to it. A reader there holds every commit off for as
// long as it reads, so the file is read in pieces, each under a read lock of
// its own, and the pieces are read again until one pass meets the file
// unchanged from its first piece to its last: the copy is then the file as
// it stood at that moment. Passes that each meet a commit end in one last
// pass that holds the file throughout, so the copy always ends; every pass
// rewrites only what changed since the one before. The writers' log
// (ChangeLog.h) spares those passes where every writer tells its commits.
namespace dao::detail {

struct PageCopyLocks {
    // Takes the source's read lock, waiting for writers; a SQLite code.
    std::function<int()> hold;
    std::function<void()> release;
};

// How many passes may meet a commit before the last pass holds the file.
inline constexpr int kPassesLettingWritersIn = 3;
// The most read under one lock in the passes that let writers in.
inline constexpr qint64 kPieceBytes = 2 << 20;
// The most read under the lock that ends the copy from the writers' log.
inline constexpr qint64 kMostCaughtUpBytes = 8 << 20;

// Copies the main file of `from` into `destination`, a new file it creates.
// With the writers' log, after a pass that met commits the copy reads again
// under one lock only the pages they changed since it read them, when the
// log tells every commit since. Returns SQLITE_OK or the code of the
// failure: the source's, SQLITE_FULL when the destination cannot be written.
int copyPages(sqlite3* from, const QString& destination, const PageCopyLocks& locks, ChangeLog* log);

// Told between the pieces of a snapshot (SnapshotDatabase), the source let go
// of in the rollback journal: tests act as another workstation there.
// Empty: none.
void setSnapshotStepSeam(std::function<void()> between);

} // namespace dao::detail
