/*
 * Exercises the payment-term transaction on a real database and a real task file, first through
 * the calls DebuteTransactionRgl, EnregistreModifRgl and AnnuleTransactionRgl, then through the
 * guard PaymentTermTransaction. Two task contexts open the task file of one folder, and byte 511
 * of it keeps them from being in such a transaction together. Rows are written and read back
 * through `mine`, while the second context serves to hold the byte or to ask whether it is free.
 * The checks follow the state that has to move together: the rows, the workspace's transaction
 * level, the nesting count of the context and the byte.
 */
#include "TablesFixture.h"

#include "core/errors/GereErreur.h"
#include "core/tables/RglTransaction.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "platform/dao/WriteFault.h"
#include "platform/files/TaskFile.h"

#include <QFile>

#include <sqlite3.h>

namespace {

class RglTransactionTest : public TablesTest {
protected:
    void SetUp() override
    {
        TablesTest::SetUp();
        // The workspace spans every connection of a process: one workstation
        // here, the other one plays only its task file.
        FermeBase(theirs);
        // Both contexts get the same directory, otherwise their locks would not meet.
        // OuvreFichierTaches takes no argument, so each context has to be made the current one
        // before its file is opened.
        for (TaskFileContext* c : {&first, &second}) {
            c->directory = dir.path() + QLatin1Char('/');
            ScopedTaskContext use(*c);
            ASSERT_TRUE(OuvreFichierTaches());
        }
    }
    void TearDown() override
    {
        // The task files are closed before the base fixture closes the database, each under its
        // own context, as when they were opened.
        for (TaskFileContext* c : {&second, &first}) {
            ScopedTaskContext use(*c);
            FermeFichierTaches();
        }
        TablesTest::TearDown();
    }
    // Asks for byte 511 on behalf of `c` and gives it back at once when granted, so the question
    // leaves the lock as it was. It is asked through the context that is not in the transaction:
    // TaskLockHeld then means the other one has the byte.
    int byteAnswerFor(TaskFileContext& c)
    {
        const int answer = c.own.tryLock(511);
        if (answer == files::TaskLockGranted)
            c.own.unlock(511);
        return answer;
    }
    TaskFileContext first;
    TaskFileContext second;
};

TEST_F(RglTransactionTest, NestedTransactionsTakeTheByteOnce)
{
    ScopedTaskContext use(first);
    ASSERT_TRUE(DebuteTransactionRgl());
    ASSERT_TRUE(DebuteTransactionRgl());
    // Two begins count to 2 on the context. The first commit only brings the count down to 1, so
    // the byte stays held; the second brings it to 0 and frees it.
    EXPECT_EQ(first.transactionNesting, 2);
    EXPECT_EQ(byteAnswerFor(second), files::TaskLockHeld);
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    EXPECT_EQ(EnregistreModifRgl(), 0);
    EXPECT_EQ(byteAnswerFor(second), files::TaskLockHeld);
    EXPECT_EQ(EnregistreModifRgl(), 0);
    EXPECT_EQ(first.transactionNesting, 0);
    EXPECT_EQ(byteAnswerFor(second), files::TaskLockGranted);
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Durand"));
}

TEST_F(RglTransactionTest, CommitWithoutTransactionIsDone)
{
    ScopedTaskContext use(first);
    MessageRecorder recorder;
    // With no transaction open, commit and rollback both answer 0 and show no message, so a caller
    // may end one without knowing whether it is still open.
    EXPECT_EQ(EnregistreModifRgl(), 0);
    EXPECT_EQ(AnnuleTransactionRgl(), 0);
    EXPECT_TRUE(recorder.shown.isEmpty());
}

TEST_F(RglTransactionTest, InterruptedWaitForTheByteBeginsNoTransaction)
{
    // The byte is taken by the other context first, so the begin below can only wait until the
    // user gives up.
    ASSERT_EQ(second.own.tryLock(511), files::TaskLockGranted);
    ScopedTaskContext use(first);
    MessageRecorder recorder(2); // "&Interrompre"
    EXPECT_FALSE(DebuteTransactionRgl());
    // A begin that fails must leave neither a workspace transaction nor a count behind, or the
    // next begin would be taken for a nested one.
    EXPECT_EQ(dao::workspace::TransactionLevel(), 0);
    EXPECT_EQ(first.transactionNesting, 0);
    ASSERT_FALSE(recorder.shown.isEmpty());
    EXPECT_TRUE(recorder.shown[0].text().contains(QStringLiteral("par un ou plusieurs autres postes.")));
    second.own.unlock(511);
}

// Another workstation's write holds the database at the transaction's start:
// the start waits and retries like a locked write, and an interrupted wait is
// told, never silent.
TEST_F(RglTransactionTest, TheStartWaitsForAnotherWorkstationsWriteLock)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock straight away, without any row being written. This
    // connection stays outside the workspace, so it plays the other workstation.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ScopedTaskContext use(first);
    {
        // The block ends this recorder before the second one is made, so that the interrupting
        // answer does not apply to the start that is expected to succeed.
        MessageRecorder recorder(2); // "&Interrompre"
        EXPECT_FALSE(DebuteTransactionRgl());
        EXPECT_EQ(dao::workspace::TransactionLevel(), 0);
        EXPECT_EQ(first.transactionNesting, 0);
        EXPECT_FALSE(recorder.shown.isEmpty()) << "an interrupted wait is told";
    }
    // The lock is let go from inside the wait, at the first pause where the fake clock reads 60000
    // or more. `other` is captured by reference and set to null, so the commit and close happen
    // once and the cleanup at the end of the test skips them.
    clock.onPause = [&](qint64 now) {
        if (now >= 60000 && other) {
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other);
            other = nullptr;
        }
    };
    MessageRecorder recorder;
    const qint64 start = clock.now;
    ASSERT_TRUE(DebuteTransactionRgl());
    // The clock must have moved on, which shows that the start went through at least one pause
    // rather than getting the lock at once.
    EXPECT_GE(clock.now - start, 1);
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    EXPECT_EQ(EnregistreModifRgl(), 0);
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Durand"));
    if (other) {
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
}

