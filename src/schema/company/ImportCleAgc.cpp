#include "schema/Table.h"

namespace schema::company {

// The agencies of the wholesale group's tariff, copied at each opening of
// its import.
TableDecl ImportCleAgc()
{
    TableDecl t(QStringLiteral("ImportCleAgc"));
    t.text("Code", 8).isRequired();
    t.text("Nom", 30).zeroLength();
    t.text("Interloc", 30).zeroLength();
    t.text("Adr", 50).zeroLength();
    t.text("SuiteAdr", 50).zeroLength();
    t.text("CP", 15).zeroLength();
    t.text("Ville", 25).zeroLength();
    t.text("Tel", 20).zeroLength();
    t.text("Fax", 20).zeroLength();
    t.index("Code", "Code", true);
    return t;
}

} // namespace schema::company
