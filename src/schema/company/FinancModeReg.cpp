/*
 * Declares the header of payment terms: a code, a label and a note, with the shares and due-date
 * rules held apart under the same code.
 */
#include "schema/Table.h"

namespace schema::company {

// Payment terms; their lines are in FinancModeRegLig.
TableDecl FinancModeReg()
{
    TableDecl t(QStringLiteral("FinancModeReg"));
    t.caption(QStringLiteral("Modes de règlement"));
    // Four characters, the width of `ModeReg` in suppliers and supplier invoices.
    t.text("Code", 4).isRequired().caption(QStringLiteral("Code"));
    t.text("Libelle", 30).zeroLength().caption(QStringLiteral("Libellé"));
    t.memo("note").zeroLength();
    t.date("DateCreation");
    t.date("DateModification");
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    return t;
}

} // namespace schema::company
