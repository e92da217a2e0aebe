/*
 * Rebuilds the stock exits of one invoice from its lines. The earlier exits found under the
 * invoice's label are cancelled first, then each eligible supply is checked against the stock and
 * taken out. A shortage is only counted, for the message built at the end, while a failed write
 * throws SaveRefused and leaves the caller's transaction to deal with what was already done.
 */
#include "documents/editor/StockExits.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "core/format/SqlText.h"
#include "core/tables/Tables.h"
#include "documents/engine/LockedSave.h"
#include "library/stock/MouvementsStock.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace body {

namespace {

std::unique_ptr<dao::Recordset> onIndex(dao::Database& db, const QString& table, const QString& index)
{
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    rs->SetIndex(index);
    return rs;
}

// Gives back to the stock what the earlier exits took, then removes them.
void removeEarlierExits(dao::Database& db, dao::Recordset& stocks, const QString& label)
{
    if (!AnnuleMouvements(db, &stocks, QStringLiteral("Provenance = %1 AND TypeMvt = 'S'").arg(sqlText(label))))
        throw SaveRefused();
}

} // namespace

// The text is also the search key for earlier exits, so the same invoice must produce the same
// label at each save; otherwise its old movements stay and the quantities leave twice.
QString stockExitLabel(const QString& code, bool avoir)
{
    return (avoir ? QStringLiteral("Avoir [") : QStringLiteral("Facture [")) + code + QLatin1Char(']');
}

int replaceStockExits(dao::Database& db, const QString& label, const QDate& date,
                      const std::vector<LigneDocument>& lignes)
{
    auto articles = onIndex(db, QStringLiteral("ElementArt"), QStringLiteral("Code"));
    auto stocks = onIndex(db, QStringLiteral("ElementStock"), QStringLiteral("CodeElem"));
    auto mouvements = db.OpenRecordset(QStringLiteral("ElementMvtStock"), dao::dbOpenTable);
    // Must precede the availability checks. With 10 supplied and 4 already taken by this invoice,
    // a new quantity of 8 passes only once those 4 are back.
    removeEarlierExits(db, *stocks, label);
    const int q = NombreDecimales("Q");
    int manquants = 0;
    for (const LigneDocument& l : lignes) {
        // Rounded before the test, so a quantity that comes to zero at the company's decimals
        // makes no movement; negative quantities are skipped too.
        const double quantite = Arrondit(l.Qte, q);
        if (l.Type != u'F' || quantite <= 0 || l.CodeElem.trimmed().isEmpty())
            continue;
        // The search comes first because it places the record set on the article whose fields are
        // then read. An article without a stock record counts as a shortage. Both totals are
        // rounded like the quantity, and taking exactly what is left is allowed.
        const bool enStock = ChercheCle(stocks.get(), QStringLiteral("="), {l.CodeElem})
                             && Arrondit(stocks->Fields(QStringLiteral("QttAppro")).Value().toDouble(), q)
                                        - Arrondit(stocks->Fields(QStringLiteral("QttConso")).Value().toDouble(), q)
                                    >= quantite;
        if (!enStock) {
            ++manquants;
            continue;
        }
        if (!SortieStock(articles.get(), stocks.get(), mouvements.get(), label, l.CodeElem, date, quantite))
            throw SaveRefused();
    }
    return manquants;
}

QString stockShortfallText(int n)
{
    return QStringLiteral("i#") + QString::number(n) + QStringLiteral(" fourniture")
           + (n > 1 ? QStringLiteral("s n'ont pu être sorties") : QStringLiteral(" n'a pu être sortie"))
           + QStringLiteral("@du stock car le stock est épuisé.");
}

} // namespace body
