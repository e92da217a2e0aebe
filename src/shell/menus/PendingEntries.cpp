#include "shell/menus/PendingEntries.h"

namespace menus {

const QStringList& pendingEntryPoints()
{
    static const QStringList names{
        QStringLiteral("FrmExport"),
        QStringLiteral("LanceFinancier"),
        QStringLiteral("RecalculeTousOuvrages"),
        QStringLiteral("frmAnaMo.ActiveForm"),
        QStringLiteral("frmAnaRentabilite"),
        QStringLiteral("frmBonComCSO.Previsions"),
        QStringLiteral("frmCmdeBatiprix"),
        QStringLiteral("frmCopyData"),
        QStringLiteral("frmInterAnabase"),
        QStringLiteral("frmInterBPC"),
        QStringLiteral("frmInterBatiprix"),
        QStringLiteral("frmInterBatitheque"),
        QStringLiteral("frmInterCle"),
        QStringLiteral("frmInterGIBLE"),
        QStringLiteral("frmInterPlacoplatre"),
        QStringLiteral("frmInterQuirbal700"),
        QStringLiteral("frmPrmFinancier"),
        QStringLiteral("frmPurges"),
        QStringLiteral("frmSuiviMO.ActiveScroll"),
        QStringLiteral("frmSuiviTransfert.ActiveForm"),
        QStringLiteral("frmTabBord"),
        QStringLiteral("frmTransfertCpt"),
        QStringLiteral("frmUtiReorg.Reorganisation"),
        QStringLiteral("new frmStatistiques.ActiveForm"),
    };
    return names;
}

} // namespace menus
