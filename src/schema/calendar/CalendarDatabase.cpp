/*
 * Reads Tables.def twice, first to declare each table function, then to call each one and add its
 * result in list order.
 */
#include "schema/calendar/CalendarDatabase.h"

namespace schema::calendar {
#define SCHEMA_TABLE(name) TableDecl name();
#include "schema/calendar/Tables.def"
#undef SCHEMA_TABLE
} // namespace schema::calendar

namespace schema {

DatabaseDecl calendarDatabase()
{
    DatabaseDecl db(QStringLiteral("Date.mdb"));
#define SCHEMA_TABLE(name) db.add(calendar::name());
#include "schema/calendar/Tables.def"
#undef SCHEMA_TABLE
    return db;
}

} // namespace schema
