#pragma once

#include <QString>

#include <sqlite3.h>
#include <vector>

// The pages each commit changes, told by the writers while a copy of the
// file is under way in the rollback journal ("<database>-pages", there only
// during the copy, its first line the time the copy began): the copy then
// reads again what changed since it read it instead of the whole file under
// a lock that holds every writer off.
// A writer tells the counter of the file before its commit and the pages
// its rollback journal lists; a commit it cannot tell is told as unknown,
// and a counter no line tells (a writer that does not write here) leaves
// the copy to read the whole file again.
namespace dao::detail {

inline constexpr const char* kChangeLogSuffix = "-pages";
// A writer looks for the log at most this often, a look being a call over
// the network: its commits that soon after the log was made may go untold.
inline constexpr int kWritersLookEveryMs = 1000;

// A commit hook for every connection (the handle is its argument): tells
// the commit when the log is there. Never refuses the commit.
int tellCommitToCopy(void* db);

struct LoggedCommit {
    quint32 before = 0;       // the file's counter before the commit
    bool known = false;       // the pages are all told
    std::vector<quint32> pages;
};

// The copy's side: makes the log, reads what was added since, removes it.
class ChangeLog {
public:
    explicit ChangeLog(const QString& databasePath);
    ~ChangeLog();
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    bool open() const { return open_; }
    // The commits told since the last call; false when the log is unreadable.
    bool readNew(std::vector<LoggedCommit>& into);

private:
    QString path_;
    qint64 read_ = 0;
    bool open_ = false;
};

} // namespace dao::detail
