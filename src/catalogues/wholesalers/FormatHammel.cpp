/*
 * Imports a Hammel tariff by describing its fixed columns in a FormatSimple, whose callback builds
 * an article from a line, and handing that to importeSimple.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "library/families/CodesFamille.h"

namespace wholesalers {

void importeHammel(ImportGrossiste& run)
{
    const FormatSimple format{
        QStringLiteral("TARIFTE.TXT|HARTASCI.DAT"),
        {{"ref", 1, 15}, {"lib", 16, 40}, {"pub", 56, 8, 1}},
        NettoieCode(QStringLiteral("HAM")),
        QStringLiteral("HAMMEL Electricité"),
        [](ImportGrossiste& r, const Enregistrement& e) {
            // The lines give no family, so the discount is looked up under the root family's code.
            std::optional<ArticleImporte> a = articleStandard(r, e.texte("ref"), e.texte("lib"), e.valeur("pub"),
                                                              r.remises().cherche(r.codeRacine()));
            // Its articles stay out of the family tree.
            if (a)
                a->famille.clear();
            return a;
        },
    };
    importeSimple(run, format);
}

} // namespace wholesalers
