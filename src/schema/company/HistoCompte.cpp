#include "schema/Table.h"

namespace schema::company {

// The revenue per account of each invoice sent to accounting, so that the
// next invoice of a progress series sends only its increase.
TableDecl HistoCompte()
{
    TableDecl t(QStringLiteral("HistoCompte"));
    t.text("Code", 8).isRequired();
    t.text("Compte", 9).zeroLength();
    t.real("Cumul");
    t.primaryKey("Code;Compte");
    t.index("Code", "Code");
    return t;
}

} // namespace schema::company
