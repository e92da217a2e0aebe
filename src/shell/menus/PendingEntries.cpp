/*
 * Hands out one shared list of names, empty at present.
 */
#include "shell/menus/PendingEntries.h"

namespace menus {

const QStringList& pendingEntryPoints()
{
    static const QStringList names{
    };
    return names;
}

} // namespace menus
