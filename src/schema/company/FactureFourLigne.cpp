#include "schema/Table.h"

namespace schema::company {

// Lines of a supplier invoice: quantity, purchase price and VAT code; a line
// taken from a supplier order names it (`CodeCde`) and its line (`CdeOldID`).
TableDecl FactureFourLigne()
{
    TableDecl t(QStringLiteral("FactureFourLigne"));
    t.text("Code", 8).isRequired();
    t.longInt("NumLig").isRequired();
    t.text("TypeLig", 1).zeroLength();
    t.text("CodeElem", 20).zeroLength();
    t.memo("Libelle").zeroLength();
    t.text("Compte", 9).zeroLength();
    t.text("Unite", 3).zeroLength();
    t.real("Qte");
    t.real("PA");
    t.byte("CodeTva");
    t.longInt("ID");
    t.text("CodeCde", 8).zeroLength();
    t.longInt("CdeOldID");
    t.primaryKey("Code;NumLig");
    t.index("CodeNumLig", "Code;NumLig", true);
    return t;
}

} // namespace schema::company
