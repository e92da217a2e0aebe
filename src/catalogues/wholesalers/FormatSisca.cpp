#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "core/format/Numbers.h"

#include <QSet>

namespace wholesalers {

namespace {
namespace sisca {

const QString kFamilyLabel = QStringLiteral("Famille de SISCA");
const QString kPasses = QStringLiteral("Intégration des Familles d'Articles");

QString dotted(const QStringList& parts)
{
    QString code;
    for (const QString& p : parts)
        code += p + QLatin1Char('.');
    return code;
}

// The family of the parts, its missing parents created on the way; the
// deepest one takes `label`.
QString family(ImportGrossiste& run, const QStringList& parts, const QString& label)
{
    QString code;
    for (int i = 0; i < parts.size(); ++i) {
        if (parts.at(i).isEmpty())
            break;
        code = run.sousFamille(dotted(parts.mid(0, i + 1)), i + 2, i + 1 == parts.size() ? label : kFamilyLabel);
    }
    return code.isEmpty() ? run.codeRacine() : code;
}

void line(ImportGrossiste& run, const QString& text)
{
    const double pub = ConvertitNombre(champNombre(text, 76, 10, false));
    std::optional<ArticleImporte> a = articleStandard(run, champ(text, 1, 13), champ(text, 14, 60), pub, 0.0);
    if (!a)
        return;
    a->famille = family(run, {champ(text, 88, 2), champ(text, 90, 3), champ(text, 93, 3)}, kFamilyLabel);
    const std::optional<double> D = run.remise(run.remises().prefixe(a->famille));
    if (!D)
        return run.ignore();
    a->D = *D;
    a->N = run.net(a->P, a->D);
    a->sansRemise = remiseInconnue(a->D);
    if (champ(text, 86, 2) == QLatin1String("MO")) {
        // Labour is bought from no supplier: no price row nor stock row. Its
        // cost is the net price, its public price the file's; an existing one
        // takes the cost with its own rates.
        a->type = QLatin1Char('M');
        a->prixAchat = false;
        a->prixExistant = true;
    }
    a->unite = champ(text, 74, 2).left(3);
    a->refElemFour = champ(text, 100, 15);
    run.ecrit(*a);
}

} // namespace sisca
} // namespace

void importeSisca(ImportGrossiste& run)
{
    QString fichiers = QStringLiteral("FCOMPO0.TXT");
    if (!run.copie(fichiers))
        return;
    run.racine(QStringLiteral("SIS."), QStringLiteral("SISCA"));
    const QString corps = run.trouve(QStringLiteral("FCORPS0.TXT"));
    if (!corps.isEmpty()) {
        run.litFichier(corps, sisca::kPasses, [&](const QString& text) {
            sisca::family(run, {champ(text, 1, 2)}, text.mid(2, 30).trimmed());
        });
        // The first line of a family is the family's own (its label from
        // the third character): read as a sub-family it would make one of
        // the label's first letters.
        QSet<QString> seen;
        if (!run.annule())
            run.litFichier(corps, sisca::kPasses, [&](const QString& text) {
                const QString fam = champ(text, 1, 2);
                if (seen.contains(fam))
                    sisca::family(run, {fam, champ(text, 3, 3)}, champ(text, 6, 30));
                seen.insert(fam);
            });
    }
    const QString sfam = run.trouve(QStringLiteral("FSFAM0.TXT"));
    if (!sfam.isEmpty() && !run.annule())
        run.litFichier(sfam, sisca::kPasses, [&](const QString& text) {
            sisca::family(run, {champ(text, 1, 2), champ(text, 3, 3), champ(text, 6, 3)}, champ(text, 9, 30));
        });
    if (!run.annule())
        run.litFichier(run.dossier() + fichiers, QStringLiteral("Intégration des Articles"),
                       [&](const QString& text) { sisca::line(run, text); });
    run.termine();
}

} // namespace wholesalers
