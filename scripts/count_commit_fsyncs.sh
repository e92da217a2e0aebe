#!/bin/bash
# Counts the fsyncs of 100 commits of the database layer: each commit must
# reach the disk before it returns, so at least one per commit.
#   scripts/count_commit_fsyncs.sh [build folder] [commits]
set -euo pipefail
BUILD=${1:-build}
COMMITS=${2:-100}
BINARY="$BUILD/tests/platform/dao/platform_dao_tests"
LOG=$(mktemp)
trap 'rm -f "$LOG"' EXIT
# The folder of the test's files must be on a disk, not in memory.
DAO_FSYNC_COMMITS=$COMMITS TMPDIR=${TMPDIR:-/var/tmp} strace -f -qq -e trace=fsync,fdatasync -o "$LOG" \
    "$BINARY" --gtest_filter='DurableCommitsTest.CommitsCountedByTheFsyncScript' >/dev/null
SYNCS=$(grep -cE 'fsync|fdatasync' "$LOG" || true)
echo "commits: $COMMITS  fsync+fdatasync: $SYNCS"
if [ "$SYNCS" -lt "$COMMITS" ]; then
    echo "fewer syncs than commits: commits are not on disk when they return" >&2
    exit 1
fi
