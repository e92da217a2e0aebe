/*
 * Declares the estimate lines, taking columns and indexes from addDocumentLineFields().
 */
#include "schema/company/DocumentTables.h"

namespace schema::company {

TableDecl DevisLigne()
{
    TableDecl t(QStringLiteral("DevisLigne"));
    addDocumentLineFields(t);
    return t;
}

} // namespace schema::company
