/*
 * Exercises reading, writing and listing of INI files through the profile functions, on real files
 * in a temporary directory. Most tests put raw bytes on disk, call profile, then compare either
 * the value read back or the exact bytes left in the file. Later tests cover what profile may
 * remember between calls: they change the file behind its back, with controlled time stamps, and
 * expect the next read to notice. The last ones fill a small disk and run several processes
 * against one file, to show that neither a failed nor a concurrent write loses settings.
 */
#include "platform/profile/Profile.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <vector>

namespace {

// Each test gets its own temporary directory, removed with the fixture, so files of the same name
// never meet across tests.
class ProfileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("Test.ini")) const { return dir.filePath(name); }
    // Replaces the whole file and keeps line ends as given, since the file is not opened in text
    // mode. A failed ASSERT leaves only this helper, not the calling test.
    void writeRaw(const QByteArray& bytes, const QString& name = QStringLiteral("Test.ini")) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing file and an empty one both come back as empty bytes; tests that must tell them
    // apart use QFile::exists.
    QByteArray readRaw() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;
};

// UTF-8 text with CRLF line ends, a comment, uneven blanks, quotes and an empty value: a write has
// to leave all of these as they are on the lines it does not change.
const QByteArray kFixture =
    "; réglages\r\n"
    "[ISAM]\r\n"
    "LockRetry = 1 \r\n"
    "Pause=2\r\n"
    "\r\n"
    "[Réseau]\r\n"
    "00=Poste principal\r\n"
    "01=  \"  BUREAU  \"  \r\n"
    "[Général]\r\n"
    "Vide=\r\n"
    "Egal=a=b\r\n";

