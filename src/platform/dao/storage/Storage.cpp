#include "platform/dao/storage/Storage.h"

namespace dao::storage {

namespace {

// Day 0; built on first use, so static initializers elsewhere may convert dates.
const QDate& epoch()
{
    static const QDate day(1899, 12, 30);
    return day;
}

} // namespace

double dateToSerial(const QDateTime& value)
{
    const qint64 days = epoch().daysTo(value.date());
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the engine keeps the time as a positive fraction after a
    // negative day number.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime serialToDate(double serial)
{
    const double whole = std::trunc(serial);
    double fraction = std::fabs(serial - whole);
    qint64 ms = qint64(std::llround(fraction * 86400000.0));
    qint64 days = qint64(whole);
    if (ms >= 86400000) {
        ms -= 86400000;
        days += serial >= 0 ? 1 : -1;
    }
    return QDateTime(epoch().addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

} // namespace dao::storage
