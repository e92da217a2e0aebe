/*
 * Imports the fixed-width CSO tariff, which may be spread over several files or diskettes. When
 * the folder setting names a diskette drive, copyDiskettes() first gathers the files in the work
 * folder and reading is turned to it; otherwise the files are read from the folder itself. The
 * files found then go line by line through line(), under one root family set beforehand.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "core/messages/AfficheMessage.h"
#include "library/families/CodesFamille.h"
#include "platform/files/Listing.h"
#include "platform/files/Paths.h"
#include "platform/runtime/RuntimeError.h"

#include <QFile>

namespace wholesalers {

namespace {
namespace cso {

const QString kLabel = QStringLiteral("Comptoir du Sud-Ouest");
const Disposition kLayout{{"ref", 1, 9}, {"lib", 11, 30}, {"pub", 45, 8, 100}, {"fam", 53, 4}};

bool isDrive(const QString& folder)
{
    const QString f = folder.trimmed().toUpper();
    return (f.startsWith(QLatin1String("A:")) || f.startsWith(QLatin1String("B:"))) && f.size() <= 3;
}

// Copies the "*.TXT" files of each diskette into the work folder; false
// when the user quits.
bool copyDiskettes(ImportGrossiste& run, const QString& drive, SuiviImport& suivi)
{
    const QString target = ImportGrossiste::dossierTravail();
    // The number of diskettes is not known ahead: the loop runs until the user announces the last
    // one or quits.
    for (int n = 1;; ++n) {
        const int answer = AfficheMessage(QStringLiteral("i#Insérez la disquette n° ") + QString::number(n)
                                              + QStringLiteral(" dans le lecteur ") + drive
                                              + QStringLiteral(". @@Appuyez sur dernière si la disquette que vous "
                                                               "@allez introduire est la dernière du lot."),
                                          run.titre(), QStringLiteral("+&Valider;&Dernière;-&Quitter"));
        if (answer == 3)
            return false;
        const QString source = files::folderText(drive + QStringLiteral("\\"));
        for (const QString& name : files::listDirectory(source + QStringLiteral("*.TXT"))) {
            suivi.debut(run.grossiste().nom, 0, QStringLiteral("Copie des Articles"), name);
            // QFile::copy() does not overwrite, so an earlier copy is removed first; a file of the
            // same name on a later diskette replaces the previous one.
            QFile::remove(target + name);
            if (!QFile::copy(source + name, target + name))
                throw runtime::RuntimeError(71, QStringLiteral("Disque non prêt"));
        }
        // Tested after the copy, because the last diskette has to be copied too.
        if (answer == 2)
            return true;
    }
}

void line(ImportGrossiste& run, const QString& text)
{
    const Enregistrement e(text, kLayout);
    QString family = e.texte("fam");
    if (e.texte("ref").isEmpty() || e.texte("lib").isEmpty() || family == QLatin1String("____"))
        return run.ignore();
    // Keeps what precedes the first underscore: 12__ gives 12.
    family = family.section(QLatin1Char('_'), 0, 0);
    // The full family code is tried first, then its first three characters and a star: 1234, then
    // 123*.
    std::optional<ArticleImporte> a = articleStandard(
        run, e.texte("ref"), e.texte("lib"), e.valeur("pub"),
        run.remises().cascade({family, family.left(3) + QLatin1Char('*')}));
    if (!a)
        return;
    if (!family.isEmpty())
        a->famille = run.sousFamille(NettoieCode(family), 2, kLabel);
    run.ecrit(*a);
}

} // namespace cso
} // namespace

void importeCso(ImportGrossiste& run)
{
    const QString folder = run.reglages().repertoire;
    if (cso::isDrive(folder)) {
        if (!cso::copyDiskettes(run, folder.trimmed().left(2).toUpper(), run.suivi()))
            return;
        run.lisCopiesDe(ImportGrossiste::dossierTravail());
    }
    const QStringList names = run.trouveTous(QStringLiteral("*.TXT"));
    if (names.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Le répertoire spécifié ne contient pas de fichier 'CSO'."),
                       QStringLiteral("Erreur"));
        return;
    }
    run.racine(QStringLiteral("CSO."), cso::kLabel);
    // A false result from litFichier() ends the loop, so the remaining files are left unread;
    // termine() still runs.
    for (const QString& name : names)
        if (!run.litFichier(run.dossier() + name, QStringLiteral("Intégration des Articles"),
                            [&](const QString& text) { cso::line(run, text); }))
            break;
    run.termine();
}

} // namespace wholesalers
