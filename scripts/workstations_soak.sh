#!/bin/bash
# Long runs of the workstation scenarios, by hand (too long for CI, which
# runs short versions of the same tests):
#  - 8 workstations adding one to a shared counter through the program's
#    save for 60 s, optimistic then pessimistic: saves reported done against
#    the counter in the file;
#  - 8 workstations writing their own key of one settings file for 60 s:
#    keys left behind their last write;
#  - 4 workstations creating customers in their record forms for 60 s:
#    every code told saved holds its own customer, once;
#  - 4 workstations in rounds through the windows for 60 s: a customer, its
#    estimate, its invoices "Transfert de devis" at 30 % and "Situation
#    intermédiaire" at 100 %: everything told saved there with its own
#    customer, invoice numbers without a gap, each chain to the cent;
#  - 4 workstations invoicing their supplier orders through "Factures
#    Fournisseurs" for 60 s (order received into stock, code left as
#    proposed, F8, F2, footer validated), beside a process taking invoice
#    codes meanwhile, one copying the company as a backup does and one
#    trying the accounting transfer: every invoice told saved there once
#    with its own order, every footer validated.
# Each in WAL, then in the rollback journal a company on a network folder
# gets (JOURNALS="wal" or "rollback" for one of them).
#   scripts/workstations_soak.sh [build folder] [workstations] [seconds]
set -uo pipefail
BUILD=${1:-build}
WORKSTATIONS=${2:-8}
SECONDS_EACH=${3:-60}
status=0
for journal in ${JOURNALS:-wal rollback}; do
echo "== journal: $journal"
if [ "$journal" = rollback ]; then export VELMAROT_ROLLBACK_JOURNAL=1; else export VELMAROT_ROLLBACK_JOURNAL=0; fi
WORKSTATIONS_COUNT=$WORKSTATIONS WORKSTATIONS_SECONDS=$SECONDS_EACH \
    "$BUILD/tests/core/tables/core_tables_tests" --gtest_filter='WorkstationsTest.EverySaveReportedDoneIsInTheFile' \
    | grep -E 'saves reported|OK|FAILED' || status=1
PROFILE_WORKSTATIONS=$WORKSTATIONS PROFILE_SECONDS=$SECONDS_EACH \
    "$BUILD/tests/platform/profile/platform_profile_tests" --gtest_filter='ProfileTest.WorkstationsWritingTheirOwnKeysLoseNone' \
    | grep -E 'behind|OK|FAILED' || status=1
CUSTOMER_WORKSTATIONS_SECONDS=$SECONDS_EACH \
    "$BUILD/tests/parties/customerwindow/parties_customerwindow_tests" \
    --gtest_filter='CustomerWorkstationsTest.EveryCustomerToldSavedIsThereUnderTheCodeTold' \
    | grep -E 'customers told|OK|FAILED' || status=1
CHAIN_WORKSTATIONS_SECONDS=$SECONDS_EACH QT_QPA_PLATFORM=offscreen \
    "$BUILD/tests/shell/walk/shell_walk_tests" \
    --gtest_filter='ChainWorkstationsTest.FourWorkstationsChainCustomersEstimatesAndInvoicesWithoutLoss' \
    | grep -E 'workstation numbers|OK|FAILED' || status=1
SUPPLIER_INVOICE_SOAK_SECONDS=$SECONDS_EACH QT_QPA_PLATFORM=offscreen \
    "$BUILD/tests/purchasing/invoicewindow/purchasing_invoicewindow_tests" \
    --gtest_filter='InvoiceWorkstationsSoakTest.FourWorkstationsInvoicingTheirOrdersLoseNoInvoice' \
    | grep -E 'invoices told saved|beside|Valider left|OK|FAILED' || status=1
done
exit $status
