#include "platform/dao/storage/Storage.h"

#include <array>
#include <bit>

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

namespace {

QDateTime convert(double serial)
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

} // namespace

QDateTime serialToDate(double serial)
{
    // Dates repeat (month ends, a day's documents) and a local date and time
    // is dear to build: the last ones built are kept, by their number.
    struct Entry {
        double serial = std::nan("");
        QDateTime value;
    };
    thread_local std::array<Entry, 64> kept;
    Entry& e = kept[(std::bit_cast<quint64>(serial) * 0x9E3779B97F4A7C15ull) >> 58];
    if (e.serial != serial) {
        e.value = convert(serial);
        e.serial = serial;
    }
    return e.value;
}

} // namespace dao::storage
