#include "schema/Table.h"

namespace schema::company {

// The user's two cascaded discounts per manufacturer, and per discount or
// product family of it; `CodeRem` "" is the manufacturer's global discount.
TableDecl RemiseCle()
{
    TableDecl t(QStringLiteral("RemiseCle"));
    t.text("CodeFam", 10).isRequired();
    t.text("CodeRem", 10).zeroLength();
    t.real("Remise1");
    t.real("Remise2");
    t.index("FamRem", "CodeFam;CodeRem", true);
    return t;
}

} // namespace schema::company
