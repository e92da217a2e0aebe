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
    // Movements written by the job-site follow-up: where the goods came from
    // ("C" a job site, "F" a supplier) and the site they went to.
    t.text("TypeOrigine", 1).zeroLength().caption("Type d'origine");
    t.text("Origine", 8).zeroLength().caption("Origine");
    t.text("Destination", 8).zeroLength().caption("Destination");
    t.text("CodeSuivi", 8).zeroLength().caption("Suivi de chantier");
    // The article's average and stock just before the movement, so that
    // taking it back gives them back to the cent. Empty on movements
    // written before they were kept.
    t.real("PAMPAvant").caption("PAMP avant le mouvement");
    t.real("StockAvant").caption("Stock avant le mouvement");
    t.primaryKey("NumLig");
    t.index("CodeElem", "CodeElem;Date");
    t.index("Date", "Date");
    t.index("ElemType", "CodeElem;TypeMvt");
    t.index("EntreeChantier", "TypeOrigine;Origine;CodeElem");
    t.index("SortieChantier", "Destination;CodeSuivi;CodeElem");
    t.index("TypeProvElem", "TypeMvt;Provenance;CodeElem");
    return t;
}

} // namespace schema::company
