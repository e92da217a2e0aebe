#include "Fixture.h"
#include "OtherWorkstation.h"
#include "TestLockClock.h"

#include "platform/dao/LockFile.h"
#include "platform/dao/LockWaitClock.h"
#include "platform/dao/LockWaitOn.h"
#include "platform/dao/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sqlite3.h>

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

// Past the wait of seconds, a write held off by another workstation's
// transaction asks the layer above whether to wait on, naming that
// workstation: waiting on, it goes through once the transaction ends;
// giving up, it reports the conflict and nothing of it is in the file.
TEST_F(WorkstationJournalTest, AWriteKeptWaitingAsksWhetherToWaitOn)
{
    addArticles({{"A", "", "F", 1}});
    Workstation other(path);
    TestLockClock clock;
    struct NoWaitOn {
        ~NoWaitOn() { SetLockWaitOn({}); }
    } noWaitOnAfter;
    const QString raise = QStringLiteral("UPDATE Article SET Prix = Prix + 1 WHERE Code = 'A'");
    auto edit = [](Database& d, bool pessimistic) {
        auto rs = d.OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        rs->SetIndex(QStringLiteral("PrimaryKey"));
        rs->SetLockEdits(pessimistic);
        rs->Seek(QStringLiteral("="), {QStringLiteral("A")});
        rs->Edit();
        rs->Fields("Prix").SetValue(rs->Fields("Prix").Value().toDouble() + 1);
        rs->Update();
    };
    struct Case {
        const char* name;
        std::function<void(Database&)> write;
    };
    const Case cases[] = {
        {"statement", [&](Database& d) { d.Execute(raise); }},
        {"transaction",
         [&](Database& d) {
             Transaction t(d);
             d.Execute(raise);
             t.Commit();
         }},
        {"optimistic record set", [&](Database& d) { edit(d, false); }},
        {"pessimistic record set", [&](Database& d) { edit(d, true); }},
    };
    double prix = 1;
    for (const Case& c : cases) {
        for (const bool waitOn : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (waitOn ? " waiting on" : " giving up"));
            ASSERT_EQ(other.send("begin"), "ok");
            int asked = 0;
            bool committed = false;
            SetLockWaitOn([&] {
                return LockWaits([&](const QString& text) {
                    ++asked;
                    EXPECT_TRUE(text.contains(QStringLiteral("'POSTE2'"))) << text.toStdString();
                    if (waitOn && asked == 2)
                        committed = other.send("commit") == "ok";
                    return waitOn;
                });
            });
            const qint64 before = clock.now;
            if (waitOn) {
                c.write(*db);
                prix += 1;
                EXPECT_EQ(asked, 2);
                EXPECT_TRUE(committed);
                EXPECT_GE(clock.now - before, 2 * kLockWaitMs);
            } else {
                EXPECT_DAO_ERROR(c.write(*db), err::CouldNotUpdateLocked);
                EXPECT_EQ(asked, 1);
                ASSERT_EQ(other.send("commit"), "ok");
            }
            SetLockWaitOn({});
            // Nothing left held here: the other workstation writes, and reads what was written.
            EXPECT_EQ(other.send("change A"), "ok");
            EXPECT_EQ(other.send("prix A"), QString::number(prix).toStdString());
        }
    }
}

// A read-only open over the network follows the journal a write open would
// take: a file the computer of the disk holds in WAL is refused with its
// name, and read with the rollback journal once closed there; the mark is
// left for that computer.
TEST_F(WorkstationJournalTest, AReadOnlyOpenOverTheNetworkNeverReadsInWal)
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
        OpenDatabase(path, false, true);
        ADD_FAILURE() << "read in WAL over the network";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), err::FileInUse);
        EXPECT_TRUE(e.description().contains(QStringLiteral("le poste 'POSTE2'"))) << e.description().toStdString();
    }
    EXPECT_EQ(journalOf(path), 2);
    EXPECT_TRUE(HasNetworkMark(dir.path()));

    ASSERT_EQ(server.send("close"), "ok");
    auto reader = OpenDatabase(path, false, true);
    EXPECT_EQ(journalOf(path), 1);
    auto rs = reader->OpenRecordset(QStringLiteral("SELECT Libelle FROM Article"), dbOpenSnapshot);
    EXPECT_EQ(rs->Fields("Libelle").Value().toString(), QStringLiteral("autre"));
}

