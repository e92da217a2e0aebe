#include "schema/Table.h"

namespace schema::company {

// The titles the title fields complete from. Not unique: the completion
// tells titles apart by their letter case, the engine's index does not.
TableDecl Civilite()
{
    TableDecl t(QStringLiteral("Civilite"));
    t.caption(QStringLiteral("Civilités"));
    t.text("Libelle", 15).zeroLength().caption(QStringLiteral("Civilité"));
    t.index("Libelle", "Libelle");
    for (const char* title : {"M.", "Mme", "M. et Mme", "Société"})
        t.row({{QStringLiteral("Libelle"), QString::fromUtf8(title)}});
    return t;
}

} // namespace schema::company
