/*
 * Fills the two family tables, one for articles and one for works, from fixed lists that share a
 * single writing routine. A code carries its own place in the tree: it starts with its parent's
 * full code and each part ends with a dot, as FOU.MAC. under FOU.
 */
#include "utilities/example/ExampleCompany.h"
#include "utilities/example/ExampleRows.h"

#include "library/families/CodesFamille.h"

namespace example {

namespace {

struct Family {
    const char* code;
    const char* libelle;
};

// Three trees: supplies, labour and equipment.
const Family kArticleFamilies[] = {
    {"FOU.", "Fournitures"},
    {"FOU.MAC.", "Maçonnerie, gros œuvre"},
    {"FOU.PLA.", "Plâtrerie, isolation"},
    {"FOU.PEI.", "Peinture, revêtements"},
    {"FOU.CAR.", "Carrelage, faïence"},
    {"FOU.PLO.", "Plomberie, sanitaire"},
    {"FOU.ELE.", "Électricité"},
    {"FOU.MEN.", "Menuiserie, quincaillerie"},
    {"MO.", "Main-d'œuvre"},
    {"MO.GO.", "Gros œuvre"},
    {"MO.SO.", "Second œuvre"},
    {"MAT.", "Matériel"},
    {"MAT.LOC.", "Location"},
    {"MAT.PRO.", "Matériel propre à l'entreprise"},
};

// Goes to its own table, apart from the article families. As above, a parent is listed before its
// children.
const Family kWorkFamilies[] = {
    {"GO.", "Gros œuvre"},
    {"GO.MAC.", "Maçonnerie"},
    {"GO.DEM.", "Démolition, terrassement"},
    {"SO.", "Second œuvre"},
    {"SO.PLA.", "Cloisons, doublages, plafonds"},
    {"SO.FIN.", "Peinture, sols, faïence"},
    {"SO.FLU.", "Plomberie, électricité"},
};

// Writes the entries from first up to, but not including, last, in list order.
void writeTree(const QString& table, const Family* first, const Family* last)
{
    for (const Family* f = first; f != last; ++f) {
        const QString code = QString::fromUtf8(f->code);
        // The level is worked out from the code rather than listed, so the two cannot drift apart
        // when a family is added.
        addRow(table, {{QStringLiteral("Code"), code},
                       {QStringLiteral("Libelle"), QString::fromUtf8(f->libelle)},
                       {QStringLiteral("Niveau"), NiveauCodeFamille(code)}});
    }
}

} // namespace

void writeFamilies()
{
    writeTree(QStringLiteral("FamilleArticle"), std::begin(kArticleFamilies), std::end(kArticleFamilies));
    writeTree(QStringLiteral("FamilleOuvrage"), std::begin(kWorkFamilies), std::end(kWorkFamilies));
}

} // namespace example
