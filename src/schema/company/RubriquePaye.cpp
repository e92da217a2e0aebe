#include "schema/Table.h"

namespace schema::company {

// The employees' payroll rubrics, one per grid line, with the value of
// one unit.
TableDecl RubriquePaye()
{
    TableDecl t(QStringLiteral("RubriquePaye"));
    t.caption(QStringLiteral("Rubriques salariés"));
    t.text("Code", 6).zeroLength().caption("Code");
    t.text("Libelle", 30).zeroLength().caption("Libellé");
    t.real("Valeur").caption("Valeur");
    t.integer("Ordre");
    t.memo("note").zeroLength();
    t.index("Ordre", "Ordre");
    t.index("Code", "Code");
    return t;
}

} // namespace schema::company