class ProfileReadTest : public ProfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadTest, FindsValuesLikeThePlatform)
{
    writeRaw(kFixture);
    const ReadCase& c = GetParam();
    // The default "<d>" occurs nowhere in the fixture, so getting it back proves the key was not
    // found, while "" proves it was found empty.
    EXPECT_EQ(profile::readString(path(), QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<d>")),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadTest, ::testing::Values(
    ReadCase{"ISAM", "LockRetry", "1"},          // value trimmed
    ReadCase{"isam", "PAUSE", "2"},              // names without regard to case
    ReadCase{"RÉSEAU", "00", "Poste principal"}, // accented section, other case
    ReadCase{"Réseau", "01", "  BUREAU  "},      // quotes keep inner blanks
    ReadCase{"Général", "Vide", ""},             // empty value is not the default
    ReadCase{"Général", "Egal", "a=b"},          // only the first "=" splits
    ReadCase{"ISAM", "Absent", "<d>"},
    ReadCase{"Absente", "Pause", "<d>"}));

TEST_F(ProfileTest, MissingFileReadsEmptyAndWriteCreatesIt)
{
    EXPECT_EQ(profile::readString(path(), "S", "K"), "");
    EXPECT_TRUE(profile::keys(path(), "S").isEmpty());
    // Section names may hold blanks and a colon; the read below finds the section again in another
    // case.
    ASSERT_TRUE(profile::writeString(path(), "Poste : 01", "DerSoc", QStringLiteral("-Soc01")));
    EXPECT_EQ(profile::readString(path(), "poste : 01", "dersoc"), "-Soc01");
    // A file created from nothing gets plain "\n" line ends; an existing CRLF file keeps its own,
    // as the next test shows.
    EXPECT_EQ(readRaw(), "[Poste : 01]\nDerSoc=-Soc01\n");
}

TEST_F(ProfileTest, WriteKeepsOtherLinesAndAddsKeysInTheirSection)
{
    writeRaw(kFixture);
    // The key is matched without regard to case, and the file's spelling stays: the line becomes
    // "Pause=5", not "pause=5".
    ASSERT_TRUE(profile::writeString(path(), "isam", "pause", QStringLiteral("5")));
    // A new key goes after the last key of its section, ahead of the blank line that parts it from
    // the next section.
    ASSERT_TRUE(profile::writeString(path(), "ISAM", "CommitLockRetry", QStringLiteral("1")));
    // A new section goes to the end of the file, after an added blank line, with the CRLF the file
    // already uses.
    ASSERT_TRUE(profile::writeString(path(), "Nouvelle", "Clé", QStringLiteral("été")));
    const QByteArray expected =
        "; réglages\r\n"
        "[ISAM]\r\n"
        "LockRetry = 1 \r\n"
        "Pause=5\r\n"
        "CommitLockRetry=1\r\n"
        "\r\n"
        "[Réseau]\r\n"
        "00=Poste principal\r\n"
        "01=  \"  BUREAU  \"  \r\n"
        "[Général]\r\n"
        "Vide=\r\n"
        "Egal=a=b\r\n"
        "\r\n"
        "[Nouvelle]\r\n"
        "Clé=été\r\n";
    EXPECT_EQ(QString::fromUtf8(readRaw()), QString::fromUtf8(expected));
}

TEST_F(ProfileTest, NoValueDeletesTheKeyOnly)
{
    writeRaw(kFixture);
    // std::nullopt asks for deletion. Only the "00" line goes; its neighbour "01" must still be
    // listed.
    ASSERT_TRUE(profile::writeString(path(), "réseau", "00", std::nullopt));
    EXPECT_EQ(profile::readString(path(), "Réseau", "00", "<d>"), "<d>");
    EXPECT_EQ(profile::keys(path(), "Réseau"), QStringList{"01"});
    const QByteArray before = readRaw();
    EXPECT_TRUE(profile::writeString(path(), "Réseau", "99", std::nullopt)); // missing key: no change
    EXPECT_TRUE(profile::writeString(path(), "Absente", "99", std::nullopt));
    EXPECT_EQ(readRaw(), before);
    // Deleting from a file that does not exist succeeds and must not create it.
    EXPECT_TRUE(profile::writeString(path("Absent.ini"), "S", "K", std::nullopt));
    EXPECT_FALSE(QFile::exists(path("Absent.ini")));
}

TEST_F(ProfileTest, Windows1252FileIsReadAndRewrittenAsUtf8)
{
    // The byte E9 is "é" in Windows-1252, but followed by a plain letter it is not valid UTF-8,
    // which is how the two encodings can be told apart.
    writeRaw("[G\xe9n\xe9ral]\r\nNom=Soci\xe9t\xe9\r\n");
    EXPECT_EQ(profile::readString(path(), QString::fromUtf8("Général"), "Nom"), QString::fromUtf8("Société"));
    ASSERT_TRUE(profile::writeString(path(), QString::fromUtf8("général"), "Ville", QString::fromUtf8("Besançon")));
    // The whole file changes encoding, not just the new line: "Nom=Société" was not written to,
    // yet it is now UTF-8 as well. Mixing both encodings in one file would make it unreadable as
    // either.
    EXPECT_EQ(QString::fromUtf8(readRaw()), QString::fromUtf8("[Général]\r\nNom=Société\r\nVille=Besançon\r\n"));
}

TEST_F(ProfileTest, ValuesCannotAddLines)
{
    // Each line break in the value becomes one blank, CR LF counting as a single break. Written as
    // they stand, these breaks would have started a section T with a key X.
    ASSERT_TRUE(profile::writeString(path(), "S", "K", QStringLiteral("a\r\n[T]\nX=1")));
    EXPECT_EQ(profile::sections(path()), QStringList{"S"});
    EXPECT_EQ(profile::readString(path(), "S", "K"), "a [T] X=1");
}

TEST_F(ProfileTest, BufferSizeCutsLikeThePlatformCopy)
{
    ASSERT_TRUE(profile::writeString(path(), "S", "K", QString(600, QLatin1Char('x'))));
    // The size counts a closing null as a C buffer does, so 500 leaves room for 499 characters.
    // Without a size the value comes back whole.
    EXPECT_EQ(profile::readString(path(), "S", "K", QString(), 500).size(), 499);
    EXPECT_EQ(profile::readString(path(), "S", "K").size(), 600);
}

TEST_F(ProfileTest, BlankValueSurvivesOnlyBetweenQuotes)
{
    ASSERT_TRUE(profile::writeString(path(), "Intl", "sThousand", QStringLiteral(" ")));
    // The blank is written, but reading trims the bare value down to nothing.
    EXPECT_EQ(profile::readString(path(), "Intl", "sThousand"), "");
    ASSERT_TRUE(profile::writeString(path(), "Intl", "sThousand", QStringLiteral("\" \"")));
    // The outer quotes are taken off on reading and protect the blank between them.
    EXPECT_EQ(profile::readString(path(), "Intl", "sThousand"), " ");
}

TEST_F(ProfileTest, ReadOnlyFileIsNotWritten)
{
    writeRaw("[S]\nK=1\n");
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadUser);
    EXPECT_FALSE(profile::writeString(path(), "S", "K", QStringLiteral("2")));
    EXPECT_EQ(profile::readString(path(), "S", "K"), "1");
    // Missing parent folders are not created; the write reports failure.
    EXPECT_FALSE(profile::writeString(dir.filePath("missing/dir/x.ini"), "S", "K", QStringLiteral("2")));
}

