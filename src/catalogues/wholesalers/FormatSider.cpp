/*
 * Imports the Sider tariff through importeSimple, taking the net price and discount from the line
 * when the wholesaler's discounts give none.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"

namespace wholesalers {

void importeSider(ImportGrossiste& run)
{
    FormatSimple format{
        QStringLiteral("T???????"),
        {{"ref", 1, 6}, {"lib", 8, 40}, {"pub", 49, 9, 1}, {"net", 59, 9, 1}},
        QStringLiteral("SIDER."),
        QStringLiteral("Sider"),
        [](ImportGrossiste& r, const Enregistrement& e) {
            std::optional<ArticleImporte> a = articleStandard(r, e.texte("ref"), e.texte("lib"), e.valeur("pub"),
                                                              r.remises().cherche(r.codeRacine()));
            if (!a || a->D > 0)
                return a;
            const double net = r.prix(e.valeur("net"));
            // With no public price, the net price serves as one and the discount comes out at 0.
            if (a->P == 0)
                a->P = net;
            // The line's own discount: the one its net price gives.
            remiseDuFichier(*a, a->P == 0 ? 0.0 : (1 - net / a->P) * 100, net);
            return a;
        },
        QStringLiteral("Conversion des Articles"),
        false,
    };
    importeSimple(run, format);
}

} // namespace wholesalers
