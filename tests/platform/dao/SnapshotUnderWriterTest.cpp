#include "Fixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <iostream>
#include <optional>

using namespace dao;

// Snapshots taken one after the other while another workstation commits
// back to back, in either journal: each snapshot whole, holding every
// transaction or none of it, and none of the other's commits failing.
namespace {

const char* const kWriterDatabase = "SNAPSHOT_WRITER_DB";
constexpr int kSnapshots = 20;

class JournalScope {
public:
    explicit JournalScope(bool rollback)
    {
        if (rollback)
            qputenv("VELMAROT_ROLLBACK_JOURNAL", "1");
        else
            qunsetenv("VELMAROT_ROLLBACK_JOURNAL");
    }
    ~JournalScope() { qunsetenv("VELMAROT_ROLLBACK_JOURNAL"); }
};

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
// 20 ms until told to stop.
TEST(SnapshotWriter, Commits)
{
    const QString path = qEnvironmentVariable(kWriterDatabase);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the other workstation";
    auto db = OpenDatabase(path);
    const QString stop = path + QStringLiteral(".stop");
    int failed = 0;
    int committed = 0;
    std::cout << "ready" << std::endl;
    for (int n = 1; !waitUntil([&] { return QFile::exists(stop); }, 20); ++n) {
        try {
            db->BeginTrans();
            db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle) VALUES ('W%1', '%2')").arg(n).arg(QString(30, 'w')));
            db->Execute(QStringLiteral("INSERT INTO Ligne (Code) VALUES ('W%1')").arg(n));
            db->CommitTrans();
            ++committed;
        } catch (const runtime::RuntimeError& e) {
            std::cerr << "transaction " << n << ": " << e.number() << std::endl;
            ++failed;
            if (db->TransactionLevel() > 0)
                db->Rollback();
        }
    }
    db->Close();
    std::cout << "@@committed " << committed << " failed " << failed << std::endl;
}

TEST_P(SnapshotUnderWriterTest, EverySnapshotIsWholeAndNoCommitElsewhereFails)
{
    db->Execute(QStringLiteral("CREATE TABLE Ligne (Code TEXT(10))"));
    // Some megabytes: a copy of several steps.
    db->BeginTrans();
    for (int i = 0; i < 20000; ++i) {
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

    for (int i = 0; i < kSnapshots; ++i) {
        SCOPED_TRACE(i);
        const QString copy = dir.filePath(QStringLiteral("Copie%1.mdb").arg(i));
        SnapshotDatabase(path, copy);
        RepairDatabase(copy);   // raises unless the copy passes integrity_check
        auto snapshot = OpenDatabase(copy);
        EXPECT_EQ(count(*snapshot, "Article"), count(*snapshot, "Ligne")) << "a transaction torn";
        EXPECT_GE(count(*snapshot, "Article"), 20000);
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
}

INSTANTIATE_TEST_SUITE_P(Journals, SnapshotUnderWriterTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "RollbackJournal" : "Wal");
                         });
