#include "platform/dao/PageCopy.h"

#include <QFile>
#include <QtEndian>

#include <cstring>
#include <unistd.h>

namespace dao::detail {

namespace {

// What is compared and rewritten at a time: SQLite's usual page.
constexpr qint64 kBlockBytes = 4096;

// What a read lock shows of the file: its size, the counter every commit
// in the rollback journal moves, and whether it is still kept so.
struct Moment {
    qint64 size = -1;
    quint32 changes = 0;
    bool rollbackJournal = true;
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
        // Bytes 18 and 19: the file's versions, 2 in WAL; 24 to 27: the counter.
        uchar header[12] = {};
        if (size >= 28)
            if (const int rc = file_->pMethods->xRead(file_, header, 12, 16); rc != SQLITE_OK)
                return rc;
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

} // namespace

int copyPages(sqlite3* from, const QString& destination, const PageCopyLocks& locks)
{
    Source source(from);
    if (!source.usable())
        return SQLITE_CANTOPEN;
    QFile copy(destination);
    if (!copy.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered))
        return SQLITE_CANTOPEN;
    QByteArray piece;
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
        }
        if (holdsThroughout)
            locks.release();
        if (rc != SQLITE_OK)
            return rc;
        if (unchanged || holdsThroughout) {
            if (!copy.resize(now.size) || !copy.flush())
                return SQLITE_FULL;
            // Durable as a copy made through SQLite would be.
            return copy.handle() >= 0 && ::fdatasync(copy.handle()) == 0 ? SQLITE_OK : SQLITE_FULL;
        }
    }
}

} // namespace dao::detail
