/*
 * Imports a fixed-width tariff in three passes: families, sub-families, then articles. The tariff
 * is required, a false copie ending the import before the root family is set, while the two family
 * files are optional. An article line asks for its own family and sub-family again, so it can be
 * filed without those files. Cancellation is tested before the second and third passes. Unreadable
 * sub-family codes and over-long references are gathered in locals that the line handlers fill,
 * then reported in run.notes before termine.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "core/format/Numbers.h"

namespace wholesalers {

namespace {
namespace lba {

const QString kFamilyLabel = QStringLiteral("Famille de LBA Groupe");

void families(ImportGrossiste& run, const QString& path)
{
    run.litFichier(path, QStringLiteral("Intégration des Familles d'Articles"), [&](const QString& text) {
        const QString fam = champ(text, 1, 2);
        // mid counts from 0 and champ from 1, so the label starts in column 7, as it does in the
        // sub-family file.
        if (!fam.isEmpty())
            run.sousFamille(fam + QLatin1Char('.'), 2, text.mid(6, 60).trimmed().left(30));
    });
}

// "1234" is family "12" and sub-family "34"; "123" is family "01" and
// sub-family "23". Other codes name nothing: skipped and counted.
void subFamilies(ImportGrossiste& run, const QString& path, int& skipped)
{
    run.litFichier(path, QStringLiteral("Intégration des Sous Familles d'Articles"), [&](const QString& text) {
        const QString code = champ(text, 1, 4);
        QString fam, sub;
        if (code.size() == 4) {
            fam = code.left(2);
            sub = code.mid(2, 2);
        } else if (code.size() == 3) {
            fam = QLatin1Char('0') + code.left(1);
            sub = code.mid(1, 2);
        } else {
            ++skipped;
            return;
        }
        // The parent is asked for before its child: "1234" gives "12." at level 2, then "12.34."
        // at level 3.
        run.sousFamille(fam + QLatin1Char('.'), 2, kFamilyLabel);
        run.sousFamille(fam + QLatin1Char('.') + sub + QLatin1Char('.'), 3, champ(text, 7, 60).left(30));
    });
}

// A code holds 20 characters: a longer reference cut to fit would share
// its article with another reference; the line is left out and named.
void line(ImportGrossiste& run, const QString& text, QStringList& tooLong)
{
    const QString reference = champ(text, 11, 21);
    // The length tested is that of the code run.code makes from the reference, not that of the
    // bare reference.
    if (run.code(reference).size() > 20) {
        run.ignore();
        tooLong << reference;
        return;
    }
    // The family is read from the reference itself: "AB12345" is filed under "AB." and then
    // "AB.12.", the deeper code replacing the first.
    const QString fam = reference.left(2).trimmed();
    const QString sub = reference.mid(2, 2).trimmed();
    const double pub = ConvertitNombre(champNombre(text, 102, 22, false));
    std::optional<ArticleImporte> a =
        articleStandard(run, reference, champ(text, 32, 60), pub, run.remises().cherche(fam));
    if (!a)
        return;
    a->unite = champ(text, 158, 10).left(3);
    if (!fam.isEmpty()) {
        a->famille = run.sousFamille(fam + QLatin1Char('.'), 2, kFamilyLabel);
        if (!sub.isEmpty())
            a->famille = run.sousFamille(fam + QLatin1Char('.') + sub + QLatin1Char('.'), 3, kFamilyLabel);
    }
    run.ecrit(*a);
}

} // namespace lba
} // namespace

void importeLba(ImportGrossiste& run)
{
    QString fichiers = QStringLiteral("Tarext05.TXT");
    if (!run.copie(fichiers))
        return;
    run.racine(QStringLiteral("LBA."), QStringLiteral("LBA Groupe"));
    if (const QString fam = run.trouve(QStringLiteral("Tabfam.TXT")); !fam.isEmpty())
        lba::families(run, fam);
    int skipped = 0;
    if (const QString sub = run.trouve(QStringLiteral("Tassfam.TXT")); !sub.isEmpty() && !run.annule())
        lba::subFamilies(run, sub, skipped);
    if (skipped > 0)
        run.notes << QString::number(skipped)
                + QStringLiteral(" sous-familles au code illisible n'ont pas été intégrées.");
    QStringList tooLong;
    if (!run.annule())
        run.litFichier(run.dossier() + fichiers, QStringLiteral("Intégration des Articles"),
                       [&](const QString& text) { lba::line(run, text, tooLong); });
    // At most three references are named: five refused ones give the count 5, the first three and
    // " ...".
    if (!tooLong.isEmpty())
        run.notes << QString::number(tooLong.size())
                + QStringLiteral(" articles à la référence de plus de 20 caractères n'ont pas été intégrés : ")
                + tooLong.mid(0, 3).join(QStringLiteral(", ")) + (tooLong.size() > 3 ? QStringLiteral(" ...") : QString())
                + QLatin1Char('.');
    run.termine();
}

} // namespace wholesalers