TEST_F(ProfileTest, WindowsPathFindsFileWhateverItsCase)
{
    writeRaw("[S]\nK=1\n", QStringLiteral("Pradel.ini"));
    // Only the file name changes case here; the folder part keeps its own, with backslashes for
    // slashes. The file on disk is "Pradel.ini".
    const QString windowsStyle = QString(dir.path()).replace('/', '\\') + QStringLiteral("\\PRADEL.INI");
    EXPECT_EQ(profile::readString(windowsStyle, "S", "K"), "1");
}

TEST_F(ProfileTest, DeleteSectionAndListing)
{
    writeRaw(kFixture);
    EXPECT_EQ(profile::sections(path()), (QStringList{"ISAM", QString::fromUtf8("Réseau"), QString::fromUtf8("Général")}));
    // The section is removed from the middle of the file, so the listing and the read below show
    // that its neighbours on both sides were left in place.
    ASSERT_TRUE(profile::deleteSection(path(), "réseau"));
    EXPECT_EQ(profile::sections(path()), (QStringList{"ISAM", QString::fromUtf8("Général")}));
    EXPECT_EQ(profile::readString(path(), QString::fromUtf8("Général"), "Egal"), "a=b");
}

// What the disk shows of a file: a rewrite moves one of these.
struct FileStamp {
    // Replacing the file by renaming another over it changes the inode; writing in place changes
    // the modification time.
    ino_t inode = 0;
    timespec modified = {};
    bool operator==(const FileStamp& o) const
    {
        // timespec has no comparison of its own, so seconds and nanoseconds are compared one by
        // one.
        return inode == o.inode && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

// If stat fails, the test is marked as failed and a zero stamp comes back.
FileStamp stampOf(const QString& file)
{
    struct stat s = {};
    EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &s), 0);
    return {s.st_ino, s.st_mtim};
}

// An hour back: the file is as settled as one written in an earlier run.
void ageFile(const QString& file, const timespec* times = nullptr)
{
    // utimensat takes the access time first and the modification time second.
    timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times ? times : old, 0), 0);
}

TEST_F(ProfileTest, WritingWhatTheFileHoldsLeavesItAloneAndAChangeReachesIt)
{
    writeRaw("[Poste : 1]\nDerSoc=-Soc1\n");
    // With the stamp an hour old, a rewrite is sure to show; on a file written just now, it could
    // fall on the same clock tick.
    ageFile(path());
    const FileStamp before = stampOf(path());
    EXPECT_EQ(profile::readString(path(), "Poste : 1", "DerSoc"), "-Soc1");
    // Neither the same value under another spelling nor the deletion of an absent key is a change,
    // so both succeed without touching the file.
    EXPECT_TRUE(profile::writeString(path(), "poste : 1", "DERSOC", QStringLiteral("-Soc1")));
    EXPECT_TRUE(profile::writeString(path(), "Poste : 1", "Absente", std::nullopt));
    EXPECT_TRUE(stampOf(path()) == before) << "an unchanged value rewrote the file";

    // A real change must reach the disk and also replace whatever earlier reads left in memory.
    EXPECT_TRUE(profile::writeString(path(), "Poste : 1", "DerSoc", QStringLiteral("-Soc2")));
    EXPECT_EQ(readRaw(), "[Poste : 1]\nDerSoc=-Soc2\n");
    EXPECT_EQ(profile::readString(path(), "Poste : 1", "DerSoc"), "-Soc2");
    EXPECT_TRUE(profile::writeString(path(), "Poste : 1", "DerSoc", std::nullopt));
    EXPECT_EQ(profile::readString(path(), "Poste : 1", "DerSoc", "<d>"), "<d>");
}

