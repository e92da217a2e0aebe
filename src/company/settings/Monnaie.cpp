#include "company/settings/Monnaie.h"

#include "core/tables/Tables.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

namespace {

struct Currency {
    QChar letter = QLatin1Char('F');
    double rate = company::kLegalEuroRate;
};

Currency& currency()
{
    static Currency c;
    return c;
}

double rateOfOpenCompany()
{
    const auto db = companyDatabase();
    if (!db || !db->IsOpen())
        return company::kLegalEuroRate;
    try {
        auto rs = db->OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable, 0, dao::dbOptimistic);
        if (rs->Eof())
            return company::kLegalEuroRate;
        const double rate = runtime::CDbl(LitValeurChamp(rs.get(), QStringLiteral("ValeurEuro")));
        return rate > 0 ? rate : company::kLegalEuroRate;
    } catch (const runtime::RuntimeError&) {
        // A company file without its rate works at the legal one.
        return company::kLegalEuroRate;
    }
}

} // namespace

double TauxEuro()
{
    return currency().rate;
}

void InitialiseMonnaie(bool euro)
{
    currency().letter = euro ? QLatin1Char('E') : QLatin1Char('F');
    currency().rate = rateOfOpenCompany();
}

QChar currencySymbol()
{
    return currency().letter;
}

namespace company {

void resetCurrency()
{
    currency() = Currency();
}

} // namespace company
