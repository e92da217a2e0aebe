#include "Fixture.h"
#include "OtherWorkstation.h"
#include "TestLockClock.h"

#include "platform/dao/LockWaitClock.h"

using namespace dao;

// Workstations of the network and the computer whose disk holds the
// company, played by processes; the waits on the test's clock.
namespace {
class WorkstationJournalTest : public DaoTest {};
} // namespace

// A workstation of the network cannot take a file out of WAL while the
// computer holding it keeps it open in WAL: it waits, then is refused with
// that computer's name, and opens with the rollback journal once the file
// is closed there. That computer, reopening it, follows the mark.
TEST_F(WorkstationJournalTest, ANetworkWorkstationWaitsForTheComputerHoldingTheFileInWal)
{
    UnforcedJournal unforced;
    addArticles({{"A", "", "F", 1}});
    db.reset();
    Workstation server(path);
    ASSERT_EQ(server.send("change A"), "ok");
    ASSERT_EQ(journalOf(path), 2);

    SetNetworkFolderProbe([](const QString&) { return true; });
    TestLockClock clock;
    try {
        OpenDatabase(path);
        ADD_FAILURE() << "opened in WAL over the network";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), err::FileInUse);
        EXPECT_TRUE(e.description().contains(QStringLiteral("le poste 'POSTE2'"))) << e.description().toStdString();
    }
    EXPECT_GE(clock.now, kLockWaitMs);
    EXPECT_EQ(journalOf(path), 2);

    // Closed there while this one waits: opened here.
    bool closed = false;
    clock.onSleep = [&] {
        if (!closed)
            closed = server.send("close") == "ok";
    };
    db = OpenDatabase(path);
    EXPECT_TRUE(closed);
    EXPECT_EQ(journalOf(path), 1);

    // The computer of the disk sees a local folder, and the mark.
    clock.onSleep = nullptr;
    ASSERT_EQ(server.send("open"), "ok");
    ASSERT_EQ(server.send("change A"), "ok");
    db->Execute(QStringLiteral("UPDATE Article SET Prix = 5 WHERE Code = 'A'"));
    EXPECT_EQ(journalOf(path), 1);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Libelle, Prix FROM Article"), dbOpenSnapshot);
    EXPECT_EQ(rs->Fields("Libelle").Value().toString(), QStringLiteral("autre"));
    EXPECT_EQ(rs->Fields("Prix").Value().toDouble(), 5.0);
}

// A write that meets another workstation's transaction waits for it and
// goes through once it ends; one that ends nothing reports the conflict
// only once the wait of seconds is over, and is told once on the way, with
// the workstation's name, for the status line.
TEST_F(WorkstationJournalTest, AWriteWaitsSecondsForAnotherWorkstationsTransaction)
{
    addArticles({{"A", "", "F", 1}, {"B", "", "F", 2}});
    Workstation other(path);
    TestLockClock clock;

    ASSERT_EQ(other.send("begin"), "ok");
    bool committed = false;
    clock.onSleep = [&] {
        if (!committed)
            committed = other.send("commit") == "ok";
    };
    db->Execute(QStringLiteral("UPDATE Article SET Prix = 9 WHERE Code = 'B'"));
    EXPECT_TRUE(committed);

    clock.onSleep = nullptr;
    QStringList told;
    SetLockWaitNotice([&](const QString& holder) { told << holder; });
    ASSERT_EQ(other.send("begin"), "ok");
    const qint64 before = clock.now;
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("UPDATE Article SET Prix = 10 WHERE Code = 'B'")),
                     err::CouldNotUpdateLocked);
    EXPECT_GE(clock.now - before, kLockWaitMs);
    EXPECT_LT(clock.now - before, kLockWaitMs + 1000);
    SetLockWaitNotice({});
    EXPECT_EQ(told, QStringList{QStringLiteral("POSTE2")});
    ASSERT_EQ(other.send("commit"), "ok");

    auto rs = db->OpenRecordset(QStringLiteral("SELECT Prix FROM Article WHERE Code = 'B'"), dbOpenSnapshot);
    EXPECT_EQ(rs->Fields("Prix").Value().toDouble(), 9.0);
}

// Held by another connection of this process, the lock could only go when
// the waiting thread went on: reported at once.
TEST_F(WorkstationJournalTest, ALockHeldInThisProcessIsReportedWithoutWaiting)
{
    addArticles({{"A", "", "F", 1}});
    auto other = OpenDatabase(path);
    other->BeginTrans();
    other->Execute(QStringLiteral("UPDATE Article SET Prix = 2 WHERE Code = 'A'"));
    TestLockClock clock;
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("UPDATE Article SET Prix = 3 WHERE Code = 'A'")),
                     err::CouldNotUpdateLocked);
    EXPECT_DAO_ERROR(db->BeginTrans(), err::CouldNotUpdateLocked);
    EXPECT_EQ(clock.sleeps, 0);
    other->Rollback();
    db->Execute(QStringLiteral("UPDATE Article SET Prix = 3 WHERE Code = 'A'"));
}
