#include "core/tables/LocksBlock.h"

#include "core/tables/LockedWrite.h"

namespace {
int& depth()
{
    static int d = 0;
    return d;
}
} // namespace

namespace tables {

int lockBlockDepth() { return depth(); }

void releaseReadLocks()
{
    // Nothing to free: readers of a WAL file hold no lock that stops another
    // workstation, and they see each commit once it returns. The WAL is
    // folded back by SQLite's automatic checkpoint, at idle and at close,
    // never around each write.
}

} // namespace tables

void EntreBlocVerrous()
{
    ++depth();
}

void QuitteBlocVerrous()
{
    if (depth() > 0)
        --depth();
    tables::releaseReadLocks();
}
