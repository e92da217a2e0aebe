#include "Fixture.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"

#include <QFile>
#include <sqlite3.h>

using namespace dao;

namespace {

// The synchronous level in force on the database's connection now.
int synchronousLevel(Database& db)
{
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db.connection()->handle(), "PRAGMA synchronous", -1, &st, nullptr), SQLITE_OK);
    const int level = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return level;
}

constexpr int kFull = 2;

} // namespace

// Every kind of commit runs at the full level, read inside the transaction
// where SQLite would refuse to change it: a transaction, the lock of a
// pessimistic edit, each file of a transaction over two files, and the
// connection of another workstation.
using DurableCommitsTest = DaoTest;

TEST_F(DurableCommitsTest, EveryCommitRunsAtTheFullSynchronousLevel)
{
    addArticles({{"A", "a", "F", 1}});
    auto second = CreateDatabase(dir.filePath(QStringLiteral("Date.mdb")));
    createArticle(*second);

    db->BeginTrans();
    db->Execute(QStringLiteral("UPDATE Article SET Prix = 2"));
    EXPECT_EQ(synchronousLevel(*db), kFull) << "transaction";
    db->CommitTrans();

    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    rs->Seek(QStringLiteral("="), {QStringLiteral("A")});
    rs->Edit();
    rs->Fields("Prix").SetValue(3);
    EXPECT_EQ(synchronousLevel(*db), kFull) << "pessimistic edit";
    rs->Update();

    {
        WorkspaceTransaction both;
        db->Execute(QStringLiteral("UPDATE Article SET Prix = 4"));
        second->Execute(QStringLiteral("INSERT INTO Article (Code) VALUES ('B')"));
        EXPECT_EQ(synchronousLevel(*db), kFull) << "deciding file";
        EXPECT_EQ(synchronousLevel(*second), kFull) << "second file";
        both.Commit();
    }

    // Opened last: a transaction of the workspace would take it in.
    auto other = OpenDatabase(path);
    other->BeginTrans();
    other->Execute(QStringLiteral("UPDATE Article SET Prix = 5"));
    EXPECT_EQ(synchronousLevel(*other), kFull) << "other workstation";
    other->CommitTrans();
}

// Run by scripts/count_commit_fsyncs.sh under strace: the commits whose
// fsyncs it counts, each a transaction of its own.
TEST_F(DurableCommitsTest, CommitsCountedByTheFsyncScript)
{
    const int commits = qEnvironmentVariableIntValue("DAO_FSYNC_COMMITS");
    if (commits <= 0)
        GTEST_SKIP() << "run by the fsync script";
    addArticles({{"A", "a", "F", 1}});
    for (int i = 0; i < commits; ++i) {
        db->BeginTrans();
        db->Execute(QStringLiteral("UPDATE Article SET Prix = %1").arg(i));
        db->CommitTrans();
    }
}

// A workstation closing the file folds what it wrote back into it, though
// another keeps it open: a copy of the file alone, as a backup takes it,
// holds every commit. Writes themselves leave the WAL to SQLite.
TEST_F(DurableCommitsTest, ClosingFoldsItsWritesIntoTheFileWhileAnotherKeepsItOpen)
{
    auto other = OpenDatabase(path);
    addArticles({{"A", "a", "F", 1}, {"B", "b", "F", 2}});
    const auto copyAlone = [&](const char* name) {
        const QString copy = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QFile::copy(path, copy));
        return OpenDatabase(copy, false, true);
    };
    // Before: the table is still only in the WAL.
    EXPECT_DAO_ERROR(copyAlone("avant.mdb")->OpenRecordset(QStringLiteral("SELECT Code FROM Article"), dbOpenSnapshot),
                     err::TableNotFound);

    db->Close();
    auto copy = copyAlone("apres.mdb");
    auto rs = copy->OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM Article"), dbOpenSnapshot);
    EXPECT_EQ(rs->Fields(0).Value().toInt(), 2);
    // And the other workstation reads them as before.
    auto seen = other->OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM Article"), dbOpenSnapshot);
    EXPECT_EQ(seen->Fields(0).Value().toInt(), 2);
}
