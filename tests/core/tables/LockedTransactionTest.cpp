/*
 * Starts a LockedTransaction on one connection while the other holds an uncommitted write. Either
 * the other side commits during the wait and the transaction starts, or the user gives up and none
 * is begun.
 */
#include "TablesFixture.h"

#include "core/tables/LockedTransaction.h"

namespace {

using LockedTransactionTest = TablesTest;

TEST_F(LockedTransactionTest, ALockedTransactionWaitsForTheOtherWorkstationsWrite)
{
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    theirs->BeginTrans();
    theirs->Execute(QStringLiteral("UPDATE Client SET Nom = 'Autre poste'"));
    // Called during the wait. The level check prevents a second commit at later pauses.
    clock.onPause = [&](qint64 now) {
        if (now >= 60000 && theirs->TransactionLevel() > 0)
            theirs->CommitTrans();
    };
    MessageRecorder recorder;
    {
        tables::LockedTransaction transaction(*mine);
        ASSERT_TRUE(transaction.started());
        EXPECT_GE(clock.now, 60000);
        mine->Execute(QStringLiteral("UPDATE Client SET Nom = 'Dupont'"));
        EXPECT_EQ(transaction.commit(), 0);
    }
    EXPECT_TRUE(recorder.shown.isEmpty());
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Dupont"));
}

TEST_F(LockedTransactionTest, AnInterruptedWaitBeginsNoTransaction)
{
    theirs->BeginTrans();
    theirs->Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('C9', 'Autre')"));
    MessageRecorder recorder(2); // "&Interrompre"
    {
        tables::LockedTransaction transaction(*mine);
        EXPECT_FALSE(transaction.started());
        // Committing a transaction that never started reports failure with 1 instead of throwing.
        EXPECT_EQ(transaction.commit(), 1);
    }
    EXPECT_EQ(mine->TransactionLevel(), 0);
    // The question comes first, then the notice that the work stops.
    EXPECT_EQ(recorder.shown.size(), 2);
    theirs->Rollback();
}

} // namespace
