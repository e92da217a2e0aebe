/*
 * Cancels the stock entries of one supplier order: entreesCommande builds the condition that
 * selects them, and AnnuleMouvements applies it to the opened stock table.
 */
#include "purchasing/orders/AnnuleEntreesCommande.h"

#include "core/format/SqlText.h"
#include "library/stock/MouvementsStock.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace purchasing {

QString entreesCommande(const QString& code)
{
    // For order A12, Info must equal "Commande Fournisseur [A12]".
    return QStringLiteral("TypeMvt = \"E\" AND Provenance = \"C\" AND Info = ")
           + sqlText(QStringLiteral("Commande Fournisseur [") + code + QStringLiteral("]"));
}

bool AnnuleEntreesCommande(dao::Database& db, const QString& code)
{
    auto stocks = db.OpenTable(QStringLiteral("ElementStock"), QStringLiteral("CodeElem"));
    return AnnuleMouvements(db, stocks.get(), entreesCommande(code));
}

} // namespace purchasing
