/*
 * Loads an article's supplier prices from ElementPrixAchat into a grid and writes the grid back by
 * replacing all the article's rows. Both directions seek from {code, 0} on the ElemPA index and
 * stop at the first row of another code. Supplier names are looked up in Fournisseur on loading
 * and are not written back.
 */
#include "library/purchase/StoredPurchasePrices.h"

#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/purchase/GrillePrixAchat.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace achats {

namespace {

QString nomFournisseur(dao::Recordset* fournisseurs, const QString& code)
{
    // The null test comes first because ChercheCle needs an open table; a blank or unknown code
    // also gives an empty name.
    if (!fournisseurs || code.trimmed().isEmpty() || !ChercheCle(fournisseurs, QStringLiteral("="), {code}))
        return {};
    return LitValeurChamp(fournisseurs, QStringLiteral("Nom")).toString();
}

std::unique_ptr<dao::Recordset> tableIndexee(dao::Database& base, const QString& table, const QString& index)
{
    // In DAO an index can be set only on a table-type recordset, hence dbOpenTable.
    auto rs = OuvreTable(&base, {table, dao::dbOpenTable});
    rs->SetIndex(index);
    return rs;
}

} // namespace

// Rows without a record keep what the grid already held, so a reused grid must be emptied with
// vide() first. The default row is not set here.
void ChargePrixAchat(dao::Database& base, const QString& code, GrillePrixAchat& grille)
{
    auto lignes = tableIndexee(base, QStringLiteral("ElementPrixAchat"), QStringLiteral("ElemPA"));
    // A company without suppliers yet shows codes without names.
    std::unique_ptr<dao::Recordset> fournisseurs;
    if (base.TableDefs().Contains(QStringLiteral("Fournisseur")))
        fournisseurs = tableIndexee(base, QStringLiteral("Fournisseur"), QStringLiteral("Code"));
    if (!ChercheCle(lignes.get(), QStringLiteral(">="), {code, 0}))
        return;
    for (; !lignes->Eof(); lignes->MoveNext()) {
        // The ">=" seek can land on a later article when this one has no rows, so the code is
        // compared from the first record on.
        if (LitValeurChamp(lignes.get(), QStringLiteral("CodeElem")).toString() != code)
            break;
        const int numPA = LitValeurChamp(lignes.get(), QStringLiteral("NumPA")).toInt();
        // The grid has no place for other numbers, and chargeLigne would index outside its array.
        if (numPA < 1 || numPA > kLignes)
            continue;
        const QString fournisseur = LitValeurChamp(lignes.get(), QStringLiteral("CodeFour")).toString();
        grille.chargeLigne(numPA, fournisseur, nomFournisseur(fournisseurs.get(), fournisseur),
                           LitValeurChamp(lignes.get(), QStringLiteral("RefElemFour")).toString(),
                           LitValeurChamp(lignes.get(), QStringLiteral("PAPublic")).toDouble(),
                           LitValeurChamp(lignes.get(), QStringLiteral("RemiseFour")).toDouble(),
                           LitValeurChamp(lignes.get(), QStringLiteral("PaNet")).toDouble());
    }
}

// True means the commit succeeded. With fourniture false the old rows are deleted and none added.
// Any failure returns before the commit.
bool EcritPrixAchat(dao::Database& base, const QString& code, const GrillePrixAchat& grille, bool fourniture)
{
    tables::LockedTransaction transaction(base);
    if (!transaction.started())
        return false;
    auto lignes = tableIndexee(base, QStringLiteral("ElementPrixAchat"), QStringLiteral("ElemPA"));
    // The seek is repeated after each deletion, since the deleted record can no longer be read.
    // Rows numbered above 3, which loading skips, are removed as well.
    while (ChercheCle(lignes.get(), QStringLiteral(">="), {code, 0})
           && LitValeurChamp(lignes.get(), QStringLiteral("CodeElem")).toString() == code)
        if (SupprimeEnregistrement(lignes.get()) != 0)
            return false;
    for (int ligne = 1; fourniture && ligne <= kLignes; ++ligne) {
        // Empty rows leave a gap and the others keep their number: rows 1 and 3 are stored as
        // NumPA 1 and 3, so the number of the default row stays valid.
        if (grille.estVide(ligne))
            continue;
        lignes->AddNew();
        lignes->Fields(QStringLiteral("CodeElem")).SetValue(code);
        lignes->Fields(QStringLiteral("NumPA")).SetValue(ligne);
        lignes->Fields(QStringLiteral("CodeFour")).SetValue(grille.texte(ligne, ColCode).trimmed());
        lignes->Fields(QStringLiteral("RefElemFour")).SetValue(grille.texte(ligne, ColReference));
        lignes->Fields(QStringLiteral("PAPublic")).SetValue(grille.nombre(ligne, ColPublic));
        lignes->Fields(QStringLiteral("RemiseFour")).SetValue(grille.nombre(ligne, ColRemise));
        lignes->Fields(QStringLiteral("PaNet")).SetValue(grille.nombre(ligne, ColNet));
        if (EnregistreModif(lignes.get()) != 0)
            return false;
    }
    return transaction.commit() == 0;
}

} // namespace achats
