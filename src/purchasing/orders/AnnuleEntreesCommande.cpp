#include "purchasing/orders/AnnuleEntreesCommande.h"

#include "core/format/SqlText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <algorithm>

namespace purchasing {

void AnnuleEntreesCommande(dao::Database& db, const QString& code)
{
    const QString entries =
        QStringLiteral(" FROM ElementMvtStock WHERE TypeMvt = \"E\" AND Provenance = \"C\" AND Info = ")
        + sqlText(QStringLiteral("Commande Fournisseur [") + code + QStringLiteral("]"));
    auto stocks = db.OpenTable(QStringLiteral("ElementStock"), QStringLiteral("CodeElem"));
    auto rows = db.OpenRecordset(QStringLiteral("SELECT CodeElem, Quantite") + entries, dao::dbOpenSnapshot);
    for (; !rows->Eof(); rows->MoveNext()) {
        const QString article = rows->Fields(0).Value().toString();
        const double quantite = rows->Fields(1).Value().toDouble();
        if (article.isEmpty() || quantite == 0)
            continue;
        stocks->Seek(QStringLiteral("="), {article});
        if (stocks->NoMatch())
            continue;
        stocks->Edit();
        const double appro = stocks->Fields(QStringLiteral("QttAppro")).Value().toDouble();
        stocks->Fields(QStringLiteral("QttAppro")).SetValue(std::max(0.0, appro - quantite));
        stocks->Update();
    }
    db.Execute(QStringLiteral("DELETE") + entries);
}

} // namespace purchasing
