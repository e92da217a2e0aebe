#include "schema/Table.h"

namespace schema::company {

// Labour booked on a day row of the follow-up, by category or payroll
// rubric: quantity and unit value at entry.
TableDecl SuiviMOHisto()
{
    TableDecl t(QStringLiteral("SuiviMOHisto"));
    t.longInt("CodeHisto");
    t.text("CodeRub", 6).zeroLength().caption("Rubrique");
    t.real("Quantite").caption("Quantité");
    t.real("Valeur").caption("Valeur");
    t.index("HistoRub", "CodeHisto;CodeRub");
    return t;
}

} // namespace schema::company
