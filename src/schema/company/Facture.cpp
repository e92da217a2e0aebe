#include "schema/company/DocumentTables.h"

namespace schema::company {

// Invoice and credit-note headers; a credit note has `Avoir` set.
TableDecl Facture()
{
    TableDecl t(QStringLiteral("Facture"));
    addDocumentHeaderFields(t);
    t.boolean("Avoir");
    t.integer("NumOrdre");
    t.text("DevOrig", 8).zeroLength();
    t.text("FacPrec", 8).zeroLength();
    t.text("facsuiv", 8).zeroLength();
    t.real("RG");
    t.date("DateRG");
    t.boolean("TvaEnc");
    t.boolean("TransCompta");
    t.boolean("EcheanceCreeDansFinanc");
    return t;
}

} // namespace schema::company
