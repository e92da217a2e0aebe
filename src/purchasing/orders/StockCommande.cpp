#include "purchasing/orders/CommandeFournisseur.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "core/format/SqlText.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/stock/MouvementsStock.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "purchasing/orders/AnnuleEntreesCommande.h"
#include "purchasing/orders/DeviseCommande.h"

namespace purchasing {

// The order's earlier entries are taken back out by the reverse of the entry
// rule, so that entering an unchanged order again leaves the stock and its
// average as the first entry did; all in one transaction.
bool CommandeFournisseur::MajStock(const QDate& jour)
{
    if (!existe)
        return false;
    const QString info = QStringLiteral("Commande Fournisseur [") + entete.Code + QStringLiteral("]");
    tables::LockedTransaction transaction(base_);
    if (!transaction.started())
        return false;
    auto articles = base_.OpenTable(QStringLiteral("ElementArt"), QStringLiteral("Code"));
    auto stocks = base_.OpenTable(QStringLiteral("ElementStock"), QStringLiteral("CodeElem"));
    if (!AnnuleMouvements(base_, stocks.get(), entreesCommande(entete.Code)))
        return false;
    auto mouvements = base_.OpenRecordset(QStringLiteral("ElementMvtStock"), dao::dbOpenTable);
    auto lignesCmd = base_.OpenRecordset(
        QStringLiteral("SELECT CodeElem, Qte, PaNet FROM CmdFouLigne WHERE Code = %1 ORDER BY NumLig")
            .arg(sqlText(entete.Code)),
        dao::dbOpenSnapshot);
    const int p = NombreDecimales("P");
    for (; !lignesCmd->Eof(); lignesCmd->MoveNext()) {
        const double prix = Arrondit(VersDeviseSociete(lignesCmd->Fields(2).Value().toDouble(), entete.CalculEuro), p);
        if (!EntreeStock(articles.get(), stocks.get(), mouvements.get(), QStringLiteral("C"), entete.CodeFou,
                         lignesCmd->Fields(0).Value().toString(), jour, lignesCmd->Fields(1).Value().toDouble(), prix,
                         info))
            return false;
    }
    return transaction.commit() == 0;
}

} // namespace purchasing
