#include "company/settings/Monnaie.h"

#include "core/tables/Tables.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

namespace {

struct Currency {
    QChar letter = QLatin1Char('F');
    double rate = company::kTauxEuroLegal;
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
        return company::kTauxEuroLegal;
    try {
        auto rs = db->OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable, 0, dao::dbOptimistic);
        if (rs->Eof())
            return company::kTauxEuroLegal;
        const double rate = runtime::CDbl(LitValeurChamp(rs.get(), QStringLiteral("ValeurEuro")));
        return rate > 0 ? rate : company::kTauxEuroLegal;
    } catch (const runtime::RuntimeError&) {
        // A company file without its rate works at the legal one.
        return company::kTauxEuroLegal;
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

QChar MonnaieCourante()
{
    return currency().letter;
}

namespace company {

void reinitialiseMonnaie()
{
    currency() = Currency();
}

} // namespace company