// A file left in WAL on a folder that carries the mark, or reached over the
// network, is taken out of WAL by a read-only open where it may be written;
// where it may not, the open is refused rather than read in WAL. A file
// already on the rollback journal is read either way.
TEST_F(WorkstationJournalTest, AReadOnlyOpenTakesAFileLeftInWalOutOfItOrRefusesIt)
{
    UnforcedJournal unforced;
    addArticles({{"A", "", "F", 1}});
    db.reset();
    struct Case {
        const char* name;
        bool network;
        bool writable;
        int journalBefore;
        int error;        // 0: read
        int journalAfter;
    };
    const Case cases[] = {
        {"marked local folder", false, true, 2, 0, 1},
        {"network folder", true, true, 2, 0, 1},
        {"network folder, file read-only", true, false, 2, err::CannotOpenFile, 2},
        {"network folder, read-only file on the rollback journal", true, false, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString mark = dir.filePath(QString::fromLatin1(kNetworkMarkName));
        QFile::remove(mark);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // Left in WAL by the computer of the disk, or on the rollback journal by a network workstation.
        SetNetworkFolderProbe([&](const QString&) { return c.journalBefore == 1; });
        OpenDatabase(path).reset();
        QFile::remove(mark);
        ASSERT_EQ(journalOf(path), c.journalBefore);
        if (!c.network) {
            QFile marked(mark);
            ASSERT_TRUE(marked.open(QIODevice::WriteOnly));
        }
        SetNetworkFolderProbe([&](const QString&) { return c.network; });
        if (!c.writable) {
            QFile::setPermissions(path, QFile::ReadOwner);
            // The superuser writes whatever the permissions say.
            if (QFileInfo(path).isWritable())
                continue;
        }
        if (c.error) {
            EXPECT_DAO_ERROR(OpenDatabase(path, false, true), c.error);
        } else {
            auto reader = OpenDatabase(path, false, true);
            auto rs = reader->OpenRecordset(QStringLiteral("SELECT Code FROM Article"), dbOpenSnapshot);
            EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("A"));
        }
        EXPECT_EQ(journalOf(path), c.journalAfter);
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// A local opening that meets another workstation choosing the journal
// waits for it, then looks for the mark again: a network workstation
// leaves it before it chooses, and the file never goes into WAL under it.
TEST_F(WorkstationJournalTest, ALocalOpeningWaitsForANetworkOneChoosingTheJournal)
{
    UnforcedJournal unforced;
    db.reset();
    SetNetworkFolderProbe([](const QString&) { return false; });
    detail::LockFile choosing;
    choosing.acquire(path, false, false);
    ASSERT_TRUE(choosing.lockJournalChoice());
    TestLockClock clock;
    clock.onSleep = [&] {
        QFile mark(dir.filePath(QString::fromLatin1(kNetworkMarkName)));
        if (mark.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            mark.close();
        choosing.unlockJournalChoice();
    };
    db = OpenDatabase(path);
    EXPECT_GT(clock.sleeps, 0);
    db->Execute(QStringLiteral("UPDATE Article SET Prix = 2"));
    EXPECT_EQ(journalOf(path), 1);
}

// Opening the file a second time here must not cost the first connection
// its hold on the WAL: another workstation closing would take itself for
// the last user, fold the WAL back and delete it, and what this one
// commits afterwards would be lost to everyone else.
TEST_F(WorkstationJournalTest, ASecondOpeningHereKeepsTheFirstsCommitsVisibleAfterAnotherWorkstationCloses)
{
    addArticles({{"A", "", "F", 1}});
    Workstation other(path);
    ASSERT_EQ(other.send("change A"), "ok");
    auto second = OpenDatabase(path);
    ASSERT_EQ(other.send("close"), "ok");
    db->Execute(QStringLiteral("UPDATE Article SET Prix = 7 WHERE Code = 'A'"));
    ASSERT_EQ(other.send("open"), "ok");
    EXPECT_EQ(other.send("prix A"), "7");
}

// The computer of the disk, holding the file in WAL when a network
// workstation left its mark, opens it again beside its first opening
// rather than being refused in its own name; once it has closed it, it
// opens it with the rollback journal.
TEST_F(WorkstationJournalTest, TheComputerOfTheDiskOpensAgainAFileItHoldsInWalOnceMarked)
{
    UnforcedJournal unforced;
    db.reset();
    SetNetworkFolderProbe([](const QString&) { return false; });
    db = OpenDatabase(path);
    ASSERT_EQ(journalOf(path), 2);
    QFile mark(dir.filePath(QString::fromLatin1(kNetworkMarkName)));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();

    auto second = OpenDatabase(path);
    second->Execute(QStringLiteral("UPDATE Article SET Prix = 3"));
    EXPECT_EQ(journalOf(path), 2);
    second.reset();
    db.reset();
    db = OpenDatabase(path);
    db->Execute(QStringLiteral("UPDATE Article SET Prix = 4"));
    EXPECT_EQ(journalOf(path), 1);
}

// Two network workstations meeting on a file left in WAL: the one that
// waits must hold nothing meanwhile, or each keeps the file in WAL for the
// other and both are refused once the wait runs out.
TEST_F(WorkstationJournalTest, AnOpeningWaitingToTakeAFileOutOfWalLetsAnotherOneDoIt)
{
    UnforcedJournal unforced;
    addArticles({{"A", "", "F", 1}});
    db.reset();
    Workstation other(path);
    ASSERT_EQ(other.send("change A"), "ok");
    ASSERT_EQ(journalOf(path), 2);

    SetNetworkFolderProbe([](const QString&) { return true; });
    TestLockClock clock;
    std::string othersOpening;
    clock.onSleep = [&] {
        if (!othersOpening.empty())
            return;
        // The computer of the disk closes; another network workstation
        // opens while this one waits.
        othersOpening = other.send("close");
        if (othersOpening == "ok")
            othersOpening = other.send("open network");
    };
    db = OpenDatabase(path);
    EXPECT_EQ(othersOpening, "ok");
    EXPECT_EQ(journalOf(path), 1);
    db->Execute(QStringLiteral("UPDATE Article SET Prix = 3 WHERE Code = 'A'"));
    EXPECT_EQ(other.send("prix A"), "3");
}

namespace {

QString markOf(const QTemporaryDir& dir)
{
    return dir.filePath(QString::fromLatin1(kNetworkMarkName));
}

// The workstation closes the file and opens it again as one of the network.
bool reopensOverTheNetwork(Workstation& w)
{
    return w.send("close") == "ok" && w.send("open network") == "ok";
}

// Dates the mark `days` ago, as if no network opening had come since.
void ageMark(const QTemporaryDir& dir, int days)
{
    QFile mark(markOf(dir));
    ASSERT_TRUE(mark.open(QIODevice::ReadWrite));
    ASSERT_TRUE(mark.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime));
}

} // namespace

// The mark deleted by hand while a workstation of the network is in: the
// computer of the disk, opening the file, keeps the rollback journal and
// puts the mark back; the network workstation goes on writing, and each
// reads what the other wrote.
TEST_F(WorkstationJournalTest, TheMarkDeletedWhileANetworkWorkstationIsInNeverBringsWalBack)
{
    UnforcedJournal unforced;
    addArticles({{"A", "", "F", 1}});
    db.reset();
    Workstation network(path);
    ASSERT_TRUE(reopensOverTheNetwork(network));
    ASSERT_EQ(journalOf(path), 1);
    ASSERT_TRUE(QFile::remove(markOf(dir)));

    SetNetworkFolderProbe([](const QString&) { return false; });
    db = OpenDatabase(path);
    db->Execute(QStringLiteral("UPDATE Article SET Prix = 4 WHERE Code = 'A'"));
    EXPECT_EQ(journalOf(path), 1);
    EXPECT_TRUE(HasNetworkMark(dir.path()));
    EXPECT_EQ(network.send("prix A"), "4");
    ASSERT_EQ(network.send("change A"), "ok");
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Libelle FROM Article WHERE Code = 'A'"), dbOpenSnapshot);
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("autre"));
    rs.reset();
    EXPECT_EQ(journalOf(path), 1);
}

// The mark ends when no network opening has dated it for its time and the
// computer of the disk opens the file alone; never while a workstation of
// the network is in, nor while another workstation has the file open. A
// network opening dates it again.
TEST_F(WorkstationJournalTest, TheMarkOutlivesItsTimeOnlyWithTheNetworkGone)
{
    UnforcedJournal unforced;
    addArticles({{"A", "", "F", 1}});
    db.reset();
    {
        Workstation network(path);
        ASSERT_TRUE(reopensOverTheNetwork(network));
        ageMark(dir, kNetworkMarkLifetimeDays + 1);

        SetNetworkFolderProbe([](const QString&) { return false; });
        db = OpenDatabase(path);
        db->Execute(QStringLiteral("UPDATE Article SET Prix = 2"));
        db.reset();
        EXPECT_TRUE(HasNetworkMark(dir.path())) << "ended under a network workstation";
        EXPECT_EQ(journalOf(path), 1);

        // Seen again over the network: dated today.
        ASSERT_TRUE(reopensOverTheNetwork(network));
        EXPECT_GT(QFileInfo(markOf(dir)).lastModified(), QDateTime::currentDateTime().addDays(-1));
        // Another local workstation in, the network gone.
        ASSERT_EQ(network.send("close"), "ok");
        ASSERT_EQ(network.send("open local"), "ok");
        ageMark(dir, kNetworkMarkLifetimeDays + 1);
        db = OpenDatabase(path);
        db.reset();
        EXPECT_TRUE(HasNetworkMark(dir.path())) << "ended under another workstation";
    }
    // Alone, within its time: kept.
    ageMark(dir, kNetworkMarkLifetimeDays - 1);
    db = OpenDatabase(path);
    db.reset();
    EXPECT_TRUE(HasNetworkMark(dir.path()));
    EXPECT_EQ(journalOf(path), 1);
    // Alone, past its time: the folder is local again.
    ageMark(dir, kNetworkMarkLifetimeDays + 1);
    db = OpenDatabase(path);
    db->Execute(QStringLiteral("UPDATE Article SET Prix = 3"));
    EXPECT_FALSE(HasNetworkMark(dir.path()));
    EXPECT_EQ(journalOf(path), 2);
}

// A file put in WAL under a workstation of the network (by a computer of
// the disk that did not see it, an older program, a file system that keeps
// no lock across computers) is refused there with a French message naming
// what happened, and nothing of the action is saved; it is never followed
// into WAL, where that workstation's pages go stale. Once the file is
// closed there, the workstation opens it again on the rollback journal.
TEST_F(WorkstationJournalTest, AFilePutInWalUnderANetworkWorkstationIsRefusedThereNotFollowed)
{
    UnforcedJournal unforced;
    addArticles({{"A", "", "F", 1}});
    db.reset();
    Workstation network(path);
    ASSERT_TRUE(reopensOverTheNetwork(network));
    ASSERT_EQ(network.send("prix A"), "1");

    sqlite3* disk = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &disk, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(disk, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(journalOf(path), 2);
    EXPECT_EQ(network.send("prix A"), "err 3045");
    EXPECT_EQ(network.send("change A"), "err 3045");
    sqlite3_close_v2(disk);

    ASSERT_TRUE(reopensOverTheNetwork(network));
    EXPECT_EQ(journalOf(path), 1);
    ASSERT_EQ(network.send("change A"), "ok");
    EXPECT_EQ(network.send("prix A"), "1");
}
