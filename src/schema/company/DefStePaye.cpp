#include "schema/Table.h"

namespace schema::company {

// Settings of the link with the payroll program: one row.
TableDecl DefStePaye()
{
    TableDecl t(QStringLiteral("DefStePaye"));
    t.text("NumSoc", 2).zeroLength();
    t.text("Soc", 8).zeroLength();
    t.text("Rep", 255).zeroLength();
    return t;
}

} // namespace schema::company
