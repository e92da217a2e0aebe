#pragma once

#include <sqlite3.h>

namespace bench {

// The rows a save of an estimate's totals writes, with raw SQLite: the
// header's total columns (those the engine sets, given `amount` for each)
// and the footer rows 1 to 5 looked up by key (the estimates of the
// benchmarks have none, so none is rewritten). The caller holds the
// transaction. False when SQLite refuses a statement.
bool rawWriteEstimateTotals(sqlite3* db, const char* code, double amount);

} // namespace bench
