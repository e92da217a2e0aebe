/*
 * Imports Morin articles through importeSimple, with a callback that handles two line layouts.
 * Reference and label sit in the same columns in both, so the format describes them; price and
 * family move, so the callback reads them from the raw line.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "core/format/Numbers.h"
#include "library/families/CodesFamille.h"
#include "platform/runtime/Conversions.h"

namespace wholesalers {

namespace {
namespace morin {

const QString kLabel = QStringLiteral("Morin Industrie");

std::optional<ArticleImporte> article(ImportGrossiste& run, const Enregistrement& e)
{
    const QString& text = e.ligne();
    // Over 91 characters, the line has a price for each currency, and the company's euro setting
    // picks the column.
    const bool longLayout = text.size() > 91;
    double price = 0;
    QString family;
    if (longLayout) {
        const QString field = run.societe().euro ? champNombre(text, 71, 10, false) : champNombre(text, 59, 11, false);
        // The long layout's price is in ten-thousandths: 123400 gives 12.34. The short layout's is
        // taken as written.
        price = ConvertitNombre(field) / 10000;
        family = champ(text, 85, 2);
    } else {
        price = runtime::Val(champNombre(text, 59, 12, false));
        family = champ(text, 75, 2);
    }
    QString label = e.texte("lib");
    if (label.isEmpty())
        label = QStringLiteral("<Libellé à définir>");
    // The price passed is 0, so P and then N, which is worked out from P and D, must be set below.
    std::optional<ArticleImporte> a = articleStandard(run, e.texte("ref"), label, 0, run.remises().cherche(family));
    if (!a)
        return a;
    // The file's currency is the company's: rounded, not converted.
    a->P = run.arrondi(price);
    a->N = run.net(a->P, a->D);
    a->famille = run.familles().assure(NettoieCode((QStringLiteral("MI.") + family).left(16)), 2, kLabel);
    if (family.isEmpty())
        a->famille = run.codeRacine();
    return a;
}

} // namespace morin
} // namespace

void importeMorin(ImportGrossiste& run)
{
    FormatSimple format{QStringLiteral("ARTMORIN"), {{"ref", 4, 15}, {"lib", 19, 40}}, QStringLiteral("MI."),
                        morin::kLabel, morin::article};
    // Lines of the long layout go on past its last field read.
    format.bornee = false;
    importeSimple(run, format);
}

} // namespace wholesalers
