#include "Fixture.h"
#include "JournalScope.h"

#include "platform/dao/Database.h"
#include "platform/dao/PageCopy.h"
#include "platform/dao/storage/Collation.h"
#include "platform/dao/Recordset.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <iostream>
#include <optional>
#include <vector>
#include <sqlite3.h>

using namespace dao;

// Snapshots taken one after the other while another workstation commits
// back to back, in either journal: each snapshot whole, holding every
// transaction or none of it, and none of the other's commits failing.
namespace {

const char* const kWriterDatabase = "SNAPSHOT_WRITER_DB";
// A save still held off after this long has failed.
constexpr qint64 kGiveUpMs = 30000;
// By hand (scripts/readers_soak.sh): a company of SNAPSHOT_MEGABYTES,
// SNAPSHOT_COUNT snapshots, the longest wait of a save and of a snapshot told.
int snapshots() { return qEnvironmentVariableIntValue("SNAPSHOT_COUNT") > 0 ? qEnvironmentVariableIntValue("SNAPSHOT_COUNT") : 20; }
int rows()
{
    // About 100 bytes a row, with its line.
    const int megabytes = qEnvironmentVariableIntValue("SNAPSHOT_MEGABYTES");
    return megabytes > 0 ? megabytes * 10000 : 20000;
}

int count(Database& db, const char* table)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM ") + QLatin1String(table), dbOpenSnapshot);
    return rs->Fields(0).Value().toInt();
}

class SnapshotUnderWriterTest : public DaoTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        journal_.emplace(GetParam());
        DaoTest::SetUp();
    }
    void TearDown() override
    {
        detail::setSnapshotStepSeam({});
        if (writer_.state() != QProcess::NotRunning) {
            writer_.kill();
            writer_.waitForFinished(30000);
        }
        DaoTest::TearDown();
    }

    // `n` articles, each with its line, then the file closed for the writer.
    void fill(int n)
    {
        db->Execute(QStringLiteral("CREATE TABLE Ligne (Code TEXT(10))"));
        db->BeginTrans();
        for (int i = 0; i < n; ++i) {
            db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle) VALUES ('A%1', '%2')").arg(i).arg(QString(30, 'a')));
            db->Execute(QStringLiteral("INSERT INTO Ligne (Code) VALUES ('A%1')").arg(i));
        }
        db->CommitTrans();
        db->Close();
        db.reset();
    }
    void startWriter(const char* test = "SnapshotUnderWriterWriterTest.Commits")
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kWriterDatabase), path);
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        writer_.setProcessEnvironment(env);
        writer_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(test)});
        ASSERT_TRUE(writer_.waitForReadyRead(60000));
    }
    // Stops the writer and checks none of its commits failed; what it said.
    std::string stopWriter()
    {
        QFile stop(path + QStringLiteral(".stop"));
        EXPECT_TRUE(stop.open(QIODevice::WriteOnly));
        stop.close();
        EXPECT_TRUE(writer_.waitForFinished(60000));
        const QByteArray said = writer_.readAllStandardOutput();
        const qsizetype at = said.indexOf("@@committed ");
        EXPECT_GE(at, 0) << said.toStdString();
        const QList<QByteArray> words = said.mid(at).split(' ');
        EXPECT_GT(words.value(1).toInt(), 0) << "the writer committed nothing";
        EXPECT_EQ(words.value(3).trimmed().toInt(), 0) << writer_.readAllStandardError().toStdString();
        return said.mid(at + 2).trimmed().toStdString();
    }
    // Whole (integrity_check, no transaction torn) and holding at least `atLeast` articles.
    void expectWhole(const QString& copy, int atLeast)
    {
        RepairDatabase(copy); // raises unless the copy passes integrity_check
        auto snapshot = OpenDatabase(copy);
        EXPECT_EQ(count(*snapshot, "Article"), count(*snapshot, "Ligne")) << "a transaction torn";
        EXPECT_GE(count(*snapshot, "Article"), atLeast);
        snapshot->Close();
    }

    QProcess writer_;

