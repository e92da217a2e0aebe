#pragma once

namespace tables {
// Lets the error handler roll back the workspace's open transactions (and
// give back the task file's transaction byte once none is left).
void installTransactionRollback();
// The transaction byte is released when the last nested level ends.
void releaseTransactionByte();
} // namespace tables
