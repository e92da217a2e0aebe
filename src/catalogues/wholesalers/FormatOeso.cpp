/*
 * Imports the Oeso tariff through importeSimple, filing each article that names a family under a
 * level 2 family.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"

namespace wholesalers {

void importeOeso(ImportGrossiste& run)
{
    // Static because the callback captures nothing and still uses it.
    static const QString label = QStringLiteral("Omnium Electrique Sud-Ouest");
    const FormatSimple format{
        QStringLiteral("Tarif.JPM"),
        {{"ref1", 1, 4}, {"ref2", 5, 10}, {"lib", 15, 30}, {"fam", 45, 3}, {"pub", 48, 8, 100}},
        QStringLiteral("OESO."),
        label,
        [](ImportGrossiste& r, const Enregistrement& e) {
            const QString family = e.texte("fam");
            // The reference is split over two adjacent fields: "ABCD" and "12345" give
            // "ABCD12345".
            std::optional<ArticleImporte> a = articleStandard(r, e.texte("ref1") + e.texte("ref2"), e.texte("lib"),
                                                              e.valeur("pub"), r.remises().cherche(family));
            if (a && !family.isEmpty())
                a->famille = r.sousFamille(FormateCodeFamille(family), 2, label);
            return a;
        },
    };
    importeSimple(run, format);
}

} // namespace wholesalers
