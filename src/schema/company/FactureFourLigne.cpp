#include "schema/Table.h"

namespace schema::company {

// Lines of a supplier invoice: quantity, purchase price and VAT code.
TableDecl FactureFourLigne()
{
    TableDecl t(QStringLiteral("FactureFourLigne"));
    t.text("Code", 8).isRequired();
    t.longInt("NumLig").isRequired();
    t.text("CodeElem", 20).zeroLength();
    t.memo("Libelle").zeroLength();
    t.real("Qte");
    t.real("PA");
    t.byte("CodeTva");
    t.primaryKey("Code;NumLig");
    t.index("CodeNumLig", "Code;NumLig", true);
    return t;
}

} // namespace schema::company
