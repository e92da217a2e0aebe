#!/bin/bash
# Workstations creating invoices through the document header at once, by
# hand (too long for CI, which runs a short version of the same test):
# refusals, numbers out of sequence, false successes.
# Each in WAL, then in the rollback journal a company on a network folder
# gets (JOURNALS="wal" or "rollback" for one of them).
#   scripts/invoices_soak.sh [build folder] [workstations] [seconds]
set -uo pipefail
BUILD=${1:-build}
status=0
for journal in ${JOURNALS:-wal rollback}; do
    echo "== journal: $journal"
    rollback=0
    [ "$journal" = rollback ] && rollback=1
    VELMAROT_ROLLBACK_JOURNAL=$rollback INVOICES_WORKSTATIONS=${2:-8} INVOICES_SECONDS=${3:-60} \
        "$BUILD/tests/documents/engine/documents_engine_tests" \
        --gtest_filter='HeaderWorkstationsTest.WorkstationsCreatingInvoicesGetContinuousNumbersAndNoRefusal' \
        | grep -E 'invoices reported|OK|FAILED' || status=1
done
exit $status
