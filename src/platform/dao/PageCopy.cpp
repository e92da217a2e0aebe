#include "platform/dao/PageCopy.h"

#include <QFile>
#include <QtEndian>

#include <cstring>
#include <map>
#include <vector>
#include <unistd.h>

namespace dao::detail {

namespace {

// What is compared and rewritten at a time: SQLite's usual page.
constexpr qint64 kBlockBytes = 4096;

// What a read lock shows of the file: its size, the counter every commit
// in the rollback journal moves, whether it is still kept so, its page size.
struct Moment {
    qint64 size = -1;
    quint32 changes = 0;
    bool rollbackJournal = true;
    qint64 pageSize = 0;
    bool operator==(const Moment&) const = default;
};

class Source {
public:
    explicit Source(sqlite3* db)
    {
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file_) != SQLITE_OK || !file_ || !file_->pMethods)
            file_ = nullptr;
    }
    bool usable() const { return file_ != nullptr; }

    // Through SQLite's own handle of the file: closing a descriptor of our
    // own would drop every lock this process holds on it.
    int moment(Moment& m)
    {
        sqlite3_int64 size = 0;
        if (const int rc = file_->pMethods->xFileSize(file_, &size); rc != SQLITE_OK)
            return rc;
        m.size = size;
        // From byte 16: the page size, the versions (2 in WAL), at 24 the
        // counter.
        uchar header[12] = {};
        if (size >= 100)
            if (const int rc = file_->pMethods->xRead(file_, header, 12, 16); rc != SQLITE_OK)
                return rc;
        const quint16 pageSize = qFromBigEndian<quint16>(header);
        m.pageSize = pageSize == 1 ? 65536 : pageSize;
        m.rollbackJournal = header[2] != 2 && header[3] != 2;
        m.changes = qFromBigEndian<quint32>(header + 8);
        return SQLITE_OK;
    }
    int read(QByteArray& into, qint64 at, qint64 length)
    {
        into.resize(length);
        return file_->pMethods->xRead(file_, into.data(), int(length), at);
    }

private:
    sqlite3_file* file_ = nullptr;
};

// Rewrites in the copy the blocks of `piece` that differ from it.
bool patch(QFile& copy, qint64 at, const QByteArray& piece)
{
    if (!copy.seek(at))
        return false;
    const QByteArray was = copy.read(piece.size());
    if (was == piece)
        return true;
    for (qint64 block = 0; block < piece.size();) {
        const qint64 length = std::min(kBlockBytes, piece.size() - block);
        const bool same = block + length <= was.size() && std::memcmp(was.constData() + block, piece.constData() + block, size_t(length)) == 0;
        if (same) {
            block += length;
            continue;
        }
        // A run of changed blocks in one write.
        qint64 end = block + length;
        while (end < piece.size()) {
            const qint64 next = std::min(kBlockBytes, piece.size() - end);
            if (end + next <= was.size() && std::memcmp(was.constData() + end, piece.constData() + end, size_t(next)) == 0)
                break;
            end += next;
        }
        if (!copy.seek(at + block) || copy.write(piece.constData() + block, end - block) != end - block)
            return false;
        block = end;
    }
    return true;
}

// The pages of the commits the writers told, by the counter they started from.
using Told = std::map<quint32, std::vector<quint32>>;

// When each page was last read: the counter then; -1 for none.
struct ReadAt {
    qint64 pageSize = 0;
    std::vector<qint64> pages;
};

void noteRead(ReadAt& readAt, qint64 pageSize, qint64 at, qint64 length, quint32 changes)
{
    // Pages of another size (a VACUUM changed it) start again.
    if (pageSize != readAt.pageSize)
        readAt = {pageSize, {}};
    if (pageSize <= 0)
        return;
    const qint64 last = (at + length + pageSize - 1) / pageSize;
    if (qint64(readAt.pages.size()) < last)
        readAt.pages.resize(size_t(last), -1);
    for (qint64 page = at / pageSize; page < last; ++page)
        readAt.pages[size_t(page)] = changes;
}

