#include "shell/menus/PendingEntries.h"

namespace menus {

const QStringList& pendingEntryPoints()
{
    static const QStringList names{
        QStringLiteral("frmInterCle"),
        QStringLiteral("new frmStatistiques.ActiveForm"),
    };
    return names;
}

} // namespace menus
