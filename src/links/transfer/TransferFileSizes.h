#pragma once

#include "platform/dao/Forward.h"

#include <QString>

namespace accountingtransfer {

// The size each transfer file had when the invoices written into it were
// last marked, kept in the company file so that the records of a transfer
// killed before its marks were committed can be cut off: sent again by the
// next transfer, they would be in the accounting twice.

// Cuts each file back to its recorded size; a file the accounting program
// has read and emptied since is left alone.
void cutUnmarkedRecords(dao::Database& db);

// Records `file` (native path) at `size`. Inside the transaction that marks
// the invoices whose records it holds.
void recordFileSize(dao::Database& db, const QString& file, qint64 size);

} // namespace accountingtransfer
