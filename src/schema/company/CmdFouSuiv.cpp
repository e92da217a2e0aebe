#include "schema/Table.h"

namespace schema::company {

// Destinations of supplier order lines: the share of a line's quantity
// (`Code`, `ID`) sent to a job follow-up ("" for the company stock). `Qte`
// is what the saved order holds, `QteTemp` the share while the order is
// being edited, `QteConso` what the follow-up has taken of it. A save
// merges the rows of one line that end with the same follow-up, but other
// writers may leave two: "CodeIDSuivi" is not unique.
TableDecl CmdFouSuiv()
{
    TableDecl t(QStringLiteral("CmdFouSuiv"));
    t.text("Code", 8).isRequired();
    t.longInt("ID");
    t.text("CodeSuivi", 8).zeroLength().caption("Suivi");
    t.real("Qte").caption("Quantité");
    t.real("QteTemp");
    t.real("QteConso").caption("Quantité consommée");
    t.index("CodeID", "Code;ID");
    t.index("CodeIDSuivi", "Code;ID;CodeSuivi");
    return t;
}

} // namespace schema::company
