/*
 * Checks that replacing a file's content either succeeds completely or leaves the earlier content
 * in place. The tests run on a small mounted file system whose free space they control, and each
 * starts from one known file there. Results are judged by the returned error, the content and, for
 * the disk-space cases, the folder listing. Where mounting is not allowed, the tests are skipped.
 */
#include "platform/files/Attributes.h"
#include "platform/files/WholeFile.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

using files::WriteError;

// A failed open gives a marker text, so a missing file cannot pass for an empty one.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!disk.ready())
            GTEST_SKIP() << "no right to mount a small file system";
        path = disk.filePath(QStringLiteral("Pradel.ini"));
        put(path, old);
    }
    // Hidden files are listed too, so that a leftover temporary file with a leading dot would
    // show.
    QStringList names() const { return QDir(disk.path()).entryList(QDir::Files | QDir::Hidden); }

    SmallDisk disk{128};
    QString path;
    // 27 bytes repeated 200 times make 5400.
    const QByteArray old = QByteArray("[Poste : 01]\r\nDerSoc=Soc1\r\n").repeated(200);
};

// Whatever stops the write, the old file stays whole and nothing is left
// beside it; a new file is not made half.
TEST_F(WholeFileTest, AFailedWriteLeavesTheOldFileWhole)
{
    struct Case {
        const char* what;
        qint64 spare;      // bytes left free on the disk
        qsizetype size;    // of the new content
        bool existing;
        WriteError expected;
    };
    // The first and third cases have no room from the start. The second has 8192 bytes free for
    // 60000, so part of the content can be written before the disk runs out.
    const Case cases[] = {
        {"disk full, rewrite", 0, 100, true, WriteError::DiskFull},
        {"room for part, rewrite", 8192, 60000, true, WriteError::DiskFull},
        {"disk full, new file", 0, 100, false, WriteError::DiskFull},
        {"room enough", 65536, 20000, true, WriteError::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Put back while the disk still has room, before it is filled for the case.
        put(path, old);
        const QString target = c.existing ? path : disk.filePath(QStringLiteral("Neuf.ini"));
        disk.fill(c.spare);
        const QByteArray content(c.size, 'n');
        EXPECT_EQ(files::replaceWholeFile(target, content), c.expected);
        disk.empty();
        if (c.expected == WriteError::None)
            EXPECT_EQ(contentOf(target), content);
        else if (c.existing)
            EXPECT_EQ(contentOf(target), old);
        else
            EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(names(), QStringList{QStringLiteral("Pradel.ini")} + (c.expected == WriteError::None && !c.existing
                                                                           ? QStringList{QStringLiteral("Neuf.ini")}
                                                                           : QStringList{}));
    }
}

// The new file keeps the old one's permissions; a read-only file and a
// read-only file system refuse the write.
TEST_F(WholeFileTest, PermissionsAndRefusals)
{
    // Under the common umask of 022 a new file would get 0644, so 0640 afterwards shows that the
    // mode was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_EQ(files::replaceWholeFile(path, "a=1\r\n"), WriteError::None);
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // Renaming over a file needs write access to its folder only, so a rename alone would not
    // refuse this.
    files::setAttributes(path, files::ReadOnly);
    EXPECT_EQ(files::replaceWholeFile(path, "b=2\r\n"), WriteError::Refused);
    EXPECT_EQ(contentOf(path), "a=1\r\n");
    files::setAttributes(path, files::Normal);

    ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    EXPECT_EQ(files::replaceWholeFile(path, "c=3\r\n"), WriteError::Refused);
    EXPECT_EQ(contentOf(path), "a=1\r\n");
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr, MS_REMOUNT, nullptr), 0);
}

} // namespace
