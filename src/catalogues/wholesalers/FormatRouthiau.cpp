/*
 * Imports two tariffs, Routhiau and Orvif, whose lines carry both a public price and a net price.
 * Each callback builds a standard article and passes it through prixNetDeLaLigne, which lets the
 * line's net price stand in when no discount is known. That step needs the price and discount
 * articleStandard worked out, so it comes second.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/FamillesTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "core/settings/Parametres.h"

namespace wholesalers {

namespace {

// With no discount, the line's own net price, and the discount it gives.
std::optional<ArticleImporte> prixNetDeLaLigne(ImportGrossiste& r, std::optional<ArticleImporte> a, double netBrut)
{
    // A discount already found wins over the line's net price, and an empty optional passes
    // straight through.
    if (!a || a->D != 0)
        return a;
    const double N = r.prix(netBrut);
    // A price of 200 with a net of 150 gives (1 - 150 / 200) * 100 = 25. A price of 0 gives a
    // discount of 0 rather than a division by zero, the net price being kept.
    remiseDuFichier(*a, a->P != 0 ? Arrondit((1 - N / a->P) * 100, 2) : 0.0, N);
    return a;
}

} // namespace

void importeRouthiau(ImportGrossiste& run)
{
    // The tariff file bears the customer's account number.
    const QString compte = LitParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("Compte Routhiau")).trimmed();
    FormatSimple format{
        compte,
        {{"ref", 20, 10},
         {"lib", 33, 40},
         {"unite", 73, 2},
         {"pub", 75, 7, 100},
         {"net", 82, 7, 100},
         {"fam", 90, 6},
         {"libfam", 153, 25}},
        QStringLiteral("ROUTHIAU."),
        QStringLiteral("Routhiau"),
        [](ImportGrossiste& r, const Enregistrement& e) {
            const QString family = e.texte("fam");
            std::optional<ArticleImporte> a = prixNetDeLaLigne(
                r, articleStandard(r, e.texte("ref"), e.texte("lib"), e.valeur("pub"), r.remises().cherche(family)),
                e.valeur("net"));
            if (!a)
                return a;
            a->unite = e.texte("unite");
            // The formatted code is tested, not the raw field, so a blank one makes no family out
            // of a lone dot.
            const QString sous = FormateCodeFamille(family).trimmed();
            if (!sous.isEmpty())
                a->famille = r.sousFamille(sous + QLatin1Char('.'), 2, e.texte("libfam"));
            return a;
        },
        QStringLiteral("Conversion des Articles"),
    };
    importeSimple(run, format);
}

void importeOrvif(ImportGrossiste& run)
{
    FormatSimple format{
        QStringLiteral("Tarorvif.txt"),
        {{"ref", 31, 15}, {"lib", 46, 50}, {"unite", 96, 3}, {"pub", 99, 9, 1}, {"net", 121, 9, 1}},
        QStringLiteral("ORVIF."),
        QStringLiteral("Orvif"),
        [](ImportGrossiste& r, const Enregistrement& e) {
            // Orvif's lines give no family, so one discount, the root family's, serves the whole
            // file.
            std::optional<ArticleImporte> a = prixNetDeLaLigne(
                r,
                articleStandard(r, e.texte("ref"), e.texte("lib"), e.valeur("pub"), r.remises().cherche(r.codeRacine())),
                e.valeur("net"));
            // The field is three columns wide, but two characters are kept.
            if (a)
                a->unite = e.texte("unite").left(2);
            return a;
        },
        QStringLiteral("Conversion des Articles"),
    };
    importeSimple(run, format);
}

} // namespace wholesalers
