/*
 * Splits the quantity of one supplier order line between the company stock and job follow-ups, in
 * memory first and then in `CmdFouSuiv`. `Charge` builds the rows and has to run before the other
 * methods, which count on row 0 being there. Each edit moves quantity between a follow-up's row
 * and row 0, so the rows keep adding up to the line's quantity. `Valide` reads an excess from the
 * sign of row 0, then has `write` bring the records into line within one transaction.
 */
#include "purchasing/destinations/LineSplit.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <algorithm>

namespace purchasing {

namespace {

const QString kStock = QStringLiteral("<Stock Entreprise>");
const QString kTitreSuivi = QStringLiteral("Suivi");

} // namespace

RepartitionLigne::RepartitionLigne(dao::Database& base, QString commande, qint32 id, double quantiteLigne)
    : base_(base), commande_(std::move(commande)), id_(id), quantiteLigne_(quantiteLigne)
{
}

void RepartitionLigne::Charge()
{
    // Row 0 has to exist before the loop: records without a follow-up and the final remainder are
    // both added to it.
    parts_ = {{QString(), kStock, 0}};
    modifie_ = false;
    const int q = NombreDecimales("Q");
    // The fields are read by position below. The left join keeps a share whose follow-up is no
    // longer in `Suivi`; its `Suivi.Code` is then null, which gives the "unknown" label.
    auto rs = base_.OpenRecordset(
        QStringLiteral("SELECT CmdFouSuiv.CodeSuivi, CmdFouSuiv.QteTemp, Suivi.Code, Suivi.Libelle FROM CmdFouSuiv "
                       "LEFT JOIN Suivi ON Suivi.Code = CmdFouSuiv.CodeSuivi "
                       "WHERE CmdFouSuiv.Code = %1 AND CmdFouSuiv.ID = %2 AND CmdFouSuiv.QteTemp <> 0")
            .arg(sqlText(commande_))
            .arg(id_),
        dao::dbOpenSnapshot);
    double somme = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString code = rs->Fields(0).Value().toString();
        const double quantite = Arrondit(rs->Fields(1).Value().toDouble(), q);
        somme += quantite;
        if (code.isEmpty()) {
            parts_[0].quantite += quantite;
            continue;
        }
        const QString libelle =
            rs->Fields(2).Value().isNull() ? QStringLiteral("<Suivi inconnu>") : rs->Fields(3).Value().toString();
        parts_.append({code, libelle, quantite});
    }
    // The stock takes up any gap with the line's quantity. With 2 in stock and follow-ups of 3 and
    // 4, a line of 10 brings the stock to 3; a line cut to 5 brings it to -2, which `Valide`
    // refuses.
    if (quantiteLigne_ != somme)
        parts_[0].quantite += quantiteLigne_ - somme;
}

bool RepartitionLigne::ChangeSuivi(int ligne, const QString& saisi)
{
    if (ligne < 1)
        return false;
    const QString code = saisi.trimmed().toUpper();
    // On a row past the last, `SupprimePart` does nothing, and the blank entry is still accepted.
    if (code.isEmpty()) {
        SupprimePart(ligne);
        return true;
    }
    // Has to precede the two checks below: the duplicate search would find the row itself, and a
    // follow-up gone from `Suivi` would be refused though nobody changed it.
    if (ligne < parts_.size() && parts_[ligne].codeSuivi == code)
        return true;
    auto suivis = base_.OpenTable(QStringLiteral("Suivi"), QStringLiteral("Code"), QStringLiteral("="), {code});
    if (suivis->NoMatch()) {
        AfficheMessage(QStringLiteral("i#Ce suivi n'existe pas.@@Appuyez sur la touche F4,@ou cliquez sur l'icône "
                                      "de recherche@pour consulter la liste des suivis."),
                       kTitreSuivi);
        return false;
    }
    const bool present = std::any_of(parts_.begin() + 1, parts_.end(),
                                     [&](const PartRepartition& p) { return p.codeSuivi == code; });
    if (present) {
        AfficheMessage(QStringLiteral("!#Ce suivi est déjà présent dans la répartition."),
                       QStringLiteral("Suivi de commande"));
        return false;
    }
    // Entering row 4 when there are only 2 rows makes 5, with rows 2 and 3 blank. Their quantity
    // of 0 keeps them out of the table.
    if (ligne >= parts_.size())
        parts_.resize(ligne + 1);
    // Only the code and label change: an existing row keeps its share, and a new one starts at 0.
    parts_[ligne].codeSuivi = code;
    parts_[ligne].libelle = suivis->Fields(QStringLiteral("Libelle")).Value().toString().left(100);
    modifie_ = true;
    return true;
}

