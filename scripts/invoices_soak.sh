#!/bin/bash
# Workstations creating invoices through the document header at once, by
# hand (too long for CI, which runs a short version of the same test):
# refusals, numbers out of sequence, false successes.
#   scripts/invoices_soak.sh [build folder] [workstations] [seconds]
set -uo pipefail
BUILD=${1:-build}
INVOICES_WORKSTATIONS=${2:-8} INVOICES_SECONDS=${3:-60} \
    "$BUILD/tests/documents/engine/documents_engine_tests" \
    --gtest_filter='HeaderWorkstationsTest.WorkstationsCreatingInvoicesGetContinuousNumbersAndNoRefusal' \
    | grep -E 'invoices reported|OK|FAILED'
