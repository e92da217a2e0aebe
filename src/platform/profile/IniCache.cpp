#include "platform/profile/IniCache.h"

#include "platform/files/CaseResolver.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <sys/stat.h>
#include <cerrno>
#include <ctime>

namespace profile {

namespace {

struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    timespec changed = {};

    bool operator==(const Stamp& o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
               && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
               && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// A stamp that cannot be taken (unreadable folder, ...) is never trusted.
bool stampOf(const QString& nativePath, Stamp* stamp)
{
    struct stat s = {};
    if (::stat(QFile::encodeName(nativePath).constData(), &s) != 0) {
        *stamp = Stamp{};
        return errno == ENOENT || errno == ENOTDIR;
    }
    stamp->exists = true;
    stamp->device = s.st_dev;
    stamp->inode = s.st_ino;
    stamp->size = s.st_size;
    stamp->modified = s.st_mtim;
    stamp->changed = s.st_ctim;
    return true;
}

// A file changed within the step of its file system's clock may change
// again under the same stamp: it is read again until that step has passed.
// Times kept to the nanosecond step with the kernel's tick (10 ms at most);
// shared folders that keep whole seconds (two on FAT) show no nanoseconds.
bool settled(const Stamp& stamp)
{
    if (!stamp.exists)
        return true;
    const bool fine = stamp.modified.tv_nsec != 0 || stamp.changed.tv_nsec != 0;
    const qint64 step = fine ? 20'000'000 : 2'000'000'000;
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return ns(now) - qMax(ns(stamp.modified), ns(stamp.changed)) > step;
}

struct Entry {
    Stamp stamp;
    IniText text;
    // Of a file missing in every case: its folder, whose stamp moves when
    // a file comes into it under any name.
    Stamp folder;
};

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? path.left(slash) : (slash == 0 ? QStringLiteral("/") : QStringLiteral("."));
}

struct Cache {
    QMutex lock;
    QHash<QString, Entry> files;
};

Cache& cache()
{
    static Cache c;
    return c;
}

} // namespace

namespace {

IniText readText(const QString& nativePath, bool* readable, bool lookedUp)
{
    Stamp before;
    const bool stamped = stampOf(nativePath, &before);
    Cache& c = cache();
    if (stamped && !before.exists && !lookedUp) {
        // Missing as spelt: known missing in every case while its folder
        // stays as it was; else looked for in another case, which reads the
        // whole folder, a round trip per look over a network.
        Stamp folder;
        const bool folderStamped = stampOf(folderOf(nativePath), &folder) && folder.exists;
        {
            const QMutexLocker locker(&c.lock);
            const auto it = c.files.constFind(nativePath);
            if (folderStamped && it != c.files.cend() && !it->stamp.exists && it->folder == folder
                && settled(folder)) {
                if (readable)
                    *readable = true;
                return it->text;
            }
        }
        const QString found = files::resolveCase(nativePath);
        if (found != nativePath)
            return readText(found, readable, true);
        if (readable)
            *readable = true;
        const QMutexLocker locker(&c.lock);
        if (folderStamped)
            c.files.insert(nativePath, Entry{before, IniText{}, folder});
        else
            c.files.remove(nativePath);
        return IniText{};
    }
    {
        const QMutexLocker locker(&c.lock);
        const auto it = c.files.constFind(nativePath);
        if (stamped && before.exists && it != c.files.cend() && it->stamp == before && settled(before)) {
            if (readable)
                *readable = true;
            return it->text;
        }
    }
    bool ok = true;
    IniText ini = IniText::load(nativePath, &ok);
    if (readable)
        *readable = ok;
    // Kept only when the file was not changed while it was being read.
    Stamp after;
    const QMutexLocker locker(&c.lock);
    if (ok && stamped && before.exists && stampOf(nativePath, &after) && after == before && settled(after))
        c.files.insert(nativePath, Entry{after, ini, {}});
    else
        c.files.remove(nativePath);
    return ini;
}

} // namespace

IniText cachedText(const QString& path, bool* readable)
{
    return readText(path, readable, false);
}

void rememberText(const QString& nativePath, const IniText& text)
{
    Stamp stamp;
    Cache& c = cache();
    const QMutexLocker locker(&c.lock);
    if (stampOf(nativePath, &stamp) && stamp.exists)
        c.files.insert(nativePath, Entry{stamp, text, {}});
    else
        c.files.remove(nativePath);
}

void forgetText(const QString& nativePath)
{
    Cache& c = cache();
    const QMutexLocker locker(&c.lock);
    c.files.remove(nativePath);
}

} // namespace profile
