#include "platform/dao/ChangeLog.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao::detail {

namespace {

// The lock a copy holds on the log's first byte for as long as it runs: a
// log left by a copy that died is not written to, whenever it was made.
struct flock firstByte(short type)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return fl;
}

// Each line ends with this of its words, so that a line cut short by a
// full disk or a writer that died, and the next one written after it, are
// known for what they are.
quint32 checksum(const char* text, qsizetype length)
{
    quint32 h = 2166136261u;
    for (qsizetype i = 0; i < length; ++i)
        h = (h ^ uchar(text[i])) * 16777619u;
    return h;
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat open = {};
    struct stat named = {};
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
           && open.st_ino == named.st_ino;
}

bool parse(const QByteArray& line, LoggedCommit& c)
{
    const qsizetype mark = line.lastIndexOf(" ~");
    if (mark < 0)
        return false;
    bool ok = false;
    if (line.mid(mark + 2).toUInt(&ok, 16) != checksum(line.constData(), mark) || !ok)
        return false;
    const QList<QByteArray> words = line.left(mark).split(' ');
    c.before = words.value(0).toUInt(&ok);
    if (!ok)
        return false;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QList<QByteArray> run = words.at(i).split('-');
        bool okLast = true;
        const quint32 first = run.value(0).toUInt(&ok);
        const quint32 last = run.size() == 2 ? run.at(1).toUInt(&okLast) : first;
        if (!ok || !okLast || run.size() > 2 || last < first)
            return false;
        for (quint32 page = first; page <= last; ++page)
            c.pages.push_back(page);
    }
    return true;
}

} // namespace

ChangeLog::ChangeLog(const QString& databasePath) : path_(QFile::encodeName(databasePath + QLatin1String(kChangeLogSuffix)))
{
    ::unlink(path_.constData());
    fd_ = ::open(path_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    struct flock fl = firstByte(F_RDLCK);
    if (fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
        ::close(fd_);
        ::unlink(path_.constData());
        fd_ = -1;
    }
}

ChangeLog::~ChangeLog()
{
    if (fd_ < 0)
        return;
    // Another copy may have put its own in its place.
    if (sameFile(fd_, path_))
        ::unlink(path_.constData());
    ::close(fd_);
}

bool ChangeLog::readNew(std::vector<LoggedCommit>& into)
{
    if (fd_ < 0)
        return false;
    QByteArray added;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::pread(fd_, buffer, sizeof buffer, read_ + added.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        added.append(buffer, n);
    }
    const qsizetype end = added.lastIndexOf('\n');
    if (end < 0)
        return true;
    read_ += end + 1;
    for (const QByteArray& line : added.left(end).split('\n')) {
        LoggedCommit c;
        if (parse(line, c))
            into.push_back(std::move(c));
    }
    return true;
}

PagesWritten::PagesWritten(QByteArray databasePath) : log_(std::move(databasePath) + kChangeLogSuffix) {}

PagesWritten::~PagesWritten()
{
    stop();
}

void PagesWritten::locked(sqlite3_file* file, int level)
{
    if (level == SQLITE_LOCK_RESERVED)
        reserved_ = true;
    // Straight to the exclusive level: the roll back of a commit that died,
    // which puts back what the copy read, nothing new to tell.
    if (level != SQLITE_LOCK_EXCLUSIVE || !reserved_ || fd_ >= 0)
        return;
    // No reader holds the file now: a copy that began before this look is
    // told, one that begins after reads this commit whole.
    fd_ = ::open(log_.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0)
        return;
    struct flock fl = firstByte(F_WRLCK);
    uchar header[12] = {};
    const bool copying = ::fcntl(fd_, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    // From byte 16: the page size, then at 24 the counter every commit moves.
    if (!copying || file->pMethods->xRead(file, header, 12, 16) != SQLITE_OK) {
        stop();
        return;
    }
    const quint16 pageSize = qFromBigEndian<quint16>(header);
    pageSize_ = pageSize == 1 ? 65536 : pageSize;
    before_ = qFromBigEndian<quint32>(header + 8);
    if (pageSize_ < 512)
        stop();
}

void PagesWritten::wrote(sqlite3_int64 offset, int amount)
{
    if (fd_ < 0 || amount <= 0)
        return;
    for (qint64 page = offset / pageSize_; page <= (offset + amount - 1) / pageSize_; ++page)
        pages_.push_back(quint32(page + 1));
}

void PagesWritten::tell()
{
    if (fd_ < 0 || pages_.empty())
        return;
    std::sort(pages_.begin(), pages_.end());
    pages_.erase(std::unique(pages_.begin(), pages_.end()), pages_.end());
    QByteArray line = QByteArray::number(before_);
    for (size_t i = 0; i < pages_.size();) {
        size_t last = i;
        while (last + 1 < pages_.size() && pages_[last + 1] == pages_[last] + 1)
            ++last;
        line += ' ' + QByteArray::number(pages_[i]);
        if (last > i)
            line += '-' + QByteArray::number(pages_[last]);
        i = last + 1;
    }
    line += " ~" + QByteArray::number(checksum(line.constData(), line.size()), 16) + '\n';
    pages_.clear();
    // One writer at a time holds the file alone: the lines never mix, and
    // the size seen is the size written to.
    struct stat st = {};
    if (::fstat(fd_, &st) != 0 || st.st_size + line.size() > kLargestChangeLog) {
        stop();
        return;
    }
    if (::write(fd_, line.constData(), size_t(line.size())) != line.size())
        stop();
}

void PagesWritten::unlocking(int level)
{
    if (level < SQLITE_LOCK_EXCLUSIVE) {
        tell();
        stop();
    }
    if (level <= SQLITE_LOCK_SHARED)
        reserved_ = false;
}

void PagesWritten::stop()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    pages_.clear();
}

} // namespace dao::detail
