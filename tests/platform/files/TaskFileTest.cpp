/*
 * Opens one file twice and treats the two handles as two workstations, checking how byte locks,
 * size and content show from one to the other. Valid handles are positive and byte positions count
 * from 1. Failures come back as return values, so callers have to look at each result.
 */
#include "platform/files/TaskFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace files;

namespace {

class TaskFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath("TacheRes.Dat");
        first = Tache_Open(path);
        second = Tache_Open(path); // another workstation
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        ASSERT_NE(first, second);
    }
    void TearDown() override
    {
        Tache_Close(first);
        Tache_Close(second);
    }
    QTemporaryDir dir;
    QString path;
    int first = 0;
    int second = 0;
};

TEST_F(TaskFileTest, TwoHandlesSeeEachOthersByteLocks)
{
    EXPECT_EQ(Tache_Lock(first, 1, 1), TaskLockGranted);
    EXPECT_EQ(Tache_Lock(second, 1, 1), TaskLockHeld);
    EXPECT_EQ(Tache_Lock(second, 2, 2), TaskLockGranted); // letter "A" byte is free
    // Bytes 2 to 3 meet the other handle's byte 2; one shared byte is enough for a refusal.
    EXPECT_EQ(Tache_Lock(first, 2, 3), TaskLockHeld);       // overlaps the other's byte
    EXPECT_EQ(Tache_Unlock(first, 1, 1), TaskLockGranted);
    EXPECT_EQ(Tache_Lock(second, 1, 1), TaskLockGranted);
}

TEST_F(TaskFileTest, ClosingReleasesTheHandlesLocks)
{
    ASSERT_EQ(Tache_Lock(first, 2, 2), TaskLockGranted);
    ASSERT_EQ(Tache_Close(first), TaskLockGranted);
    EXPECT_EQ(Tache_Lock(second, 2, 2), TaskLockGranted);
    // The reopened handle goes back into first so that the tear-down closes it.
    first = Tache_Open(path);
    EXPECT_EQ(Tache_Lock(first, 2, 2), TaskLockHeld);
}

TEST_F(TaskFileTest, GetAndPutAreOneBasedAndSharedBetweenHandles)
{
    EXPECT_EQ(Tache_LOF(first), 0);
    ASSERT_EQ(Tache_Put(first, 1, QByteArray(9511, '\0')), 0);
    // These 15 bytes fill positions 512 to 526, inside the 9511 already written, so the size does
    // not change.
    ASSERT_EQ(Tache_Put(first, 512, QByteArray("Soc01   TRAVAIL")), 0);
    EXPECT_EQ(Tache_LOF(second), 9511);

    QByteArray buffer(5, 'x');
    ASSERT_EQ(Tache_Get(second, 512, buffer), 0);
    EXPECT_EQ(buffer, "Soc01");

    QByteArray tail(4, 'x');
    // The buffer's size sets how much is read: 9510 and 9511 are stored bytes, the next two lie
    // beyond the end.
    ASSERT_EQ(Tache_Get(second, 9510, tail), 0); // past the end reads zeros
    EXPECT_EQ(tail, QByteArray(4, '\0'));
}

TEST_F(TaskFileTest, ErrorsAreNeitherGrantedNorHeld)
{
    QByteArray buffer(1, '\0');
    EXPECT_EQ(Tache_Lock(999, 1, 1), TaskLockBadHandle);
    EXPECT_EQ(Tache_Get(999, 1, buffer), TaskLockBadHandle);
    EXPECT_EQ(Tache_Put(999, 1, buffer), TaskLockBadHandle);
    EXPECT_EQ(Tache_LOF(999), -1);
    // Position 0 lies before the first byte, and the range 5 to 4 below runs backwards.
    EXPECT_EQ(Tache_Lock(first, 0, 1), TaskLockFailed);
    EXPECT_EQ(Tache_Lock(first, 5, 4), TaskLockFailed);
    EXPECT_EQ(Tache_Open(dir.filePath("missing/TacheRes.Dat")), 0);
}

} // namespace
