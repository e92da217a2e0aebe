#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>

// A file system of a few hundred kilobytes of its own (tmpfs), so a test can
// fill it and see the writes fail as on a full disk. Mounting needs the
// right to mount (root, as on the build machines): without it the fixture
// is not ready and the test skips.
class SmallDisk {
public:
    // Mounted on a folder of its own, or on `at` (an existing empty folder).
    explicit SmallDisk(int kilobytes = 256, const QString& at = QString())
        : path_(at.isEmpty() ? dir_.path() : QDir(at).absolutePath())
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
        mounted_ = dir_.isValid()
            && ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ready() const { return mounted_; }
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return QDir(path_).filePath(name); }

    // Takes every free block, leaving `spare` bytes at most.
    void fill(qint64 spare = 0)
    {
        QFile filler(filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        if (spare > 0)
            filler.resize(filler.size() - spare);
    }
    // Gives the space back.
    void empty() { QFile::remove(filePath(QStringLiteral(".filler"))); }

private:
    QTemporaryDir dir_;
    QString path_;
    bool mounted_ = false;
};
