#include "schema/company/DocumentTables.h"

namespace schema::company {

// Estimate headers: identity, customer, totals by VAT code.
TableDecl Devis()
{
    TableDecl t(QStringLiteral("Devis"));
    t.caption(QStringLiteral("Devis"));
    addDocumentHeaderFields(t);
    t.text("Etat", 1).zeroLength();
    t.integer("Effectif");
    t.boolean("TransFac");
    return t;
}

} // namespace schema::company
