#pragma once

#include <QtGlobal>
#include <sqlite3.h>

// How a workstation reaching a file over the network opens it: through the
// system's files, without the memory shared by the processes of one
// computer that WAL keeps its index in. Put in WAL under such a connection
// (the computer of the disk opening it while the mark was gone), a file is
// then refused by SQLite itself (SQLITE_CANTOPEN) rather than followed
// into WAL, where the workstations' pages go stale and commits are lost.
namespace dao::detail {

inline constexpr const char* kNetworkVfsName = "velmarot-network";

// The name to open such a connection with; registered at the first call.
const char* networkVfs();

// Makes sure the connections of local files open through the system's own
// VFS, never through this one, whatever tests did to the default.
void keepSystemVfsDefault();

// Whether `db` was opened so.
bool onNetworkVfs(sqlite3* db);

} // namespace dao::detail
