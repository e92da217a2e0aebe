/*
 * Declares the import models and loads their fixed rows. Each row ties a model number to its main
 * target table, the index used to look up records there, and the catalogue lines that supply the
 * key; those lines are `Ordre` values of ImportChamp under the same model number.
 */
#include "schema/Table.h"

namespace schema::company {

// The seven kinds of import targets, reference data of the template. The
// key lines (`NumChampCode`) follow the fields of `IndexRecherche`.
TableDecl ImportModele()
{
    TableDecl t(QStringLiteral("ImportModele"));
    t.integer("Code").isRequired();
    t.text("Nom", 50).zeroLength();
    t.text("TableAccess", 40).zeroLength();
    t.text("IndexRecherche", 40).zeroLength();
    // Text rather than a number, because a key of several fields lists its lines separated by
    // semicolons.
    t.text("NumChampCode", 20).zeroLength();
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    struct Model {
        int code;
        const char* nom;
        const char* table;
        const char* index;
        const char* key;
    };
    // For model 7, "0;1" means `CodeFour` then `CodeElem`, the order of the fields in `FourElem`.
    // Only the display names hold accents, hence `fromUtf8` for them alone.
    for (const Model& m : {Model{1, "Articles", "ElementArt", "Code", "0"},
                           Model{2, "Ouvrages", "ElementOuv", "Code", "0"},
                           Model{3, "Clients", "Client", "Code", "0"},
                           Model{4, "Fournisseurs", "Fournisseur", "Code", "0"},
                           Model{5, "Salariés", "Salarie", "Code", "0"},
                           Model{6, "Composantes", "ElementCompo", "OuvLig", "0;1"},
                           Model{7, "Tarifs Fournisseurs", "ElementPrixAchat", "FourElem", "0;1"}})
        t.row({{QStringLiteral("Code"), m.code},
               {QStringLiteral("Nom"), QString::fromUtf8(m.nom)},
               {QStringLiteral("TableAccess"), QString::fromLatin1(m.table)},
               {QStringLiteral("IndexRecherche"), QString::fromLatin1(m.index)},
               {QStringLiteral("NumChampCode"), QString::fromLatin1(m.key)}});
    return t;
}

} // namespace schema::company
