#include "schema/Table.h"

namespace schema::company {

// Customers: the least the document engine reads and writes; the customer
// records add the rest of their columns here.
TableDecl Client()
{
    TableDecl t(QStringLiteral("Client"));
    t.caption(QStringLiteral("Clients"));
    t.text("Code", 8).isRequired().caption(QStringLiteral("Code"));
    t.text("Nom", 30).zeroLength().caption(QStringLiteral("Nom"));
    t.text("Civilite", 15).zeroLength().caption(QStringLiteral("Civilité"));
    t.text("Interloc", 30).zeroLength().caption(QStringLiteral("Interlocuteur"));
    // The address and telephone the customer list shows.
    t.text("Adr", 50).zeroLength().caption(QStringLiteral("Adresse"));
    t.text("SuiteAdr", 50).zeroLength().caption(QStringLiteral("Adresse (suite)"));
    t.text("CP", 15).zeroLength().caption(QStringLiteral("Code postal"));
    t.text("Ville", 25).zeroLength().caption(QStringLiteral("Ville"));
    t.text("Tel", 20).zeroLength().caption(QStringLiteral("Téléphone"));
    t.text("Fax", 20).zeroLength().caption(QStringLiteral("Fax"));
    t.text("ModeReg", 4).zeroLength();
    t.boolean("CalculEuro");
    t.real("CA");
    t.real("Solde");
    // The credit ceiling the document header warns about.
    t.real("PlafondEnCours");
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    return t;
}

} // namespace schema::company
