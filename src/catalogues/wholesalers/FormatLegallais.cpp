/*
 * Imports the Legallais Bouchard tariff through importeSimple: the format gives the columns, and
 * the callback builds the article, with one discount key for the whole file.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "library/families/CodesFamille.h"

namespace wholesalers {

void importeLegallais(ImportGrossiste& run)
{
    const FormatSimple format{
        QStringLiteral("TARIF.TXT"),
        {{"ref", 3, 6}, {"pub", 11, 12, 1, true}, {"unite", 23, 2}, {"lib", 25, 30}},
        QStringLiteral("LB."),
        QStringLiteral("Legallais Bouchard"),
        [](ImportGrossiste& r, const Enregistrement& e) {
            // The key is "LB", the root family's code without its dot.
            const QString key = NettoieCode(QStringLiteral("LB.")).left(2);
            std::optional<ArticleImporte> a =
                articleStandard(r, e.texte("ref"), e.texte("lib"), e.valeur("pub"), r.remises().cherche(key));
            // A blank unit leaves the one articleStandard set. The test on a comes first, since an
            // empty optional must not be dereferenced.
            if (a && !e.texte("unite").isEmpty())
                a->unite = e.texte("unite");
            return a;
        },
    };
    importeSimple(run, format);
}

} // namespace wholesalers
