#include "shell/menus/PendingEntries.h"

namespace menus {

const QStringList& pendingEntryPoints()
{
    static const QStringList names{
        QStringLiteral("FrmExport"),
        QStringLiteral("LanceFinancier"),
        QStringLiteral("RecalculeTousOuvrages"),
        QStringLiteral("frmAnaConso"),
        QStringLiteral("frmAnaRentabilite"),
        QStringLiteral("frmAppro"),
        QStringLiteral("frmBonComCSO.Previsions"),
        QStringLiteral("frmCdeAuto"),
        QStringLiteral("frmCmdeBatiprix"),
        QStringLiteral("frmCopyData"),
        QStringLiteral("frmInterAnabase"),
        QStringLiteral("frmInterBPC"),
        QStringLiteral("frmInterBatitheque"),
        QStringLiteral("frmInterCle"),
        QStringLiteral("frmInterGIBLE"),
        QStringLiteral("frmPrmFinancier"),
        QStringLiteral("frmPurges"),
        QStringLiteral("frmTabBord"),
        QStringLiteral("frmTransfertCpt"),
        QStringLiteral("new frmStatistiques.ActiveForm"),
    };
    return names;
}

} // namespace menus
