#include "utilities/reorganisation/ReorganiseDossier.h"

#include "company/files/DataDirectory.h"
#include "core/errors/GereErreur.h"
#include "core/tables/Tables.h"
#include "platform/dao/TableDef.h"
#include "security/maintenance/Maintenance.h"
#include "utilities/reorganisation/FinancialConversion.h"
#include "utilities/reorganisation/OldStructureSteps.h"

#include <QDate>

namespace {

bool below(qint32 version, int step)
{
    return version < reorg::kStepThresholds[step];
}

// Job-site consumptions at zero quantity are noise. A company without the
// table has none: that is no fault worth ending the conversion for.
void dropEmptyConsumptions(dao::Database& company)
{
    if (!company.TableDefs().Contains(QStringLiteral("SuiviConso")))
        return;
    company.Execute(QStringLiteral("DELETE * From SuiviConso WHERE (SuiviConso.Quantite = 0 )"));
}

} // namespace

void ReorganiseDossier(qint32 ancienneVersion)
{
    using namespace reorg;
    const std::shared_ptr<dao::Database> base = companyDatabase();
    if (!base)
        return;
    // Until the values are converted, whatever an old company lacks is
    // passed over; from then on an error ends the conversion.
    if (below(ancienneVersion, 0))
        importModels(*base, company::fileIn(company::RepertoireDonnees(), QStringLiteral("Pradel.mdb")));
    if (below(ancienneVersion, 1))
        dropEuroFields(*base);
    try {
        if (below(ancienneVersion, 2)) {
            convertDocumentValues(*base);
            convertPaymentTerms(*base, QDate::currentDate());
            convertDueDates(*base);
        }
        if (below(ancienneVersion, 3))
            security::InitialiseDroits();
        if (below(ancienneVersion, 4))
            dropEmptyConsumptions(*base);
        if (below(ancienneVersion, 5))
            security::InitialiseDroits();
    } catch (const runtime::RuntimeError& e) {
        GereErreur(company::programTitle() + QStringLiteral(" - Velmarot (RSV)"), e);
    }
}
