#include "schema/Table.h"

namespace schema::calendar {

// Days set by hand: company holidays, and legal holidays cancelled for one date.
TableDecl JFeriesForces()
{
    TableDecl t(QStringLiteral("JFeriesForces"));
    t.date("Date");
    t.boolean("Ferie");
    t.primaryKey("Date", "Date");
    return t;
}

} // namespace schema::calendar
