#include "schema/Table.h"

namespace schema::company {

// Customers: the least the document engine reads and writes; the customer
// records add the rest of their columns here.
TableDecl Client()
{
    TableDecl t(QStringLiteral("Client"));
    t.text("Code", 8).isRequired();
    t.text("Nom", 30).zeroLength();
    t.text("ModeReg", 4).zeroLength();
    t.boolean("CalculEuro");
    t.real("CA");
    t.real("Solde");
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    return t;
}

} // namespace schema::company
