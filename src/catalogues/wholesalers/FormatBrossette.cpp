/*
 * Imports the Brossette B.T.I. tariff, whose lines carry a sale price and a net price but no
 * discount. importeBrossette asks whether to go on when the public-price setting is off, copies
 * the file, creates the root and passes each line to line. That function works a discount out from
 * the two prices, lets discount choose between it and the configured ones, and writes the article.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "core/messages/AfficheMessage.h"

namespace wholesalers {

namespace {
namespace bti {

const QString kRoot = QStringLiteral("BTI.");
const Disposition kLayout{{"ref", 1, 6}, {"lib", 7, 40}, {"vente", 49, 9, 1}, {"net", 68, 9, 1}};

// The discount of the line: the file's, or the discount family's (an
// existing article's own family, then that family without its last
// character), or the default; nothing when the line is skipped.
std::optional<double> discount(ImportGrossiste& run, const QString& code, double fromFile)
{
    // The discount found for the families comes first, then the default when it is not 0, and the
    // file's last. With a family "BTI.AB" the search goes on to "BTI.A"; an article without one is
    // looked up under the root.
    std::optional<double> found;
    if (const std::optional<QString> family = run.familleArticle(code))
        found = run.remises().cascade({*family, family->left(family->size() - 1)});
    else
        found = run.remises().cherche(kRoot);
    if (found)
        return found;
    if (run.reglages().famillesSeules)
        return std::nullopt;
    return run.reglages().remiseDefaut != 0 ? run.reglages().remiseDefaut : fromFile;
}

void line(ImportGrossiste& run, const QString& text)
{
    const Enregistrement e(text, kLayout);
    if (e.texte("ref").isEmpty())
        return run.ignore();
    double A = run.prix(e.valeur("vente"));
    const double B = run.prix(e.valeur("net"));
    double fromFile = 0;
    // A sale price of 200 and a net price of 150 give (1 - 0.75) * 100 = 25. A sale price of 0
    // cannot be divided by: the net price then stands in for it and the file's discount stays 0.
    if (A != 0)
        fromFile = Arrondit((1 - B / A) * 100, 2);
    else
        A = B;
    ArticleImporte a;
    a.code = run.code(e.texte("ref"));
    const std::optional<double> D = discount(run, a.code, fromFile);
    if (!D)
        return run.ignore();
    a.libelle = ImportGrossiste::libelle(e.texte("lib"));
    a.P = A;
    a.D = *D;
    // Without a discount the file's net price is kept; otherwise N is made again from A and D, so
    // that they agree.
    a.N = a.D != 0 ? run.net(A, a.D) : B;
    a.famille = kRoot;
    a.unite = QStringLiteral("U");
    run.ecrit(a);
}

} // namespace bti
} // namespace

void importeBrossette(ImportGrossiste& run)
{
    if (!run.reglages().prixPublic
        && AfficheMessage(QStringLiteral("!#Le prix de vente du grossiste 'Brossette B.T.I.'@"
                                         "ne sera pas pris en compte.@@"
                                         "Souhaitez-vous continuer l'opération ?"),
                          QStringLiteral("Attention"), QStringLiteral("&Continuer;+-&Abandonner"))
            == 2)
        return;
    QString fichiers = QStringLiteral("EXTARIF.DAT");
    if (!run.copie(fichiers))
        return;
    run.racine(bti::kRoot, QStringLiteral("Brossette Tarif Informatisé"));
    run.litFichier(run.dossier() + fichiers, QStringLiteral("Intégration des Articles"),
                   [&](const QString& text) { bti::line(run, text); });
    run.termine();
}

} // namespace wholesalers
