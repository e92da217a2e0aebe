/*
 * Saves an article form as one unit: `EnregistreArticle` settles the code, checks text lengths,
 * writes the `ElementArt` row, then the stock and supplier rows, and commits last. The callbacks
 * in `LignesArticle` replace or complete the default writes and run inside the same transaction.
 * Each early return leaves `ecrit` false, so a caller reads success from that flag. The prices
 * stored before the edit are kept aside to tell whether the works need pricing again.
 */
#include "library/articlerecord/ArticleSave.h"

#include "company/settings/ParametresSociete.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/purchase/GrillePrixAchat.h"
#include "library/works/LibraryFreeCode.h"
#include "library/purchase/StoredPurchasePrices.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace {

void set(dao::Recordset* rs, const QString& field, const QVariant& v)
{
    rs->Fields(field).SetValue(v);
}

void writeFields(dao::Recordset* rs, const FicheArticle& f)
{
    set(rs, QStringLiteral("Code"), f.code);
    set(rs, QStringLiteral("Type"), f.type);
    set(rs, QStringLiteral("libellestd"), f.libelleStd);
    set(rs, QStringLiteral("Libelle"), LibelleCourt(f.libelleStd));
    set(rs, QStringLiteral("note"), f.note);
    set(rs, QStringLiteral("LibelleTec"), f.libelleTec);
    set(rs, QStringLiteral("PA"), f.prix.PA);
    set(rs, QStringLiteral("NumPA"), f.numPA);
    set(rs, QStringLiteral("CodeFour"), f.codeFour);
    set(rs, QStringLiteral("Fg"), f.prix.Fg);
    set(rs, QStringLiteral("Pr"), f.prix.Pr);
    set(rs, QStringLiteral("Ben"), f.prix.Ben);
    set(rs, QStringLiteral("coef"), f.prix.coef);
    set(rs, QStringLiteral("Pv"), f.prix.Pv);
    set(rs, QStringLiteral("CodeTva"), f.prix.CodeTva);
    set(rs, QStringLiteral("Famille"), f.famille);
    set(rs, QStringLiteral("MotCle"), f.motCle);
    set(rs, QStringLiteral("Unite"), f.unite);
    set(rs, QStringLiteral("CompteAchat"), f.compteAchat);
    set(rs, QStringLiteral("CompteVente"), f.compteVente);
    set(rs, QStringLiteral("Info"), f.info);
    set(rs, QStringLiteral("SuiteInfo"), f.suiteInfo);
    set(rs, QStringLiteral("DateDernMAJ"), f.dateMaj.isValid() ? QVariant(f.dateMaj) : QVariant());
    set(rs, QStringLiteral("MotifMAJ"), f.motifMaj);
    // One pair of account columns per VAT code, 0 to 5, matching the six entries of each array in
    // `FicheArticle`.
    for (int n = 0; n <= 5; ++n) {
        set(rs, QStringLiteral("CompteVenteTva%1").arg(n), f.comptesVente[size_t(n)]);
        set(rs, QStringLiteral("CompteAchatTva%1").arg(n), f.comptesAchat[size_t(n)]);
    }
}

// A text longer than its column would be refused by the engine with no
// word for the user: the field is named instead. Gives false when one is.
bool textsFitTheirColumns(dao::Recordset* rs, const FicheArticle& f)
{
    struct Text {
        const char* column;
        const char* label;
        const QString& value;
    };
    const Text texts[] = {
        {"Code", "Référence", f.code},         {"libellestd", "Libellé", f.libelleStd},
        {"LibelleTec", "Technique", f.libelleTec}, {"Famille", "Famille", f.famille},
        {"MotCle", "Mot clé", f.motCle},        {"Unite", "Unité", f.unite},
        {"Info", "Information", f.info},        {"SuiteInfo", "Information", f.suiteInfo},
        {"MotifMAJ", "Mise à jour", f.motifMaj}, {"CompteVente", "Compte Vente", f.compteVente},
        {"CompteAchat", "Compte Achat", f.compteAchat},
    };
    for (const Text& t : texts) {
        // The limit is read from the table itself, so a column resized in the database needs no
        // change here.
        const dao::Field field = rs->Fields(QString::fromLatin1(t.column));
        // Columns that are not plain text, or that report no size, have no limit to check. With a
        // size of 20, a text of 20 characters passes and one of 21 is refused.
        if (field.Type() != dao::dbText || field.Size() <= 0 || t.value.size() <= field.Size())
            continue;
        AfficheMessage(QStringLiteral("!#La zone « %1 » ne peut dépasser %2 caractères.")
                           .arg(QString::fromUtf8(t.label))
                           .arg(field.Size()),
                       QStringLiteral("Contrôle de saisie"));
        return false;
    }
    return true;
}

