#include "platform/files/WholeFile.h"

#include "platform/files/FileMode.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

ReadResult readWholeFile(const QString& nativePath, QByteArray* content)
{
    content->clear();
    const int fd = ::open(QFile::encodeName(nativePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    char buffer[65536];
    ReadResult result = ReadResult::Read;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            content->append(buffer, n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            result = ReadResult::Failed;
            content->clear();
            break;
        }
    }
    ::close(fd);
    return result;
}

WriteError writeErrorOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return WriteError::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
        return WriteError::Refused;
    default:
        return WriteError::Io;
    }
}

namespace {

// The new content's file: hidden, the old one's name, a point and mkostemp's six characters.
const QLatin1String kReplacementPrefix(".");
constexpr int kReplacementSuffixSize = 6;

// errno of the first failure, 0 when every byte went out.
int writeAll(int fd, const QByteArray& content, off_t at)
{
    const char* p = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, p, size_t(left), at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        left -= n;
        at += n;
    }
    return 0;
}

struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // errno of a failed close: on some file systems the last write fails only there.
    int close()
    {
        const int rc = ::close(fd);
        fd = -1;
        return rc == 0 ? 0 : errno;
    }
};

WriteError finish(Descriptor& file, int error)
{
    if (error == 0 && ::fsync(file.fd) != 0)
        error = errno;
    const int closing = file.close();
    if (error == 0)
        error = closing;
    return error == 0 ? WriteError::None : writeErrorOf(error);
}

// The folder takes no new file: space for the whole content is reserved in
// the file itself before a byte of it changes.
WriteError writeInPlace(const QByteArray& path, const QByteArray& content)
{
    Descriptor file;
    file.fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (file.fd < 0)
        return writeErrorOf(errno);
    struct stat before = {};
    if (::fstat(file.fd, &before) != 0)
        return writeErrorOf(errno);
    if (content.size() > before.st_size) {
        const int reserved = ::posix_fallocate(file.fd, 0, off_t(content.size()));
        if (reserved != 0) {
            // A failed reservation may have grown the file: back to its size.
            [[maybe_unused]] const int rc = ::ftruncate(file.fd, before.st_size);
            return writeErrorOf(reserved);
        }
    }
    int error = writeAll(file.fd, content, 0);
    if (error == 0 && ::ftruncate(file.fd, off_t(content.size())) != 0)
        error = errno;
    return finish(file, error);
}

} // namespace

bool isReplacementUnderWay(const QString& fileName)
{
    // mkostemp's six letters and digits after the name and a point.
    const qsizetype dot = fileName.size() - kReplacementSuffixSize - 1;
    if (!fileName.startsWith(kReplacementPrefix) || dot <= 1 || fileName.at(dot) != QLatin1Char('.'))
        return false;
    for (qsizetype i = dot + 1; i < fileName.size(); ++i) {
        const char16_t c = fileName.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

WriteError replaceWholeFile(const QString& nativePath, const QByteArray& content)
{
    // Looked at once, by the file's own calls: on a shared folder each
    // look is a round trip.
    const QByteArray given = QFile::encodeName(nativePath);
    struct stat old = {};
    const bool exists = ::stat(given.constData(), &old) == 0;
    // The owner bit, not the user one: root may write anything.
    if (exists && !(old.st_mode & S_IWUSR))
        return WriteError::Refused;
    // A link is followed: the file it names gets the content.
    struct stat self = {};
    const bool link = exists && ::lstat(given.constData(), &self) == 0 && S_ISLNK(self.st_mode);
    const QString target = link ? QFileInfo(nativePath).canonicalFilePath() : nativePath;
    const QByteArray path = QFile::encodeName(target);
    const QFileInfo targetInfo(target);
    QByteArray temporary = QFile::encodeName(targetInfo.absolutePath() + QLatin1Char('/') + kReplacementPrefix
                                             + targetInfo.fileName() + QLatin1Char('.')
                                             + QString(kReplacementSuffixSize, QLatin1Char('X')));

    Descriptor file;
    file.fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (file.fd < 0) {
        const int error = errno;
        if ((error == EACCES || error == EPERM || error == EROFS) && exists)
            return writeInPlace(path, content);
        return writeErrorOf(error);
    }
    const mode_t mode = exists ? (old.st_mode & 07777) : newFileMode();
    int error = ::fchmod(file.fd, mode) == 0 ? 0 : errno;
    if (error == 0)
        error = writeAll(file.fd, content, 0);
    const WriteError written = finish(file, error);
    if (written == WriteError::None && ::rename(temporary.constData(), path.constData()) == 0)
        return WriteError::None;
    const int renameError = errno;
    ::unlink(temporary.constData());
    return written != WriteError::None ? written : writeErrorOf(renameError);
}

} // namespace files
