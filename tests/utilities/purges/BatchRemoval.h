#pragma once

#include "shell/purgewiring/PurgeByBatchDeletion.h"

// The purges wired to the batch deletion, as the start wires them.
using BatchRemoval = shell::PurgeByBatchDeletion;

inline void installBatchRemoval()
{
    shell::installPurgeByBatchDeletion();
}
