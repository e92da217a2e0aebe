#pragma once

#include <QString>

#include <functional>

// Which journal a database opened for writing gets. WAL keeps its index in
// memory that the processes of one computer share, so it cannot serve
// workstations reaching the file over the network: a file on a network file
// system is opened with a rollback journal, and so is any file whose folder
// carries the mark left there by such an opening, so that the computer whose
// own disk serves the share follows the others.
namespace dao {

// The mark a network opening leaves in the database's folder. It belongs to
// the folder and to the workstations in it: backups leave it out, restores
// keep the target's. Each network opening dates it again; a local opening
// alone with the file, no workstation of the network in the folder, ends it
// once no network opening has dated it for kNetworkMarkLifetimeDays.
inline constexpr const char* kNetworkMarkName = "Reseau.jnl";
inline constexpr int kNetworkMarkLifetimeDays = 30;

// Whether a file of that name is the mark.
bool IsNetworkMark(const QString& name);

// Whether a folder lies on a network file system. Replaced by tests; an
// empty function puts the real one (statfs) back.
void SetNetworkFolderProbe(std::function<bool(const QString& folder)> probe);
bool IsNetworkFolder(const QString& folder);

// Whether the mark is in the folder.
bool HasNetworkMark(const QString& folder);

namespace detail {

// The real answer: NFS, SMB/CIFS, 9P, AFS, Coda, Ceph, and FUSE mounts of
// network kinds (sshfs, rclone, ...).
bool onNetworkFileSystem(const QString& folder);

// Whether the FUSE mount holding `path`, as `mountinfo` (the text of
// /proc/self/mountinfo) lists it, reaches over the network.
bool networkFuseMount(const QByteArray& mountinfo, const QString& path);

// The choice for a file about to be opened for writing; leaves the mark
// when the folder is a network one. The test switch
// VELMAROT_ROLLBACK_JOURNAL=1 forces the rollback journal.
bool rollbackJournalFor(const QString& databasePath);
// Whether the test switch is set.
bool rollbackJournalForced();
// The same choice for a file about to be read only. The test switch leaves
// it be: the files a test reads in place (the program's templates) are
// shared by the tests running beside it.
bool rollbackJournalToRead(const QString& databasePath);
// Whether the file may be opened in nothing but the rollback journal: on a
// network folder, or under the test switch. A mark alone lets the computer
// of the disk join the WAL it holds itself.
bool onlyRollbackJournalFor(const QString& databasePath);

// Leaves the mark in `folder`, or dates it again when it is there.
void leaveNetworkMark(const QString& folder);
// Whether the mark in `folder` has not been dated for its lifetime.
bool networkMarkOutlived(const QString& folder);
void removeNetworkMark(const QString& folder);

} // namespace detail

} // namespace dao
