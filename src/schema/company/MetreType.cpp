#include "schema/Table.h"

namespace schema::company {

// Survey templates: a survey text kept under a code, with the results of
// its last computation.
TableDecl MetreType()
{
    TableDecl t(QStringLiteral("MetreType"));
    t.caption(QStringLiteral("Métrés-types"));
    t.text("Code", 8).isRequired().caption("Code").format("A8 Car=M RCH");
    t.text("Libelle", 30).zeroLength().caption(QStringLiteral("Libellé"));
    t.memo("Formule").zeroLength().caption(QStringLiteral("Formule"));
    t.memo("Resultat").zeroLength().caption(QStringLiteral("Résultat"));
    t.memo("note").zeroLength().caption("Note");
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    t.index("Libelle", "Libelle");
    return t;
}

} // namespace schema::company