TEST_F(RglTransactionTest, RollbackUndoesThePaymentTermRows)
{
    ScopedTaskContext use(first);
    ASSERT_TRUE(DebuteTransactionRgl());
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    addClient(mine.get(), QStringLiteral("C2"), QStringLiteral("Martin"));
    EXPECT_EQ(AnnuleTransactionRgl(), 0);
    // nameOf gives an empty string for a code that is not in the table, so this says that the row
    // is gone.
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QString());
    EXPECT_EQ(byteAnswerFor(second), files::TaskLockGranted);
}

TEST_F(RglTransactionTest, AnErrorInsideTheTransactionRollsItBack)
{
    ScopedTaskContext use(first);
    MessageRecorder recorder;
    ASSERT_TRUE(DebuteTransactionRgl());
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    try {
        throw runtime::RuntimeError(3036, QStringLiteral("Base pleine"));
    } catch (...) {
        // The error number is not passed here, so GereErreur is called while the exception is
        // still being handled. By the time it answers, the transaction has been rolled back and
        // the byte freed without any call to AnnuleTransactionRgl.
        EXPECT_EQ(GereErreur(QStringLiteral(" (BC)")), 1);
    }
    EXPECT_EQ(dao::workspace::TransactionLevel(), 0);
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QString());
    EXPECT_EQ(byteAnswerFor(second), files::TaskLockGranted);
    // The caller's own rollback afterwards finds nothing left to undo.
    EXPECT_EQ(AnnuleTransactionRgl(), 0);
}

} // namespace

namespace {

TEST_F(RglTransactionTest, TheGuardUndoesTheRowsWrittenBeforeAFailingOne)
{
    ScopedTaskContext use(first);
    MessageRecorder recorder;
    // The failure moves from the first write to the third. With failing = 3, C1 and C2 are already
    // inserted when C3 throws, and both have to disappear.
    for (int failing = 1; failing <= 3; ++failing) {
        SCOPED_TRACE(failing);
        dao::faults::WriteFault fault(failing, path);
        try {
            // The guard lives inside the try block, so it is destroyed while the exception
            // unwinds, before the catch body runs. The checks after the block therefore see the
            // rollback already done.
            tables::PaymentTermTransaction transaction;
            ASSERT_TRUE(transaction.started());
            for (const char* code : {"C1", "C2", "C3"})
                mine->Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('%1', 'X')").arg(QLatin1String(code)));
            transaction.commit();
            ADD_FAILURE() << "no write failed";
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), dao::err::DiskFull);
        }
        EXPECT_EQ(nameOf(QStringLiteral("C1")), QString());
        EXPECT_EQ(dao::workspace::TransactionLevel(), 0);
        EXPECT_EQ(first.transactionNesting, 0);
        EXPECT_EQ(byteAnswerFor(second), files::TaskLockGranted);
    }
}

TEST_F(RglTransactionTest, TheGuardCommitsAndGivesTheByteBack)
{
    ScopedTaskContext use(first);
    {
        tables::PaymentTermTransaction transaction;
        ASSERT_TRUE(transaction.started());
        addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
        EXPECT_EQ(byteAnswerFor(second), files::TaskLockHeld);
        EXPECT_EQ(transaction.commit(), 0);
        // After a commit nothing is pending, so the guard's destructor has nothing to undo and the
        // row is still there after the block.
        EXPECT_FALSE(transaction.pending());
    }
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Durand"));
    EXPECT_EQ(byteAnswerFor(second), files::TaskLockGranted);
}

TEST_F(RglTransactionTest, TheGuardAfterTheErrorHandlerRolledBackOnlyGivesTheByteBack)
{
    ScopedTaskContext use(first);
    MessageRecorder recorder;
    {
        tables::PaymentTermTransaction transaction;
        ASSERT_TRUE(transaction.started());
        addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
        // The error handler ends the transaction while the guard is still alive. The count and the
        // byte are checked after the block, once the destructor has run on a transaction that is
        // already gone.
        GereErreur(QStringLiteral(" (BC)"), 3036, QStringLiteral("Base pleine"));
    }
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QString());
    EXPECT_EQ(first.transactionNesting, 0);
    EXPECT_EQ(byteAnswerFor(second), files::TaskLockGranted);
}

TEST_F(RglTransactionTest, AGuardThatCouldNotHaveTheByteBeginsNothing)
{
    ASSERT_EQ(second.own.tryLock(511), files::TaskLockGranted);
    ScopedTaskContext use(first);
    MessageRecorder recorder(2); // "&Interrompre"
    {
        tables::PaymentTermTransaction transaction;
        // A guard that did not start has nothing pending either, so its destructor must not roll
        // back or release anything. Callers have to ask started() before writing.
        EXPECT_FALSE(transaction.started());
        EXPECT_FALSE(transaction.pending());
    }
    EXPECT_EQ(dao::workspace::TransactionLevel(), 0);
    second.own.unlock(511);
}

} // namespace
