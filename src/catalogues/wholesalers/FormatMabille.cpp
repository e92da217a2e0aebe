/*
 * Imports article files that come in two fixed-width layouts, told apart line by line. The family
 * file, if found, is read first into a table of labels, because the article lines look their
 * labels up there. Each accepted article then has its family path built one character at a time. A
 * cancelled or failed read ends the loop over the article files, but termine is still called.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"

#include <QHash>

namespace wholesalers {

namespace {
namespace mabille {

// In both layouts the family is the first four characters of the reference: the two fields start
// at the same column.
const Disposition kLayout1{{"fam", 2, 4},    {"ref", 2, 8},    {"lib", 10, 32},
                           {"four", 42, 10}, {"pub", 52, 10, 1}, {"unite", 72, 2}};
const Disposition kLayout2{{"fam", 9, 4},    {"ref", 9, 8},    {"lib", 17, 32},
                           {"unite", 49, 2}, {"four", 51, 10}, {"pub", 61, 10, 1}};

// One level per character: "ABCD" gives "A.", "A.B.", "A.B.C." and
// "A.B.C.D.", each labelled from the family file.
QString family(ImportGrossiste& run, const QString& code, const QHash<QString, QString>& labels)
{
    QString path;
    QString built;
    for (int i = 0; i < code.size() && i < 4; ++i) {
        // A blank ends the path, so "AB D" stops at "A.B.".
        if (code.at(i).isSpace())
            break;
        path += code.at(i) + QLatin1Char('.');
        // A level missing from the family file is labelled with the wholesaler's name.
        built = run.familles().assure(path, i + 1, labels.value(code.left(i + 1), run.grossiste().nom));
    }
    return built;
}

void line(ImportGrossiste& run, const QString& text, const QHash<QString, QString>& labels)
{
    // A line of exactly 90 characters has the second layout, where the reference starts seven
    // columns later and the unit comes before the supplier and price. Any other length is read
    // with the first.
    const Enregistrement e(text, text.size() == 90 ? kLayout2 : kLayout1);
    const QString fam = e.texte("fam");
    std::optional<ArticleImporte> a =
        articleStandard(run, e.texte("ref"), e.texte("lib"), e.valeur("pub"), run.remises().prefixe(fam));
    if (!a)
        return;
    a->famille = family(run, fam, labels);
    a->unite = e.texte("unite");
    a->refElemFour = e.texte("four");
    run.ecrit(*a);
}

} // namespace mabille
} // namespace

void importeMabille(ImportGrossiste& run)
{
    QString fichiers = QStringLiteral("ARTICLE*+FAMILLE");
    if (!run.copie(fichiers))
        return;
    QHash<QString, QString> labels;
    const QString familyFile = run.trouve(QStringLiteral("FAMILLE"));
    if (!familyFile.isEmpty())
        run.litFichier(familyFile, QStringLiteral("Conversion des Familles"), [&](const QString& text) {
            labels.insert(champ(text, 2, 4), champ(text, 6, 43).left(30).trimmed());
        });
    for (const QString& name : run.trouveTous(QStringLiteral("ARTICLE*"))) {
        if (run.annule()
            || !run.litFichier(run.dossier() + name, QStringLiteral("Conversion des Articles"),
                               [&](const QString& text) { mabille::line(run, text, labels); }))
            break;
    }
    run.termine();
}

} // namespace wholesalers
