#include "shell/menus/PendingEntries.h"

namespace menus {

const QStringList& pendingEntryPoints()
{
    static const QStringList names{
        QStringLiteral("FrmExport"),
        QStringLiteral("new frmStatistiques.ActiveForm"),
    };
    return names;
}

} // namespace menus
