/*
 * Imports the CATELEC fixed-width tariff, with up to three companion files read before it.
 * importeCatelec() settles whether articles are filed under management or discount families, loads
 * discounts, suppliers and families, and last hands the tariff lines to line(), which writes,
 * deletes, ignores or refuses an article. The order matters: line() finds its discount under the
 * key that discounts() stored. The Tariff record carries the layout and the family choice from the
 * entry point to line().
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/Formats.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "library/families/CodesFamille.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/Conversions.h"

namespace wholesalers {

namespace {
namespace catelec {

const QString kArticle = QStringLiteral("ARTICLE");
const QString kRemise = QStringLiteral("REMISE");

// A coefficient in thousandths; one above 1 counts as far below 1.
double coefficient(const QString& text)
{
    // Thousandths to a factor: 0850 gives 0.85, and 1150 gives 1 - 0.15 = 0.85 as well.
    const double c = runtime::Val(text) / 1000;
    return c > 1 ? 1 - (c - 1) : c;
}

// Builds the key shared by discounts() and line(); both must use the same form, such as ABC.123,
// or the lookup finds nothing.
QString discountFamily(const QString& manufacturer, const QString& code)
{
    return manufacturer + QLatin1Char('.') + code;
}

void discounts(ImportGrossiste& run, const QString& path, bool remise)
{
    run.litFichier(path, QStringLiteral("Fichier familles de remise"), [&](const QString& text) {
        const QString manufacturer = champ(text, 1, 3);
        const QString code = champ(text, 4, 3);
        if (manufacturer.isEmpty())
            return;
        const double c1 = coefficient(champ(text, 7, 4));
        const double c2 = coefficient(champ(text, 11, 4));
        const QString family = discountFamily(manufacturer, code);
        // The two coefficients are chained, not added: 0.9 and 0.95 leave 0.855 of the price,
        // stored as a discount of 14.5 %.
        run.remises().ecrit(family, Arrondit((1 - c1 * c2) * 100, 2));
        if (remise)
            run.familles().assure(NettoieCode(family), 1, QStringLiteral("Famille de remise ") + code);
    });
}

// Adds the suppliers whose code is not yet in the table; one already there keeps its name and
// address untouched.
void suppliers(ImportGrossiste& run, const QString& path)
{
    auto rs = openTableOnIndex(&run.base(), QStringLiteral("Fournisseur"), QStringLiteral("PrimaryKey"));
    run.litFichier(path, QStringLiteral("Fichier fournisseurs"), [&](const QString& text) {
        const QString code = champ(text, 1, 3);
        if (code.isEmpty() || ChercheCle(rs.get(), QStringLiteral("="), {code}))
            return;
        rs->AddNew();
        rs->Fields(QStringLiteral("Code")).SetValue(code);
        rs->Fields(QStringLiteral("Nom")).SetValue(champ(text, 4, 25));
        rs->Fields(QStringLiteral("Adr")).SetValue(champ(text, 29, 25));
        rs->Fields(QStringLiteral("CP")).SetValue(champ(text, 54, 5));
        rs->Fields(QStringLiteral("Ville")).SetValue(champ(text, 59, 20));
        EnregistreModif(rs.get());
    });
}

void families(ImportGrossiste& run, const QString& path)
{
    run.litFichier(path, QStringLiteral("Intégration des Articles"), [&](const QString& text) {
        run.familles().assure(NettoieCode(champ(text, 1, 3)), 1, champ(text, 4, 45));
    });
}

struct Tariff {
    bool layout1 = false;
    bool remise = false;
};

void line(ImportGrossiste& run, const QString& text, const Tariff& t)
{
    const QString reference = champ(text, 1, 13);
    if (reference.isEmpty())
        return run.ignore();
    // Layout 1 ends with its date; layout 2 may end before its blank VAT
    // code and status, never inside its price.
    const qsizetype shortest = t.layout1 ? 95 : 61;
    // With layout 2 the price ends at 61, the VAT code is at 62 and the status at 63, so 61 to 63
    // characters are accepted; a layout 1 line must have exactly 95.
    const qsizetype longest = t.layout1 ? 95 : 63;
    if (text.size() < shortest)
        return run.refuse(QStringLiteral("ligne incomplète"));
    if (text.size() > longest)
        return run.refuse(QStringLiteral("ligne trop longue"));
    const QString code = run.code(reference);
    // A deletion is handled before the discount lookup, so that a missing discount cannot keep the
    // article from being deleted.
    if (champ(text, 63, 1) == QLatin1String("A"))
        return run.supprime(code);
    const QString manufacturer = champ(text, 1, 3);
    const QString family = discountFamily(manufacturer, champ(text, 47, 3));
    const std::optional<double> D = run.remise(run.remises().cherche(family));
    if (!D)
        return run.ignore();
    // The file carries both currencies: no conversion.
    const bool euro = run.societe().euro;
    // Prices are in hundredths: 0000012345 is 123.45. A euro company reads the second price of
    // layout 1, at 74; in the other cases the price is the one at 52.
    const double raw = runtime::Val(t.layout1 && euro ? champ(text, 74, 10) : champ(text, 52, 10)) / 100;
    ArticleImporte a;
    a.code = code;
    a.libelle = ImportGrossiste::libelle(champ(text, 14, 27));
    a.P = run.arrondi(raw);
    a.D = *D;
    a.N = run.net(a.P, a.D);
    a.sansRemise = remiseInconnue(a.D);
    a.unite = champ(text, 51, 1);
    const QString tva = champ(text, 62, 1);
    if (!tva.isEmpty())
        a.codeTva = int(runtime::Val(tva));
    a.date = t.layout1 ? dateLigne(champ(text, 88, 2), champ(text, 90, 2), champ(text, 92, 4))
                       : dateLigne(champ(text, 41, 2), champ(text, 43, 2), champ(text, 45, 2));
    // The family is ensured here too because the discount file may be absent or declined. Outside
    // discount mode, a layout 2 line gives the article no family.
    if (t.remise)
        a.famille = run.familles().assure(NettoieCode(family), 1, QStringLiteral("Famille de remise ")
                                                                       + champ(text, 47, 3));
    else if (t.layout1)
        a.famille = NettoieCode(champ(text, 85, 3));
    run.ecrit(a);
}

} // namespace catelec
} // namespace

void importeCatelec(ImportGrossiste& run)
{
    QString mode = run.reglages().famillesCatelec;
    if (mode != catelec::kArticle && mode != catelec::kRemise) {
        // Asked when the stored setting is neither of the two known values; answer 2 selects
        // discount families, any other answer management families.
        mode = AfficheMessage(QStringLiteral("i#Les fichiers tarif Catelec permettent de réaliser une intégration en@"
                                             "utilisant soit les familles de gestion, soit les familles de remises."
                                             "@@Quel type de familles voulez vous utiliser lors de l'intégration?"),
                              QStringLiteral("Import CATELEC"), QStringLiteral("+&Gestion;-&Remise"))
                == 2
            ? catelec::kRemise
            : catelec::kArticle;
        EcritFamillesCatelec(mode);
    }
    // Candidate names separated by bars; after copie() the variable is used as the single file
    // name to read.
    QString fichiers = QStringLiteral("CATELEC.MIS|CATELEC.TXT|CATELEC.SEM|CATELEC.ESS");
    if (!run.copie(fichiers))
        return;
    run.setConversionOem(false);
    catelec::Tariff t;
    t.remise = mode == catelec::kRemise;
    const QString rem = run.trouve(QStringLiteral("CATREM.TXT"));
    if (!rem.isEmpty()
        && AfficheMessage(QStringLiteral("?#Un fichier de remise fabricant CATELEC@a été détecté."
                                         "@@Voulez-vous en tenir compte ?"),
                          QStringLiteral("ATTENTION"), QStringLiteral("&Oui;+-&Non"))
            == 1)
        catelec::discounts(run, rem, t.remise);
    if (const QString fab = run.trouve(QStringLiteral("CATFAB.TXT")); !fab.isEmpty() && !run.annule())
        catelec::suppliers(run, fab);
    if (const QString fam = run.trouve(QStringLiteral("CATFAM.TXT")); !fam.isEmpty() && !t.remise && !run.annule())
        catelec::families(run, fam);
    const QString tariff = run.dossier() + fichiers;
    if (!run.annule()) {
        bool first = true;
        run.litFichier(tariff, QStringLiteral("Intégration des Articles"), [&](const QString& text) {
            // The first line alone fixes the layout for the whole file: 95 characters mean layout
            // 1. A later line whose length does not fit is refused by line() rather than read with
            // shifted columns.
            if (first)
                t.layout1 = text.size() == 95;
            first = false;
            catelec::line(run, text, t);
        });
    }
    run.termine();
}

} // namespace wholesalers