// Under the lock held now, at `now`: the offsets of the pages changed since
// they were read, as runs (offset, length); false when a commit since the
// oldest read is not told.
bool changedSinceRead(const Moment& now, const ReadAt& readAt, const Told& told, std::vector<std::pair<qint64, qint64>>& runs)
{
    if (now.pageSize <= 0 || now.pageSize != readAt.pageSize)
        return false;
    const qint64 pages = now.size / now.pageSize;
    std::vector<bool> changed(size_t(pages), false);
    qint64 oldest = now.changes;
    for (qint64 page = 0; page < pages; ++page) {
        const qint64 at = page < qint64(readAt.pages.size()) ? readAt.pages[size_t(page)] : -1;
        // Never read, or read past the end the file had then: read now.
        if (at < 0)
            changed[size_t(page)] = true;
        // A counter gone round: no order to trust.
        else if (at > now.changes)
            return false;
        else
            oldest = std::min(oldest, at);
    }
    if (now.changes - oldest > 1000000)
        return false;
    for (qint64 counter = oldest; counter < now.changes; ++counter) {
        const auto commit = told.find(quint32(counter));
        if (commit == told.end())
            return false;
        // The counter itself, on the first page, moves at every commit.
        for (const quint32 page : commit->second)
            if (page >= 1 && page <= pages && readAt.pages[page - 1] <= counter)
                changed[page - 1] = true;
    }
    if (now.changes != oldest && pages > 0)
        changed[0] = true;
    for (qint64 page = 0; page < pages; ++page) {
        if (!changed[size_t(page)])
            continue;
        if (!runs.empty() && runs.back().first + runs.back().second == page * now.pageSize)
            runs.back().second += now.pageSize;
        else
            runs.push_back({page * now.pageSize, now.pageSize});
    }
    return true;
}

bool finish(QFile& copy, qint64 size)
{
    if (!copy.resize(size) || !copy.flush())
        return false;
    // Durable as a copy made through SQLite would be.
    return copy.handle() >= 0 && ::fdatasync(copy.handle()) == 0;
}

} // namespace

int copyPages(sqlite3* from, const QString& destination, const PageCopyLocks& locks, ChangeLog* log)
{
    Source source(from);
    if (!source.usable())
        return SQLITE_CANTOPEN;
    QFile copy(destination);
    if (!copy.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered))
        return SQLITE_CANTOPEN;
    QByteArray piece;
    ReadAt readAt;
    Told told;
    std::vector<LoggedCommit> lines;
    for (int pass = 0;; ++pass) {
        const bool holdsThroughout = pass >= kPassesLettingWritersIn;
        if (holdsThroughout)
            if (const int rc = locks.hold(); rc != SQLITE_OK)
                return rc;
        Moment first;
        Moment now;
        bool unchanged = true;
        int rc = SQLITE_OK;
        for (qint64 at = 0;; at += kPieceBytes) {
            if (!holdsThroughout && (rc = locks.hold()) != SQLITE_OK)
                return rc;
            rc = source.moment(now);
            if (rc == SQLITE_OK && at < now.size)
                rc = source.read(piece, at, std::min(kPieceBytes, now.size - at));
            if (!holdsThroughout)
                locks.release();
            // Put in WAL meanwhile, the file no longer holds every commit
            // itself: its pieces would not make one moment.
            if (rc == SQLITE_OK && !now.rollbackJournal)
                rc = SQLITE_BUSY;
            if (rc != SQLITE_OK)
                break;
            if (at == 0)
                first = now;
            unchanged = unchanged && now == first;
            if (at >= now.size)
                break;
            if (!patch(copy, at, piece)) {
                rc = SQLITE_FULL;
                break;
            }
            noteRead(readAt, now.pageSize, at, piece.size(), now.changes);
        }
        if (holdsThroughout)
            locks.release();
        if (rc != SQLITE_OK)
            return rc;
        if (unchanged || holdsThroughout)
            return finish(copy, now.size) ? SQLITE_OK : SQLITE_FULL;
        if (!log || !log->open())
            continue;
        // What the writers told of their commits since: those pages alone,
        // under one lock.
        if ((rc = locks.hold()) != SQLITE_OK)
            return rc;
        std::vector<std::pair<qint64, qint64>> runs;
        lines.clear();
        bool caughtUp = source.moment(now) == SQLITE_OK && now.rollbackJournal && log->readNew(lines);
        for (const LoggedCommit& line : lines) {
            std::vector<quint32>& pages = told[line.before];
            pages.insert(pages.end(), line.pages.begin(), line.pages.end());
        }
        caughtUp = caughtUp && changedSinceRead(now, readAt, told, runs);
        qint64 bytes = 0;
        for (const auto& run : runs)
            bytes += run.second;
        caughtUp = caughtUp && bytes <= kMostCaughtUpBytes;
        for (const auto& [at, length] : runs) {
            if (!caughtUp)
                break;
            caughtUp = source.read(piece, at, length) == SQLITE_OK && patch(copy, at, piece);
        }
        locks.release();
        if (caughtUp)
            return finish(copy, now.size) ? SQLITE_OK : SQLITE_FULL;
    }
}

} // namespace dao::detail
