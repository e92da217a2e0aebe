/*
 * Declares the catalogue of fields an import can fill and loads its rows from a constant array.
 * Each array entry gives a model number, the target table and column, a format and whether the
 * field is mandatory; its position within the model is not written but counted while the rows are
 * added. That position is what import definitions and `NumChampCode` in ImportModele refer to, so
 * moving or inserting an entry changes the meaning of the numbers after it.
 */
#include "schema/Table.h"

namespace schema::company {

namespace {

// One catalogue entry. The table is named on each entry because a model may fill more than one:
// model 1 writes mostly to ElementArt, but its supplier, reference and purchase prices go to
// ElementPrixAchat. The positions listed below count the second discount added in memory, so from
// 11 on they are one above the stored `Ordre`: `PaNet` is stored as 11 and addressed as 12,
// `CompteVente` stored as 17 and addressed as 18.
struct Line {
    int modele;
    const char* table;
    const char* nom;
    const char* format;
    bool obligatoire;
};

// The import rules address the article model's lines by position: 0 code,
// 3 type, 7 supplier, 9 gross price, 10 first discount, (11 the second
// discount, added in memory), 12 net price, 13 Fg, 14 Ben, 15 Pv, 16 VAT,
// 17 supplier's reference, 18 sales account. Tariffs: 2 gross, 3 discount,
// 4 net.
const Line kLines[] = {
    {1, "ElementArt", "Code", "M", true},
    {1, "ElementArt", "libellestd", "", false},
    {1, "ElementArt", "Famille", "M", false},
    {1, "ElementArt", "Type", "M", false},
    {1, "ElementArt", "Unite", "", false},
    {1, "ElementArt", "MotCle", "M", false},
    {1, "ElementArt", "Info", "", false},
    {1, "ElementPrixAchat", "CodeFour", "M", false},
    {1, "ElementArt", "SuiteInfo", "", false},
    {1, "ElementPrixAchat", "PAPublic", "p", false},
    {1, "ElementPrixAchat", "RemiseFour", "", false},
    {1, "ElementPrixAchat", "PaNet", "p", false},
    {1, "ElementArt", "Fg", "", false},
    {1, "ElementArt", "Ben", "", false},
    {1, "ElementArt", "Pv", "p", false},
    {1, "ElementArt", "CodeTva", "", false},
    {1, "ElementPrixAchat", "RefElemFour", "", false},
    {1, "ElementArt", "CompteVente", "CPT", false},
    {2, "ElementOuv", "Code", "M", true},
    {2, "ElementOuv", "libellestd", "", false},
    {2, "ElementOuv", "Famille", "M", false},
    {2, "ElementOuv", "Unite", "", false},
    {2, "ElementOuv", "MotCle", "M", false},
    {2, "ElementOuv", "SsTrait", "M", false},
    {2, "ElementOuv", "FgF", "", false},
    {2, "ElementOuv", "FgMO", "", false},
    {2, "ElementOuv", "FgMat", "", false},
    {2, "ElementOuv", "Ben", "", false},
    {2, "ElementOuv", "Pv", "p", false},
    {2, "ElementOuv", "PA", "p", false},
    {2, "ElementOuv", "Pr", "p", false},
    {2, "ElementOuv", "CodeTva", "", false},
    {3, "Client", "Code", "M", true},
    {3, "Client", "Nom", "", true},
    {3, "Client", "Civilite", "", false},
    {3, "Client", "Interloc", "", false},
    {3, "Client", "Adr", "", false},
    {3, "Client", "SuiteAdr", "", false},
    {3, "Client", "CP", "", false},
    {3, "Client", "Ville", "M", false},
    {3, "Client", "Pays", "", false},
    {3, "Client", "Tel", "", false},
    {3, "Client", "Fax", "", false},
    {3, "Client", "Compte", "CPT", false},
    {3, "Client", "ModeReg", "M", false},
    {4, "Fournisseur", "Code", "M", true},
    {4, "Fournisseur", "Nom", "", true},
    {4, "Fournisseur", "Civilite", "", false},
    {4, "Fournisseur", "Interloc", "", false},
    {4, "Fournisseur", "Adr", "", false},
    {4, "Fournisseur", "SuiteAdr", "", false},
    {4, "Fournisseur", "CP", "", false},
    {4, "Fournisseur", "Ville", "M", false},
    {4, "Fournisseur", "Tel", "", false},
    {4, "Fournisseur", "Fax", "", false},
    {4, "Fournisseur", "Compte", "CPT", false},
    {4, "Fournisseur", "ModeReg", "M", false},
    {5, "Salarie", "Code", "", true},
    {5, "Salarie", "Nom", "", true},
    {5, "Salarie", "Adr", "", false},
    {5, "Salarie", "SuiteAdr", "", false},
    {5, "Salarie", "CP", "", false},
    {5, "Salarie", "Ville", "M", false},
    {5, "Salarie", "Pays", "", false},
    {5, "Salarie", "Tel", "", false},
    {5, "Salarie", "CoutTrav", "p", false},
    {6, "ElementCompo", "CodeOuv", "M", true},
    {6, "ElementCompo", "CodeCompo", "M", true},
    {6, "ElementCompo", "Quantite", "q", false},
    {7, "ElementPrixAchat", "CodeFour", "M", true},
    {7, "ElementPrixAchat", "CodeElem", "M", true},
    {7, "ElementPrixAchat", "PAPublic", "p", false},
    {7, "ElementPrixAchat", "RemiseFour", "", false},
    {7, "ElementPrixAchat", "PaNet", "p", false},
    {7, "ElementPrixAchat", "RefElemFour", "", false},
};

} // namespace

// The importable fields of each model, in catalogue order (`Ordre`).
TableDecl ImportChamp()
{
    TableDecl t(QStringLiteral("ImportChamp"));
    t.integer("Modele").isRequired();
    t.integer("Ordre").isRequired();
    t.text("Table", 40).zeroLength();
    t.text("Nom", 40).zeroLength();
    t.text("Format", 40).zeroLength();
    t.boolean("Obligatoire");
    // `Ordre` restarts with each model, so it identifies a field only together with `Modele`.
    t.primaryKey("Modele;Ordre");
    t.index("ModeleOrdre", "Modele;Ordre", true);
    // No entry uses model 0, so the first one always counts as a change of model and gets position
    // 0.
    int previous = 0;
    int ordre = 0;
    for (const Line& l : kLines) {
        // Counts up while the model stays the same and restarts at 0 when it changes: the 18
        // entries of model 1 get 0 to 17, then the code of model 2 gets 0. The entries of a model
        // must therefore stay together in the array; a second block of the same model would start
        // again at 0 and repeat keys already used.
        ordre = l.modele == previous ? ordre + 1 : 0;
        previous = l.modele;
        // The array's strings are plain ASCII, which Latin-1 reads unchanged; an accented name
        // would need `fromUtf8`, as in ImportModele.
        t.row({{QStringLiteral("Modele"), l.modele},
               {QStringLiteral("Ordre"), ordre},
               {QStringLiteral("Table"), QString::fromLatin1(l.table)},
               {QStringLiteral("Nom"), QString::fromLatin1(l.nom)},
               {QStringLiteral("Format"), QString::fromLatin1(l.format)},
               {QStringLiteral("Obligatoire"), l.obligatoire}});
    }
    return t;
}

} // namespace schema::company
