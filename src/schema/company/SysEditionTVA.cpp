#include "schema/Table.h"

namespace schema::company {

// Template of a workstation's detail of VAT on receipts and payments: one
// row per receipt or payment, in that movement's currency. `NumLigne`
// keeps the order the finance program gave them.
TableDecl SysEditionTVA()
{
    TableDecl t(QStringLiteral("SysEditionTVA"));
    t.longInt("NumLigne").isRequired();
    t.text("Code", 8).zeroLength();
    t.date("DateRgl");
    t.real("MontantRgl");
    t.text("TypeDoc", 1).zeroLength();
    t.boolean("CalculEuro");
    for (int i = 0; i <= 5; ++i)
        t.real(QStringLiteral("HT%1").arg(i));
    for (int i = 0; i <= 5; ++i)
        t.real(QStringLiteral("Tva%1").arg(i));
    t.primaryKey("NumLigne");
    t.index("DateCode", "DateRgl;Code");
    return t;
}

} // namespace schema::company
