#pragma once

#include <QByteArray>
#include <QString>

// The control library's file functions for the shared task file. Byte locks
// are open-file-description locks: two handles conflict even inside one
// process, as two workstations do.
//
// Lock answers: TaskLockGranted, TaskLockHeld (held by another workstation), any
// other value an error.
namespace files {

enum TaskLockAnswer { TaskLockGranted = 0, TaskLockBadHandle = 1, TaskLockHeld = 2, TaskLockFailed = 3 };

// Opens (creating when missing) for shared read/write; a positive handle,
// or 0 when the file cannot be opened.
int Tache_Open(const QString& path);
// Releases the handle's locks. 0, or TaskLockBadHandle.
int Tache_Close(int handle);
// Length in bytes, -1 for an unknown handle.
qint64 Tache_LOF(int handle);
// Reads buffer.size() bytes from the 1-based position; bytes past the end
// of the file read as zeros. 0 or an error answer.
int Tache_Get(int handle, qint64 position, QByteArray& buffer);
// Writes the buffer at the 1-based position. 0 or an error answer.
int Tache_Put(int handle, qint64 position, const QByteArray& buffer);
// Locks or unlocks bytes first..last (1-based, inclusive) without waiting.
int Tache_Lock(int handle, qint64 first, qint64 last);
int Tache_Unlock(int handle, qint64 first, qint64 last);

} // namespace files
