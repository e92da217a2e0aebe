#include "schema/Table.h"

namespace schema::company {

// Saved selection criteria of the batch editions, named sets per edition type.
TableDecl SysEditions()
{
    TableDecl t(QStringLiteral("SysEditions"));
    t.text("Nom", 100).zeroLength();
    t.text("Type", 50).zeroLength();
    t.memo("Masque").zeroLength();
    t.memo("Filtre").zeroLength();
    t.memo("Tag").zeroLength();
    t.boolean("Defaut");
    t.index("TypeNom", "Type;Nom", true);
    t.index("TypeDefaut", "Type;Defaut");
    return t;
}

} // namespace schema::company
