/*
 * Imports the FACEN tariff in one of two fixed-width layouts, chosen by whether a CATALOGUE folder
 * stands beside the files. Layout A is read as a sequence: lineA() opens families as it meets
 * manufacturers and headings, and files the articles that follow under the current one, so line
 * order matters. Layout B lines stand alone and are mapped field by field by lineB(). Both receive
 * the Run record, which holds the supplier table and the position in the families.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "core/tables/Tables.h"
#include "library/families/CodesFamille.h"
#include "platform/dao/Recordset.h"
#include "platform/files/Paths.h"
#include "platform/runtime/Conversions.h"

#include <QFileInfo>

namespace wholesalers {

namespace {
namespace facen {

const QString kRoot = QStringLiteral("FAC.");

// The families of layout A are built while its lines are read: each
// manufacturer opens a numbered family, each "*****" line a sub-family of it.
struct Tree {
    // Where the next article goes: it starts at the root, moves to the manufacturer's family, then
    // to the latest heading's.
    QString family;
    QString makerFamily;
    QString maker;
    int makers = 0;
    int subs = 0;
    int level = 1;
};

struct Run {
    ImportGrossiste& run;
    std::unique_ptr<dao::Recordset> suppliers;
    Tree tree;
};

// Adds the supplier when its code is absent, then numbers a family by order of appearance, not by
// manufacturer code: the third one gets FAC.003, before cleaning.
void newMaker(Run& r, const QString& maker, const QString& name)
{
    if (!ChercheCle(r.suppliers.get(), QStringLiteral("="), {maker})) {
        r.suppliers->AddNew();
        r.suppliers->Fields(QStringLiteral("Code")).SetValue(maker);
        r.suppliers->Fields(QStringLiteral("Nom")).SetValue(name);
        EnregistreModif(r.suppliers.get());
    }
    Tree& t = r.tree;
    ++t.makers;
    t.makerFamily = r.run.familles().ecrit(
        NettoieCode(kRoot + QString::number(t.makers).rightJustified(3, QLatin1Char('0'))), 1, name.left(50));
    t.family = t.makerFamily;
    t.maker = maker;
    t.level = 1;
    t.subs = 0;
}

void lineA(Run& r, const QString& text)
{
    Tree& t = r.tree;
    // Only the last manufacturer is kept for comparison, so the lines of one must be grouped; a
    // code worth 0 opens nothing and the line stays with the current family.
    const QString maker = champ(text, 1, 4);
    // A manufacturer opens its family once, when the file comes to it.
    if (runtime::Val(maker) != 0 && maker != t.maker)
        newMaker(r, maker, champ(text, 58, 4));
    const QString reference = champ(text, 62, 16);
    const QString label = champ(text, 12, 34);
    // A heading line carries no article: it changes the current family and stops there.
    if (reference.startsWith(QLatin1String("*****"))) {
        ++t.level;
        ++t.subs;
        const QString code =
            FormateCodeFamille(t.makerFamily + QString::number(t.subs).rightJustified(3)).right(12).trimmed();
        t.family = r.run.familles().ecrit(code, t.level, label.left(50));
        return;
    }
    // Hundredths here, 00012345 being 123.45, whereas lineB() takes its price as it stands.
    const double pub = runtime::Val(champNombre(text, 49, 8, false)) / 100;
    std::optional<ArticleImporte> a =
        articleStandard(r.run, reference, label, pub, r.run.remises().cherche(champ(text, 46, 3)));
    if (!a)
        return;
    a->unite = champ(text, 57, 1);
    a->famille = t.family;
    r.run.ecrit(*a);
}

void lineB(Run& r, const QString& text)
{
    std::optional<ArticleImporte> a =
        articleStandard(r.run, champ(text, 83, 7), champ(text, 25, 36), runtime::Val(champNombre(text, 65, 10, false)),
                        r.run.remises().cherche(champ(text, 90, 3)));
    if (!a)
        return;
    a->refElemFour = champ(text, 3, 22);
    a->unite = champ(text, 93, 1);
    // The date is stored year first: 990415 is read as 15, 04, 99.
    a->date = dateLigne(champ(text, 81, 2), champ(text, 79, 2), champ(text, 77, 2));
    r.run.ecrit(*a);
}

} // namespace facen
} // namespace

void importeFacen(ImportGrossiste& run)
{
    const bool layoutA = QFileInfo(files::nativePath(run.dossier() + QStringLiteral("CATALOGUE"))).isDir();
    QString fichiers = layoutA ? QStringLiteral("TARIF.TXT") : QStringLiteral("FILECA.TXT");
    if (!run.copie(fichiers))
        return;
    facen::Run r{run, openTableOnIndex(&run.base(), QStringLiteral("Fournisseur"), QStringLiteral("PrimaryKey")), {}};
    r.tree.family = run.racine(facen::kRoot, QStringLiteral("FACEN"));
    run.litFichier(run.dossier() + fichiers, QStringLiteral("Intégration des Articles"), [&](const QString& text) {
        if (layoutA)
            facen::lineA(r, text);
        else
            facen::lineB(r, text);
    });
    run.termine();
}

} // namespace wholesalers