// Reads are served from memory while the file is unchanged; another
// workstation's rewrite in place, of the same size and under the same
// modification time, is still read at once.
TEST_F(ProfileTest, AnotherWorkstationsRewriteIsReadAtOnce)
{
    writeRaw("[Commun]\nTitre=AAAA\n");
    ageFile(path());
    const FileStamp aged = stampOf(path());
    // Repeated reads give profile the chance to answer from memory before the file changes
    // underneath it.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(profile::readString(path(), "Commun", "Titre"), "AAAA");
    {
        QFile f(path());
        // ReadWrite does not truncate, so the inode stays, and both texts are 20 bytes long, so
        // the size stays too.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("[Commun]\nTitre=BBBB\n");
    }
    // Puts the old modification time back. The status change time still moves, because utimensat
    // cannot set it.
    const timespec same[2] = {aged.modified, aged.modified};
    ageFile(path(), same);
    // Proves the premise: inode and modification time no longer give the rewrite away.
    ASSERT_TRUE(stampOf(path()) == aged);
    EXPECT_EQ(profile::readString(path(), "Commun", "Titre"), "BBBB");
    EXPECT_EQ(profile::keys(path(), "Commun"), QStringList{"Titre"});

    QFile::remove(path());
    EXPECT_EQ(profile::readString(path(), "Commun", "Titre", "<d>"), "<d>") << "a file gone reads empty";
}

