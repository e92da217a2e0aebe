#include "schema/Table.h"

namespace schema::company {

// Supplies of a follow-up that have no article: numbered "(n)", one row
// per distinct label.
TableDecl SuiviConsoLib()
{
    TableDecl t(QStringLiteral("SuiviConsoLib"));
    t.text("CodeSuivi", 8).isRequired().caption("Suivi");
    t.text("CodeElem", 20).isRequired().caption("Code");
    t.text("Libelle", 50).zeroLength().caption("Libellé");
    t.real("Prix").caption("Prix");
    t.text("Unite", 3).zeroLength().caption("Unité");
    t.primaryKey("CodeSuivi;CodeElem");
    t.index("Code", "CodeSuivi;CodeElem", true);
    return t;
}

} // namespace schema::company
