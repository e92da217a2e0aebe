/*
 * Imports the Bellion tariff through importeSimple, with a layout and a hook. The hook has
 * articleStandard make the article, then sets the discount, tax code, unit and family from the
 * line where it gives them. A line's discount family also serves as its article family.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "library/families/CodesFamille.h"

namespace wholesalers {

void importeBellion(ImportGrossiste& run)
{
    static const QString label = QStringLiteral("BELLION");
    FormatSimple format{
        QStringLiteral("TARIF.TXT"),
        {{"ref", 1, 7},
         {"lib", 8, 30},
         {"tva", 41, 1},
         {"unite", 42, 1},
         {"famrem", 44, 3},
         {"pub", 52, 12, 1},
         {"coef", 80, 6, 1}},
        NettoieCode(label),
        label,
        [](ImportGrossiste& r, const Enregistrement& e) {
            QString family = e.texte("famrem");
            // 999 is handled as a blank family: the search gets an empty code and the article
            // stays in the root family.
            if (family == QLatin1String("999"))
                family.clear();
            const std::optional<double> trouvee = r.remises().cherche(family);
            std::optional<ArticleImporte> a =
                articleStandard(r, e.texte("ref"), e.texte("lib"), e.valeur("pub"), trouvee);
            if (!a)
                return a;
            // Without a discount of its own, the line's coefficient gives it.
            if (!trouvee && r.reglages().remiseDefaut == 0) {
                // A coefficient of 0.65 gives (1 - 0.65) * 100, a discount of 35.
                const double D = (1 - r.arrondi(e.valeur("coef"))) * 100;
                remiseDuFichier(*a, D, r.net(a->P, D));
            }
            // A blank field leaves codeTva as articleStandard returned it.
            if (!e.texte("tva").isEmpty())
                a->codeTva = int(e.valeur("tva"));
            a->unite = e.texte("unite");
            if (!family.isEmpty())
                a->famille = r.sousFamille(NettoieCode(family), 2, label);
            return a;
        },
    };
    importeSimple(run, format);
}

} // namespace wholesalers
