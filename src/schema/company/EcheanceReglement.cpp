#include "schema/Table.h"

namespace schema::company {

// Which payment settled which due date, and for how much, before the finance
// program.
TableDecl EcheanceReglement()
{
    TableDecl t(QStringLiteral("EcheanceReglement"));
    t.text("TypeTiers", 1).zeroLength();
    t.text("Piece", 8).zeroLength();
    t.longInt("NumeroEcheance");
    t.longInt("NumeroReglement");
    t.real("MontantEch");
    t.real("MontantRgl");
    t.real("MontantEchEuro");
    t.real("MontantRglEuro");
    t.primaryKey("TypeTiers;Piece;NumeroEcheance;NumeroReglement");
    return t;
}

} // namespace schema::company
