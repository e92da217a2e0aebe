/*
 * Tests a preference store kept as a text file with one "[identifier]value" line per entry and
 * defaults taken from a catalogue file. The tests act as named workstations sharing one file, then
 * compare its exact bytes, because reads can write too. Later tests go through the global
 * functions for the current company, and the last one has two processes write to the same file at
 * once.
 */
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/preferences/PreferenceStore.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using preferences::PreferenceStore;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Two records suffice: EDIT06 is company-wide with the default "N", and POSTE1, with 1 in
        // the field before last, is kept per workstation with the default "P".
        write(catalogue(), "\"EDIT06\",\"Editions\",2,\"Mémoriser\",\"N\",\"&Oui;&Non\",\"M\",,1,1,,,0,0\r\n"
                           "\"POSTE1\",\"Editions\",2,\"Par poste\",\"P\",\"10\",\"T\",,1,1,,,1,0\r\n");
    }
    QString store() const { return dir.filePath("StePref.Dat"); }
    QString catalogue() const { return dir.filePath("Preferen.Dat"); }
    // A new store object is made at each call, so a value read after a write has to come from the
    // file and not from the object that wrote it.
    PreferenceStore station(const QString& name) const { return PreferenceStore(store(), name, catalogue()); }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        // The marker tells a file that cannot be opened from one that is there but empty.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    QTemporaryDir dir;
};

TEST_F(StoreTest, AnItemAbsentFromBothFilesReadsEmptyAndGainsItsEntry)
{
    EXPECT_EQ(station("A").get("ZZ"), "");
    EXPECT_EQ(read(store()), "[ZZ]\r\n");
    // The second read finds the entry made by the first, and the file still holds a single line
    // for it.
    EXPECT_EQ(station("A").get("ZZ"), "");
    EXPECT_EQ(read(store()), "[ZZ]\r\n");
}

TEST_F(StoreTest, AFirstReadWritesTheCatalogueDefaultAndAnEmptyIdentifierDoesNothing)
{
    EXPECT_EQ(station("A").get("EDIT06"), "N");
    EXPECT_EQ(read(store()), "[EDIT06]N\r\n");
    EXPECT_EQ(station("A").get(""), "");
    EXPECT_EQ(read(store()), "[EDIT06]N\r\n");
}

TEST_F(StoreTest, AnEmptyStoredValueGivesTheDefault)
{
    write(store(), "[EDIT06]\r\n[X]1\r\n");
    EXPECT_EQ(station("A").get("EDIT06"), "N");
    // The empty line is taken out and the default goes to the end, which is why [X] now comes
    // first.
    EXPECT_EQ(read(store()), "[X]1\r\n[EDIT06]N\r\n");
}

TEST_F(StoreTest, APerWorkstationItemGetsOneLinePerWorkstation)
{
    station("A").put("POSTE1", "a");
    station("B").put("POSTE1", "bb");
    EXPECT_EQ(station("A").get("POSTE1"), "a");
    EXPECT_EQ(station("B").get("POSTE1"), "bb");
    // C has written nothing, so its read returns the default and records it under C's own key, as
    // the next check shows.
    EXPECT_EQ(station("C").get("POSTE1"), "P");
    EXPECT_EQ(read(store()), "[POSTE1;A]a\r\n[POSTE1;B]bb\r\n[POSTE1;C]P\r\n");
    // Asked for this workstation's form only, the company-wide entry is not seen.
    write(store(), "[POSTE1]w\r\n[POSTE1;A]a\r\n");
    // Without the second argument the company-wide line is preferred to the workstation's own, so
    // "w" is returned and not "a".
    EXPECT_EQ(station("A").get("POSTE1"), "w");
    EXPECT_EQ(station("A").get("POSTE1", true), "a");
}

TEST_F(StoreTest, AWrittenValueReplacesTheOldOneAndAShorterValueLeavesNoOldBytes)
{
    station("A").put("EDIT06", "une valeur assez longue");
    station("A").put("X", "1");
    station("A").put("EDIT06", "O");
    // A rewritten entry moves to the end instead of being overwritten in place. Comparing the
    // whole file would reveal any remainder of the long first value.
    EXPECT_EQ(read(store()), "[X]1\r\n[EDIT06]O\r\n");
    EXPECT_EQ(station("A").get("EDIT06"), "O");
}

TEST_F(StoreTest, AFileWithoutItsFirstBracketOrLastLineEndStillReads)
{
    write(store(), "X]1\r\n[EDIT06]O");
    EXPECT_EQ(station("A").get("X"), "1");
    EXPECT_EQ(station("A").get("EDIT06"), "O");
    station("A").put("Y", "2");
    // The write completes the damaged lines before adding its own: the first gets its "[" and the
    // last its line end, without which [Y] would run on from the "O".
    EXPECT_EQ(read(store()), "[X]1\r\n[EDIT06]O\r\n[Y]2\r\n");
}

