#include "schema/Table.h"

namespace schema::company {

// Dated consumption history of a follow-up: quantities consumed (or
// returned, negative) at the unit cost of their entry.
TableDecl SuiviConsoHisto()
{
    TableDecl t(QStringLiteral("SuiviConsoHisto"));
    t.text("CodeSuivi", 8).isRequired().caption("Suivi");
    t.longInt("Tranche").caption("Tranche");
    t.text("CodeElem", 20).isRequired().caption("Article");
    t.date("Date").caption("Date");
    t.real("Quantite").caption("Quantité");
    t.real("Prix").caption("Prix");
    t.real("Fg").caption("Frais généraux");
    t.longInt("CodeInfo");
    t.index("Code", "CodeSuivi;Tranche;CodeElem;Date");
    t.index("SuiviElement", "CodeSuivi;CodeElem");
    return t;
}

} // namespace schema::company
