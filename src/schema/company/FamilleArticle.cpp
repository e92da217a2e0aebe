/*
 * Article families differ from work families only by name and caption.
 */
#include "schema/company/FamilyTables.h"

namespace schema::company {

TableDecl FamilleArticle()
{
    return familyTable(QStringLiteral("FamilleArticle"), QStringLiteral("Familles Articles"));
}

} // namespace schema::company