private:
    std::optional<JournalScope> journal_;
};

} // namespace

// Each transaction adds one article and one line together, one save every
// 20 ms until told to stop; the longest a save waited is told.
TEST(SnapshotUnderWriterWriterTest, Commits)
{
    const QString path = qEnvironmentVariable(kWriterDatabase);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the other workstation";
    auto db = OpenDatabase(path);
    const QString stop = path + QStringLiteral(".stop");
    int failed = 0;
    int committed = 0;
    qint64 longest = 0;
    QElapsedTimer save;
    std::cout << "ready" << std::endl;
    for (int n = 1; !waitUntil([&] { return QFile::exists(stop); }, 20); ++n) {
        save.start();
        for (;;) {
            try {
                db->BeginTrans();
                db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle) VALUES ('W%1', '%2')").arg(n).arg(QString(30, 'w')));
                db->Execute(QStringLiteral("INSERT INTO Ligne (Code) VALUES ('W%1')").arg(n));
                db->CommitTrans();
                ++committed;
                longest = std::max(longest, save.elapsed());
                break;
            } catch (const runtime::RuntimeError& e) {
                if (db->TransactionLevel() > 0)
                    db->Rollback();
                // A lock met is waited for, as the program's locked access waits.
                if (e.number() == err::CouldNotUpdateLocked && save.elapsed() < kGiveUpMs)
                    continue;
                std::cerr << "transaction " << n << ": " << e.number() << std::endl;
                ++failed;
                break;
            }
        }
    }
    db->Close();
    std::cout << "@@committed " << committed << " failed " << failed << " longest " << longest << " ms" << std::endl;
}

// The same through SQLite alone, as a program that does not tell the pages
// its commits change: no line of it in the log a copy reads.
TEST(SnapshotUnderWriterWriterTest, CommitsUntold)
{
    const QString path = qEnvironmentVariable(kWriterDatabase);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the other workstation";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_create_collation_v2(db, kCollationName, SQLITE_UTF8, nullptr,
                                [](void*, int na, const void* a, int nb, const void* b) { return collation::compare(a, na, b, nb); },
                                nullptr);
    sqlite3_busy_timeout(db, int(kGiveUpMs));
    const QString stop = path + QStringLiteral(".stop");
    int failed = 0;
    int committed = 0;
    std::cout << "ready" << std::endl;
    for (int n = 1; !waitUntil([&] { return QFile::exists(stop); }, 20); ++n) {
        const QByteArray sql = QStringLiteral("BEGIN IMMEDIATE; INSERT INTO Article (Code, Libelle) VALUES ('U%1', '%2');"
                                              " INSERT INTO Ligne (Code) VALUES ('U%1'); COMMIT")
                                   .arg(n)
                                   .arg(QString(30, 'u'))
                                   .toUtf8();
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
            ++committed;
        } else {
            std::cerr << "transaction " << n << ": " << sqlite3_errmsg(db) << std::endl;
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            ++failed;
        }
    }
    sqlite3_close_v2(db);
    std::cout << "@@committed " << committed << " failed " << failed << " longest 0 ms" << std::endl;
}

// Four rows of 10 KB in one commit, once told: pages taken off the free
// list, which SQLite's journal leaves out.
TEST(SnapshotUnderWriterWriterTest, CommitsLargeRowsWhenTold)
{
    const QString path = qEnvironmentVariable(kWriterDatabase);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the other workstation";
    std::cout << "ready" << std::endl;
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path + QStringLiteral(".go")); }, 60000));
    auto db = OpenDatabase(path);
    db->BeginTrans();
    for (int i = 0; i < 4; ++i)
        db->Execute(QStringLiteral("INSERT INTO Article (Code, Notes) VALUES ('B%1', '%2')").arg(i).arg(QString(10000, 'b')));
    db->CommitTrans();
    db->Close();
    QFile(path + QStringLiteral(".done")).open(QIODevice::WriteOnly);
}

