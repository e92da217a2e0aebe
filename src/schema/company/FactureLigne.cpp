/*
 * Invoice lines add no column to the shared document line layout.
 */
#include "schema/company/DocumentTables.h"

namespace schema::company {

TableDecl FactureLigne()
{
    TableDecl t(QStringLiteral("FactureLigne"));
    addDocumentLineFields(t);
    return t;
}

} // namespace schema::company
