/*
 * Declares the planned quantities and prices of a follow-up, with keys and indexes for reading
 * them by line, by article or by whole follow-up.
 */
#include "schema/Table.h"

namespace schema::company {

// Planned consumption of a follow-up: one row per tranche and article.
TableDecl SuiviConsoPrev()
{
    TableDecl t(QStringLiteral("SuiviConsoPrev"));
    t.text("CodeSuivi", 8).isRequired().caption("Suivi");
    t.longInt("Tranche").caption("Tranche");
    t.text("CodeElem", 20).isRequired().caption("Article");
    t.real("Quantite").caption("Quantité");
    t.text("Unite", 3).zeroLength().caption("Unité");
    t.real("Prix").caption("Prix");
    t.real("Fg").caption("Frais généraux");
    // An article may stand in tranches 0 and 3 of one follow-up, but once in each.
    t.primaryKey("CodeSuivi;Tranche;CodeElem");
    t.index("Code", "CodeSuivi;Tranche;CodeElem", true);
    t.index("CodeSuivi", "CodeSuivi");
    // Leaves `Tranche` out, so it cannot be unique: it finds an article across the tranches.
    t.index("SuiviElement", "CodeSuivi;CodeElem");
    return t;
}

} // namespace schema::company
