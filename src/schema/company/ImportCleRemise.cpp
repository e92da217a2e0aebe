#include "schema/Table.h"

namespace schema::company {

// The discount families and product families of every manufacturer of the
// tariff, rebuilt at each opening of its import.
TableDecl ImportCleRemise()
{
    TableDecl t(QStringLiteral("ImportCleRemise"));
    t.text("CodeFam", 10).isRequired();
    t.text("NomFam", 50).zeroLength();
    t.text("CodeRem", 10).zeroLength();
    t.real("Remise1");
    t.real("Remise2");
    t.index("FamRem", "CodeFam;CodeRem", true);
    return t;
}

} // namespace schema::company
