/*
 * Imports a tariff with fields separated by semicolons, setting the root family first and then
 * writing each accepted line as an article. Families are made on the way from the text in the
 * line, which must first be turned into a valid code.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "library/families/CodesFamille.h"
#include "platform/runtime/Conversions.h"

namespace wholesalers {

namespace {
namespace sct {

const QString kRacine = QStringLiteral("SCT.");

// Fields separated by ";", their quotes taken as blanks; the supplier's
// reference is all that follows the fifth separator.
void line(ImportGrossiste& run, QString text)
{
    text.replace(QLatin1Char('"'), QLatin1Char(' '));
    const QStringList fields = text.split(QLatin1Char(';'));
    const QString family = fields.value(2).trimmed();
    // value() gives an empty string for a field the line does not have, so a short line does not
    // read out of range.
    std::optional<ArticleImporte> a = articleStandard(run, fields.value(0).trimmed(), fields.value(4).trimmed(),
                                                      runtime::Val(fields.value(1)), run.remises().cherche(family));
    if (!a)
        return;
    a->refElemFour = fields.mid(5).join(QLatin1Char(';')).trimmed();
    if (!family.isEmpty()) {
        QString f = family;
        f.replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char('.'));
        // "AB C.1" becomes "SCT.AB_C1". The cut at 15 counts the four characters of the root,
        // leaving eleven for the family.
        const QString code = NettoieCode((kRacine + f).left(15));
        // The code must still have the root and something after it; otherwise the article keeps
        // the family it had. The root is taken off again for sousFamille.
        if (code.startsWith(kRacine) && code.size() > kRacine.size())
            a->famille = run.sousFamille(code.mid(kRacine.size()), 2, family);
    }
    run.ecrit(*a);
}

} // namespace sct
} // namespace

void importeToutElectric(ImportGrossiste& run)
{
    QString fichiers = QStringLiteral("TARIFSCT.TXT");
    if (!run.copie(fichiers))
        return;
    run.racine(sct::kRacine, QStringLiteral("ToutElectric"));
    run.litFichier(run.dossier() + fichiers, QStringLiteral("Intégration des Articles"),
                   [&](const QString& text) { sct::line(run, text); });
    run.termine();
}

} // namespace wholesalers
