/*
 * Computes the day, week or month around a date, moves it by steps, and shares a total of hours
 * over its working days. A period keeps its calendar bounds beside bounds adjusted to working
 * days, and spreadDays walks the adjusted ones. Nothing is stored between calls.
 */
#include "jobs/labour/LabourPeriod.h"

#include "core/format/Arrondit.h"
#include "dialogs/calendar/WorkingDays.h"
#include "dialogs/calendar/Weeks.h"

#include <cmath>

namespace labour {

QList<QDate> LabourPeriod::spreadDays() const
{
    // A single day is returned even when it is not a working day.
    if (type == QLatin1Char('J'))
        return {first};
    QList<QDate> days;
    // A period without any working day ends up with its adjusted bounds crossed, which gives an
    // empty list.
    if (!spreadFirst.isValid() || !spreadLast.isValid() || spreadLast < spreadFirst)
        return days;
    for (QDate d = spreadFirst; d <= spreadLast; d = d.addDays(1))
        if (!EstJourNonTravaille(d))
            days.append(d);
    return days;
}

LabourPeriod labourPeriod(QChar type, const QDate& day)
{
    LabourPeriod p;
    p.type = type == QLatin1Char('S') || type == QLatin1Char('M') ? type : QLatin1Char('J');
    // An invalid date gives a period with its type alone, all its dates left invalid.
    if (!day.isValid())
        return p;
    if (p.type == QLatin1Char('J')) {
        p.first = p.last = p.spreadFirst = p.spreadLast = day;
        return p;
    }
    if (p.type == QLatin1Char('S')) {
        p.first = DebutSemaine(day);
        p.last = DebutSemaine(day, 1);
    } else {
        p.first = QDate(day.year(), day.month(), 1);
        p.last = p.first.addMonths(1).addDays(-1);
    }
    // The adjusted bounds are searched from the day outside the period, so
    // that a working first (last) day stays where it is.
    p.spreadFirst = JourOuvreSuivant(p.first.addDays(-1));
    p.spreadLast = JourOuvrePrecedent(p.last.addDays(1));
    return p;
}

// Negative steps go back. Months are counted from the first of the month, so a short month never
// cuts the day.
LabourPeriod shiftedPeriod(const LabourPeriod& period, int steps)
{
    if (period.type == QLatin1Char('S'))
        return labourPeriod(period.type, period.first.addDays(7 * steps));
    if (period.type == QLatin1Char('M'))
        return labourPeriod(period.type, period.first.addMonths(steps));
    return labourPeriod(period.type, period.first.addDays(steps));
}

QList<double> spreadShares(double total, int days)
{
    QList<double> shares;
    if (days <= 0)
        return shares;
    // The last day takes what rounding leaves: 10 over 3 days gives 3.33, 3.33 and 3.34.
    const double share = Arrondit(total / days, 2);
    double given = 0;
    for (int i = 0; i + 1 < days; ++i) {
        shares.append(share);
        given += share;
    }
    // Cleared of the binary noise of the subtraction, to the entry's precision.
    shares.append(std::round((total - given) * 1e6) / 1e6);
    return shares;
}

} // namespace labour
