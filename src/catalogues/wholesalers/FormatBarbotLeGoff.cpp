/*
 * Imports two tariffs, Barbot's and Le Goff's. Barbot's reads its file directly, as it has no root
 * family and puts its articles under first-level families. Le Goff's describes its layout and
 * leaves the work to importeSimple, with a hook that finishes each article. Both start from
 * articleStandard, then replace some of its values with those of the line.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/FamillesTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "library/families/CodesFamille.h"

namespace wholesalers {

void importeBarbot(ImportGrossiste& run)
{
    QString fichiers = QStringLiteral("ZUV_BARB.TXT");
    if (!run.copie(fichiers))
        return;
    const Disposition disposition{
        {"ref", 1, 16}, {"lib", 17, 30}, {"fam", 47, 4}, {"unite", 51, 2}, {"pub", 63, 0, 1}};
    // No root: a family stands at the first level.
    run.litFichier(run.dossier() + fichiers, QStringLiteral("Intégration des Articles"), [&](const QString& ligne) {
        const Enregistrement e(ligne, disposition);
        const QString family = e.texte("fam");
        // The discount is looked up under the family as the file has it; the article takes the
        // code cleaned by NettoieCode.
        std::optional<ArticleImporte> a =
            articleStandard(run, e.texte("ref"), e.texte("lib"), e.valeur("pub"), run.remises().cherche(family));
        if (!a)
            return;
        a->unite = e.texte("unite");
        const QString code = NettoieCode(family);
        // A blank family leaves the article without one, in place of the root code that
        // articleStandard put there.
        a->famille = code.isEmpty() ? QString() : run.familles().assure(code, 1, QStringLiteral("Barbot"));
        run.ecrit(*a);
    });
    run.termine();
}

void importeLeGoff(ImportGrossiste& run)
{
    // The file keeps both currencies: the company's is read, unconverted.
    const bool euro = run.societe().euro;
    FormatSimple format{
        QStringLiteral("ARTI."),
        {{"ref", 1, 13},
         {"fab", 15, 13},
         {"lib", 29, 40},
         {"pubF", 70, 10, 100},
         {"famrem", 83, 3},
         {"cat", 87, 1},
         {"pubE", 92, 10, 100},
         {"fam", 103, 4}},
        QStringLiteral("LEGOFF."),
        QStringLiteral("Le Goff"),
        [euro](ImportGrossiste& r, const Enregistrement& e) {
            // The price goes in as 0 because articleStandard would convert it: the call supplies
            // the code, label and discount, and P and N are set below from the price in the
            // company's currency.
            std::optional<ArticleImporte> a = articleStandard(r, e.texte("ref"), e.texte("lib"), 0,
                                                              r.remises().cherche(e.texte("famrem")));
            if (!a)
                return a;
            a->P = r.arrondi(e.valeur(euro ? "pubE" : "pubF"));
            a->N = r.net(a->P, a->D);
            a->unite = QStringLiteral("U");
            a->refElemFour = e.texte("fab");
            static const char* const categories[] = {"Chauffage", "Sanitaire", "Carrelage", "Plomberie"};
            // A category of 2 gives "Sanitaire"; a blank or non-numeric one reads as 0 and, like
            // any number outside 1 to 4, gives an empty keyword.
            const int c = e.texte("cat").toInt();
            a->motCle = c >= 1 && c <= 4 ? QString::fromLatin1(categories[c - 1]) : QString();
            const QString family = NettoieCode(e.texte("fam"));
            if (!family.isEmpty())
                a->famille = r.sousFamille(family, 2, QStringLiteral("Le Goff"));
            return a;
        },
    };
    importeSimple(run, format);
}

} // namespace wholesalers
