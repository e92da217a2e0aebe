#include "schema/Table.h"

namespace schema::company {

// One line of payment terms: a share of the amount and its due-date rule.
TableDecl FinancModeRegLig()
{
    TableDecl t(QStringLiteral("FinancModeRegLig"));
    t.text("Code", 4).isRequired();
    t.integer("Lig").isRequired();
    t.single("Pour");
    t.text("Typep", 1).zeroLength();
    t.integer("Nj");
    t.byte("Jour");
    t.text("ModeP", 1).zeroLength();
    t.boolean("MoisEntier");
    t.primaryKey("Code;Lig");
    t.index("CodeLig", "Code;Lig", true);
    return t;
}

} // namespace schema::company
