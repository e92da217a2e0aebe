/*
 * Imports a single file that mixes manufacturer lines and article lines. A manufacturer line may
 * add a supplier to the Fournisseur table, and an article line becomes an article that may point
 * to that supplier by its code. The state shared by the line handlers travels in one struct, built
 * after the root family is set and kept for the whole read.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/Conversions.h"

namespace wholesalers {

namespace {
namespace revimex {

const QString kRoot = QStringLiteral("REV.");

// Refers to the import without owning it, but owns the supplier recordset, which closes with the
// struct.
struct Run {
    ImportGrossiste& run;
    bool manufacturerReference;
    std::unique_ptr<dao::Recordset> suppliers;
};

// A manufacturer line names a supplier, added when the form gives none.
void manufacturer(Run& r, const QString& code, const QString& text)
{
    // Nothing is added when the form names a supplier, the code is empty or the code is already in
    // the table, so a repeated line makes no duplicate.
    if (!r.run.reglages().fournisseur.trimmed().isEmpty() || code.isEmpty()
        || ChercheCle(r.suppliers.get(), QStringLiteral("="), {code}))
        return;
    QString name = champ(text, 35, 37).left(30).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Fournisseur non défini");
    r.suppliers->AddNew();
    r.suppliers->Fields(QStringLiteral("Code")).SetValue(code);
    r.suppliers->Fields(QStringLiteral("Nom")).SetValue(name);
    EnregistreModif(r.suppliers.get());
}

void line(Run& r, const QString& text)
{
    const QString maker = champ(text, 6, 4);
    const QString product = champ(text, 10, 6);
    // A product of six zeros marks a manufacturer line, which must not reach articleStandard.
    if (product == QLatin1String("000000"))
        return manufacturer(r, maker, text);
    const QString makerReference = champ(text, 60, 13);
    const QString family = champ(text, 17, 3);
    // The setting chooses which reference identifies the article. The price is in hundredths: 1234
    // gives 12.34.
    std::optional<ArticleImporte> a =
        articleStandard(r.run, r.manufacturerReference ? makerReference : product, champ(text, 30, 30),
                        runtime::Val(champNombre(text, 22, 8, false)) / 100, r.run.remises().cherche(family));
    if (!a)
        return;
    // The line gives two date fields and no day, so the first of the month is used.
    a->date = dateLigne(QStringLiteral("01"), champ(text, 2, 2), champ(text, 4, 2));
    a->unite = champ(text, 74, 6);
    a->refElemFour = makerReference;
    // The line's manufacturer becomes the supplier under the same condition as in manufacturer():
    // the form names none.
    if (r.run.reglages().fournisseur.trimmed().isEmpty())
        a->codeFour = maker;
    if (!family.isEmpty())
        a->famille = r.run.sousFamille(family + QLatin1Char('.'), 2, QStringLiteral("REVIMEX"));
    r.run.ecrit(*a);
}

} // namespace revimex
} // namespace

void importeRevimex(ImportGrossiste& run)
{
    QString fichiers = QStringLiteral("FBRDIS.TXT");
    if (!run.copie(fichiers))
        return;
    run.racine(revimex::kRoot, QStringLiteral("REVIMEX"));
    // Opened on the primary key, which is what ChercheCle searches by.
    revimex::Run r{run, referenceFabricantRevimex(),
                   openTableOnIndex(&run.base(), QStringLiteral("Fournisseur"), QStringLiteral("PrimaryKey"))};
    run.litFichier(run.dossier() + fichiers, QStringLiteral("Intégration des Articles"),
                   [&](const QString& text) { revimex::line(r, text); });
    run.termine();
}

} // namespace wholesalers