// A file missing in every case is known missing while its folder stays as
// it was; one that comes under any case, or goes, is seen at the next read.
TEST_F(ProfileTest, AMissingFileIsReadOnceItComesUnderAnyCaseAndMissedOnceItGoes)
{
    const QString spelt = path(QStringLiteral("Reglages.ini"));
    ::usleep(50'000);   // the folder settled, as one made in an earlier run
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(profile::readString(spelt, "S", "K", QStringLiteral("<d>")), "<d>");
    // Creating a file changes the modification time of its folder, even though the name asked for
    // differs in case.
    writeRaw("[S]\nK=1\n", QStringLiteral("REGLAGES.INI"));
    EXPECT_EQ(profile::readString(spelt, "S", "K", QStringLiteral("<d>")), "1");
    ::usleep(50'000);
    EXPECT_EQ(profile::readString(spelt, "S", "K", QStringLiteral("<d>")), "1");
    // QFile needs the name exactly as it is on a case-sensitive disk, so the spelling used for
    // reading would not do here.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("REGLAGES.INI"))));
    EXPECT_EQ(profile::readString(spelt, "S", "K", QStringLiteral("<d>")), "<d>");
    // The value 2 tells this new file from the removed one, whose value was 1.
    writeRaw("[S]\nK=2\n", QStringLiteral("Reglages.ini"));
    EXPECT_EQ(profile::readString(spelt, "S", "K", QStringLiteral("<d>")), "2");
}

// On a full disk a write fails, says why, and leaves every line of the file
// as it was: the shared settings of every workstation live in it.
TEST(ProfileOnAFullDiskTest, WritesFailAndKeepTheFile)
{
    SmallDisk disk(128);
    if (!disk.ready())
        GTEST_SKIP() << "no right to mount a small file system";
    const QString ini = disk.filePath(QStringLiteral("Pradel.ini"));
    // Fifty sections make a file in which a cut or partial rewrite would show.
    for (int poste = 0; poste < 50; ++poste)
        ASSERT_TRUE(profile::writeString(ini, QStringLiteral("Poste : %1").arg(poste), "DerSoc", QStringLiteral("Soc1")));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    disk.fill();
    files::WriteError error = files::WriteError::None;
    EXPECT_FALSE(profile::writeString(ini, "Poste : 7", "DerSoc", QStringLiteral("-Soc2"), &error));
    EXPECT_EQ(error, files::WriteError::DiskFull);
    // Reset, so that the DiskFull expected below can only come from deleteSection.
    error = files::WriteError::None;
    // A deletion makes the file shorter, yet it must fail in the same way and not damage the file.
    EXPECT_FALSE(profile::deleteSection(ini, "Poste : 7", &error));
    EXPECT_EQ(error, files::WriteError::DiskFull);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    disk.empty();
    // The same write succeeds once there is room, so the failure left nothing behind that blocks
    // later ones. The last section still has its first value.
    EXPECT_TRUE(profile::writeString(ini, "Poste : 7", "DerSoc", QStringLiteral("-Soc2")));
    EXPECT_EQ(profile::readString(ini, "Poste : 7", "DerSoc"), "-Soc2");
    EXPECT_EQ(profile::readString(ini, "Poste : 49", "DerSoc"), "Soc1");
}

} // namespace

// Workstations sharing one settings file, each writing only its own key as
// fast as it can: every key ends at the last value its workstation wrote.
// scripts/workstations_soak.sh runs it longer, with PROFILE_WORKSTATIONS and
// PROFILE_SECONDS.
TEST_F(ProfileTest, WorkstationsWritingTheirOwnKeysLoseNone)
{
    // An unset or non-numeric variable reads as 0, which falls back to 4 workstations.
    const int workstations = qEnvironmentVariableIntValue("PROFILE_WORKSTATIONS") > 0
                                 ? qEnvironmentVariableIntValue("PROFILE_WORKSTATIONS")
                                 : 4;
    // 0 means no time limit: each workstation then makes kWrites writes.
    const qint64 seconds = qEnvironmentVariableIntValue("PROFILE_SECONDS");
    constexpr int kWrites = 150;
    const QString file = path(QStringLiteral("Pradel.ini"));
    // No workstation writes this key; it is checked at the end to show that their rewrites keep
    // lines that are not theirs.
    ASSERT_TRUE(profile::writeString(file, QStringLiteral("Commun"), QStringLiteral("Titre"), QStringLiteral("x")));
    std::vector<pid_t> children;
    for (int w = 1; w <= workstations; ++w) {
        // Processes rather than threads: each has its own memory, as separate workstations do, so
        // they meet only through the file.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            QElapsedTimer clock;
            clock.start();
            bool ok = true;
            int last = 0;
            while (seconds > 0 ? clock.elapsed() < seconds * 1000 : last < kWrites) {
                ++last;
                // The call stands to the left of "&& ok", so it still runs after a failure, and
                // one failure keeps ok false to the end.
                ok = profile::writeString(file, QStringLiteral("Postes"), QStringLiteral("Poste%1").arg(w),
                                          QString::number(last))
                     && ok;
            }
            // The parent cannot see the child's memory, so the last number written is handed over
            // in a file of its own.
            QFile out(path(QStringLiteral("last%1").arg(w)));
            ok = out.open(QIODevice::WriteOnly) && out.write(QByteArray::number(last)) > 0 && ok;
            // Needed before _exit, which runs no destructors and would lose buffered bytes.
            // Leaving by _exit also keeps the child from removing the temporary directory the
            // others still use.
            out.close();
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // All children must have ended before the file is judged, or a later write could still change
    // it.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    QStringList found, written;
    int stale = 0;
    for (int w = 1; w <= workstations; ++w) {
        QFile in(path(QStringLiteral("last%1").arg(w)));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        written << QString::fromLatin1(in.readAll());
        found << profile::readString(file, QStringLiteral("Postes"), QStringLiteral("Poste%1").arg(w));
        // The comparison adds 1 for a key that does not hold its last written number, otherwise 0.
        stale += found.last() != written.last();
    }
    std::cout << "keys behind their last write: " << stale << " of " << workstations << std::endl;
    // Joined, a failure shows every workstation at once; the default run expects "150 150 150
    // 150".
    EXPECT_EQ(found.join(' ').toStdString(), written.join(' ').toStdString());
    EXPECT_EQ(profile::readString(file, QStringLiteral("Commun"), QStringLiteral("Titre")), QStringLiteral("x"));
}
