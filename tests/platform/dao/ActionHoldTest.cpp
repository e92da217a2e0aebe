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
    // The queries of the connection standing midway through their rows.
    int openReads() const
    {
        sqlite3* handle = db->connection()->handle();
        int open = 0;
        for (sqlite3_stmt* st = sqlite3_next_stmt(handle, nullptr); st; st = sqlite3_next_stmt(handle, st))
            open += sqlite3_stmt_busy(st) && qstrnicmp(sqlite3_sql(st), "SELECT", 6) == 0;
        return open;
    }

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

// However long this workstation goes on without reading after a read
// (computing, laying out a print), another workstation's save does not wait
// for the hold past a moment: the layer's wait of seconds would give it up.
TEST_F(ActionHoldTest, AHoldGoesByTimeWhileTheActionComputesAndAnotherWorkstationSaves)
{
    Workstation other(path);
    action([&] {
        auto list = db->OpenRecordset(QStringLiteral("SELECT Code, Libelle FROM Article"), dbOpenDynaset);
        ASSERT_FALSE(list->Eof());
        ASSERT_TRUE(readLock());
        // This thread stays in the other's answer, reading nothing, until it saves.
        EXPECT_EQ(other.send("change A"), "ok");
        // The reads that follow take the file again and see the save.
        EXPECT_EQ(list->Fields(0).Value().toString(), QStringLiteral("A"));
        auto again = db->OpenRecordset(QStringLiteral("SELECT Libelle FROM Article WHERE Code = 'A'"), dbOpenSnapshot);
        EXPECT_EQ(again->Fields(0).Value().toString(), QStringLiteral("autre"));
        EXPECT_TRUE(readLock()) << "the hold is taken again for the reads that follow";
    });
    idle();
    EXPECT_FALSE(readLock());
}

// A form's or a list's snapshot lasts as long as its scope, but holds the
// file for a moment at most: inside an action or outside the event loop.
TEST_F(ActionHoldTest, AFormsSnapshotHeldLongLetsAnotherWorkstationSave)
{
    Workstation other(path);
    const auto libelle = [&] {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Libelle FROM Article WHERE Code = 'A'"), dbOpenSnapshot);
        return rs->Fields(0).Value().toString();
    };
    const auto heldLong = [&](const char* change, const char* expected) {
        const ReadSnapshot shared(db.get());
        EXPECT_EQ(qte(), 1);
        ASSERT_TRUE(readLock());
        EXPECT_EQ(other.send(change), "ok");
        EXPECT_EQ(libelle(), QString::fromLatin1(expected));
    };
    action([&] { heldLong("change A", "autre"); });
    db->Execute(QStringLiteral("UPDATE Article SET Libelle = 'Vis'"));
    heldLong("change A", "autre");
    EXPECT_FALSE(readLock());
}

// Between the calls of one action a list keeps its query open, where it let
// go at each call and ran it again at the next: it goes with the action's
// hold, by time while the program computes, or before a write, and the list
// goes on where it stood, each row once.
TEST_F(ActionHoldTest, AListKeepsItsReadBetweenTheCallsOfAnActionWhileTheHoldLasts)
{
    constexpr int kMore = 300;
    db->BeginTrans();
    for (int i = 0; i < kMore; ++i)
        db->Execute(QStringLiteral("INSERT INTO Article (Code, Qte) VALUES ('B%1', 0)").arg(i, 3, 10, QChar('0')));
    db->CommitTrans();
    Workstation other(path);
    auto list = db->OpenRecordset(QStringLiteral("SELECT Code FROM Article ORDER BY Code"), dbOpenDynaset);
    EXPECT_EQ(openReads(), 0) << "outside an action a list lets go at each call";
    QStringList codes;
    const auto page = [&] {
        QVector<RecordRead> rows(30);
        const qsizetype read = list->ReadForward(rows, 0);
        for (qsizetype i = 0; i < read; ++i)
            codes << rows[i].values.at(0).toString();
    };
    action([&] {
        page();
        EXPECT_EQ(openReads(), 1) << "the list's query is kept between the calls of the action";
        page();
        // This workstation computes: the hold and the query kept go by time.
        EXPECT_EQ(other.send("change A"), "ok");
        page();
        EXPECT_EQ(openReads(), 1);
        // A write of this workstation lets the query go first.
        db->Execute(QStringLiteral("UPDATE Article SET Qte = 2 WHERE Code = 'B010'"));
        EXPECT_EQ(openReads(), 0);
        page();
    });
    idle();
    EXPECT_EQ(openReads(), 0) << "a query kept outlived the action";
    while (!list->Eof())
        page();
    QStringList expected{QStringLiteral("A")};
    for (int i = 0; i < kMore; ++i)
        expected << QStringLiteral("B%1").arg(i, 3, 10, QChar('0'));
    EXPECT_EQ(codes.join(' ').toStdString(), expected.join(' ').toStdString());
}