// A commit too large for the cache: its pages go into the file before it
// ends, the journal then needed to undo them. Killed there by the test.
TEST(SnapshotUnderWriterWriterTest, DiesInsideACommit)
{
    const QString path = qEnvironmentVariable(kWriterDatabase);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the other workstation";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_create_collation_v2(db, kCollationName, SQLITE_UTF8, nullptr,
                                [](void*, int na, const void* a, int nb, const void* b) { return collation::compare(a, na, b, nb); },
                                nullptr);
    sqlite3_busy_timeout(db, int(kGiveUpMs));
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size=10; BEGIN IMMEDIATE; UPDATE Article SET Libelle = 'mort'", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    std::cout << "ready" << std::endl;
    for (;;)
        QThread::sleep(1);
}

TEST_P(SnapshotUnderWriterTest, EverySnapshotIsWholeAndNoCommitElsewhereFails)
{
    fill(rows());
    startWriter();

    qint64 longest = 0;
    QElapsedTimer taking;
    for (int i = 0; i < snapshots(); ++i) {
        SCOPED_TRACE(i);
        const QString copy = dir.filePath(QStringLiteral("Copie%1.mdb").arg(i));
        taking.start();
        SnapshotDatabase(path, copy);
        longest = std::max(longest, taking.elapsed());
        expectWhole(copy, rows());
        QFile::remove(copy);
    }
    const std::string said = stopWriter();
    std::cout << "snapshots " << snapshots() << " of " << QFileInfo(path).size() / 1000000 << " MB, longest " << longest
              << " ms; the other workstation: " << said << std::endl;
}

// The copy goes in pieces, and the other workstation commits between them:
// in the rollback journal, where a reader holds every commit off, that
// commit gets in while the copy is under way, the file changing under the
// pieces read, and the copy still holds one moment and every commit made
// before it began.
TEST_P(SnapshotUnderWriterTest, CommitsGetInBetweenTheStepsAndTheSnapshotStaysWhole)
{
    if (!GetParam())
        GTEST_SKIP() << "in WAL the copy is one step under one read transaction: nothing gets in between";
    // Some megabytes: several steps.
    fill(60000);
    startWriter();
    auto reader = OpenDatabase(path);
    const int before = count(*reader, "Article");
    int steps = 0;
    int committedDuring = 0;
    detail::setSnapshotStepSeam([&] {
        if (steps++ > 0)
            return;
        // Read from this workstation's other connection while the copy lets go.
        waitUntil([&] { return (committedDuring = count(*reader, "Article") - before) > 0; }, 10000);
    });
    const QString copy = dir.filePath(QStringLiteral("Copie.mdb"));
    SnapshotDatabase(path, copy);
    detail::setSnapshotStepSeam({});
    reader->Close();
    EXPECT_GT(steps, 1);
    EXPECT_GT(committedDuring, 0) << "no commit got in while the copy was under way";
    expectWhole(copy, before);
    stopWriter();
}

// Another program's commits go untold: the copy reads the whole file again
// rather than trust what the log leaves out, and stays whole.
TEST_P(SnapshotUnderWriterTest, UntoldCommitsLeaveEverySnapshotWholeToo)
{
    fill(60000);
    startWriter("SnapshotUnderWriterWriterTest.CommitsUntold");
    auto reader = OpenDatabase(path);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const int before = count(*reader, "Article");
        const QString copy = dir.filePath(QStringLiteral("Copie%1.mdb").arg(i));
        SnapshotDatabase(path, copy);
        expectWhole(copy, before);
        QFile::remove(copy);
    }
    reader->Close();
    stopWriter();
}

