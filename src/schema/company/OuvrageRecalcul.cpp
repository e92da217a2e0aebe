#include "schema/Table.h"

namespace schema::company {

// The queue of works to price again. "Type" puts the works used as
// components (`SSOuvrage` true, stored -1) before the others.
TableDecl OuvrageRecalcul()
{
    TableDecl t(QStringLiteral("OuvrageRecalcul"));
    t.text("Code", 20).isRequired();
    t.boolean("SSOuvrage");
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    t.index("Type", "SSOuvrage;Code");
    return t;
}

} // namespace schema::company
