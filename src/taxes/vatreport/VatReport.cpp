/*
 * Runs one computation of the VAT report: it prepares the work tables, asks the finance link for
 * the period's movements, shares them out one by one through a `VatShares`, and writes the
 * gathered result at the end. Because writing comes last, a stop during the loop leaves the tables
 * as they were prepared, without partial figures.
 */
#include "taxes/vatreport/VatReport.h"

#include "company/services/FinanceLink.h"
#include "platform/dao/Recordset.h"
#include "taxes/vatreport/VatShares.h"

namespace taxes {

namespace {

VatMovement readMovement(const dao::Recordset& rs)
{
    VatMovement m;
    m.origin = rs.Fields(QStringLiteral("ProvFichier")).Value().toString().trimmed();
    m.document = rs.Fields(QStringLiteral("NumDoc")).Value().toString();
    // Any mark other than E, a blank one included, is read as francs.
    m.inEuros = rs.Fields(QStringLiteral("devise")).Value().toString().trimmed().toUpper() == QLatin1String("E");
    m.date = rs.Fields(QStringLiteral("Datereelle")).Value().toDate();
    m.amount = rs.Fields(QStringLiteral("Mt")).Value().toDouble();
    return m;
}

} // namespace

bool computeVatReport(dao::Database& base, LienFinancier& lien, const VatReportRun& run, VatWorkTables& tables,
                      const VatReportSettings& settings, const VatErrorHandler& onError)
{
    if (!prepareWorkTables(base, tables))
        return false;
    const bool collected = run.side == VatSide::Collected;
    std::unique_ptr<dao::Recordset> movements;
    try {
        movements = lien.Tiers_GetRcsEncaiss(run.programme, collected ? QStringLiteral("C") : QStringLiteral("F"),
                                             run.from, run.to);
    } catch (const runtime::RuntimeError& e) {
        // When the handler answers true, the run ends as a success with nothing written.
        return onError(QStringLiteral(" (TE)"), e);
    }
    // No recordset is treated as a period without movements.
    if (!movements)
        return true;
    VatShares shares(base, settings);
    for (; !movements->Eof(); movements->MoveNext()) {
        // The try block sits inside the loop so that a movement that fails can be left out while
        // the following ones are still shared.
        try {
            const VatMovement m = readMovement(*movements);
            collected ? shares.addCollected(m) : shares.addDeductible(m);
        } catch (const runtime::RuntimeError& e) {
            if (!onError(QStringLiteral(" (EC)"), e))
                return false;
        }
    }
    try {
        writeVatReport(base, tables, shares.result());
    } catch (const runtime::RuntimeError& e) {
        return onError(QStringLiteral(" (TE)"), e);
    }
    return true;
}

} // namespace taxes
