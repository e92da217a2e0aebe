#pragma once

#include <QtGlobal>
#include <sqlite3.h>

// The project's own VFS over the system's files, in two kinds. Both tell a
// copy under way (ChangeLog.h) every page a commit writes, where it is
// written: SQLite's journal leaves out pages it takes off the free list.
// The network's kind is how a workstation reaching a file over the network
// opens it: without the memory shared by the processes of one computer
// that WAL keeps its index in. Put in WAL under such a connection (the
// computer of the disk opening it while the mark was gone), a file is then
// refused by SQLite itself (SQLITE_CANTOPEN) rather than followed into WAL,
// where the workstations' pages go stale and commits are lost.
namespace dao::detail {

inline constexpr const char* kNetworkVfsName = "velmarot-network";
inline constexpr const char* kLocalVfsName = "velmarot-local";

// The names to open such connections with; registered at the first call.
const char* networkVfs();
const char* localVfs();

// Makes sure the files underneath are the system's own VFS, never one of
// these, whatever tests did to the default.
void keepSystemVfsDefault();

// Whether `db` was opened through the network's kind.
bool onNetworkVfs(sqlite3* db);

} // namespace dao::detail
