#include "schema/Table.h"

namespace schema::company {

// Lines of a supplier order, numbered 1 to n in grid order; `ID` stays with
// a line when lines move and links it to its destinations (`CmdFouSuiv`).
// `TypeLig`: "F" article, "N" free line, "I" information, "" empty line.
TableDecl CmdFouLigne()
{
    TableDecl t(QStringLiteral("CmdFouLigne"));
    t.text("Code", 8).isRequired();
    t.longInt("NumLig").isRequired().caption("N° ligne");
    t.text("TypeLig", 1).zeroLength();
    t.text("CodeElem", 20).zeroLength().caption("Référence");
    t.text("Libelle", 100).zeroLength().caption("Libellé");
    t.text("Unite", 3).zeroLength().caption("Unité");
    t.real("Qte").caption("Quantité");
    t.real("PA").caption("Prix d'achat");
    t.real("Remise").caption("Remise");
    t.real("PaNet").caption("Prix net");
    t.byte("CodeTva").caption("Code TVA");
    t.longInt("ID").caption("N° interne");
    t.real("QteLivr").caption("Quantité livrée");
    t.real("PaLivr").caption("Prix livré");
    t.real("QteFac").caption("Quantité facturée");
    t.primaryKey("Code;NumLig");
    t.index("CodeNumLig", "Code;NumLig", true);
    t.index("CodeId", "Code;ID");
    return t;
}

} // namespace schema::company
