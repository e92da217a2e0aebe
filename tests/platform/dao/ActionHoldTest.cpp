#include "Fixture.h"
#include "JournalScope.h"
#include "OtherWorkstation.h"
#include "TestLockClock.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/ReadSnapshot.h"
#include "platform/dao/Recordset.h"

#include <QEventLoop>
#include <QTimer>

#include <sqlite3.h>

#include <functional>

using namespace dao;

// On a rollback journal each read outside a transaction takes the file's
// lock again, a round trip each over the network: the reads of one user
// action share one hold, which goes once the program waits again, and
// never keeps a write of this workstation or another from its commit.
namespace {

class ActionHoldTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        addArticles({{"A", "Vis", "F", 1}});
        db->Execute(QStringLiteral("UPDATE Article SET Qte = 1"));
    }

    int qte() const
    {
        auto rs = db->OpenTable(QStringLiteral("Article"), QStringLiteral("PrimaryKey"), QStringLiteral("="),
                                {QStringLiteral("A")});
        return rs->Fields("Qte").Value().toInt();
    }
    int readLock() const { return sqlite3_txn_state(db->connection()->handle(), "main") == SQLITE_TXN_READ; }

    // Handled inside the event loop, as the program handles a key.
    static void action(const std::function<void()>& handle)
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            handle();
            loop.quit();
        });
        loop.exec();
    }
    // The program waits for the user's next key.
    static void idle()
    {
        QTimer::singleShot(5, [] {});
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // Declared before the fixture's database opens: that one is in the journal of the network.
    JournalScope rollback_{true};
};

} // namespace

TEST_F(ActionHoldTest, TheReadsOfAnActionShareOneHoldThatGoesOnceTheProgramWaits)
{
    action([&] {
        EXPECT_EQ(qte(), 1);
        EXPECT_TRUE(readLock()) << "the action's reads share one hold";
        EXPECT_EQ(qte(), 1);
    });
    idle();
    EXPECT_FALSE(readLock()) << "a hold outlived the action";

    // Code that drives the layer without the event loop never holds.
    EXPECT_EQ(qte(), 1);
    EXPECT_FALSE(readLock());
}

TEST_F(ActionHoldTest, AWriteOfThisWorkstationGoesThroughTheHold)
{
    TestLockClock clock;
    action([&] {
        EXPECT_EQ(qte(), 1);
        ASSERT_TRUE(readLock());
        // Another connection of this same thread: its commit lets the hold go.
        OpenDatabase(path)->Execute(QStringLiteral("UPDATE Article SET Qte = 5"));
        EXPECT_EQ(qte(), 5);
        // This connection's own write lets it go as well.
        db->Execute(QStringLiteral("UPDATE Article SET Qte = 6"));
        EXPECT_EQ(qte(), 6);
    });
    idle();
    EXPECT_FALSE(readLock());
}

TEST_F(ActionHoldTest, AnotherWorkstationCommitsOnceTheActionIsHandled)
{
    Workstation other(path);
    action([&] { EXPECT_EQ(qte(), 1); });
    idle();
    ASSERT_EQ(other.send("change A"), "ok");
    action([&] {
        auto rs = db->OpenTable(QStringLiteral("Article"), QStringLiteral("PrimaryKey"), QStringLiteral("="),
                                {QStringLiteral("A")});
        EXPECT_EQ(rs->Fields("Libelle").Value().toString(), QStringLiteral("autre"));
    });
}

TEST_F(ActionHoldTest, AFormsSnapshotStaysForTheRestOfItsActionOnly)
{
    action([&] {
        {
            const ReadSnapshot once(db.get());
            EXPECT_EQ(qte(), 1);
        }
        EXPECT_TRUE(readLock()) << "the reads after the form's snapshot take the file again";
        EXPECT_EQ(qte(), 1);
    });
    idle();
    EXPECT_FALSE(readLock());
    // Outside the event loop the snapshot goes with its scope, as it always did.
    {
        const ReadSnapshot once(db.get());
        EXPECT_EQ(qte(), 1);
    }
    EXPECT_FALSE(readLock());
}
