/*
 * Imports a fixed-width tariff whose path is either given directly or found in the folder. line()
 * cuts a record with kLayout, lets articleStandard() build the article, then completes discount
 * and unit before writing it. The root family must be set before reading, since line() looks the
 * discount up under codeRacine().
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "platform/files/Listing.h"
#include "platform/files/Paths.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>

namespace wholesalers {

namespace {
namespace ccc {

const Disposition kLayout{{"ref", 1, 12}, {"lib", 13, 40}, {"unite", 53, 2}, {"pub", 66, 10, 1}, {"remise", 76, 5, 1}};

void line(ImportGrossiste& run, const QString& text)
{
    const Enregistrement e(text, kLayout);
    std::optional<ArticleImporte> a = articleStandard(run, e.texte("ref"), e.texte("lib"), e.valeur("pub"),
                                                      run.remises().prefixe(run.codeRacine()));
    if (!a)
        return;
    // A positive discount found by prefix wins; at zero or below, the file's own discount is used
    // and the net price is computed from it and a->P.
    if (a->D <= 0) {
        remiseDuFichier(*a, e.valeur("remise"), run.net(a->P, e.valeur("remise")));
    }
    a->unite = e.texte("unite");
    run.ecrit(*a);
}

} // namespace ccc
} // namespace

void importeCcc(ImportGrossiste& run)
{
    // The folder field may name the tariff file itself; a folder gives its
    // first "*.TXT" file.
    QString path = run.reglages().repertoire;
    const QFileInfo info(files::nativePath(path));
    if (!info.isFile()) {
        const QStringList names = run.trouveTous(QStringLiteral("*.TXT"));
        // A folder without a match stops the import with error 53 before the root family is set.
        if (names.isEmpty())
            throw runtime::RuntimeError(53, QStringLiteral("Fichier introuvable"));
        path = run.dossier() + names.first();
    }
    run.setConversionOem(false);
    run.racine(QStringLiteral("Ccc."), QStringLiteral("Comptoir Charentais du Chauffage"));
    run.litFichier(path, QStringLiteral("Conversion des Articles"), [&](const QString& text) { ccc::line(run, text); });
    run.termine();
}

} // namespace wholesalers
