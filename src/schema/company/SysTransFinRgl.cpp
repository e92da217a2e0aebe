#include "schema/Table.h"

namespace schema::company {

// Work table of the finance transfer: each payment's new number, and the gap
// still to be taken off its links.
TableDecl SysTransFinRgl()
{
    TableDecl t(QStringLiteral("SysTransFinRgl"));
    t.longInt("Numero");
    t.longInt("NumeroFinancier");
    t.real("Ecart");
    t.index("Cle", "Numero", true);
    return t;
}

} // namespace schema::company
