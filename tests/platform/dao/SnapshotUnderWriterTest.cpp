#include "Fixture.h"
#include "JournalScope.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <iostream>
#include <optional>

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

class SnapshotUnderWriterTest : public DaoTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        journal_.emplace(GetParam());
        DaoTest::SetUp();
    }

private:
    std::optional<JournalScope> journal_;
};

int count(Database& db, const char* table)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM ") + QLatin1String(table), dbOpenSnapshot);
    return rs->Fields(0).Value().toInt();
}

} // namespace

// Each transaction adds one article and one line together, one save every
// 20 ms until told to stop; the longest a save waited is told.
TEST(SnapshotWriter, Commits)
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

TEST_P(SnapshotUnderWriterTest, EverySnapshotIsWholeAndNoCommitElsewhereFails)
{
    db->Execute(QStringLiteral("CREATE TABLE Ligne (Code TEXT(10))"));
    // Some megabytes: a copy of several steps.
    db->BeginTrans();
    for (int i = 0; i < rows(); ++i) {
        db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle) VALUES ('A%1', '%2')").arg(i).arg(QString(30, 'a')));
        db->Execute(QStringLiteral("INSERT INTO Ligne (Code) VALUES ('A%1')").arg(i));
    }
    db->CommitTrans();
    db->Close();
    db.reset();

    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kWriterDatabase), path);
    env.remove(QStringLiteral("GTEST_SHUFFLE"));
    writer.setProcessEnvironment(env);
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SnapshotWriter.Commits")});
    ASSERT_TRUE(writer.waitForReadyRead(60000));

    qint64 longest = 0;
    QElapsedTimer taking;
    for (int i = 0; i < snapshots(); ++i) {
        SCOPED_TRACE(i);
        const QString copy = dir.filePath(QStringLiteral("Copie%1.mdb").arg(i));
        taking.start();
        SnapshotDatabase(path, copy);
        longest = std::max(longest, taking.elapsed());
        RepairDatabase(copy);   // raises unless the copy passes integrity_check
        auto snapshot = OpenDatabase(copy);
        EXPECT_EQ(count(*snapshot, "Article"), count(*snapshot, "Ligne")) << "a transaction torn";
        EXPECT_GE(count(*snapshot, "Article"), rows());
        snapshot->Close();
        QFile::remove(copy);
    }

    QFile stop(path + QStringLiteral(".stop"));
    ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
    stop.close();
    ASSERT_TRUE(writer.waitForFinished(60000));
    const QByteArray said = writer.readAllStandardOutput();
    const qsizetype at = said.indexOf("@@committed ");
    ASSERT_GE(at, 0) << said.toStdString();
    const QList<QByteArray> words = said.mid(at).split(' ');
    EXPECT_GT(words.value(1).toInt(), 0) << "the writer committed nothing";
    EXPECT_EQ(words.value(3).trimmed().toInt(), 0) << writer.readAllStandardError().toStdString();
    std::cout << "snapshots " << snapshots() << " of " << QFileInfo(path).size() / 1000000 << " MB, longest " << longest
              << " ms; the other workstation: " << said.mid(at + 2).trimmed().toStdString() << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Journals, SnapshotUnderWriterTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "RollbackJournal" : "Wal");
                         });
