/*
 * Gathers the company settings a computation needs into one value, and formats the month of a
 * summary row.
 */
#include "taxes/vatreport/VatReportData.h"

#include "company/settings/DecimalSettings.h"
#include "company/settings/Monnaie.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"

namespace taxes {

VatReportSettings VatReportSettings::fromCompany()
{
    VatReportSettings s;
    const CompanyParameters& p = companyParameters();
    s.companyInEuros = p.DossierEuro;
    s.euroRate = currentEuroRate();
    s.declaresOnReceipts = p.TvaEnc;
    s.totalDecimals = decimalSettings().total;
    // The rate is looked up at each call, while the other settings are copied once here.
    s.rateOf = [](int code) { return TauxTva(code); };
    return s;
}

QString monthText(const QDate& firstDay)
{
    // The day is fixed text: any date in March 2024 gives "01/03/2024".
    return QStringLiteral("01/") + firstDay.toString(QStringLiteral("MM/yyyy"));
}

} // namespace taxes
