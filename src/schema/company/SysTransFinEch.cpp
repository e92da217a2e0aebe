#include "schema/Table.h"

namespace schema::company {

// Work table of the finance transfer: each due date's new number, and the
// surplus paid on it still to be taken off its links.
TableDecl SysTransFinEch()
{
    TableDecl t(QStringLiteral("SysTransFinEch"));
    t.text("TypeTiers", 1).zeroLength();
    t.text("Piece", 8).zeroLength();
    t.longInt("NumeroEcheance");
    t.longInt("NumeroFinancier");
    t.real("Boni");
    t.index("Cle", "TypeTiers;Piece;NumeroEcheance", true);
    return t;
}

} // namespace schema::company
