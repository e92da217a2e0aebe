/*
 * Swaps a folder for a prepared one by renames, with a locked marker file as the journal.
 * replaceFolder records the paths of the new and the set-aside content in the marker before it
 * moves anything, and removes the marker last. recoverReplacement takes the same lock, then tells
 * from which of the three folders still exist how far the run got. The marker sits beside the
 * target under a hidden name built from the target's, so a scan of the parent finds the unfinished
 * runs.
 */
#include "platform/files/FolderReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace files {

namespace {

// Also the search key of recoverReplacementsIn, which cuts it off again to get the folder's name.
const QString kMarkerSuffix = QStringLiteral(".remplacement");

std::function<void(int)>& stepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

void step(int n)
{
    if (stepHook())
        stepHook()(n);
}

// cleanPath drops a trailing slash, which would otherwise leave fileName() empty: "/data/Base/"
// with ".ancien" gives "/data/.Base.ancien".
QString beside(const QString& cible, const QString& suffix)
{
    const QFileInfo info(QDir::cleanPath(cible));
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + suffix;
}

QString markerOf(const QString& cible)
{
    return beside(cible, kMarkerSuffix);
}

QString asideOf(const QString& cible)
{
    return beside(cible, QStringLiteral(".ancien"));
}

// Does not wait: false at once when another open of the file holds the lock, even in this process.
bool lockWhole(int fd)
{
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Syncing the folder itself puts its entries on disk, so that a marker's creation or removal
// lasts; a failure is ignored.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The marker of a running replacement: its lock held until the end.
class Marker {
public:
    explicit Marker(const QString& path) : path_(path)
    {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ >= 0 && !lockWhole(fd_)) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Marker()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Marker(const Marker&) = delete;
    Marker& operator=(const Marker&) = delete;

    bool held() const { return fd_ >= 0; }

    bool write(const QString& nouveau, const QString& ancien)
    {
        // Two lines, the new path first: recoverReplacement reads them back by position.
        const QByteArray text = QFile::encodeName(nouveau) + '\n' + QFile::encodeName(ancien) + '\n';
        if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, text.constData(), size_t(text.size()), 0) != text.size()
            || ::fsync(fd_) != 0)
            return false;
        syncFolder(QFileInfo(path_).absolutePath());
        return true;
    }

    QStringList read() const
    {
        QByteArray text(4096, '\0');
        const ssize_t n = ::pread(fd_, text.data(), size_t(text.size()), 0);
        // A failed or empty read gives no lines, which recovery takes as nothing moved.
        text.truncate(n > 0 ? int(n) : 0);
        QStringList lines;
        for (const QByteArray& line : text.split('\n'))
            if (!line.isEmpty())
                lines << QFile::decodeName(line);
        return lines;
    }

    void remove()
    {
        // The descriptor stays open, so the lock lasts until the destructor.
        QFile::remove(path_);
        syncFolder(QFileInfo(path_).absolutePath());
    }

private:
    QString path_;
    int fd_ = -1;
};

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

} // namespace

bool replaceFolder(const QString& nouveau, const QString& cible)
{
    const QString target = QDir::cleanPath(cible);
    const QString ancien = asideOf(target);
    Marker marker(markerOf(target));
    if (!marker.held())
        return false;
    // An earlier run may have left this folder, and a rename onto an existing one would fail.
    QDir(ancien).removeRecursively();
    if (!marker.write(QDir(nouveau).absolutePath(), ancien)) {
        marker.remove();
        return false;
    }
    step(1);
    // The target need not exist: the first rename is then skipped and there is nothing to put
    // back.
    const bool existed = exists(target);
    if (existed && !QDir().rename(target, ancien)) {
        marker.remove();
        return false;
    }
    step(2);
    if (!QDir().rename(nouveau, target)) {
        if (existed)
            QDir().rename(ancien, target);
        marker.remove();
        return false;
    }
    step(3);
    // The new content is already in place; a kill during this removal leaves only cleaning up for
    // recovery.
    QDir(ancien).removeRecursively();
    marker.remove();
    return true;
}

Recovery recoverReplacement(const QString& cible)
{
    const QString target = QDir::cleanPath(cible);
    const QString path = markerOf(target);
    // Checked first because opening a Marker would create the file.
    if (!exists(path))
        return Recovery::None;
    Marker marker(path);
    if (!marker.held())
        return Recovery::InProgress;
    const QStringList lines = marker.read();
    if (lines.size() != 2) {
        // Cut short before it said anything: nothing was moved yet.
        marker.remove();
        return Recovery::None;
    }
    const QString& nouveau = lines[0];
    const QString& ancien = lines[1];
    Recovery done = Recovery::None;
    // A missing target with the new content still waiting means the second rename never happened.
    // If it fails again here, the marker stays for another try.
    if (!exists(target) && exists(nouveau)) {
        // The new content was complete before the marker was written.
        if (!QDir().rename(nouveau, target))
            return Recovery::None;
        QDir(ancien).removeRecursively();
        done = Recovery::Finished;
    } else if (!exists(target) && exists(ancien)) {
        if (!QDir().rename(ancien, target))
            return Recovery::None;
        done = Recovery::Undone;
    } else if (exists(target) && exists(nouveau)) {
        // Stopped before the first rename: the folder was never touched.
        QDir(nouveau).removeRecursively();
        done = Recovery::Undone;
    } else if (exists(ancien)) {
        // Both renames were done; only the old content was left to remove.
        QDir(ancien).removeRecursively();
        done = Recovery::Finished;
    }
    marker.remove();
    return done;
}

QList<Recovered> recoverReplacementsIn(const QString& parent)
{
    QList<Recovered> found;
    const QStringList markers
        = QDir(parent).entryList({QStringLiteral(".*") + kMarkerSuffix}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : markers) {
        // ".Base.remplacement" has 18 characters: 18 - 1 - 13 leaves the 4 of "Base".
        const QString folder = name.mid(1, name.size() - 1 - kMarkerSuffix.size());
        const Recovery r = recoverReplacement(QDir(parent).filePath(folder));
        if (r == Recovery::Finished || r == Recovery::Undone)
            found.append({folder, r});
    }
    return found;
}

void setReplacementStepHook(std::function<void(int step)> hook)
{
    stepHook() = std::move(hook);
}

} // namespace files
