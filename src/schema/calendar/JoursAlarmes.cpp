#include "schema/Table.h"

namespace schema::calendar {

// One alarm text per day, with the day it was first shown.
TableDecl JoursAlarmes()
{
    TableDecl t(QStringLiteral("JoursAlarmes"));
    t.date("Date");
    // The alarm's text box sets no limit to its length.
    t.memo("TexteAlarme").zeroLength();
    t.date("DateLue");
    t.primaryKey("Date", "Date");
    return t;
}

} // namespace schema::calendar
