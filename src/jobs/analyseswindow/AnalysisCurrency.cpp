/*
 * Gathers the company's euro flag, rate and total decimals into one value; a zero or negative rate
 * becomes 1, since conversions divide by it.
 */
#include "jobs/analyseswindow/AnalysisCurrency.h"

#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"

analyses::DashboardCurrency companyCurrency()
{
    const CompanyParameters& p = companyParameters();
    analyses::DashboardCurrency monnaie;
    monnaie.euro = p.DossierEuro;
    monnaie.rate = p.TauxEuro > 0 ? p.TauxEuro : 1;
    monnaie.decimals = decimalSettings().total;
    return monnaie;
}
