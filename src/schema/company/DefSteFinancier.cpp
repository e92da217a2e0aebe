#include "schema/Table.h"

namespace schema::company {

// Settings of the link with the finance program: one row.
TableDecl DefSteFinancier()
{
    TableDecl t(QStringLiteral("DefSteFinancier"));
    t.boolean("Lien");
    t.text("Dossier", 10).zeroLength();
    return t;
}

} // namespace schema::company
