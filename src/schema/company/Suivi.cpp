#include "schema/Table.h"

namespace schema::company {

// Job-site follow-ups; `Support` lists the codes of the documents a
// follow-up was built from, each between tabs, of the kind `TypeSupport`.
TableDecl Suivi()
{
    TableDecl t(QStringLiteral("Suivi"));
    t.caption(QStringLiteral("Suivis de chantier"));
    t.text("Code", 8).isRequired().caption("Code");
    t.text("Libelle", 50).zeroLength().caption("Libellé");
    t.text("CodeClient", 8).zeroLength().caption("Client");
    t.date("DateCreation").caption("Date de création");
    t.date("DateMaj").caption("Date de mise à jour");
    t.text("TypeSupport", 1).zeroLength().caption("Type de support");
    t.memo("Support").zeroLength().caption("Support");
    // Last number given to a supply of the follow-up that has no article.
    t.longInt("LibelleSuivi");
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    return t;
}

} // namespace schema::company
