#include "schema/Table.h"

namespace schema::calendar {

// Weekly rest days, one row per weekday from 0 (Monday) to 6 (Sunday).
TableDecl JFeriesHebdo()
{
    TableDecl t(QStringLiteral("JFeriesHebdo"));
    t.integer("Jour");
    t.boolean("Ferie");
    t.primaryKey("Jour", "Jour");
    return t;
}

} // namespace schema::calendar
