/*
 * Imports the Rouenel tariff through importeSimple; the callback adds to the standard article the
 * long label, keyword, information texts, unit and family found in the line.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"

namespace wholesalers {

void importeRouenel(ImportGrossiste& run)
{
    static const QString label = QStringLiteral("Rouenel");
    FormatSimple format{
        QStringLiteral("Tarif1.f01"),
        {{"ref", 1, 6},
         {"lib", 7, 36},
         {"lib2", 43, 36},
         {"lib3", 79, 36},
         {"pub", 115, 10, 100},
         {"unite", 125, 1},
         {"fam", 126, 8},
         {"info", 139, 10},
         {"mot", 149, 5}},
        QStringLiteral("ROU."),
        label,
        [](ImportGrossiste& r, const Enregistrement& e) {
            const QString family = e.texte("fam");
            std::optional<ArticleImporte> a = articleStandard(r, e.texte("ref"), e.texte("lib"), e.valeur("pub"),
                                                              r.remises().cherche(family));
            // Everything below dereferences the optional, so a refused line must leave here.
            if (!a)
                return a;
            // The long label is the label articleStandard kept, a line break and the second part;
            // with no second part it is left alone.
            if (!e.texte("lib2").isEmpty())
                a->libelleLong = a->libelle + QStringLiteral("\r\n") + e.texte("lib2");
            a->motCle = e.texte("mot");
            a->info = e.texte("info");
            // The third label field is not joined to the long label: it goes in the further
            // information, after "Réf. ".
            a->suiteInfo = QStringLiteral("Réf. ") + e.texte("lib3");
            a->unite = e.texte("unite");
            if (!family.isEmpty())
                a->famille = r.sousFamille(family + QLatin1Char('.'), 2, label);
            return a;
        },
        QStringLiteral("Conversion des Articles"),
    };
    importeSimple(run, format);
}

} // namespace wholesalers
