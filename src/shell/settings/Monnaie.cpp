/*
 * Holds the current currency letter, E or F, and the euro rate. InitialiseMonnaie sets both,
 * taking the rate from the open company's DefSte table, so it has to run after the company is
 * opened for that company's rate to count.
 */
#include "shell/settings/Monnaie.h"

#include "core/tables/Tables.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

namespace {

struct Currency {
    QChar letter = QLatin1Char('F');
    double rate = shell::kTauxEuroLegal;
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
        return shell::kTauxEuroLegal;
    try {
        auto rs = db->OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable, 0, dao::dbOptimistic);
        if (rs->Eof())
            return shell::kTauxEuroLegal;
        const double rate = runtime::CDbl(LitValeurChamp(rs.get(), QStringLiteral("ValeurEuro")));
        // A stored rate of zero or less is not usable for conversion and gives way to the legal
        // one, as does a read that raises RuntimeError.
        return rate > 0 ? rate : shell::kTauxEuroLegal;
    } catch (const runtime::RuntimeError&) {
        return shell::kTauxEuroLegal;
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

namespace shell {

void reinitialiseMonnaie()
{
    currency() = Currency();
}

} // namespace shell