// A commit that takes pages off the free list between two pieces: SQLite
// journals none of them, the file changes anyway, and the copy still holds
// one moment.
TEST_P(SnapshotUnderWriterTest, ACommitReusingFreePagesBetweenPiecesLeavesTheSnapshotWhole)
{
    if (!GetParam())
        GTEST_SKIP() << "in WAL the copy is one step under one read transaction: nothing gets in between";
    // Some 8 MB, then a third of it freed.
    fill(60000);
    {
        auto db = OpenDatabase(path);
        db->Execute(QStringLiteral("UPDATE Article SET Notes = '%1' WHERE Id <= 1200").arg(QString(2000, 'n')));
        db->Execute(QStringLiteral("DELETE FROM Article WHERE Id <= 1200"));
        db->Close();
    }
    ASSERT_GT(QFileInfo(path).size(), 6 << 20);
    auto reader = OpenDatabase(path);
    const int before = count(*reader, "Article");
    reader->Close();
    startWriter("SnapshotUnderWriterWriterTest.CommitsLargeRowsWhenTold");
    int steps = 0;
    detail::setSnapshotStepSeam([&] {
        if (++steps != 3)
            return;
        QFile(path + QStringLiteral(".go")).open(QIODevice::WriteOnly);
        EXPECT_TRUE(waitUntil([&] { return QFile::exists(path + QStringLiteral(".done")); }, 30000));
    });
    const QString copy = dir.filePath(QStringLiteral("Copie.mdb"));
    SnapshotDatabase(path, copy);
    detail::setSnapshotStepSeam({});
    EXPECT_GE(steps, 3);
    EXPECT_TRUE(writer_.waitForFinished(30000));
    RepairDatabase(copy); // raises unless the copy passes integrity_check
    auto snapshot = OpenDatabase(copy);
    const int copied = count(*snapshot, "Article");
    EXPECT_TRUE(copied == before || copied == before + 4) << copied << " articles of " << before << " + 4";
    snapshot->Close();
}

// The other workstation dies inside a commit, its journal left behind: the
// snapshot plays it back as any opening does, before the copy or between
// its pieces, and copies the file as it stood before that commit. In WAL
// the same death leaves nothing to play back.
TEST_P(SnapshotUnderWriterTest, AWorkstationDeadInsideACommitLeavesItsJournalPlayedBack)
{
    fill(60000);
    auto reader = OpenDatabase(path);
    const int before = count(*reader, "Article");
    reader->Close();
    // In WAL the copy is one step: no pieces to die between.
    for (const bool betweenPieces : GetParam() ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
        SCOPED_TRACE(betweenPieces);
        const auto dieInsideACommit = [&] {
            startWriter("SnapshotUnderWriterWriterTest.DiesInsideACommit");
            QByteArray said;
            EXPECT_TRUE(waitUntil([&] { return (said += writer_.readAllStandardOutput()).contains("ready\n"); }, 60000))
                << said.toStdString() << writer_.readAllStandardError().toStdString();
            writer_.kill();
            writer_.waitForFinished(30000);
        };
        int steps = 0;
        if (betweenPieces)
            detail::setSnapshotStepSeam([&] {
                if (++steps == 1)
                    dieInsideACommit();
            });
        else
            dieInsideACommit();
        if (GetParam()) {
            EXPECT_TRUE(QFile::exists(path + QStringLiteral("-journal")) || betweenPieces);
        }
        const QString copy = dir.filePath(QStringLiteral("Copie%1.mdb").arg(betweenPieces));
        try {
            SnapshotDatabase(path, copy);
        } catch (const runtime::RuntimeError& e) {
            ADD_FAILURE() << e.number() << ' ' << e.description().toStdString();
        }
        detail::setSnapshotStepSeam({});
        expectWhole(copy, before);
        auto snapshot = OpenDatabase(copy);
        auto dead = snapshot->OpenRecordset(QStringLiteral("SELECT Count(*) FROM Article WHERE Libelle = 'mort'"), dbOpenSnapshot);
        EXPECT_EQ(dead->Fields(0).Value().toInt(), 0) << "the dead workstation's commit is in the copy";
        dead->Close();
        snapshot->Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Journals, SnapshotUnderWriterTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "RollbackJournal" : "Wal");
                         });
