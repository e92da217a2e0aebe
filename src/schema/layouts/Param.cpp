#include "schema/Table.h"

namespace schema::layouts {

// Print layouts, numbered within their edition type.
TableDecl Param()
{
    TableDecl t(QStringLiteral("Param"));
    t.text("TypParam", 10).zeroLength();
    t.integer("NumParam");
    t.text("NomParam", 50).zeroLength();
    t.integer("Version");
    t.boolean("Modifiable");
    t.binary("Data");
    t.primaryKey("TypParam;NumParam", "TypNum");
    return t;
}

} // namespace schema::layouts
