/*
 * Reads the franc rate and the end of the franc period from the shared settings, and keeps the
 * currency letter and rate of the open company in one static. InitialiseMonnaie fills that static
 * and resetCurrency puts back "F" and the legal rate. TauxEuro and DateFinFranc go to the settings
 * at each call, whereas currentEuroRate returns the rate stored at the last opening.
 */
#include "company/settings/Monnaie.h"

#include "core/format/Dates.h"
#include "core/format/Numbers.h"
#include "core/settings/Parametres.h"

namespace {

const QString kSection = QStringLiteral("Devises");
const QString kRateKey = QStringLiteral("Valeur Euro");
const QString kEndKey = QStringLiteral("Date Fin Franc");
const QString kDefaultEnd = QStringLiteral("01/01/2002");

struct Currency {
    QChar letter = QLatin1Char('F');
    double rate = company::kLegalEuroRate;
};

Currency& currency()
{
    static Currency c;
    return c;
}

} // namespace

double TauxEuro()
{
    double rate = company::kLegalEuroRate;
    try {
        const QString text = LitParametre(kSection, kRateKey).trimmed();
        if (text.isEmpty() || text == QLatin1String("6,475"))
            EcritParametre(kSection, kRateKey, company::kLegalEuroRate);
        else
            rate = ConvertitNombre(text);
    } catch (...) {
        // An unreadable setting keeps the rate reached so far.
    }
    // The result is positive whatever was stored, so a caller can divide by it.
    return rate > 0 ? rate : 1;
}

void InitialiseMonnaie(bool euro)
{
    currency().letter = euro ? QLatin1Char('E') : QLatin1Char('F');
    currency().rate = TauxEuro();
}

QChar currencySymbol()
{
    return currency().letter;
}

double currentEuroRate()
{
    return currency().rate;
}

QDate DateFinFranc()
{
    QString text = LitParametre(kSection, kEndKey).trimmed();
    if (text.isEmpty()) {
        EcritParametre(kSection, kEndKey, kDefaultEnd);
        text = kDefaultEnd;
    }
    const QVariant date = ValideDate(text);
    // A date nobody can read ends the franc period where the law ended it.
    return date.isNull() ? QDate(2002, 1, 1) : date.toDate();
}

bool EstPeriodeEuro(const QDate& today)
{
    // The end date itself is in the euro period: with the default, 31/12/2001 gives false and
    // 01/01/2002 gives true.
    return today >= DateFinFranc();
}

bool EstPeriodeEuro()
{
    return EstPeriodeEuro(QDate::currentDate());
}

namespace company {

void resetCurrency()
{
    currency() = Currency();
}

} // namespace company
