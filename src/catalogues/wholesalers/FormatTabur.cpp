/*
 * Imports the Tabur tariff, a fixed-width file whose extension is not known beforehand. The file
 * is found and checked before the root family is set, then each line becomes an article filed
 * under its three-character prefix.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "library/families/CodesFamille.h"
#include "platform/runtime/RuntimeError.h"

namespace wholesalers {

namespace {
namespace tabur {

const QString kLabel = QStringLiteral("Tabur Electricité");
// The reference overlaps the first two fields: its nine columns are A followed by B.
const Disposition kLayout{{"A", 1, 3}, {"B", 4, 6}, {"ref", 1, 9}, {"lib", 10, 30}, {"pub", 40, 9, 1000}, {"C", 55, 1}};

void line(ImportGrossiste& run, const QString& text)
{
    const Enregistrement e(text, kLayout);
    const QString A = e.texte("A");
    const QString B = e.texte("B");
    const QString C = e.texte("C");
    // Discount keys go from the narrowest to the widest: for "123", "456789" and "X" they are
    // "123456789X", "123X" and "123".
    std::optional<ArticleImporte> a = articleStandard(run, e.texte("ref"), e.texte("lib"), e.valeur("pub"),
                                                      run.remises().cascade({A + B + C, A + C, A}));
    if (!a)
        return;
    if (!A.isEmpty()) {
        const QString code = QStringLiteral("TABUR.") + A + QLatin1Char('.');
        a->famille = run.familles().assure(code, NiveauCodeFamille(code), kLabel);
    }
    run.ecrit(*a);
}

} // namespace tabur
} // namespace

void importeTabur(ImportGrossiste& run)
{
    QString fichiers = QStringLiteral("TARIFTE.*");
    if (!run.copie(fichiers))
        return;
    // The folder may also hold the program that unpacks the tariff.
    const QString tariff = run.trouve(QStringLiteral("TARIFTE.*"), QStringLiteral("TARIFTE.EXE"));
    // The pattern given to copie also matches the program, so copie can succeed with no tariff
    // there.
    if (tariff.isEmpty())
        throw runtime::RuntimeError(53, QStringLiteral("Fichier introuvable"));
    run.racine(QStringLiteral("TABUR."), tabur::kLabel);
    run.litFichier(tariff, QStringLiteral("Intégration des Articles"), [&](const QString& text) { tabur::line(run, text); });
    run.termine();
}

} // namespace wholesalers
