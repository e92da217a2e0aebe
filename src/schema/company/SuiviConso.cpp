#include "schema/Table.h"

namespace schema::company {

// Consumption booked on a follow-up: the total of its history rows per
// tranche (0 for the site as a whole) and article.
TableDecl SuiviConso()
{
    TableDecl t(QStringLiteral("SuiviConso"));
    t.text("CodeSuivi", 8).isRequired().caption("Suivi");
    t.longInt("Tranche").caption("Tranche");
    t.text("CodeElem", 20).isRequired().caption("Article");
    t.real("Quantite").caption("Quantité");
    t.primaryKey("CodeSuivi;Tranche;CodeElem");
    t.index("Code", "CodeSuivi;Tranche;CodeElem", true);
    t.index("SuiviElement", "CodeSuivi;CodeElem");
    return t;
}

} // namespace schema::company
