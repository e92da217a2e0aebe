/*
 * Declares the table of works: its identity, its classification, and the price chain from dry cost
 * through cost price to selling price. The prices sit on the work itself, while the quantities
 * they rest on are lines of ElementCompo that point back through `CodeOuv`, a text of 20 like
 * `Code` here.
 */
#include "schema/Table.h"

namespace schema::company {

// Works of the library: priced from their component lines (ElementCompo).
TableDecl ElementOuv()
{
    TableDecl t(QStringLiteral("ElementOuv"));
    t.caption(QStringLiteral("Ouvrages"));
    t.text("Code", 20).isRequired().caption("Code").format("A20 Car=M RCH");
    t.memo("libellestd").zeroLength().caption("Libellé");
    t.text("Libelle", 50).zeroLength().caption("Libellé");
    t.memo("LibelleTec").zeroLength().caption("Libellé technique");
    t.memo("note").zeroLength().caption("Note");
    t.text("Famille", 16).zeroLength().caption("Famille");
    t.text("MotCle", 20).zeroLength().caption("Mot clé");
    t.text("SsTrait", 8).zeroLength().caption("Sous-traitant");
    t.text("Unite", 3).zeroLength().caption("Unité");
    // Overheads take three columns, for supplies, labour and equipment, where an article has a
    // single `Fg`, because one work can mix components of the three types.
    t.real("PA").caption("Déboursé sec");
    t.real("FgF").caption("F.G. Fourniture");
    t.real("FgMO").caption("F.G.Main-d'oeuvre");
    t.real("FgMat").caption("F.G.Matériel");
    t.real("Pr").caption("Prix de revient");
    t.real("Ben").caption("Bénéfice");
    t.real("Pv").caption("Prix de vente H.T.");
    t.byte("CodeTva").caption("Code TVA");
    t.date("DateDernMAJ").caption("Date de mise à jour");
    t.text("MotifMAJ", 20).zeroLength().caption("Motif de mise à jour");
    t.text("Biblio", 30).zeroLength().caption("Bibliothèque d'origine");
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    // `Code` after `Famille` keeps the works of one family in code order.
    t.index("Famille", "Famille;Code");
    return t;
}

} // namespace schema::company
