#include "schema/company/FamilyTables.h"

namespace schema::company {

TableDecl FamilleArticle()
{
    return familyTable(QStringLiteral("FamilleArticle"));
}

} // namespace schema::company
