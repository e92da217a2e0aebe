/*
 * Imports the COMAFRANC and COMPTOIR DES FERS tariffs with one reader. importeComafranc() sets the
 * file name and root family from the wholesaler's number; line() then chooses the layout for each
 * line, finds a discount, works out prices and builds the family levels under the root.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "core/format/Numbers.h"
#include "platform/runtime/Conversions.h"

namespace wholesalers {

namespace {
namespace comafranc {

// Layout B (COMPTOIR DES FERS lines longer than 141 characters) has a net
// price and moves the fields that follow it.
struct Layout {
    int unit, discount, supRef;
};
// The three starts of layout B are those of A plus 11, the width of the net price at 78 to 88.
const Layout kA{78, 82, 89};
const Layout kB{89, 93, 100};

void line(ImportGrossiste& run, const QString& text, const QString& name)
{
    const bool b = run.grossiste().numero == ComptoirDesFers && text.size() > 141;
    const Layout& l = b ? kB : kA;
    const QString fam = champ(text, 1, 3);
    const QString sub = champ(text, 4, 3);
    const QString discountFamily = champ(text, l.discount, 2);
    const QString publicField = champNombre(text, 67, 11, false);
    double pub = b ? ConvertitNombre(publicField) : runtime::Val(publicField);
    const double netPrice = b ? ConvertitNombre(champNombre(text, 78, 11, false)) : 0.0;
    // Without a public price the net price stands in for it, and the two become equal.
    if (b && pub == 0)
        pub = netPrice;
    // Layout B tries the discount code joined to the family first, such as 12.ABC, then 12 alone;
    // layout A looks up the code alone.
    std::optional<double> found =
        b ? run.remises().cascade({discountFamily + QLatin1Char('.') + fam, discountFamily})
          : run.remises().cherche(discountFamily);
    if (!found && run.reglages().famillesSeules)
        return run.ignore();
    ArticleImporte a;
    const QString reference = champ(text, 11, 6);
    if (reference.isEmpty())
        return run.ignore();
    a.code = run.code(reference);
    a.libelle = ImportGrossiste::libelle(champ(text, 17, 50));
    a.P = run.prix(pub);
    if (b && (!found || *found < 0)) {
        // No discount for this line: the one its net price gives.
        a.N = run.prix(netPrice);
        // Public 100 and net 80 give 20.
        a.D = ImportGrossiste::remiseDe(a.P, a.N);
    } else {
        // A line without a discount gets here only in layout A, which has no net price to fall
        // back on: the default applies.
        a.D = found ? *found : run.reglages().remiseDefaut;
        a.N = run.net(a.P, a.D);
        a.sansRemise = remiseInconnue(a.D);
    }
    a.unite = champ(text, l.unit, 4).left(3);
    a.refElemFour = champ(text, l.supRef, 35).left(20).trimmed();
    // Also 11 further on in layout B.
    a.motCle = champ(text, b ? 135 : 124, 10);
    if (b)
        a.libelleTec = champ(text, 120, 15);
    a.famille = run.codeRacine();
    if (!fam.isEmpty()) {
        a.famille = run.sousFamille(fam + QLatin1Char('.'), 2, QStringLiteral("<Famille %1 à définir>").arg(name));
        if (!sub.isEmpty())
            a.famille = run.sousFamille(fam + QLatin1Char('.') + sub + QLatin1Char('.'), 3,
                                        QStringLiteral("<Sous famille %1 à définir>").arg(name));
    }
    run.ecrit(a);
}

} // namespace comafranc
} // namespace

void importeComafranc(ImportGrossiste& run)
{
    const bool fers = run.grossiste().numero == ComptoirDesFers;
    const QString name = fers ? QStringLiteral("COMPTOIR DES FERS") : QStringLiteral("COMAFRANC");
    QString fichiers = fers ? QStringLiteral("fdbetti") : QStringLiteral("fdbetti.txt");
    if (!run.copie(fichiers))
        return;
    run.racine(fers ? QStringLiteral("CDF.") : QStringLiteral("COMAF."), name);
    run.litFichier(run.dossier() + fichiers, QStringLiteral("Intégration des Articles"),
                   [&](const QString& text) { comafranc::line(run, text, name); });
    run.termine();
}

} // namespace wholesalers
