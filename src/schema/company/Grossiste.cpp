#include "schema/Table.h"

namespace schema::company {

// The discount of each discount family of a wholesaler's tariff; created by
// the tariff import when a company lacks it.
TableDecl Grossiste()
{
    TableDecl t(QStringLiteral("Grossiste"));
    t.text("Type", 10).isRequired().caption("Grossiste");
    t.text("Famille", 12).isRequired().caption("Famille de remise");
    t.real("Remise").caption("Remise");
    t.primaryKey("Type;Famille", QStringLiteral("TypeFamille"));
    return t;
}

} // namespace schema::company
