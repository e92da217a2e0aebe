#include "schema/Table.h"

namespace schema::company {

// Banks of remittance the company kept before the finance program.
TableDecl Journaux()
{
    TableDecl t(QStringLiteral("Journaux"));
    t.text("Code", 5).isRequired();
    t.text("Libelle", 30).zeroLength();
    t.text("Type", 1).zeroLength();
    t.text("Compte", 9).zeroLength();
    t.real("Solde");
    t.memo("Note").zeroLength();
    t.primaryKey("Code");
    return t;
}

} // namespace schema::company
