/*
 * Checks archiving a folder and extracting it again, with the result codes and callbacks on the
 * way. The fixture builds a source folder, and the tests send it through archiveFolder and
 * extractAll and compare the bytes on both sides. Other archives come from the zip command, from
 * libzip directly or from plain bytes, to reach cases that a round trip does not. The file
 * callback can stop the work by returning false, and a failed or stopped archive must leave the
 * previous one in place.
 */
#include "platform/zip/ZipArchive.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <zip.h>

using namespace platformzip;

namespace {

// Creates the missing parent folders, which the Modeles file of the fixture relies on. A failed
// ASSERT leaves this helper alone; the calling test goes on.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened and an empty one both read as empty bytes.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The size is also the seed, so a given size yields the same bytes on each run. Random bytes
// hardly compress, which keeps the archive about as large as its source.
QByteArray noise(int size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(size);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

int unzipTest(const QString& archive)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-tqq"), archive});
    // Also false when unzip cannot be started. The -1 then keeps this apart from exit code 0, an
    // intact archive.
    if (!p.waitForFinished())
        return -1;
    return p.exitCode();
}

// An archive written by libzip directly, for entries our writer never makes.
void rawArchive(const QString& archive, const std::vector<std::pair<const char*, QByteArray>>& entries)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, bytes] : entries) {
        // libzip reads the buffer as late as zip_close and then frees it itself, as the last
        // argument of zip_source_buffer asks. It needs its own malloc copy, not the memory of the
        // QByteArray.
        auto* copy = static_cast<char*>(malloc(static_cast<size_t>(bytes.size())));
        memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
        zip_source_t* s = zip_source_buffer(za, copy, static_cast<zip_uint64_t>(bytes.size()), 1);
        const zip_int64_t index = zip_file_add(za, name, s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        // Stored without compression, so that a test can find the content in the bytes of the
        // archive and change it.
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

class ZipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath(QStringLiteral("Soc1"));
        // Four cases in one folder: a large file, a name with accents, an empty file and a file in
        // a subfolder.
        write(source + QStringLiteral("/Pradel.mdb"), noise(200000));
        write(source + QStringLiteral("/Société.ini"), "[Sauvegarde]\r\nQuestion=NON\r\n");
        write(source + QStringLiteral("/vide.txt"), QByteArray());
        write(source + QStringLiteral("/Modeles/Devis.rtf"), QByteArray(5000, 'a'));
    }

    QTemporaryDir dir;
    QString source;
};

TEST_F(ZipTest, AFolderArchivedAndExtractedComesBackIdentical)
{
    const QString archive = dir.filePath(QStringLiteral("Soc1.zip"));
    QStringList started;
    Callbacks c;
    c.file = [&](const QString& name, int done, int total) {
        // done counts the files before this one: 0 for Modeles/Devis.rtf, up to 3 for vide.txt.
        EXPECT_EQ(done, started.size());
        EXPECT_EQ(total, 4);
        started << name;
        return true;
    };
    ASSERT_EQ(archiveFolder(source, archive, c), kOk);
    EXPECT_EQ(started, (QStringList{"Modeles/Devis.rtf", "Pradel.mdb", "Société.ini", "vide.txt"}));
    EXPECT_EQ(unzipTest(archive), 0);
    EXPECT_TRUE(isArchive(archive));

    const QString target = dir.filePath(QStringLiteral("Copie"));
    int files = 0;
    // Counts the file and always answers true, since false would cancel the extraction.
    c.file = [&](const QString&, int, int) { return ++files > 0; };
    ASSERT_EQ(extractAll(archive, target, c), kOk);
    EXPECT_EQ(files, 4);
    for (const char* name : {"Pradel.mdb", "Société.ini", "vide.txt", "Modeles/Devis.rtf"})
        EXPECT_EQ(read(target + QLatin1Char('/') + QString::fromUtf8(name)),
                  read(source + QLatin1Char('/') + QString::fromUtf8(name)))
            << name;
}

TEST_F(ZipTest, AnArchiveOfTheZipCommandIsExtracted)
{
    const QString archive = dir.filePath(QStringLiteral("par-zip.zip"));
    QProcess p;
    p.setWorkingDirectory(source);
    // Run inside the source with ".", so names are stored as Pradel.mdb and not Soc1/Pradel.mdb.
    // With -r, zip also stores an entry for the folder Modeles itself.
    p.start(QStringLiteral("zip"), {QStringLiteral("-qr"), archive, QStringLiteral(".")});
    ASSERT_TRUE(p.waitForFinished());
    ASSERT_EQ(p.exitCode(), 0);
    const QString target = dir.filePath(QStringLiteral("Copie"));
    ASSERT_EQ(extractAll(archive, target), kOk);
    EXPECT_EQ(read(target + QStringLiteral("/Pradel.mdb")), read(source + QStringLiteral("/Pradel.mdb")));
    EXPECT_EQ(read(target + QStringLiteral("/Modeles/Devis.rtf")), QByteArray(5000, 'a'));
}

