#include "schema/Table.h"

namespace schema::company {

// Up to three suppliers of a supply, each with its reference and prices;
// the article's `NumPA` names the default one.
TableDecl ElementPrixAchat()
{
    TableDecl t(QStringLiteral("ElementPrixAchat"));
    t.caption(QStringLiteral("Prix d'achat"));
    t.text("CodeElem", 20).isRequired().caption("Article");
    t.integer("NumPA").isRequired().caption("N°");
    t.text("CodeFour", 8).zeroLength().caption("Fournisseur");
    t.text("RefElemFour", 20).zeroLength().caption("Référence");
    t.real("PAPublic").caption("PA Public");
    t.real("RemiseFour").caption("Remise");
    t.real("PaNet").caption("PA Net");
    t.primaryKey("CodeElem;NumPA");
    t.index("ElemPA", "CodeElem;NumPA", true);
    t.index("FourElem", "CodeFour;CodeElem");
    return t;
}

} // namespace schema::company
