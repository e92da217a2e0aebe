#include "core/tables/LocksBlock.h"

#include "core/tables/LockedWrite.h"
#include "platform/dao/Engine.h"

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
    try {
        dao::Idle();
    } catch (...) {
        // Only lets other workstations see sooner: nothing here depends on it.
    }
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
