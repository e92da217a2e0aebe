/*
 * Declares the replacement values of an import, attached by `Code` and `Ordre` to one line of its
 * definition.
 */
#include "schema/Table.h"

namespace schema::company {

// Translations of raw values read by an import line.
TableDecl ImportCorresp()
{
    TableDecl t(QStringLiteral("ImportCorresp"));
    t.caption(QStringLiteral("Correspondances d'import"));
    t.longInt("Code").isRequired().caption("Import");
    t.integer("Ordre").isRequired().caption("Ligne");
    t.text("DonneeBrute", 80).caption("Donnée brute");
    t.text("Correspondance", 80).zeroLength().caption("Correspondance");
    // The raw value belongs to the key: one line translates it once, while another line may
    // translate it differently.
    t.primaryKey("Code;Ordre;DonneeBrute");
    t.index("CodeOrdreDonnee", "Code;Ordre;DonneeBrute", true);
    return t;
}

} // namespace schema::company
