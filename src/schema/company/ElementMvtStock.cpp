#include "schema/Table.h"

namespace schema::company {

// Stock movements: one row per entry ("E") or exit ("S") of a supply.
TableDecl ElementMvtStock()
{
    TableDecl t(QStringLiteral("ElementMvtStock"));
    t.caption(QStringLiteral("Mouvements de stock"));
    t.counter("NumLig");
    t.text("CodeElem", 20).isRequired().caption("Article");
    t.text("TypeMvt", 1).zeroLength().caption("Type");
    t.date("Date").caption("Date");
    t.real("Quantite").caption("Quantité");
    t.real("PA").caption("Prix unitaire");
    t.text("Fournisseur", 8).zeroLength().caption("Fournisseur");
    t.text("Provenance", 50).zeroLength().caption("Provenance");
    t.text("Info", 50).zeroLength().caption("Information");
    t.primaryKey("NumLig");
    t.index("CodeElem", "CodeElem;Date");
    t.index("Date", "Date");
    return t;
}

} // namespace schema::company
