#include "schema/Table.h"

namespace schema::company {

// Which payroll rubric receives each hour category and employee rubric; an
// empty payroll code is not sent.
TableDecl CorresPaye()
{
    TableDecl t(QStringLiteral("CorresPaye"));
    t.text("CodeVel", 8).zeroLength();
    t.text("CodePaye", 20).zeroLength();
    t.index("CodeVel", "CodeVel");
    return t;
}

} // namespace schema::company
