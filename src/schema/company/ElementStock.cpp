#include "schema/Table.h"

namespace schema::company {

// The stock of a supply: quantities supplied and consumed, weighted
// average purchase price and the replenishment parameters.
TableDecl ElementStock()
{
    TableDecl t(QStringLiteral("ElementStock"));
    t.text("CodeElem", 20).isRequired().caption("Article");
    t.real("QttAppro").caption("Quantité approvisionnée");
    t.real("QttConso").caption("Quantité consommée");
    t.real("PAMP").caption("Prix Moyen Pondéré");
    t.real("SeuilSecu").caption("Seuil de sécurité");
    t.real("QteNormale").caption("Stock de roulement");
    t.primaryKey("CodeElem");
    t.index("CodeElem", "CodeElem", true);
    return t;
}

} // namespace schema::company
