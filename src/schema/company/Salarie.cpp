/*
 * Declares the employee table by laying its own columns around two shared groups, which the
 * helpers add straight to the same declaration.
 */
#include "schema/company/PartyColumns.h"

namespace schema::company {

// Employees, keyed by a number, with the hourly costs of their work.
TableDecl Salarie()
{
    TableDecl t(QStringLiteral("Salarie"));
    t.caption(QStringLiteral("Salariés"));
    t.longInt("Code").isRequired().caption(QStringLiteral("Code"));
    t.text("Nom", 30).zeroLength().caption(QStringLiteral("Nom"));
    // The place of this call matters: the address columns are declared after `Nom` and before
    // `Pays`, so moving it changes the column order.
    addAddressColumns(t);
    t.text("Pays", 20).zeroLength().caption(QStringLiteral("Pays"));
    t.text("Tel", 20).zeroLength().caption(QStringLiteral("Téléphone"));
    t.real("CoutTrav").caption(QStringLiteral("Coût horaire travail"));
    t.real("CoutAbsence").caption(QStringLiteral("Coût horaire absence"));
    t.real("CoutIntemp").caption(QStringLiteral("Coût horaire intempérie"));
    addClosingColumns(t);
    return t;
}

} // namespace schema::company
