#include "schema/Table.h"

namespace schema::company {

// Saved place of each record form, per workstation.
TableDecl SysPositFiches()
{
    TableDecl t(QStringLiteral("SysPositFiches"));
    t.text("Poste", 2);
    t.text("Fiche", 30);
    // Twips of today's screens pass the 16-bit range.
    t.longInt("Left");
    t.longInt("Top");
    t.longInt("Width");
    t.longInt("Height");
    t.primaryKey("Poste;Fiche", "PosteFiche");
    return t;
}

} // namespace schema::company
