/*
 * Gives SQLite the jet_ functions that work on stored dates. The part functions share one
 * template, datePart, which converts the argument with dateFromStored and hands a valid date to
 * the extractor it was built with; today and now read the clock and answer in day numbers.
 */
#include "platform/dao/sql/Dialect.h"
#include "platform/dao/sql/FunctionSupport.h"

namespace dao::sql::detail {

namespace {

// A part of a stored date; Null for Null or a value that is no date.
template <int (*Part)(const QDateTime&)>
void datePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QDateTime d = dateFromStored(argument(argv[0]));
    if (!d.isValid())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, Part(d));
}

// datePart calls these with a valid date only; for an invalid one Qt would give 0 as the year and
// -1 as the hour.
int yearOf(const QDateTime& d) { return d.date().year(); }
int monthOf(const QDateTime& d) { return d.date().month(); }
int dayOf(const QDateTime& d) { return d.date().day(); }
int hourOf(const QDateTime& d) { return d.time().hour(); }
int minuteOf(const QDateTime& d) { return d.time().minute(); }
int secondOf(const QDateTime& d) { return d.time().second(); }
// Sunday is 1, as the language counts.
int weekdayOf(const QDateTime& d) { return d.date().dayOfWeek() % 7 + 1; }

void today(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_double(ctx, storage::dateToSerial(QDate::currentDate().startOfDay()));
}

void now(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The clock is read once, so midnight cannot fall between the date and the time.
    const QDateTime n = QDateTime::currentDateTime();
    // Whole seconds, as the engine's clock gives them.
    sqlite3_result_double(ctx, storage::dateToSerial(QDateTime(n.date(), QTime(n.time().hour(), n.time().minute(), n.time().second()))));
}

} // namespace

// SQLite keeps functions per connection, so each connection that uses these names needs this call.
void registerDateFunctions(sqlite3* db)
{
    addFunction(db, "jet_year", 1, datePart<yearOf>);
    addFunction(db, "jet_month", 1, datePart<monthOf>);
    addFunction(db, "jet_day", 1, datePart<dayOf>);
    addFunction(db, "jet_hour", 1, datePart<hourOf>);
    addFunction(db, "jet_minute", 1, datePart<minuteOf>);
    addFunction(db, "jet_second", 1, datePart<secondOf>);
    addFunction(db, "jet_weekday", 1, datePart<weekdayOf>);
    addFunction(db, "jet_date", 0, today, false);
    addFunction(db, "jet_now", 0, now, false);
}

} // namespace dao::sql::detail
