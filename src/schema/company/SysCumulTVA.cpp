#include "schema/Table.h"

namespace schema::company {

// Template of a workstation's monthly summary of VAT on receipts and
// payments, in the company's currency, up to ten rate columns. `Mois` is
// the text "01/MM/YYYY"; `DebutMois` is the same month as a date, the
// order months print in.
TableDecl SysCumulTVA()
{
    TableDecl t(QStringLiteral("SysCumulTVA"));
    t.text("Mois", 10).isRequired();
    t.date("DebutMois");
    for (int i = 1; i <= 10; ++i) {
        t.real(QStringLiteral("Taux%1").arg(i)).byDefault(QStringLiteral("0"));
        t.real(QStringLiteral("Tva%1").arg(i)).byDefault(QStringLiteral("0"));
        t.real(QStringLiteral("BaseTva%1").arg(i)).byDefault(QStringLiteral("0"));
    }
    t.primaryKey("Mois");
    t.index("Mois", "Mois", true);
    t.index("DebutMois", "DebutMois");
    return t;
}

} // namespace schema::company
