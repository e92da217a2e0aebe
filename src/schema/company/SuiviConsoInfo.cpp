#include "schema/Table.h"

namespace schema::company {

// The information text of one validation of consumption.
TableDecl SuiviConsoInfo()
{
    TableDecl t(QStringLiteral("SuiviConsoInfo"));
    t.counter("CodeInfo");
    t.text("Info", 50).zeroLength().caption("Information");
    t.primaryKey("CodeInfo");
    t.index("CodeInfo", "CodeInfo", true);
    return t;
}

} // namespace schema::company
