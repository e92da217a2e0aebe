#include "Fixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/WriteFault.h"

#include <stdexcept>

using namespace dao;

namespace {

int articleCount(Database& db)
{
    return db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM Article"), dbOpenSnapshot)->Fields(0).Value().toInt();
}

// Writes three rows, one by one, inside a guard of each kind.
struct GuardCase {
    const char* name;
    std::function<void(Database&, const std::function<void()>&)> run;
};

const GuardCase kGuards[] = {
    {"database",
     [](Database& db, const std::function<void()>& write) {
         Transaction tx(db);
         write();
         tx.Commit();
     }},
    {"workspace",
     [](Database&, const std::function<void()>& write) {
         WorkspaceTransaction tx;
         write();
         tx.Commit();
     }},
};

using TransactionGuardDaoTest = DaoTest;

TEST_F(TransactionGuardDaoTest, AWriteFailingMidwayLeavesTheTableAsBeforeUnderEveryGuard)
{
    addArticles({{"A", "", "F", 1}});
    for (const GuardCase& guard : kGuards) {
        for (int failing = 1; failing <= 3; ++failing) {
            SCOPED_TRACE(std::string(guard.name) + ", write " + std::to_string(failing));
            faults::WriteFault fault(failing, path);
            EXPECT_DAO_ERROR(guard.run(*db, [&] {
                for (const char* code : {"B", "C", "D"})
                    db->Execute(QStringLiteral("INSERT INTO Article (Code) VALUES ('%1')").arg(QLatin1String(code)));
            }),
                             err::DiskFull);
            EXPECT_EQ(fault.writesSeen(), failing);
            EXPECT_EQ(articleCount(*db), 1);
            EXPECT_EQ(db->TransactionLevel(), 0);
            EXPECT_EQ(workspace::TransactionLevel(), 0);
        }
    }
}

TEST_F(TransactionGuardDaoTest, AFaultCountsOnlyTheWritesOfItsDatabase)
{
    const QString otherPath = dir.filePath(QStringLiteral("Autre.mdb"));
    auto other = CreateDatabase(otherPath);
    createArticle(*other);
    faults::WriteFault fault(1, path);
    other->Execute(QStringLiteral("INSERT INTO Article (Code) VALUES ('X')"));
    auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    rs->AddNew();
    rs->Fields("Code").SetValue(QStringLiteral("Y"));
    EXPECT_DAO_ERROR(rs->Update(), err::DiskFull);
    rs->CancelUpdate();
    EXPECT_EQ(articleCount(*other), 1);
    EXPECT_EQ(articleCount(*db), 0);
}

TEST_F(TransactionGuardDaoTest, AGuardLeavesAloneATransactionAlreadyRolledBack)
{
    // An error handler may roll the workspace back before the guard goes:
    // an outer level that is not the guard's stays.
    db->BeginTrans();
    addArticles({{"A", "", "F", 1}});
    {
        Transaction tx(*db);
        addArticles({{"B", "", "F", 1}});
        db->Rollback();
    }
    EXPECT_EQ(db->TransactionLevel(), 1);
    db->CommitTrans();
    {
        WorkspaceTransaction tx;
        addArticles({{"C", "", "F", 1}});
        workspace::Rollback();
    }
    ASSERT_EQ(articleCount(*db), 1);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Code FROM Article"), dbOpenSnapshot);
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("A"));
}

TEST_F(TransactionGuardDaoTest, ATransactionOfAClosedDatabaseHasNothingToUndo)
{
    {
        Transaction tx(*db);
        addArticles({{"A", "", "F", 1}});
        db->Close();
    }
    db = OpenDatabase(path);
    EXPECT_EQ(articleCount(*db), 0);
}

// A guard whose rollback fails.
class FailingGuard : public TransactionGuard {
public:
    FailingGuard()
    {
        arm([] { throw std::runtime_error("rollback failed"); });
    }
};

TEST(TransactionGuardTest, AFailedRollbackIsThrownOnlyWhenNoOtherErrorIsOnItsWay)
{
    // Alone, the failed rollback is the error to report.
    bool reported = false;
    try {
        FailingGuard guard;
    } catch (const std::runtime_error& e) {
        reported = std::string(e.what()) == "rollback failed";
    }
    EXPECT_TRUE(reported);
    // While the write's own error unwinds, that one reaches the caller.
    try {
        FailingGuard guard;
        throw std::logic_error("write failed");
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "write failed");
    } catch (const std::runtime_error&) {
        ADD_FAILURE() << "the rollback's error replaced the write's";
    }
}

} // namespace

// Work outside the file follows the level it was done in: undone, last
// first, when that level or one around it is rolled back, or the database
// closed with it pending; kept once the outermost level commits.
TEST_F(TransactionGuardDaoTest, WorkOutsideTheFileIsUndoneWithItsLevel)
{
    QStringList undone;
    const auto note = [&](const char* what) { db->whenRolledBack([&undone, what] { undone << QLatin1String(what); }); };

    note("outside any transaction");
    db->BeginTrans();
    note("outer");
    db->BeginTrans();
    note("inner committed");
    db->CommitTrans();
    db->BeginTrans();
    note("inner rolled back");
    db->Rollback();
    EXPECT_EQ(undone, QStringList{QStringLiteral("inner rolled back")});
    db->Rollback();
    EXPECT_EQ(undone, (QStringList{QStringLiteral("inner rolled back"), QStringLiteral("inner committed"),
                                   QStringLiteral("outer")}));

    undone.clear();
    db->BeginTrans();
    note("committed");
    db->CommitTrans();
    db->BeginTrans();
    db->Rollback();
    EXPECT_TRUE(undone.isEmpty());

    db->BeginTrans();
    note("pending at the close");
    db->Close();
    EXPECT_EQ(undone, QStringList{QStringLiteral("pending at the close")});
}

// Inside a pessimistic edit, the transaction levels hand their outside work
// to the edit: undone when the edit is cancelled, kept when it is saved.
TEST_F(TransactionGuardDaoTest, WorkOutsideTheFileInsideAnEditFollowsTheEdit)
{
    addArticles({{"A1", "Un", nullptr, 1}});
    QStringList undone;
    auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    rs->SetLockEdits(true);
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "cancelled");
        undone.clear();
        rs->MoveFirst();
        rs->Edit();
        rs->Fields("Libelle").SetValue(QStringLiteral("Deux"));
        db->BeginTrans();
        db->whenRolledBack([&undone] { undone << QStringLiteral("inside"); });
        db->CommitTrans();
        EXPECT_TRUE(undone.isEmpty());
        if (saved)
            rs->Update();
        else
            rs->CancelUpdate();
        EXPECT_EQ(undone.isEmpty(), saved);
    }
    // Saved work is not undone by a later rollback.
    db->BeginTrans();
    db->Rollback();
    EXPECT_TRUE(undone.isEmpty());

    // An edit still pending at the close is undone with its work.
    rs->MoveFirst();
    rs->Edit();
    db->BeginTrans();
    db->whenRolledBack([&undone] { undone << QStringLiteral("at the close"); });
    db->CommitTrans();
    db->Close();
    EXPECT_EQ(undone, QStringList{QStringLiteral("at the close")});
}