TEST_F(ZipTest, ArchivesThatCannotBeReadGiveTheirCode)
{
    write(dir.filePath(QStringLiteral("texte.exe")), "#!/bin/sh\necho pas une archive\n");
    // Begins like a zip entry but has no central directory after it, so isArchive has to look
    // further than the first four bytes.
    write(dir.filePath(QStringLiteral("tronque.zip")), QByteArray("PK\x03\x04", 4) + noise(300));
    const struct {
        const char* file;
        int result;
    } cases[] = {{"absent.zip", kNotFound}, {"texte.exe", kCorrupt}, {"tronque.zip", kCorrupt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString target = dir.filePath(QStringLiteral("Cible"));
        EXPECT_EQ(extractAll(dir.filePath(QString::fromUtf8(c.file)), target), c.result);
        EXPECT_FALSE(isArchive(dir.filePath(QString::fromUtf8(c.file))));
        EXPECT_TRUE(QDir(target).isEmpty());
    }
}

TEST_F(ZipTest, EntriesThatLeaveTheFolderOrFailTheirCheckAreSkippedWithAWarning)
{
    const QString archive = dir.filePath(QStringLiteral("piege.zip"));
    rawArchive(archive, {{"../dehors.txt", "x"}, {"/etc/absolu.txt", "x"}, {"abime.txt", "contenu sain"},
                         {"bon.txt", "bon"}});
    // Damage the stored bytes of one entry so its CRC no longer matches.
    QByteArray bytes = read(archive);
    // The new text has the same length, so the sizes and offsets recorded in the archive still
    // hold and the CRC alone disagrees.
    bytes.replace("contenu sain", "contenu SAIN");
    write(archive, bytes);

    // One level down on purpose: "../dehors.txt" would land in Cible, still inside the temporary
    // folder, where the test can look for it.
    const QString target = dir.filePath(QStringLiteral("Cible/Interieur"));
    QList<QPair<int, QString>> warnings;
    Callbacks c;
    c.warning = [&](int code, const QString& name) { warnings.append({code, name}); };
    EXPECT_EQ(extractAll(archive, target, c), kSomeFilesSkipped);
    EXPECT_EQ(warnings, (QList<QPair<int, QString>>{{kFileCorrupted, "../dehors.txt"},
                                                     {kFileCorrupted, "/etc/absolu.txt"},
                                                     {kBadCrc, "abime.txt"}}));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Cible/dehors.txt"))));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("/abime.txt")));
    EXPECT_EQ(read(target + QStringLiteral("/bon.txt")), "bon");
}

TEST_F(ZipTest, AStoppedOrFailedArchiveLeavesThePreviousOneWhole)
{
    const QString archive = dir.filePath(QStringLiteral("Soc1.zip"));
    write(archive, "ancienne sauvegarde");
    Callbacks stop;
    // done is 0, 1, then 2: two files are let through and the third call stops the archive.
    stop.file = [](const QString&, int done, int) { return done < 2; };
    EXPECT_EQ(archiveFolder(source, archive, stop), kCancelled);
    EXPECT_EQ(read(archive), "ancienne sauvegarde");
    // The pattern also matches a working file named after the archive, so a count of 1 means that
    // none is left.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Soc1.zip*")}, QDir::Files).size(), 1);

    EXPECT_EQ(archiveFolder(source, dir.filePath(QStringLiteral("absent/Soc1.zip"))), kCannotCreate);

    SmallDisk disk(128);
    // Skipping ends the test here; the checks above have already run.
    if (!disk.ready())
        GTEST_SKIP() << "no right to mount a small file system";
    write(disk.filePath(QStringLiteral("Soc1.zip")), "ancienne sauvegarde");
    EXPECT_EQ(archiveFolder(source, disk.filePath(QStringLiteral("Soc1.zip"))), kDiskFull);
    EXPECT_EQ(read(disk.filePath(QStringLiteral("Soc1.zip"))), "ancienne sauvegarde");
    // Hidden files count too, so a working file with a dotted name would show.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ZipTest, StoppingAnExtractionSaysSo)
{
    const QString archive = dir.filePath(QStringLiteral("Soc1.zip"));
    ASSERT_EQ(archiveFolder(source, archive), kOk);
    Callbacks stop;
    stop.file = [](const QString&, int done, int) { return done < 1; };
    EXPECT_EQ(extractAll(archive, dir.filePath(QStringLiteral("Cible")), stop), kCancelled);
}

TEST_F(ZipTest, AnEmptyFolderMakesAnEmptyArchive)
{
    const QString empty = dir.filePath(QStringLiteral("Vide"));
    QDir().mkpath(empty);
    const QString archive = dir.filePath(QStringLiteral("Vide.zip"));
    ASSERT_EQ(archiveFolder(empty, archive), kOk);
    // By default libzip writes no file for an archive without entries, so the empty folder is a
    // case of its own.
    EXPECT_TRUE(isArchive(archive));
    EXPECT_EQ(extractAll(archive, dir.filePath(QStringLiteral("Cible"))), kOk);
}

} // namespace
