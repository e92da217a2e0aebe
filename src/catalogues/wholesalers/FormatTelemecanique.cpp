/*
 * Imports the Telemecanique tariff through importeSimple: the callback returns the standard
 * article unchanged, with the discount found under the root family's code, as the lines give no
 * family.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"

namespace wholesalers {

void importeTelemecanique(ImportGrossiste& run)
{
    const FormatSimple format{
        QStringLiteral("PRIX*"),
        {{"ref", 1, 15}, {"lib", 16, 25}, {"pub", 50, 7, 100}},
        QStringLiteral("TELEMECA."),
        QStringLiteral("Télémécanique"),
        [](ImportGrossiste& r, const Enregistrement& e) {
            return articleStandard(r, e.texte("ref"), e.texte("lib"), e.valeur("pub"),
                                   r.remises().cherche(r.codeRacine()));
        },
    };
    importeSimple(run, format);
}

} // namespace wholesalers
