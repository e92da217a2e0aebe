#include "schema/Table.h"

namespace schema::company {

// Labour of one employee on a follow-up for one day and tranche; its hours
// per category are the SuiviMOHisto rows of `CodeHisto`.
TableDecl SuiviMo()
{
    TableDecl t(QStringLiteral("SuiviMo"));
    t.text("CodeSuivi", 8).isRequired().caption("Suivi");
    t.longInt("CodeSalarie").caption("Salarié");
    t.date("Date").caption("Date");
    t.longInt("Tranche").caption("Tranche");
    t.counter("CodeHisto");
    t.text("Info", 50).zeroLength().caption("Information");
    t.boolean("TransPaye").caption("Transféré en paye");
    t.primaryKey("CodeHisto");
    // Not unique: days moved to the site as a whole when their tranche goes
    // keep their own rows and payroll marks beside a day already there.
    t.index("SalChtDatTr", "CodeSalarie;CodeSuivi;Date;Tranche");
    t.index("SuiviDate", "CodeSuivi;Date");
    t.index("SalarieDate", "CodeSalarie;Date");
    t.index("SuiviTranche", "CodeSuivi;Tranche");
    t.index("SuiviSalarie", "CodeSuivi;CodeSalarie");
    return t;
}

} // namespace schema::company
