#include "schema/Table.h"

namespace schema::company {

// Standard letters: a letter text kept under a code, with a free note.
TableDecl LettreType()
{
    TableDecl t(QStringLiteral("LettreType"));
    t.caption(QStringLiteral("Lettres-Type"));
    t.text("Code", 8).isRequired().caption("Code").format("A8 Car=M RCH");
    t.memo("Libelle").zeroLength().caption(QStringLiteral("Libellé"));
    t.memo("note").zeroLength().caption("Note");
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    return t;
}

} // namespace schema::company
