#pragma once

#include "platform/dao/Database.h"

#include <QString>
#include <memory>

// The engine itself: opening and creating databases, compaction and repair,
// settings that hold until the program ends, and the default workspace whose
// transactions span every database opened through it.
namespace dao {

// connect: ";PWD=..." for a password-protected file (3031 when wrong).
// Raises 3024/3044 for a missing file or folder, 3051 when read-only access
// meets a write open or the file is held exclusively elsewhere, 3356 when an
// exclusive open meets another user, 3343 for a file that is no database
// (an empty one included: it is refused as it is, nothing written to it or
// beside it), 3045 when another program holds the file whole, 3026, 3027
// and 3043 when the disk is full, read-only or failing.
std::unique_ptr<Database> OpenDatabase(const QString& file, bool exclusive = false,
                                       bool readOnly = false, const QString& connect = {});
// 3204 when the file exists.
std::unique_ptr<Database> CreateDatabase(const QString& file);

// Compacts `source` into `destination` (3204 when it exists); with no
// destination, or the source's own name, the compacted copy replaces the
// source in one rename. The source must not be open elsewhere (3356).
void CompactDatabase(const QString& source, const QString& destination = {});
// Checks the file's integrity (3343 when damaged beyond repair) and rebuilds
// its indexes.
void RepairDatabase(const QString& file);

// Copies `source` into the new file `destination` as it stands at one
// moment, while other workstations keep writing to it: every transaction
// committed before the copy began is in it, none in part, and it is told
// done only so. A commit left unfinished by a workstation that died is
// undone first, as any opening undoes it. Raises 3204 when
// the destination exists, 3343 for a damaged source, 3045 when a writer
// keeps the file locked past the wait, and the opening's errors; a copy
// that fails leaves no destination.
void SnapshotDatabase(const QString& source, const QString& destination);
// The same from a database this workstation has open: open exclusively, the
// copy holds the file as it stays until the caller closes it.
void SnapshotDatabase(const Database& source, const QString& destination);

// Whether `file` starts as a database of this engine. Safe on a file this
// process holds open, which a descriptor of the caller's own would cost its
// locks.
bool IsDatabaseFile(const QString& file);

// Puts a closed file, that nobody else has open, back on the rollback
// journal, as files delivered with the program are: an opening on a local
// disk moves it to WAL by itself, while a file left in WAL on a share is
// refused where it cannot be written. 3044 when the file cannot be opened,
// 3045 when another holds it.
void LeaveInRollbackJournal(const QString& file);

// Whether the file named `name` is one the engine keeps beside a database
// (its rollback journal, its WAL and the WAL's index, an unfinished commit
// over several files, the pages commits change while it is copied): never a
// file of its own, never to be copied or read apart from its database.
bool IsJournalFile(const QString& name);

namespace detail {
class LockFile;
}

// A database taken for this workstation alone without opening it: while the
// hold lasts every open of the file elsewhere is refused (3051), so that the
// file can be replaced under no one. The hold follows the file's lock file,
// wherever its folder is renamed to.
class ExclusiveHold {
public:
    // Raises 3356 when another user has the file open or holds it. With
    // `ownOpens`, this process's own opens of the file go through while the
    // hold lasts: a run of steps on the file (compaction, then the rename of
    // its copy) that no other workstation's opening can fall between. Such an
    // open takes no lock of its own: it must be closed before the hold ends.
    explicit ExclusiveHold(const QString& file, bool ownOpens = false);
    ~ExclusiveHold();
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;

private:
    std::unique_ptr<detail::LockFile> lock_;
    QString lent_;
};

// Whether a workstation holds the database alone (an exclusive open or an
// ExclusiveHold) at this moment; nothing is taken or written.
bool HeldExclusively(const QString& file);

// The engine's idle call, for when the program is idle: folds the WAL of
// every open file back into it (other workstations see each commit anyway).
void Idle();

// Workstation name written into lock conflict texts ("ordinateur 'NAME'")
// seen by the others; the host name by default.
void SetWorkstationName(const QString& name);
QString WorkstationName();

// Workgroup settings: kept for callers that set and read them; the files
// have no user accounts.
void SetSystemDB(const QString& path);
QString SystemDB();
void SetDefaultUser(const QString& user);
void SetDefaultPassword(const QString& password);

// Default workspace: transactions over every database open at the time.
namespace workspace {
void BeginTrans();
void CommitTrans();   // 3034 outside a transaction
void Rollback();      // 3034 outside a transaction
int TransactionLevel();
} // namespace workspace

} // namespace dao
