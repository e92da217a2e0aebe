#include "schema/Table.h"

namespace schema::company {

// The saved import definitions: which file, of which kind, and how it is
// processed. `Decalage` holds the bytes skipped between fixed-width records.
TableDecl ImportDef()
{
    TableDecl t(QStringLiteral("ImportDef"));
    t.caption(QStringLiteral("Imports"));
    t.counter("Code").caption("Code");
    t.text("Libelle", 50).zeroLength().caption("Libellé");
    t.integer("Modele").caption("Modèle");
    t.text("Traitement", 1).zeroLength().caption("Traitement");
    t.integer("TypeFichier").caption("Type de fichier");
    t.text("Chemin", 255).zeroLength().caption("Fichier");
    t.text("TableAccess", 80).zeroLength().caption("Table Access");
    t.text("LongEnrg", 5).zeroLength().caption("Long. enrg / Séparateur");
    t.boolean("Conversion").caption("Conversion");
    t.byte("Decalage").caption("Décalage");
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    return t;
}

} // namespace schema::company
