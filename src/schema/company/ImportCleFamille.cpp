#include "schema/Table.h"

namespace schema::company {

// The manufacturers of the wholesale group's tariff; `Visu` marks the
// user's usual ones, `Remise` their global discount.
TableDecl ImportCleFamille()
{
    TableDecl t(QStringLiteral("ImportCleFamille"));
    t.text("CodeFam", 10).isRequired();
    t.text("NomFam", 50).zeroLength();
    t.boolean("Visu");
    t.real("Remise");
    t.index("CodeFam", "CodeFam", true);
    return t;
}

} // namespace schema::company
