#include "schema/Table.h"

namespace schema::company {

// The lines of an import definition, one per catalogue line filled in.
TableDecl ImportLig()
{
    TableDecl t(QStringLiteral("ImportLig"));
    t.longInt("Code").isRequired();
    t.integer("Ordre").isRequired();
    t.text("Position", 20).zeroLength();
    t.integer("Longueur");
    t.text("DebutSelec", 50).zeroLength();
    t.text("FinSelec", 50).zeroLength();
    t.text("Formule", 80).zeroLength();
    t.text("Correspondance", 1).zeroLength();
    t.primaryKey("Code;Ordre");
    t.index("CodeOrdre", "Code;Ordre", true);
    return t;
}

} // namespace schema::company
