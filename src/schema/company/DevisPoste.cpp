#include "schema/company/DocumentTables.h"

namespace schema::company {

// Footer lines: up to five discounts or surcharges, numbered 1 to 5.
TableDecl DevisPoste()
{
    TableDecl t(QStringLiteral("DevisPoste"));
    addDocumentFooterFields(t);
    return t;
}

} // namespace schema::company
