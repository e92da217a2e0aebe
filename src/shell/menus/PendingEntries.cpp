#include "shell/menus/PendingEntries.h"

namespace menus {

const QStringList& pendingEntryPoints()
{
    static const QStringList names{
        QStringLiteral("FrmExport"),
        QStringLiteral("LanceCompta"),
        QStringLiteral("LanceFinancier"),
        QStringLiteral("RecalculeTousOuvrages"),
        QStringLiteral("frmAnaConso"),
        QStringLiteral("frmAnaMo.ActiveForm"),
        QStringLiteral("frmAnaRentabilite"),
        QStringLiteral("frmAppro"),
        QStringLiteral("frmBonComCSO.Previsions"),
        QStringLiteral("frmCdeAuto"),
        QStringLiteral("frmCmdeBatiprix"),
        QStringLiteral("frmCopyData"),
        QStringLiteral("frmInterAnabase"),
        QStringLiteral("frmInterBPC"),
        QStringLiteral("frmInterBatiprix"),
        QStringLiteral("frmInterBatitheque"),
        QStringLiteral("frmInterCle"),
        QStringLiteral("frmInterGIBLE"),
        QStringLiteral("frmInterGrossistes"),
        QStringLiteral("frmInterPlacoplatre"),
        QStringLiteral("frmInterQuirbal700"),
        QStringLiteral("frmPrmCompta"),
        QStringLiteral("frmPrmFinancier"),
        QStringLiteral("frmPrmPaye.ActiveForm"),
        QStringLiteral("frmPurges"),
        QStringLiteral("frmRubPaye"),
        QStringLiteral("frmSuiviMO.ActiveScroll"),
        QStringLiteral("frmSuiviTransfert.ActiveForm"),
        QStringLiteral("frmTabBord"),
        QStringLiteral("frmTransfertCpt"),
        QStringLiteral("frmUtiReorg.Reorganisation"),
        QStringLiteral("new frmCdeFour.CodeAGerer"),
        QStringLiteral("new frmFactureFour.CodeAGerer"),
        QStringLiteral("new frmImpSupGrp.ActiveForm"),
        QStringLiteral("new frmStatistiques.ActiveForm"),
        QStringLiteral("new frmSuiviConso.CodeAGerer"),
    };
    return names;
}

} // namespace menus