bool priceChanged(const PrixArticle& stored, const PrixArticle& now)
{
    if (now.PA != stored.PA)
        return true;
    // When `totalDryCostMode()` holds, only the dry cost counts: with PA 10 on both sides, a cost
    // price going from 12 to 13 is no change there, but is one otherwise.
    return !totalDryCostMode() && (now.Pr != stored.Pr || now.Pv != stored.Pv);
}

} // namespace

bool EcritStockParDefaut(dao::Database& base, const QString& code, double pa)
{
    auto rs = openTableOnIndex(&base, QStringLiteral("ElementStock"), QStringLiteral("CodeElem"));
    if (!ChercheCle(rs.get(), QStringLiteral("="), {code})) {
        rs->AddNew();
        set(rs.get(), QStringLiteral("CodeElem"), code);
        set(rs.get(), QStringLiteral("QttAppro"), 0.0);
        set(rs.get(), QStringLiteral("QttConso"), 0.0);
        set(rs.get(), QStringLiteral("PAMP"), pa);
    } else if (LitValeurChamp(rs.get(), QStringLiteral("QttAppro")).toDouble() == 0 && pa != 0) {
        // Nothing has been supplied yet, so the average price may still follow the dry cost:
        // QttAppro 0 and `pa` 12.5 give PAMP 12.5. With QttAppro 3 the stored average is left
        // alone, and a `pa` of 0 never overwrites it.
        rs->Edit();
        set(rs.get(), QStringLiteral("PAMP"), pa);
    } else {
        return true;
    }
    return EnregistreModif(rs.get()) == 0;
}

ArticleEnregistre EnregistreArticle(dao::Database& base, FicheArticle& fiche, bool modification,
                                    const LignesArticle& lignes, bool codeLibre)
{
    ArticleEnregistre r;
    const bool fourniture = fiche.type == QLatin1String("F");
    // A default supplier left on another type would still be followed by
    // the price updates.
    if (!fourniture) {
        // Cleared in the caller's `fiche` too, before `writeFields` copies it into the row.
        fiche.numPA = 0;
        fiche.codeFour.clear();
    }
    tables::LockedTransaction transaction(base);
    if (!transaction.started())
        return r;
    auto articles = openTableOnIndex(&base, QStringLiteral("ElementArt"), QStringLiteral("Code"));
    if (codeLibre && !modification) {
        // The size of the `Code` column is passed along so that the code found can be stored. An
        // empty result means none was found, and nothing is written.
        const QString code = freeLibraryCode(base, fiche.code, articles->Fields(QStringLiteral("Code")).Size());
        if (code.isEmpty())
            return r;
        fiche.code = code;
    }
    // Checked after the code is final and before `AddNew` or `Edit`, so a refusal leaves no row
    // half edited.
    if (!textsFitTheirColumns(articles.get(), fiche))
        return r;
    PrixArticle stored;
    if (ChercheCle(articles.get(), QStringLiteral("="), {fiche.code})) {
        // These must be read before `writeFields` replaces them, as `priceChanged` compares
        // against them at the end.
        stored.PA = LitValeurChamp(articles.get(), QStringLiteral("PA")).toDouble();
        stored.Pr = LitValeurChamp(articles.get(), QStringLiteral("Pr")).toDouble();
        stored.Pv = LitValeurChamp(articles.get(), QStringLiteral("Pv")).toDouble();
        articles->Edit();
    } else {
        // Without a stored row there is nothing to compare with: the zeros in `stored` would make
        // any dry cost look like a price change.
        modification = false;
        articles->AddNew();
    }
    writeFields(articles.get(), fiche);
    // The extra fields go in while the row is still being added or edited, so one save stores them
    // with the rest.
    if (lignes.supplements)
        lignes.supplements(articles.get());
    if (EnregistreModif(articles.get()) != 0)
        return r;
    if (fourniture) {
        // The callbacks receive `fiche.code`, which may be the free code chosen above and not the
        // one the form proposed.
        if (!(lignes.stock ? lignes.stock(fiche.code) : EcritStockParDefaut(base, fiche.code, fiche.prix.PA)))
            return r;
        if (lignes.fournisseurs && !lignes.fournisseurs(fiche.code))
            return r;
    } else if (!achats::EcritPrixAchat(base, fiche.code, achats::GrillePrixAchat(), false)) {
        return r;
    }
    if (transaction.commit() != 0)
        return r;
    r.ecrit = true;
    // Set only after the commit, so a failed save never asks for the works to be priced again.
    r.changementPrix = modification && priceChanged(stored, fiche.prix);
    return r;
}
