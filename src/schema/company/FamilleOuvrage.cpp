/*
 * Work families keep their own table, so codes may repeat article families.
 */
#include "schema/company/FamilyTables.h"

namespace schema::company {

TableDecl FamilleOuvrage()
{
    return familyTable(QStringLiteral("FamilleOuvrage"), QStringLiteral("Familles Ouvrages"));
}

} // namespace schema::company
