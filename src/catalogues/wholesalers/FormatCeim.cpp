/*
 * Imports the CEIM tariff from fixed-width text, after its two optional family files. The entry
 * point checks the first line before families or articles are written, loads families, then
 * sub-families, then gives the lines to line(), which builds the article and asks articleFamily()
 * where to file it. A sub-family code is the family code, three characters and a dot;
 * subFamilies() and articleFamily() must build it alike for articles to land in the loaded
 * sub-families.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "core/messages/AfficheMessage.h"
#include "library/families/CodesFamille.h"
#include "platform/files/Paths.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

#include <QFile>

namespace wholesalers {

namespace {
namespace ceim {

const QString kFamilyLabel = QStringLiteral("Famille de CEIM");

void families(ImportGrossiste& run, const QString& path)
{
    run.litFichier(path, QStringLiteral("Intégration des Familles d'Articles"), [&](const QString& text) {
        run.familles().assure(NettoieCode(champ(text, 1, 2)), 1, text.mid(2, 80).trimmed());
    });
}

void subFamilies(ImportGrossiste& run, const QString& path)
{
    run.litFichier(path, QStringLiteral("Intégration des Sous Familles d'Articles"), [&](const QString& text) {
        // The parent is ensured first, so a sub-family whose family is not in FAMART still gets
        // one, under the general label.
        const QString family = run.familles().assure(NettoieCode(champ(text, 1, 2)), 1, kFamilyLabel);
        if (family.isEmpty())
            return;
        run.familles().assure(family + champ(text, 3, 3) + QLatin1Char('.'), 2, champ(text, 6, 80));
    });
}

QString articleFamily(ImportGrossiste& run, const QString& text, const QString& manufacturer)
{
    // Family codes sit at 70 to 74. A shorter line falls back on the manufacturer as a sub-family
    // of the CEIM root, which is requested only in that case.
    if (text.size() >= 74) {
        const QString family = run.familles().assure(NettoieCode(champ(text, 70, 2)), 1, kFamilyLabel);
        const QString sub = champ(text, 72, 3);
        if (family.isEmpty() || sub.isEmpty())
            return family;
        return run.familles().assure(family + sub + QLatin1Char('.'), 2, QStringLiteral("Sous Famille de CEIM"));
    }
    const QString root = run.racine(QStringLiteral("CEIM."), QStringLiteral("CEIM"));
    if (manufacturer.isEmpty())
        return root;
    return run.sousFamille(manufacturer + QLatin1Char('.'), 2, manufacturer);
}

void line(ImportGrossiste& run, const QString& text)
{
    const QString manufacturer = champ(text, 1, 3).toUpper();
    const QString reference = champ(text, 4, 15);
    if (reference.isEmpty() && manufacturer.isEmpty())
        return run.ignore();
    // The manufacturer is part of the article's reference, and also the key of its discount.
    std::optional<ArticleImporte> a = articleStandard(run, manufacturer + reference, champ(text, 19, 33),
                                                      runtime::Val(champNombre(text, 56, 11, false)),
                                                      run.remises().cherche(manufacturer));
    if (!a)
        return;
    // The net price takes columns 75 to 85, so a shorter line has none; 0 stands for that and
    // leaves the article as it is.
    const double fileNet = text.size() >= 85 ? run.prix(runtime::Val(champNombre(text, 75, 11, false))) : 0.0;
    // A recorded discount wins; the file's net price serves when the discount is exactly 0.
    if (a->D == 0 && fileNet != 0) {
        remiseDuFichier(*a, ImportGrossiste::remiseDe(a->P, fileNet), fileNet);
    }
    if (runtime::Val(champ(text, 67, 2)) == 1)
        a->codeTva = 1;
    a->famille = articleFamily(run, text, manufacturer);
    run.ecrit(*a);
}

// The first line of the tariff, to check its structure.
QString firstLine(const QString& path)
{
    QFile f(files::nativePath(path));
    if (!f.open(QIODevice::ReadOnly))
        throw runtime::RuntimeError(53, QStringLiteral("Fichier introuvable"));
    QByteArray bytes = f.readLine();
    // Line ends are removed so that the length counts data columns only; Windows-1252 has one byte
    // per character.
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    return files::fromWindows1252(bytes);
}

} // namespace ceim
} // namespace

void importeCeim(ImportGrossiste& run)
{
    QString fichiers = QStringLiteral("ARTCEIM.TXT");
    if (!run.copie(fichiers))
        return;
    const QString tariff = run.dossier() + fichiers;
    // 68 is the end of the VAT field, the last one line() reads without checking the length first.
    if (ceim::firstLine(tariff).size() < 68) {
        AfficheMessage(QStringLiteral("!#La structure du fichier d'import est"
                                      "@incompatible avec la procédure d'intégration."
                                      "@Le format d'export des données doit être de longueur fixe."
                                      "@(Prix Base ou Prix Net)"
                                      "@@L'intégration est annulée."),
                       QStringLiteral("Procédure annulée"));
        return;
    }
    if (const QString fam = run.trouve(QStringLiteral("FAMART.TXT")); !fam.isEmpty())
        ceim::families(run, fam);
    if (const QString sub = run.trouve(QStringLiteral("SFAMART.TXT")); !sub.isEmpty() && !run.annule())
        ceim::subFamilies(run, sub);
    if (!run.annule())
        run.litFichier(tariff, QStringLiteral("Intégration des Articles"),
                       [&](const QString& text) { ceim::line(run, text); });
    run.termine();
}

} // namespace wholesalers
