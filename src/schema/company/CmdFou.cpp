#include "schema/Table.h"

namespace schema::company {

// Supplier order headers. `NetAPayer` is always written equal to
// `TotalTTC`; `FlagLivrTot` and `FlagDejaFacturee` belong to the delivery
// and invoicing cycle ("" nothing invoiced, "P" partly, "T" totally).
TableDecl CmdFou()
{
    TableDecl t(QStringLiteral("CmdFou"));
    t.caption(QStringLiteral("Commandes fournisseurs"));
    t.text("Code", 8).isRequired().caption("Code").format("A8 Car=M RCH");
    t.text("CodeFou", 8).zeroLength().caption("Fournisseur");
    t.date("DateCmd").caption("Date");
    t.text("AdrLivr", 50).zeroLength().caption("Adresse de livraison");
    t.text("SuiteAdrLivr", 50).zeroLength().caption("Suite adresse de livraison");
    t.text("CPLivr", 15).zeroLength().caption("Code postal de livraison");
    t.text("VilleLivr", 25).zeroLength().caption("Ville de livraison");
    t.text("Info", 40).zeroLength().caption("Information");
    t.text("InfoSuite", 40).zeroLength().caption("Suite information");
    t.text("CodeSuivi", 8).zeroLength().caption("Suivi");
    t.boolean("CalculEuro").caption("Calcul en Euro");
    t.real("TotalHT").caption("Total H.T.");
    t.real("TotalTVA").caption("Total T.V.A.");
    t.real("TotalTTC").caption("Total T.T.C.");
    t.real("NetAPayer").caption("Net à payer");
    t.memo("note").zeroLength().caption("Note");
    t.text("FlagLivrTot", 1).zeroLength();
    t.text("FlagDejaFacturee", 1).zeroLength();
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    t.index("CodeFou", "CodeFou");
    return t;
}

} // namespace schema::company