TEST_F(StoreTest, AKeyIsMatchedAtTheStartOfALineOnly)
{
    // A value that holds another entry's key is no entry.
    write(store(), "[NOTE][EDIT06]O\r\n");
    // "N" is the catalogue default. A search for "[EDIT06]" anywhere in the text would have found
    // the "O" inside NOTE's value.
    EXPECT_EQ(station("A").get("EDIT06"), "N");
    EXPECT_EQ(station("A").get("NOTE"), "[EDIT06]O");
}

TEST_F(StoreTest, ALineBreakInAValueCannotSplitTheEntry)
{
    station("A").put("X", "un\r\ndeux\ntrois");
    // A CR LF pair counts as one break and gives one space, just as a lone LF does.
    EXPECT_EQ(read(store()), "[X]un deux trois\r\n");
}

TEST_F(StoreTest, AWorkstationWriteTakesAnOldCompanyWideEntryAwaySoItNoLongerHidesTheValue)
{
    write(store(), "[POSTE1]old\r\n[POSTE1;A]a\r\n");
    // Since a plain read prefers the company-wide line, leaving "[POSTE1]old" in place would make
    // the last check return "old".
    station("A").put("POSTE1", "new");
    EXPECT_EQ(read(store()), "[POSTE1;A]new\r\n");
    EXPECT_EQ(station("A").get("POSTE1"), "new");
}

TEST_F(StoreTest, AStoreThatCannotBeWrittenRaisesAnError)
{
    // The folder "missing" is never created, so the store file has nowhere to be written.
    const PreferenceStore lost(dir.filePath("missing/StePref.Dat"), "A", catalogue());
    try {
        lost.put("X", "1");
        FAIL() << "no error";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 75);
    }
}

TEST_F(StoreTest, TheOpenCompanysStoreAndThisWorkstation)
{
    company::useDataDirectory(dir.path() + "/");
    ASSERT_TRUE(QDir(dir.path()).mkdir("Soc01"));
    setCurrentFolderName("Soc01");
    EXPECT_EQ(GetPref("EDIT06"), "N");
    PutPref("EDIT06", "O");
    EXPECT_EQ(GetPref("EDIT06"), "O");
    EXPECT_EQ(read(dir.filePath("Soc01/StePref.Dat")), "[EDIT06]O\r\n");
    setCurrentFolderName(QString());
    // No company open: the default, and nothing written.
    EXPECT_EQ(GetPref("EDIT06"), "N");
}

// Two processes each write their own 500 items in turns, then change every
// fifth: every item is there at the end with its last value.
TEST_F(StoreTest, TwoWorkstationsWritingAtOnceLoseNoEntry)
{
    // Identifiers start with the station's name, so the two processes never touch the same entry.
    // What they compete for is the file itself, which every write changes.
    constexpr int kItems = 500;
    const auto writeAll = [this](const QString& station) {
        const PreferenceStore s(store(), station, catalogue());
        for (int i = 0; i < kItems; ++i)
            s.put(QStringLiteral("%1_%2").arg(station).arg(i), QStringLiteral("v%1").arg(i));
        for (int i = 0; i < kItems; i += 5)
            s.put(QStringLiteral("%1_%2").arg(station).arg(i), QStringLiteral("w%1").arg(i));
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports failure through its exit code. It leaves by _exit so that it neither
    // carries on with the test program nor runs the destructor of dir, which would delete the
    // folder the parent is still using.
    if (child == 0) {
        int code = 0;
        try {
            writeAll("B");
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    writeAll("A");
    int status = 0;
    // Reading starts once the child has ended, so the file is final when it is checked.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const QList<QByteArray> lines = read(store()).split('\n');
    // 2 * 500 entries and the final empty piece make 1001. A larger count would mean that a
    // changed item left its old line behind.
    EXPECT_EQ(lines.size(), 2 * kItems + 1); // the last line end gives an empty piece
    for (const char* st : {"A", "B"})
        for (int i = 0; i < kItems; ++i) {
            const QString id = QStringLiteral("%1_%2").arg(QLatin1String(st)).arg(i);
            // Item 5 was changed and must read "w5", while item 6 must still read "v6".
            const QString expected = QString::fromLatin1(i % 5 == 0 ? "w%1" : "v%1").arg(i);
            ASSERT_EQ(station("A").get(id), expected) << qPrintable(id);
        }
}

} // namespace
