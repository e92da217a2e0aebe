#include "platform/dao/LockFile.h"

#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/files/CaseResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <fcntl.h>
#include <unistd.h>

namespace dao::detail {

namespace {

constexpr off_t kOpenByte = 0;
constexpr off_t kJournalChoiceByte = 1;
constexpr off_t kNetworkUserByte = 2;
constexpr off_t kExclusiveName = 64;   // name of an exclusive holder
constexpr off_t kWriterName = 128;     // name of the current writer
constexpr off_t kWalName = 192;        // name of the last opener in WAL
constexpr int kNameSize = 64;

struct flock oneByte(short type, off_t at)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    return fl;
}

bool lockByte(int fd, short type, off_t at)
{
    struct flock fl = oneByte(type, at);
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Whether another open file description holds a lock on the byte at `at`
// that a lock of `type` would meet.
bool lockedElsewhere(int fd, short type, off_t at)
{
    struct flock fl = oneByte(type, at);
    return fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

QString readName(int fd, off_t at)
{
    char buffer[kNameSize] = {};
    const ssize_t n = pread(fd, buffer, kNameSize, at);
    if (n <= 0)
        return {};
    return QString::fromUtf8(buffer, int(qstrnlen(buffer, size_t(n))));
}

void writeName(int fd, off_t at, const QString& name)
{
    char buffer[kNameSize] = {};
    const QByteArray utf8 = name.toUtf8().left(kNameSize - 1);
    memcpy(buffer, utf8.constData(), size_t(utf8.size()));
    [[maybe_unused]] ssize_t n = pwrite(fd, buffer, kNameSize, at);
}

// The lock files this process holds exclusively for its own opens, by
// their canonical path, with the number of holds lending each.
struct Lent {
    QMutex mutex;
    QHash<QString, int> files;
};

Lent& lent()
{
    static Lent l;
    return l;
}

QString lentKey(const QString& lockPath)
{
    return QFileInfo(lockPath).canonicalFilePath();
}

bool lentHere(const QString& lockPath)
{
    // Most often nothing is lent: no need to find the file's real path,
    // a look at every folder above it.
    {
        QMutexLocker lock(&lent().mutex);
        if (lent().files.isEmpty())
            return false;
    }
    const QString key = lentKey(lockPath);
    QMutexLocker lock(&lent().mutex);
    return !key.isEmpty() && lent().files.contains(key);
}

} // namespace

void lendToThisProcess(const QString& databasePath)
{
    const QString key = lentKey(lockFilePath(databasePath));
    if (key.isEmpty())
        return;
    QMutexLocker lock(&lent().mutex);
    ++lent().files[key];
}

void endLending(const QString& databasePath)
{
    const QString key = lentKey(lockFilePath(databasePath));
    QMutexLocker lock(&lent().mutex);
    const auto it = lent().files.find(key);
    if (it != lent().files.end() && --*it <= 0)
        lent().files.erase(it);
}

QString lockFilePath(const QString& databasePath)
{
    // One lock file for every workstation, whatever the case its name came in.
    const QFileInfo info(databasePath);
    return files::resolveCase(info.path() + '/' + info.completeBaseName() + QStringLiteral(".ldb"));
}

bool heldExclusively(const QString& databasePath)
{
    const int fd = ::open(lockFilePath(databasePath).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A shared lock would be refused only by an exclusive holder.
    const bool held = lockedElsewhere(fd, F_RDLCK, kOpenByte);
    ::close(fd);
    return held;
}

bool networkUsersIn(const QString& folder)
{
    // Every database of the folder: the mark is the folder's, not one file's.
    const QFileInfoList locks = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& lock : locks) {
        if (lock.suffix().compare(QLatin1String("ldb"), Qt::CaseInsensitive) != 0)
            continue;
        const int fd = ::open(QFile::encodeName(lock.filePath()).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const bool held = lockedElsewhere(fd, F_WRLCK, kNetworkUserByte);
        ::close(fd);
        if (held)
            return true;
    }
    return false;
}

LockFile::~LockFile()
{
    release();
}

void LockFile::acquire(const QString& databasePath, bool exclusive, bool readOnly)
{
    release();
    path_ = lockFilePath(databasePath);
    const QByteArray native = path_.toLocal8Bit();
    fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0 && readOnly)
        fd_ = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return; // a read-only folder: no lock file, as the engine does
    const bool writable = (fcntl(fd_, F_GETFL) & O_ACCMODE) == O_RDWR;
    if (lockByte(fd_, exclusive && writable ? F_WRLCK : F_RDLCK, kOpenByte)) {
        if (exclusive && writable)
            writeName(fd_, kExclusiveName, WorkstationName());
        return;
    }
    // Held by this process for its own steps: they go through.
    if (lentHere(path_))
        return;
    // Someone holds the byte: an exclusive holder, or other users when we
    // asked for the file alone.
    const QString holder = readName(fd_, kExclusiveName);
    const QString file = QFileInfo(databasePath).fileName();
    ::close(fd_);
    fd_ = -1;
    if (exclusive)
        raise(err::FileAlreadyInUse, file, holder);
    raise(err::CannotOpenLocked, file);
}

void LockFile::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void LockFile::setWriter(bool writing)
{
    if (fd_ >= 0)
        writeName(fd_, kWriterName, writing ? WorkstationName() : QString());
}

QString LockFile::writer() const
{
    return fd_ >= 0 ? readName(fd_, kWriterName) : QString();
}

void LockFile::setWalUser()
{
    if (fd_ >= 0 && readName(fd_, kWalName) != WorkstationName())
        writeName(fd_, kWalName, WorkstationName());
}

QString LockFile::walUser() const
{
    return fd_ >= 0 ? readName(fd_, kWalName) : QString();
}

bool LockFile::lockJournalChoice()
{
    if (fd_ < 0)
        return true;
    // Taken for reading where the lock file could only be opened so.
    const bool writable = (fcntl(fd_, F_GETFL) & O_ACCMODE) == O_RDWR;
    return lockByte(fd_, writable ? F_WRLCK : F_RDLCK, kJournalChoiceByte);
}

void LockFile::unlockJournalChoice()
{
    if (fd_ >= 0)
        lockByte(fd_, F_UNLCK, kJournalChoiceByte);
}

void LockFile::holdAsNetworkUser()
{
    if (fd_ >= 0)
        lockByte(fd_, F_RDLCK, kNetworkUserByte);
}

bool LockFile::othersHaveItOpen() const
{
    // This opening's own shared lock meets nothing: it is the same description.
    return fd_ >= 0 && lockedElsewhere(fd_, F_WRLCK, kOpenByte);
}

} // namespace dao::detail
