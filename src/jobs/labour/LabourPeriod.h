#pragma once

#include <QChar>
#include <QDate>
#include <QList>

namespace labour {

// A period of the labour follow-up: "J" a day, "S" a Monday-to-Sunday week,
// "M" a month.
struct LabourPeriod {
    QChar type;
    QDate first;          // calendar bounds: what loading reads
    QDate last;
    QDate spreadFirst;    // bounds moved to working days ("S", "M")
    QDate spreadLast;

    bool isValid() const { return first.isValid(); }
    bool contains(const QDate& day) const { return day >= first && day <= last; }
    // The days a total is spread over: the day itself, or the working days
    // of the adjusted bounds; empty when the week or month has none.
    QList<QDate> spreadDays() const;
};

// The period of `type` ("J", "S" or "M"; anything else counts as "J")
// holding `day`.
LabourPeriod labourPeriod(QChar type, const QDate& day);

// The same kind of period `steps` periods later (earlier when negative).
LabourPeriod shiftedPeriod(const LabourPeriod& period, int steps);

// `total` over `days` days: 2-decimal shares, the last taking what the
// others left, so that they add up to the total.
QList<double> spreadShares(double total, int days);

} // namespace labour
