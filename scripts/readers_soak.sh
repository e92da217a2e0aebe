#!/bin/bash
# Long runs, by hand, of what readers and backups hold of a shared company
# file, each in WAL then in the rollback journal (CI runs short versions of
# the same tests):
#  - a list held open SECONDS having read 30 of 5,000 rows while another
#    workstation saves every 20 ms: saves made and failed;
#  - 20 zip backups (then 10 copies) while another workstation commits
#    every 20 ms: every backup whole, the other's transactions failed;
#  - snapshots of a company of MEGABYTES while another workstation saves
#    every 20 ms: the longest a save waited and a snapshot took;
#  - one read then HOLD seconds of computing, a list's shared read over
#    half as long, 20,000 rows printed, while another workstation saves
#    every 20 ms: the longest a save waited and the saves failed.
#   scripts/readers_soak.sh [build folder] [seconds] [megabytes] [hold]
set -uo pipefail
BUILD=${1:-build}
SECONDS_HELD=${2:-60}
MEGABYTES=${3:-100}
HOLD=${4:-6}
status=0
for journal in 0 1; do
    if [ "$journal" = 1 ]; then
        echo "== rollback journal"
        export VELMAROT_ROLLBACK_JOURNAL=1
    else
        echo "== WAL"
        unset VELMAROT_ROLLBACK_JOURNAL
    fi
    filter='Journals/ReadersLetGoTest.*/Wal'
    [ "$journal" = 1 ] && filter='Journals/ReadersLetGoTest.*/RollbackJournal'
    READERS_HELD_SECONDS=$SECONDS_HELD "$BUILD/tests/platform/dao/platform_dao_tests" --gtest_filter="$filter" \
        | grep -E 'saves|OK \]|FAILED' || status=1
    "$BUILD/tests/utilities/backup/utilities_backup_tests" \
        --gtest_filter='BackupUnderWriterTest.BackupsTakenWhileAnotherWorkstationCommits*' \
        | grep -E 'other workstation|OK \]|FAILED' || status=1
    filter='Journals/SnapshotUnderWriterTest.*/Wal'
    [ "$journal" = 1 ] && filter='Journals/SnapshotUnderWriterTest.*/RollbackJournal'
    SNAPSHOT_MEGABYTES=$MEGABYTES SNAPSHOT_COUNT=3 "$BUILD/tests/platform/dao/platform_dao_tests" --gtest_filter="$filter" \
        | grep -E 'snapshots|OK \]|FAILED' || status=1
    filter='Journals/ReadHoldSavesTest.*/Wal'
    [ "$journal" = 1 ] && filter='Journals/ReadHoldSavesTest.*/RollbackJournal'
    READ_HOLD_SECONDS=$HOLD "$BUILD/tests/platform/dao/platform_dao_tests" --gtest_filter="$filter" \
        | grep -E 'saves|OK \]|FAILED' || status=1
done
exit $status
