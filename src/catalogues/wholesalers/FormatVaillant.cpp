/*
 * Imports the VAILLANT tariff by handing importeSimple a fixed-width layout and a callback that
 * turns a cut line into an article.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"

namespace wholesalers {

void importeVaillant(ImportGrossiste& run)
{
    // Columns count from 1: pub covers 91 to 103, and its scale of 1 makes it a number, since 0
    // would mean text.
    FormatSimple format{
        QStringLiteral("VA_TARIF.TXT"),
        {{"ref", 1, 7}, {"lib", 9, 40}, {"pub", 91, 13, 1}},
        QStringLiteral("VAI."),
        QStringLiteral("VAILLANT"),
        [](ImportGrossiste& r, const Enregistrement& e) {
            std::optional<ArticleImporte> a = articleStandard(r, e.texte("ref"), e.texte("lib"), e.valeur("pub"),
                                                              r.remises().prefixe(r.codeRacine()));
            // A negative D is not kept: D becomes 0 and N takes the value of P.
            if (a && a->D < 0) {
                a->D = 0;
                a->N = a->P;
            }
            return a;
        },
        QStringLiteral("Conversion des Articles"),
        false,
    };
    importeSimple(run, format);
}

} // namespace wholesalers
