#pragma once

#include <QString>

// The lock file beside a database ("Pradel.mdb" -> "Pradel.ldb"), as the
// engine keeps one: a shared open-file lock for every user, an exclusive one
// for an exclusive open, and the name of the workstation holding the write
// lock so that lock conflict texts can name it. Open-file-description locks,
// so two opens inside one process conflict as two workstations would.
namespace dao::detail {

class LockFile {
public:
    LockFile() = default;
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Raises 3051 when the database is held exclusively elsewhere, 3356 when
    // an exclusive open meets other users.
    void acquire(const QString& databasePath, bool exclusive, bool readOnly);
    void release();

    // The workstation now holding (or last holding) the write lock.
    void setWriter(bool writing);
    QString writer() const;
    // The last workstation that opened the database in WAL: the one a
    // workstation of the network must wait for (all of them are the one
    // computer whose disk holds the file).
    void setWalUser();
    QString walUser() const;
    // The journal is chosen by one opening at a time: false while another
    // workstation chooses it. True without a lock file, where none can.
    bool lockJournalChoice();
    void unlockJournalChoice();
    // A workstation reaching the file over the network says so for as long
    // as it has it open, so that the computer of the disk never puts the
    // file in WAL under it, whatever became of the folder's mark.
    void holdAsNetworkUser();
    // Whether another opening, of any workstation, has the file open now.
    bool othersHaveItOpen() const;

private:
    int fd_ = -1;
    QString path_;
};

QString lockFilePath(const QString& databasePath);

// Whether the database's lock file is held exclusively now.
bool heldExclusively(const QString& databasePath);

// Whether a workstation of the network has a database of `folder` open now.
bool networkUsersIn(const QString& folder);

// While lent, an exclusive hold of this process lets this process's own
// opens of the database through; every other workstation's stays refused.
void lendToThisProcess(const QString& databasePath);
void endLending(const QString& databasePath);

} // namespace dao::detail