void RepartitionLigne::ChangeQuantite(int ligne, double quantite)
{
    if (ligne < 1 || ligne >= parts_.size() || parts_[ligne].quantite == quantite)
        return;
    // Uses the old share, so it comes before the assignment. With 3 in stock, raising a share from
    // 4 to 6 leaves 1. The stock may go below 0 here; only `Valide` objects.
    parts_[0].quantite += parts_[ligne].quantite - quantite;
    parts_[ligne].quantite = quantite;
    modifie_ = true;
}

void RepartitionLigne::SupprimePart(int ligne)
{
    if (ligne < 1 || ligne >= parts_.size())
        return;
    // The share goes back to the stock before the row disappears; the rows after it then move up
    // by one.
    parts_[0].quantite += parts_[ligne].quantite;
    parts_.removeAt(ligne);
    // Rows left without a follow-up at the end go too.
    while (parts_.size() > 1 && parts_.last().codeSuivi.isEmpty() && parts_.last().quantite == 0)
        parts_.removeLast();
    modifie_ = true;
}

bool RepartitionLigne::Valide()
{
    if (parts_[0].quantite < 0) {
        AfficheMessage(QStringLiteral("!#Le total des quantités réparties est@supèrieur à celui de la commande !"),
                       QStringLiteral("Répartition incorrecte"));
        return false;
    }
    return write();
}

// Works in two passes: existing records are updated, then missing ones are added. A failed record
// returns before the commit is reached.
bool RepartitionLigne::write()
{
    tables::LockedTransaction transaction(base_);
    if (!transaction.started())
        return false;
    auto rs = base_.OpenTable(QStringLiteral("CmdFouSuiv"), QStringLiteral("CodeID"), QStringLiteral("="),
                              {commande_, id_});
    QStringList existants;
    bool written = false;
    for (; !rs->NoMatch() && !rs->Eof(); rs->MoveNext()) {
        // The walk stops at the first record of another order or line, so it relies on the
        // `CodeID` index keeping a line's records together.
        if (rs->Fields(QStringLiteral("Code")).Value().toString() != commande_
            || rs->Fields(QStringLiteral("ID")).Value().toInt() != id_)
            break;
        const QString code = rs->Fields(QStringLiteral("CodeSuivi")).Value().toString();
        // Noted even when the quantity is unchanged, or the second pass would add the same
        // follow-up again.
        existants << code;
        auto part = std::find_if(parts_.begin(), parts_.end(),
                                 [&](const PartRepartition& p) { return p.codeSuivi == code; });
        // A follow-up taken out of the split has its record set to 0, not deleted; `Charge`
        // filters out such records.
        const double quantite = part == parts_.end() ? 0 : part->quantite;
        if (rs->Fields(QStringLiteral("QteTemp")).Value().toDouble() == quantite)
            continue;
        rs->Edit();
        rs->Fields(QStringLiteral("QteTemp")).SetValue(quantite);
        if (EnregistreModif(rs.get()) != 0)
            return false;
        written = true;
    }
    auto ajout = base_.OpenRecordset(QStringLiteral("CmdFouSuiv"), dao::dbOpenTable);
    for (const PartRepartition& p : parts_) {
        if (p.quantite == 0 || existants.contains(p.codeSuivi))
            continue;
        ajout->AddNew();
        ajout->Fields(QStringLiteral("Code")).SetValue(commande_);
        ajout->Fields(QStringLiteral("ID")).SetValue(id_);
        ajout->Fields(QStringLiteral("CodeSuivi")).SetValue(p.codeSuivi);
        ajout->Fields(QStringLiteral("QteTemp")).SetValue(p.quantite);
        ajout->Fields(QStringLiteral("Qte")).SetValue(0);  // committed by the order's save
        ajout->Fields(QStringLiteral("QteConso")).SetValue(0);
        if (EnregistreModif(ajout.get()) != 0)
            return false;
        written = true;
    }
    if (transaction.commit() != 0)
        return false;
    // Raised only once the commit has succeeded. Records that differed from the split count as a
    // change even if the user edited nothing, as when the stock share followed a new line
    // quantity.
    modifie_ = modifie_ || written;
    return true;
}

} // namespace purchasing
