#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>
#include <vector>

// The pages each commit writes, told by the writers while a copy of the
// file is under way in the rollback journal ("<database>-pages", there only
// during the copy, which holds a lock on it): the copy then reads again what
// changed since it read it instead of the whole file under a lock that holds
// every writer off.
// The project's VFS (NetworkVfs.h) tells them where the file is written, so
// that no page is left out, and looks for the log as each commit takes the
// file alone: a copy begun before that commit is told of it. A commit no
// line tells (another program, a log full or unwritable) leaves the copy to
// read the whole file again.
namespace dao::detail {

inline constexpr const char* kChangeLogSuffix = "-pages";
// The log never grows past this: a commit that would not fit goes untold.
inline constexpr qint64 kLargestChangeLog = 4 << 20;

struct LoggedCommit {
    quint32 before = 0; // the file's counter before the commit
    std::vector<quint32> pages;
};

// The copy's side: makes the log, reads what was added since, removes it.
class ChangeLog {
public:
    explicit ChangeLog(const QString& databasePath);
    ~ChangeLog();
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    bool open() const { return fd_ >= 0; }
    // The commits told since the last call; false when the log is unreadable.
    // A line cut short or mixed is left out: its commit goes untold.
    bool readNew(std::vector<LoggedCommit>& into);

private:
    QByteArray path_;
    int fd_ = -1;
    qint64 read_ = 0;
};

// The writer's side, for one database file opened through the project's
// VFS: the pages written while it holds the file alone, told as one line.
class PagesWritten {
public:
    explicit PagesWritten(QByteArray databasePath);
    ~PagesWritten();
    PagesWritten(const PagesWritten&) = delete;
    PagesWritten& operator=(const PagesWritten&) = delete;

    // After the file's lock rose to `level` (SQLite's lock levels) through
    // `file`; at the exclusive level of a commit, looks for a copy.
    void locked(sqlite3_file* file, int level);
    void wrote(sqlite3_int64 offset, int amount);
    // Before the file's lock falls to `level`: below the exclusive level,
    // tells the pages written, in one line, while no copy can read yet. A
    // writer that dies before leaves its commit untold, never told in part.
    void unlocking(int level);

private:
    void tell();
    void stop();

    QByteArray log_;
    int fd_ = -1;          // the log, while a copy is under way
    bool reserved_ = false; // a commit under way, not the roll back of a dead one
    quint32 before_ = 0;
    qint64 pageSize_ = 0;
    std::vector<quint32> pages_;
};

} // namespace dao::detail
