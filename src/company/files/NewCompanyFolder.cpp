#include "company/files/NewCompanyFolder.h"

#include "company/files/CompanyFolders.h"
#include "company/files/DataDirectory.h"
#include "company/files/SteDat.h"
#include "platform/files/Paths.h"
#include "platform/files/TaskFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace company {

namespace {

bool holds(const QString& folder, const char* name)
{
    return fileExistsIn(folder, QString::fromLatin1(name));
}

QString markOf(const QString& folder)
{
    return fileIn(folder, QString::fromLatin1(kUnfinishedMark));
}

bool isEmptyFolder(const QString& folder)
{
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The mark is empty: made by one open, it is there or not, never a copy
// under way that a kill would leave in the folder unmarked.
files::WriteError writeMark(const QString& folder)
{
    const QByteArray path = QFile::encodeName(markOf(folder));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return files::writeErrorOf(errno);
    ::close(fd);
    return files::WriteError::None;
}

// Everything but the mark, which goes last: a folder emptied part-way by a
// workstation that dies still reads as unfinished.
bool emptyKeepingMark(const QString& folder)
{
    bool ok = true;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().compare(QLatin1String(kUnfinishedMark), Qt::CaseInsensitive) == 0)
            continue;
        // A link is removed, never followed.
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        ok = removed && ok;
    }
    return ok;
}

} // namespace

bool folderUnfinished(const QString& folderPath)
{
    return QFileInfo(folderPath).isDir() && !holds(folderPath, kIdentityFile)
           && (holds(folderPath, kUnfinishedMark) || isEmptyFolder(folderPath));
}

NewCompanyFolder::NewCompanyFolder(const QString& dataDirectory)
{
    const QString base = files::folderText(dataDirectory);
    // Without the lock file (a data directory that takes no new file) a
    // folder left unfinished cannot be told from one under way: only new
    // folders are taken then.
    lock_ = files::Tache_Open(base + QString::fromLatin1(kCreationLockFile));
    for (int n = 1; n <= kMaxCompanyNumber; ++n) {
        // A folder of that name in another case is the same folder.
        const QString path = files::nativePath(base + numberedFolderName(n));
        const bool exists = QFileInfo::exists(path);
        if (exists && lock_ == 0)
            continue;
        if (exists && !folderUnfinished(path)) {
            dropStaleMark(n, path);
            continue;
        }
        if (lock_ != 0 && files::Tache_Lock(lock_, n, n) != files::TaskLockGranted)
            continue; // another workstation is creating it
        if (take(n, base))
            return;
        if (error_ != files::WriteError::None)
            return;
    }
}

NewCompanyFolder::~NewCompanyFolder()
{
    release();
    if (lock_ != 0)
        files::Tache_Close(lock_);
}

bool NewCompanyFolder::take(int number, const QString& base)
{
    const QString path = files::nativePath(base + numberedFolderName(number));
    const QString name = QFileInfo(path).fileName();
    bool made = false;
    if (QFileInfo::exists(path)) {
        // Looked at again under the lock: its creator may have finished it.
        if (lock_ == 0 || !folderUnfinished(path) || !emptyKeepingMark(path)) {
            unlock(number);
            return false;
        }
    } else if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) {
        made = true;
    } else {
        // Made meanwhile by a workstation without the lock: the next number.
        // Any other refusal would meet every number.
        if (errno != EEXIST)
            error_ = files::writeErrorOf(errno);
        unlock(number);
        return false;
    }
    // Marked before anything else is written: a folder that holds files is
    // only ever emptied when it carries the mark.
    error_ = writeMark(files::folderText(path));
    if (error_ != files::WriteError::None) {
        if (made)
            QDir(base).rmdir(name);
        unlock(number);
        return false;
    }
    number_ = number;
    name_ = name;
    path_ = files::folderText(path);
    return true;
}

// A creation killed between its identity file and the mark's removal left a
// whole company with the mark.
void NewCompanyFolder::dropStaleMark(int number, const QString& path)
{
    if (!holds(path, kUnfinishedMark) || files::Tache_Lock(lock_, number, number) != files::TaskLockGranted)
        return;
    if (holds(path, kIdentityFile))
        QFile::remove(markOf(path));
    unlock(number);
}

void NewCompanyFolder::unlock(int number)
{
    if (lock_ != 0)
        files::Tache_Unlock(lock_, number, number);
}

void NewCompanyFolder::finish()
{
    if (name_.isEmpty())
        return;
    QFile::remove(markOf(path_));
    release();
}

bool NewCompanyFolder::abandon()
{
    if (name_.isEmpty())
        return true;
    const bool removed =
        emptyKeepingMark(path_) && QFile::remove(markOf(path_)) && QDir().rmdir(QDir::cleanPath(path_));
    release();
    return removed;
}

void NewCompanyFolder::release()
{
    if (number_ != 0)
        unlock(number_);
    number_ = 0;
}

} // namespace company
