/*
 * Imports the Anconetti tariff, which comes in two layouts told apart by the files present.
 * importeAnconetti copies the files, picks the layout once and reads each file through line, which
 * makes an article, settles its discount and family, and writes it. The discount is looked up
 * under the root key, the same for each line.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "library/families/CodesFamille.h"

namespace wholesalers {

namespace {
namespace anconetti {

const QString kKey = QStringLiteral("ANCONETTI.");

// Layout A has no net price; layout B gives one.
const Disposition kLayoutA{{"ref", 1, 7}, {"lib", 8, 35}, {"pub", 43, 9, 100}};
const Disposition kLayoutB{{"ref", 1, 7}, {"lib", 8, 49}, {"pub", 57, 7, 100}, {"net", 64, 7, 100}};

void line(ImportGrossiste& run, const QString& text, bool layoutB)
{
    const Enregistrement e(text, layoutB ? kLayoutB : kLayoutA);
    std::optional<ArticleImporte> a =
        articleStandard(run, e.texte("ref"), e.texte("lib"), e.valeur("pub"), run.remises().cherche(kKey));
    if (!a)
        return;
    // Layout B works its discount out from the file's two prices when the one found is not above
    // 0. Layout A has no net price to use, so a negative discount becomes 0 and the net price is
    // made again.
    if (a->D <= 0 && layoutB) {
        const double D = ImportGrossiste::remiseDe(e.valeur("pub"), e.valeur("net"));
        remiseDuFichier(*a, D, run.net(a->P, D));
    } else if (a->D < 0) {
        a->D = 0;
        a->N = run.net(a->P, 0);
    }
    const QString two = a->code.left(2);
    a->famille = run.sousFamille(NettoieCode(two), 2, QStringLiteral("Famille n° ") + two);
    run.ecrit(*a);
}

} // namespace anconetti
} // namespace

void importeAnconetti(ImportGrossiste& run)
{
    QString fichiers = QStringLiteral("ART*.PRN|ANCOTARIF.PRN");
    if (!run.copie(fichiers))
        return;
    run.racine(anconetti::kKey, QStringLiteral("ANCONETTI"));
    // One ART*.PRN file is enough to choose layout B, and ANCOTARIF.PRN is then not read.
    const QStringList parts = run.trouveTous(QStringLiteral("ART*.PRN"));
    const bool layoutB = !parts.isEmpty();
    const QStringList files = layoutB ? parts : QStringList{run.trouve(QStringLiteral("ANCOTARIF.PRN"))};
    for (const QString& name : files) {
        const QString path = layoutB ? run.dossier() + name : name;
        // A reading that returns false stops the files after it, but termine still runs.
        if (!run.litFichier(path, QStringLiteral("Intégration des Articles"),
                            [&](const QString& text) { anconetti::line(run, text, layoutB); }))
            break;
    }
    run.termine();
}

} // namespace wholesalers
