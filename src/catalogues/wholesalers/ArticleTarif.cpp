/*
 * Makes articles from cut tariff lines and runs the import of a format that a FormatSimple
 * describes. importeSimple copies the files, creates the root, then cuts each line, passes it to
 * the format's hook and writes the article that comes back. articleStandard is there for the hooks
 * to start from; it takes the code, prices and discount from the run.
 */
#include "catalogues/wholesalers/ArticleTarif.h"

namespace wholesalers {

std::optional<ArticleImporte> articleStandard(ImportGrossiste& run, const QString& reference, const QString& libelle,
                                              double publicBrut, std::optional<double> remiseTrouvee)
{
    ArticleImporte a;
    a.code = run.code(reference);
    if (reference.trimmed().isEmpty()) {
        run.ignore();
        return std::nullopt;
    }
    const std::optional<double> d = run.remise(remiseTrouvee);
    if (!d) {
        run.ignore();
        return std::nullopt;
    }
    a.libelle = ImportGrossiste::libelle(libelle);
    a.P = run.prix(publicBrut);
    a.D = *d;
    a.N = run.net(a.P, a.D);
    a.sansRemise = remiseInconnue(a.D);
    a.famille = run.codeRacine();
    a.unite = QStringLiteral("U");
    return a;
}

void importeSimple(ImportGrossiste& run, const FormatSimple& format)
{
    // A copy, as copie may change it: the path read below is built from the value it leaves.
    QString fichiers = format.fichiers;
    if (!run.copie(fichiers))
        return;
    if (!format.conversionOem)
        run.setConversionOem(false);
    run.racine(format.racine, format.libelleRacine);
    run.litFichier(run.dossier() + fichiers, format.texte, [&](const QString& ligne) {
        const Enregistrement e(ligne, format.disposition, format.bornee);
        if (std::optional<ArticleImporte> a = format.article(run, e))
            run.ecrit(*a);
    });
    run.termine();
}

} // namespace wholesalers
